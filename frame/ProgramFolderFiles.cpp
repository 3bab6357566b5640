// The program folder's build-time files: effect pictures rendered by the layer stack itself, the
// export chime and the manual, each from code of our own.
#include "ProgramFolderFiles.h"

#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// Blends linearly from a to b. Clamping t lets callers pass raw ratios: the sky passes v / 0.6,
// which exceeds 1 in the lower picture and then simply stays at the low colour.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Rounds to nearest after clamping, so 254.6 gives 255 and an overshoot cannot wrap round when
// narrowed to a byte.
BYTE ToByte(double v) { return BYTE(std::lround(std::clamp(v, 0.0, 255.0))); }

// The landscape at one point; x and y in pixels of a width x height picture.
Rgb ScenePixel(double x, double y, int width, int height)
{
    // Most shapes are set in fractions of the picture, so the same scene comes out at any size.
    // Later shapes paint over earlier ones, which makes the order of the blocks below the depth
    // order, from sky to house.
    const double u = x / width, v = y / height;
    const Rgb skyTop{38, 86, 168}, skyLow{196, 218, 238};
    Rgb c = Mix(skyTop, skyLow, v / 0.6);
    // The sun and its glow, round whatever the picture's aspect.
    const double sunX = 0.74 * width, sunY = 0.2 * height, sunR = 0.11 * height;
    const double d = std::hypot(x - sunX, y - sunY);
    // The glow depends on the distance beyond the disc's edge: 55% sun colour at the rim, fading
    // by a factor of e for each quarter of the height. The max keeps the exponent from turning
    // positive inside the disc.
    c = Mix(c, Rgb{255, 226, 150}, 0.55 * std::exp(-std::max(0.0, d - sunR) / (0.25 * height)));
    if (d < sunR)
        c = Rgb{255, 246, 196};
    // Two sine waves of different frequency make the ridge irregular. It stays between v = 0.42
    // and 0.58, and v grows downwards, so a point lies on the hill when v is greater than the
    // ridge.
    const double farHill = 0.5 + 0.05 * std::sin(2 * kPi * 1.4 * u + 0.6) + 0.03 * std::sin(2 * kPi * 3.1 * u);
    if (v > farHill)
        c = Mix(Rgb{104, 138, 150}, Rgb{80, 118, 104}, (v - farHill) / 0.12);
    const double nearHill = 0.66 + 0.07 * std::sin(2 * kPi * 0.8 * u + 2.2);
    if (v > nearHill)
        c = Mix(Rgb{98, 168, 58}, Rgb{34, 86, 28}, (v - nearHill) / (1.0 - nearHill));
    // A field of yellow flowers on the right, a lake on the left.
    if (v > nearHill + 0.06 && u > 0.62 && u < 0.96 && v < 0.95)
        c = Mix(c, Rgb{236, 204, 40}, 0.75);
    // Ellipse equation: 0 at the lake's centre and 1 on its shore. The same value then serves as
    // the blend factor, so the water runs from pale in the middle to deep blue at the edge.
    const double lake = std::pow((u - 0.24) / 0.2, 2) + std::pow((v - 0.86) / 0.08, 2);
    if (lake < 1.0)
        c = Mix(Rgb{150, 190, 226}, Rgb{46, 92, 156}, lake);
    // A red house with a dark roof on the near hill.
    const double houseLeft = 0.47, houseRight = 0.56;
    // The near hill's height at u = 0.515, the middle of the house, about 0.59. It repeats the
    // nearHill formula with a fixed u so that the walls get a level base; change both together or
    // the house leaves the hill.
    const double ground = 0.66 + 0.07 * std::sin(2 * kPi * 0.8 * 0.515 + 2.2);
    const double wallTop = ground - 0.1, roofTop = wallTop - 0.08;
    if (u > houseLeft && u < houseRight && v > wallTop && v < ground + 0.02)
        c = Rgb{196, 42, 36};
    const double roofHalf = (houseRight - houseLeft) / 2 + 0.015;
    const double roofCentre = (houseLeft + houseRight) / 2;
    // The roof is a triangle: its half width grows from 0 at roofTop to roofHalf at wallTop.
    // roofHalf is 0.015 more than half the wall width, which makes the eaves overhang on both
    // sides.
    if (v >= roofTop && v <= wallTop && std::abs(u - roofCentre) < roofHalf * (v - roofTop) / (wallTop - roofTop))
        c = Rgb{70, 40, 36};
    return c;
}

// Averages factor x factor blocks: the smooth edges of a picture drawn larger.
std::vector<BYTE> Shrink(const std::vector<BYTE>& big, int width, int height, int factor)
{
    std::vector<BYTE> small(size_t(width) * height * 3);
    // big must hold width * factor by height * factor pixels with no row padding, since the index
    // below is computed from these sizes alone.
    const int bigWidth = width * factor;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += big[(size_t(y * factor + dy) * bigWidth + size_t(x * factor + dx)) * 3 + ch];
                // Adding half the divisor rounds to nearest. With factor 2, samples 10, 10, 11 and
                // 11 sum to 42, and (42 + 2) / 4 gives 11. Four samples of 255 still give 255.
                small[(size_t(y) * width + x) * 3 + ch] = BYTE((sum + factor * factor / 2) / (factor * factor));
            }
    return small;
}

// Icons are drawn this many times larger in each direction and then passed to Shrink, so an 80 x
// 50 picture is drawn at 160 x 100 and each final pixel averages four drawn ones.
constexpr int kIconOversample = 2;

// Compares each channel with the same channel of the first pixel, i % 3 picking it out. A
// difference of up to 2 still counts as flat, which allows for small rounding differences in the
// render.
bool IsFlat(const std::vector<BYTE>& rgb)
{
    for (size_t i = 3; i < rgb.size(); ++i)
        if (std::abs(int(rgb[i]) - int(rgb[i % 3])) > 2)
            return false;
    return true;
}

// The file is written only when the copy into the image has succeeded; failure of either step
// gives false.
bool SavePng(const std::vector<BYTE>& rgb, int width, int height, const std::string& path)
{
    CISImageEx picture;
    return picture.CopyFromRGB(rgb.data(), UINT(width), UINT(height)) == kImageOk &&
           picture.SaveFile(path.c_str(), kFileTypePng) == kImageOk;
}

}  // namespace

std::vector<BYTE> DrawIconSampleScene(int width, int height)
{
    // Negative sizes are raised to 0 before the product, as a negative int turned into size_t
    // would ask for a huge buffer. An empty size gives an empty vector and the loops do not run.
    std::vector<BYTE> rgb(size_t(std::max(width, 0)) * std::max(height, 0) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at the pixel's centre, hence the half pixel added to both coordinates.
            const Rgb c = ScenePixel(x + 0.5, y + 0.5, width, height);
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
        }
    return rgb;
}

// Feeds the stack two views of one scene: the drawing itself as the tone-mapped image and a
// darkened copy as the input. The caller sets up the stack's layers beforehand; this function only
// renders with them.
bool RenderSampleScene(CLayerMaster& stack, int width, int height, CQuickBitmap& output)
{
    if (width <= 0 || height <= 0)
        return false;
    const std::vector<BYTE> scene = DrawIconSampleScene(width, height);
    // The 0 EV exposure the input layer shows: the scene before tone mapping, darker and harder.
    std::vector<BYTE> input(scene.size());
    for (size_t i = 0; i < scene.size(); ++i)
        input[i] = ToByte(255.0 * std::pow(scene[i] / 255.0, 1.8));
    CQuickBitmap toneMapped;
    toneMapped.FromRGB(scene.data(), width, height);
    // The output gets its size before the render call, which receives the same width and height.
    output.Create(width, height);
    stack.Render(toneMapped, input.data(), width, height, output, 1.0, 0, nullptr);
    return true;
}

// Builds a fresh stack for each call, so no layer or setting from one icon reaches the next. rgb
// is filled only on success, while key may already be set when adding the layer fails.
bool RenderEffectIcon(int type, int width, int height, std::vector<BYTE>& rgb, CString& key)
{
    if (width <= 0 || height <= 0)
        return false;
    CLayerMaster stack;
    // This layer never joins the stack. It tells whether the factory knows the type and supplies
    // its key, and the unique_ptr deletes it on return.
    std::unique_ptr<CLayer> probe(stack.CreateLayer(type));
    if (!probe)
        return false;
    key = probe->Key;
    stack.InitMainLayer();
    // The tone-mapped type is not added a second layer; its icon is the stack as InitMainLayer
    // leaves it. Other types are added on top of that setup.
    if (type != kLayerToneMapped && !stack.AddLayer(type, -1, ""))
        return false;

    const int bigWidth = width * kIconOversample, bigHeight = height * kIconOversample;
    // The same drawing RenderSampleScene makes for itself at this size. This copy gives the buffer
    // size and the scene half of the split picture below.
    const std::vector<BYTE> scene = DrawIconSampleScene(bigWidth, bigHeight);
    CQuickBitmap output;
    RenderSampleScene(stack, bigWidth, bigHeight, output);
    std::vector<BYTE> big(scene.size());
    output.ToRGB(big.data(), bigWidth, bigHeight);
    // A layer that gives one flat colour (a colour source) shows it beside the scene, split
    // corner to corner, so its picture still reads as a picture.
    if (IsFlat(big))
        for (int y = 0; y < bigHeight; ++y)
            for (int x = 0; x < bigWidth; ++x)
                if (double(x) / bigWidth + double(y) / bigHeight < 1.0)
                    std::memcpy(&big[(size_t(y) * bigWidth + x) * 3], &scene[(size_t(y) * bigWidth + x) * 3], 3);
    rgb = Shrink(big, width, height, kIconOversample);
    return true;
}

// Tests each pixel against the outline of the piece instead of drawing shapes, at the oversampled
// size. Lengths are fractions of the height, so the piece keeps its proportions in a wider icon.
std::vector<BYTE> DrawPluginIcon(int width, int height)
{
    const int bigWidth = width * kIconOversample, bigHeight = height * kIconOversample;
    std::vector<BYTE> big(size_t(bigWidth) * bigHeight * 3);
    const double side = 0.5 * bigHeight, knob = 0.095 * bigHeight, reach = 0.07 * bigHeight;
    // Knobs stick out at the top and right only, so the square is moved left and down by half of
    // reach to bring the whole piece nearer the middle. At 160 x 100 the square spans x 51.5 to
    // 101.5 and y 28.5 to 78.5.
    const double left = (bigWidth - side) / 2 - reach / 2, top = (bigHeight - side) / 2 + reach / 2;
    const double right = left + side, bottom = top + side;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const Rgb ground{44, 47, 56}, piece{222, 146, 58}, edge{255, 204, 128};
    for (int y = 0; y < bigHeight; ++y)
        for (int x = 0; x < bigWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            auto inCircle = [&](double ax, double ay, double r) { return std::hypot(px - ax, py - ay) < r; };
            // A square with knobs on the top and right and sockets on the left and bottom.
            bool inside = px >= left && px < right && py >= top && py < bottom;
            // Knobs and their necks are joined to the square first and the sockets are cut out
            // afterwards. Each socket mirrors a knob, with the same radius and reach but its
            // centre inside the square.
            inside = (inside || inCircle(cx, top - reach, knob) || inCircle(right + reach, cy, knob) ||
                      (std::abs(px - cx) < knob * 0.55 && py >= top - reach && py < top) ||
                      (std::abs(py - cy) < knob * 0.55 && px >= right && px < right + reach)) &&
                     !inCircle(left + reach, cy, knob) && !inCircle(cx, bottom - reach, knob) &&
                     !(std::abs(py - cy) < knob * 0.55 && px >= left && px < left + reach) &&
                     !(std::abs(px - cx) < knob * 0.55 && py >= bottom - reach && py < bottom);
            Rgb c = ground;
            if (inside) {
                // Lit from the top left.
                const double shade = ((px - left) + (py - top)) / (2 * side);
                c = Mix(edge, piece, 0.35 + 0.65 * shade);
            }
            BYTE* p = &big[(size_t(y) * bigWidth + x) * 3];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
        }
    return Shrink(big, width, height, kIconOversample);
}

// Tries every type number below the stack's count and stops at the first file that cannot be
// written, leaving the files already written in place.
bool WriteModuleIcons(const char* modulesFolder, CString& error)
{
    const std::filesystem::path folder = modulesFolder;
    std::error_code ignored;
    // The error is dropped here because a folder that could not be made shows up at the first
    // SavePng, which reports the path.
    std::filesystem::create_directories(folder, ignored);
    CLayerMaster stack;
    for (int type = 0; type < stack.GetLayerTypeCount(); ++type) {
        std::vector<BYTE> rgb;
        CString key;
        // A type number without a picture is skipped and is no error, so gaps in the factory's
        // numbering do not stop the run.
        if (!RenderEffectIcon(type, kModuleIconWidth, kModuleIconHeight, rgb, key))
            continue;
        const std::string path = (folder / (std::string((const char*)key) + ".png")).string();
        // An empty key would give the file name ".png", so it is treated as a failed write.
        if (key.IsEmpty() || !SavePng(rgb, kModuleIconWidth, kModuleIconHeight, path)) {
            error = CString("Cannot write ") + path.c_str();
            return false;
        }
    }
    const std::string plugin = (folder / "plugin.png").string();
    if (!SavePng(DrawPluginIcon(kModuleIconWidth, kModuleIconHeight), kModuleIconWidth, kModuleIconHeight, plugin)) {
        error = CString("Cannot write ") + plugin.c_str();
        return false;
    }
    return true;
}

namespace {

// Appends the low byte first, as RIFF requires, whatever the machine's own byte order: 22050, or
// 0x5622, goes out as 22 56 00 00.
void PutU32(std::vector<BYTE>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(v >> (8 * i)));
}

void PutU16(std::vector<BYTE>& out, uint16_t v)
{
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}

// Takes exactly four characters without the terminator, so tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<BYTE>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<BYTE> MakeChimeWave()
{
    // 22050 * 700 / 1000 gives 15435 samples, which is 30870 bytes of sound after a 44-byte
    // header.
    const int count = kChimeSampleRate * kChimeMilliseconds / 1000;
    // Two bell-like tones a fifth apart, the second a little later; each decays on its own.
    struct Tone {
        // Start and decay are in seconds. The decay is the time in which the tone falls to 1/e of
        // its level.
        double frequency, start, decay, level;
    };
    const Tone tones[] = {{880.0, 0.0, 0.16, 0.42}, {1318.5, 0.12, 0.2, 0.36}};
    const double fadeOut = 0.03;
    std::vector<BYTE> out;
    out.reserve(44 + size_t(count) * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 36 header bytes remain plus the
    // samples, 30906 here.
    PutU32(out, uint32_t(36 + count * 2));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kChimeSampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. The three must agree
    // with mono 16-bit sound: 22050 * 2 = 44100, 2 and 16.
    PutU32(out, kChimeSampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, uint32_t(count * 2));
    for (int i = 0; i < count; ++i) {
        const double t = i / double(kChimeSampleRate);
        double s = 0;
        for (const Tone& tone : tones) {
            const double local = t - tone.start;
            if (local < 0)
                continue;
            // A rise over the first 4 ms, since a tone starting at full level would click.
            const double attack = std::min(1.0, local / 0.004);
            const double envelope = attack * std::exp(-local / tone.decay);
            const double phase = 2 * kPi * tone.frequency * local;
            // The second sine is the octave above at 18%, which gives the bell colour. Both tones
            // at their peak reach at most (0.42 + 0.36) * 1.18, about 0.92, so the clamp further
            // down does not distort them.
            s += tone.level * envelope * (std::sin(phase) + 0.18 * std::sin(2 * phase));
        }
        s *= std::clamp((count - 1 - i) / (fadeOut * kChimeSampleRate), 0.0, 1.0);  // the last sample is 0
        // Going through int16_t keeps the two's complement bits, so -1 is stored as 0xFFFF.
        PutU16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
    }
    return out;
}

namespace {

std::string DecodeEntity(const std::string& name)
{
    if (name == "amp")
        return "&";
    if (name == "lt")
        return "<";
    if (name == "gt")
        return ">";
    if (name == "quot")
        return "\"";
    // A non-breaking space becomes a plain one, so Collapse folds it together with its neighbours.
    if (name == "nbsp")
        return " ";
    if (name == "#39" || name == "apos")
        return "'";
    // An unknown entity goes back into the text as it was written.
    return "&" + name + ";";
}

std::string Collapse(const std::string& text)
{
    std::string out;
    // Starting as if a blank had just been seen drops leading blanks. Later runs of blanks, line
    // breaks included, shrink to one space.
    bool space = true;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
        if (blank) {
            if (!space)
                out += ' ';
            space = true;
        } else {
            out += ch;
            space = false;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string LowerTagName(const std::string& tag)
{
    std::string name;
    for (char ch : tag) {
        if (ch == ' ' || ch == '>' || ch == '\t' || ch == '\n' || ch == '\r')
            break;
        name += char(std::tolower((unsigned char)ch));
    }
    return name;
}

std::string HrefOf(const std::string& tag)
{
    // Finds only a lower-case href with double quotes; a tag without one gives an empty string,
    // which ParseHelpPage ignores.
    const size_t at = tag.find("href=\"");
    if (at == std::string::npos)
        return {};
    const size_t end = tag.find('"', at + 6);
    return end == std::string::npos ? std::string() : tag.substr(at + 6, end - at - 6);
}

}  // namespace

// Scans once from start to end. Text gathers in current, and block tags flush it as a finished
// paragraph; the title is collected apart, and heading text is dropped.
HelpPageText ParseHelpPage(const std::string& html)
{
    HelpPageText page;
    std::string current, title;
    bool inTitle = false, inHeading = false, listItem = false;
    // Blank text adds no paragraph, so neighbouring block tags such as a closing and an opening p
    // do no harm. The list flag is cleared in either case.
    auto flush = [&] {
        std::string text = Collapse(current);
        if (!text.empty())
            page.paragraphs.push_back(listItem ? "- " + text : text);
        current.clear();
        listItem = false;
    };
    for (size_t i = 0; i < html.size();) {
        const char ch = html[i];
        if (ch == '<') {
            const size_t end = html.find('>', i);
            // A tag that never closes ends the scan; the text gathered so far is still flushed
            // after the loop.
            if (end == std::string::npos)
                break;
            const std::string tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const std::string name = LowerTagName(tag);
            if (name == "title")
                inTitle = true;
            else if (name == "/title")
                inTitle = false;
            else if (name.size() == 2 && name[0] == 'h' && std::isdigit((unsigned char)name[1])) {
                flush();
                inHeading = true;
            } else if (name.size() == 3 && name[0] == '/' && name[1] == 'h' && std::isdigit((unsigned char)name[2]))
                inHeading = false;
            else if (name == "p" || name == "/p" || name == "br" || name == "ul" || name == "/ul" ||
                     name == "ol" || name == "/ol" || name == "/li" || name == "/body")
                flush();
            else if (name == "li") {
                flush();
                // Set after the flush, because flush clears the flag and would otherwise mark the
                // item before this one.
                listItem = true;
            } else if (name == "a") {
                const std::string href = HrefOf(tag);
                // Only links ending exactly in ".htm" count, so "a.htm#top" is left out. The size
                // test comes first because the subtraction would wrap for shorter strings.
                if (href.size() > 4 && href.compare(href.size() - 4, 4, ".htm") == 0 &&
                    std::find(page.links.begin(), page.links.end(), href) == page.links.end())
                    page.links.push_back(href);
            }
            continue;
        }
        std::string piece(1, ch);
        ++i;
        if (ch == '&') {
            const size_t semi = html.find(';', i);
            // An entity name has at most six characters here. A bare ampersand with no semicolon
            // that near stays an ordinary character.
            if (semi != std::string::npos && semi - i <= 6) {
                piece = DecodeEntity(html.substr(i, semi - i));
                i = semi + 1;
            }
        }
        if (inTitle)
            title += piece;
        else if (!inHeading)
            current += piece;
    }
    flush();
    page.title = Collapse(title);
    return page;
}

namespace {

// Character widths of the base Helvetica face in thousandths of the size, for codes 32 to 126.
constexpr short kHelveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};        // p to ~

// Text in the single-byte form the page's fonts use: Latin-1 from UTF-8, others as "?".
std::string ToPdfBytes(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = (unsigned char)utf8[i];
        if (c < 0x80) {
            out += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // The lead byte's low two bits become the top two bits of the result: C3 A9 gives 0xC0
            // | 0x29 = 0xE9, the Latin-1 code of é.
            out += char(((c & 0x03) << 6) | ((unsigned char)utf8[++i] & 0x3F));
        } else {
            // Skips the continuation bytes so that a longer sequence gives one "?" and not one for
            // each byte.
            while (i + 1 < utf8.size() && ((unsigned char)utf8[i + 1] & 0xC0) == 0x80)
                ++i;
            out += '?';
        }
    }
    return out;
}

// Sums the table's widths: "Hi" at size 11 is (722 + 222) * 11 / 1000, about 10.4 points. Codes
// outside the table count as 556, and bold is estimated at 8% wider, so bold widths are
// approximate.
double TextWidth(const std::string& text, double size, bool bold)
{
    double units = 0;
    for (char ch : text) {
        const unsigned char c = (unsigned char)ch;
        units += (c >= 32 && c <= 126) ? kHelveticaWidths[c - 32] : 556;
    }
    return units * size / 1000.0 * (bold ? 1.08 : 1.0);
}

std::vector<std::string> Wrap(const std::string& text, double size, bool bold, double width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string tried = line.empty() ? word : line + " " + word;
        // A line is closed only when it already holds a word. A single word wider than the limit
        // therefore gets a line of its own and runs over, instead of producing empty lines.
        if (!line.empty() && TextWidth(tried, size, bold) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Parentheses delimit a PDF string and the backslash escapes, so these three characters need a
// backslash to appear as text.
std::string PdfString(const std::string& text)
{
    std::string out = "(";
    for (char ch : text) {
        if (ch == '(' || ch == ')' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + ")";
}

std::string Number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// Sizes are in points, 1/72 inch, and 595 x 842 is A4. The margins leave 595 - 2 * 64 = 467 points
// for text.
constexpr double kPageWidth = 595, kPageHeight = 842, kMargin = 64;
constexpr double kTitleSize = 20, kHeadingSize = 13, kBodySize = 11, kFooterSize = 8;

// Lays the manual pages out into content streams, one per printed page.
class ManualLayout {
public:
    explicit ManualLayout(std::string documentTitle) : m_documentTitle(std::move(documentTitle)) {}

    // Every manual page begins a new sheet. Its title is kept in m_title because Line needs it
    // when the text runs over onto a further sheet.
    void AddPage(const ManualPage& page)
    {
        m_title = ToPdfBytes(page.title);
        StartSheet(m_title);
        for (const std::string& paragraph : page.paragraphs) {
            const std::string text = ToPdfBytes(paragraph);
            if (text.rfind("## ", 0) == 0) {
                Gap(8);
                Lines(Wrap(text.substr(3), kHeadingSize, true, Usable()), kHeadingSize, true, 0);
                Gap(2);
            } else if (text.rfind("- ", 0) == 0) {
                // The wrap width is reduced by the same 14 points the lines are indented by, so
                // item text ends at the usual right margin.
                const std::vector<std::string> lines = Wrap(text.substr(2), kBodySize, false, Usable() - 14);
                if (!lines.empty())
                    Line("-", kBodySize, false, 4, false);
                Lines(lines, kBodySize, false, 14);
            } else {
                Lines(Wrap(text, kBodySize, false, Usable()), kBodySize, false, 0);
                Gap(6);
            }
        }
    }

    // Adds the footers to copies and leaves the stored sheets alone. It belongs after the last
    // AddPage, as it returns the sheets laid out so far, numbered through the whole document.
    std::vector<std::string> Sheets()
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < m_sheets.size(); ++i) {
            const std::string footer = ToPdfBytes(m_documentTitle) + " - page " + std::to_string(i + 1);
            out.push_back(m_sheets[i] + "BT /F1 " + Number(kFooterSize) + " Tf " + Number(kMargin) + " " +
                          Number(kMargin / 2) + " Td " + PdfString(footer) + " Tj ET\n");
        }
        return out;
    }

private:
    double Usable() const { return kPageWidth - 2 * kMargin; }

    void StartSheet(const std::string& title)
    {
        m_sheets.emplace_back();
        // PDF measures y upwards from the bottom edge, so m_y starts high and falls as text is
        // added.
        m_y = kPageHeight - kMargin;
        Line(title, kTitleSize, true, 0, true);
        Gap(4);
        // A rule under the title.
        m_sheets.back() += "0.6 w " + Number(kMargin) + " " + Number(m_y) + " m " + Number(kPageWidth - kMargin) +
                           " " + Number(m_y) + " l S\n";
        Gap(14);
    }

    void Gap(double points) { m_y -= points; }

    void Lines(const std::vector<std::string>& lines, double size, bool bold, double indent)
    {
        for (const std::string& line : lines)
            Line(line, size, bold, indent, true);
    }

    // advance false: the text sits on the next line's baseline without moving down (a bullet).
    void Line(const std::string& text, double size, bool bold, double indent, bool advance)
    {
        const double leading = size * 1.35;
        // The break is checked before drawing, so a line stays whole. StartSheet calls Line for
        // the title, but at the top of a new sheet there is room and the recursion ends there. The
        // baseline must be computed after this, from the new m_y.
        if (m_y - leading < kMargin)
            StartSheet(m_title + " (continued)");
        const double baseline = m_y - size;
        m_sheets.back() += "BT /" + std::string(bold ? "F2 " : "F1 ") + Number(size) + " Tf " +
                           Number(kMargin + indent) + " " + Number(baseline) + " Td " + PdfString(text) + " Tj ET\n";
        if (advance)
            m_y -= leading;
    }

    std::string m_documentTitle;
    std::string m_title;
    std::vector<std::string> m_sheets;
    double m_y = 0;
};

}  // namespace

std::vector<BYTE> MakeManualPdf(const std::string& documentTitle, const std::vector<ManualPage>& pages)
{
    ManualLayout layout(documentTitle);
    for (const ManualPage& page : pages)
        layout.AddPage(page);
    const std::vector<std::string> sheets = layout.Sheets();

    // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, 5 the document information, then a page
    // and its content stream for every sheet.
    std::vector<std::string> objects;
    std::string kids;
    // Sheet i has its page at object 6 + 2i and its stream at 7 + 2i; three sheets give "6 0 R 8 0
    // R 10 0 R". An object's number is its position in the vector plus one, so the pushes below
    // must keep this order.
    for (size_t i = 0; i < sheets.size(); ++i)
        kids += std::to_string(6 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sheets.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Title " + PdfString(ToPdfBytes(documentTitle)) + " /Producer (ZELIM 6) >>");
    for (size_t i = 0; i < sheets.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidth) + " " +
                          Number(kPageHeight) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(7 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(sheets[i].size()) + " >>\nstream\n" + sheets[i] +
                          "endstream");
    }

    // The comment line with bytes above 127 tells tools that transfer files to treat this one as
    // binary.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, as the cross-reference table needs the byte
        // position where "1 0 obj" begins.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // Each entry must be exactly 20 bytes, which the space before the line break makes up;
        // readers find entries by multiplication. The count above is one larger than the objects
        // because of the free entry 0.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return std::vector<BYTE>(pdf.begin(), pdf.end());
}

namespace {

bool ReadText(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool BuildManualFromHelp(const char* helpFolder, std::vector<ManualPage>& pages, CString& error)
{
    const std::filesystem::path folder = helpFolder;
    const char* const steps[] = {"files.htm", "align.htm", "hdroption.htm", "tonemap.htm", "effect.htm"};
    // Starting with the step pages in the set keeps a step linked from another step from also
    // appearing as a topic.
    std::set<std::string> used(std::begin(steps), std::end(steps));
    pages.clear();
    for (const char* step : steps) {
        std::string html;
        if (!ReadText(folder / step, html)) {
            error = CString("Cannot read ") + (folder / step).string().c_str();
            return false;
        }
        const HelpPageText text = ParseHelpPage(html);
        ManualPage page{text.title, text.paragraphs};
        // The topics the step links to follow it, each once in the whole manual.
        for (const std::string& link : text.links) {
            std::string topicHtml;
            // Inserting fails for a page already used. A topic that cannot be read is skipped
            // without an error, unlike a step page. Links inside topics are not followed.
            if (!used.insert(link).second || !ReadText(folder / link, topicHtml))
                continue;
            const HelpPageText topic = ParseHelpPage(topicHtml);
            page.paragraphs.push_back("## " + topic.title);
            page.paragraphs.insert(page.paragraphs.end(), topic.paragraphs.begin(), topic.paragraphs.end());
        }
        pages.push_back(std::move(page));
    }
    return true;
}

bool WriteBytesToFile(const char* path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    // When the file could not be opened the stream is already in a failed state, the write does
    // nothing and the result is false.
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
