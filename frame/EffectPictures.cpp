// The effect pictures: a drawn landscape rendered through the layer stack itself, averaged down.
#include "frame/EffectPictures.h"

#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels on the 0 to 255 scale, kept as doubles so that repeated mixing is rounded only once, in
// ToByte.
struct Rgb {
    double r, g, b;
};

// Blends from a at t = 0 to b at t = 1. The clamp lets callers pass a distance that runs past
// either end, as the sky does below 0.6 of the height.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping comes before rounding, so the cast cannot wrap a value such as 260 round to a dark one.
BYTE ToByte(double v) { return BYTE(std::lround(std::clamp(v, 0.0, 255.0))); }

// The landscape at one point; x and y in pixels of a width x height picture.
Rgb ScenePixel(double x, double y, int width, int height)
{
    // Shapes are placed in fractions of the picture, with v growing downwards, and are painted
    // from back to front: each later test overwrites or tints what lies behind it.
    const double u = x / width, v = y / height;
    const Rgb skyTop{38, 86, 168}, skyLow{196, 218, 238};
    Rgb c = Mix(skyTop, skyLow, v / 0.6);
    // The sun and its glow, round whatever the picture's aspect.
    const double sunX = 0.74 * width, sunY = 0.2 * height, sunR = 0.11 * height;
    const double d = std::hypot(x - sunX, y - sunY);
    // Inside the disc the distance term is held at 0, so the glow has its full weight of 0.55
    // there; outside it falls by a factor of e for each quarter of the height. The disc itself is
    // painted over it next.
    c = Mix(c, Rgb{255, 226, 150}, 0.55 * std::exp(-std::max(0.0, d - sunR) / (0.25 * height)));
    if (d < sunR)
        c = Rgb{255, 246, 196};
    // Two sine waves make the ridge line. A point is on the hill when v is larger than the ridge,
    // and the colour has changed fully 0.12 below it.
    const double farHill = 0.5 + 0.05 * std::sin(2 * kPi * 1.4 * u + 0.6) + 0.03 * std::sin(2 * kPi * 3.1 * u);
    if (v > farHill)
        c = Mix(Rgb{104, 138, 150}, Rgb{80, 118, 104}, (v - farHill) / 0.12);
    // The ridge stays between 0.59 and 0.73, so the divisor 1.0 - nearHill below is never less
    // than 0.27.
    const double nearHill = 0.66 + 0.07 * std::sin(2 * kPi * 0.8 * u + 2.2);
    if (v > nearHill)
        c = Mix(Rgb{98, 168, 58}, Rgb{34, 86, 28}, (v - nearHill) / (1.0 - nearHill));
    // A field of yellow flowers on the right, a lake on the left.
    if (v > nearHill + 0.06 && u > 0.62 && u < 0.96 && v < 0.95)
        c = Mix(c, Rgb{236, 204, 40}, 0.75);
    // An ellipse centred at (0.24, 0.86) with half axes 0.2 and 0.08. The value is 0 in the centre
    // and 1 on the shore, so it serves both as the inside test and as the blend from light to
    // dark.
    const double lake = std::pow((u - 0.24) / 0.2, 2) + std::pow((v - 0.86) / 0.08, 2);
    if (lake < 1.0)
        c = Mix(Rgb{150, 190, 226}, Rgb{46, 92, 156}, lake);
    // A red house with a dark roof on the near hill.
    const double houseLeft = 0.47, houseRight = 0.56;
    // The near ridge's formula at u = 0.515, the middle of the house. It must change together with
    // nearHill and the house's sides, or the house leaves the ground. The walls reach 0.02 below
    // this level to cover the slope.
    const double ground = 0.66 + 0.07 * std::sin(2 * kPi * 0.8 * 0.515 + 2.2);
    const double wallTop = ground - 0.1, roofTop = wallTop - 0.08;
    if (u > houseLeft && u < houseRight && v > wallTop && v < ground + 0.02)
        c = Rgb{196, 42, 36};
    const double roofHalf = (houseRight - houseLeft) / 2 + 0.015;
    const double roofCentre = (houseLeft + houseRight) / 2;
    // The half width grows in a straight line from 0 at the ridge of the roof to 0.06 at the wall
    // top, 0.015 wider than the wall on each side; halfway down it is 0.03.
    if (v >= roofTop && v <= wallTop && std::abs(u - roofCentre) < roofHalf * (v - roofTop) / (wallTop - roofTop))
        c = Rgb{70, 40, 36};
    return c;
}

// Averages factor x factor blocks: the smooth edges of a picture drawn larger.
std::vector<BYTE> Shrink(const std::vector<BYTE>& big, int width, int height, int factor)
{
    // The big picture must hold exactly width * factor by height * factor pixels of three bytes,
    // because the loops index it without checks.
    std::vector<BYTE> small(size_t(width) * height * 3);
    const int bigWidth = width * factor;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += big[(size_t(y * factor + dy) * bigWidth + size_t(x * factor + dx)) * 3 + ch];
                // Half the divisor is added to round to nearest: with factor 2, a sum of 10 gives
                // (10 + 2) / 4 = 3, where plain division would give 2.
                small[(size_t(y) * width + x) * 3 + ch] = BYTE((sum + factor * factor / 2) / (factor * factor));
            }
    return small;
}

// Pictures are drawn at this multiple of their size in each direction and averaged down, so 80 x
// 50 is drawn at 160 x 100.
constexpr int kIconOversample = 2;

bool IsFlat(const std::vector<BYTE>& rgb)
{
    // i % 3 picks the first pixel's byte of the same channel, so every pixel is compared with the
    // first one. Differences of up to 2 levels still count as flat.
    for (size_t i = 3; i < rgb.size(); ++i)
        if (std::abs(int(rgb[i]) - int(rgb[i % 3])) > 2)
            return false;
    return true;
}

bool SavePng(const std::vector<BYTE>& rgb, int width, int height, const std::string& path)
{
    CISImageEx picture;
    return picture.CopyFromRGB(rgb.data(), UINT(width), UINT(height)) == kImageOk &&
           picture.SaveFile(path.c_str(), kFileTypePng) == kImageOk;
}

}  // namespace

std::vector<BYTE> DrawIconSampleScene(int width, int height)
{
    // Negative sizes count as 0 here and the loops below do not run, so the result is an empty
    // vector and not a huge allocation.
    std::vector<BYTE> rgb(size_t(std::max(width, 0)) * std::max(height, 0) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sampled at pixel centres. As the shapes scale with the size, a larger drawing shows
            // the same scene in finer steps.
            const Rgb c = ScenePixel(x + 0.5, y + 0.5, width, height);
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
        }
    return rgb;
}

bool RenderSampleScene(CLayerMaster& stack, int width, int height, CQuickBitmap& output)
{
    if (width <= 0 || height <= 0)
        return false;
    const std::vector<BYTE> scene = DrawIconSampleScene(width, height);
    // The 0 EV exposure the input layer shows: the scene before tone mapping, darker and harder.
    std::vector<BYTE> input(scene.size());
    // Black and white stay where they are and the middle gets darker: level 128 becomes 74.
    for (size_t i = 0; i < scene.size(); ++i)
        input[i] = ToByte(255.0 * std::pow(scene[i] / 255.0, 1.8));
    CQuickBitmap toneMapped;
    toneMapped.FromRGB(scene.data(), width, height);
    // The output takes its size here, before the stack renders into it.
    output.Create(width, height);
    stack.Render(toneMapped, input.data(), width, height, output, 1.0, 0, nullptr);
    return true;
}

bool RenderEffectIcon(int type, int width, int height, std::vector<BYTE>& rgb, CString& key)
{
    if (width <= 0 || height <= 0)
        return false;
    CLayerMaster stack;
    // This layer is made only to learn whether the type exists and what its key is. It is owned
    // here and deleted on return; the layer that is rendered is added to the stack separately.
    std::unique_ptr<CLayer> probe(stack.CreateLayer(type));
    if (!probe)
        return false;
    key = probe->Key;
    stack.InitMainLayer();
    // For kLayerToneMapped nothing is added, and the stack is rendered as InitMainLayer leaves it.
    if (type != kLayerToneMapped && !stack.AddLayer(type, -1, ""))
        return false;

    const int bigWidth = width * kIconOversample, bigHeight = height * kIconOversample;
    const std::vector<BYTE> scene = DrawIconSampleScene(bigWidth, bigHeight);
    CQuickBitmap output;
    // The result can be ignored, since an empty size, the only thing it refuses, was turned away
    // at the top.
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

std::vector<BYTE> DrawPluginIcon(int width, int height)
{
    const int bigWidth = width * kIconOversample, bigHeight = height * kIconOversample;
    std::vector<BYTE> big(size_t(bigWidth) * bigHeight * 3);
    // For an 80 x 50 icon the drawing is 160 x 100, with a side of 50, a knob radius of 9.5 and a
    // reach of 7. Knob centres lie one reach outside the square and socket centres one reach
    // inside it, so both have the same shape.
    const double side = 0.5 * bigHeight, knob = 0.095 * bigHeight, reach = 0.07 * bigHeight;
    // The knobs stick out at the top and right, so the square moves left and down by half a reach
    // to keep the whole piece centred.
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
            // The knobs and their necks are joined to the square first and the sockets cut out
            // afterwards; the brackets keep that order. Necks and socket mouths are 1.1 knob radii
            // wide, narrower than the circles, which gives the puzzle outline.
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
                // The weight of the darker colour goes from 0.35 at the square's top left corner
                // to 1 at its bottom right.
                c = Mix(edge, piece, 0.35 + 0.65 * shade);
            }
            BYTE* p = &big[(size_t(y) * bigWidth + x) * 3];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
        }
    return Shrink(big, width, height, kIconOversample);
}

bool WriteModuleIcons(const char* modulesFolder, CString& error)
{
    const std::filesystem::path folder = modulesFolder;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Used only to count the types. RenderEffectIcon builds its own stack for each one, so no
    // layer carries over into the next picture.
    CLayerMaster stack;
    for (int type = 0; type < stack.GetLayerTypeCount(); ++type) {
        std::vector<BYTE> rgb;
        CString key;
        // A type number that gives no picture is passed over and is not an error.
        if (!RenderEffectIcon(type, kModuleIconWidth, kModuleIconHeight, rgb, key))
            continue;
        const std::string path = (folder / (std::string((const char*)key) + ".png")).string();
        // An empty key would name the file just ".png", so it counts as a failure. Icons already
        // written stay in the folder.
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

