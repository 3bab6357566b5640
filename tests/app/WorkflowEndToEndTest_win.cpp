// The whole road through the real program, driven from outside as a user would: three bracketed
// JPEGs dropped on the Files pane (the file browser opened over the view and closed), the footer
// button to Align, "Quick Align All", on to HDR (the ghost-mask editor opened and applied) and
// Tone-mapping (a method chosen), to Effects through the step bar with one effect added, and
// "Save Image" with both of its dialogs answered. The step bar is read from the screen at every
// step, the found shift from the Align pane, the layer stack from a template the program saves,
// and the exported JPEG by ImageMagick and exiftool. With ZELIM_SCREENSHOT_DIR set, each step's
// screen is saved there (scripts/screenshot-workflow).
#include "tests/app/ProgramTest_win.h"

#include "tests/align/AlignTestSupport.h"
#include "app/CZELIMDoc.h"
#include "effects/CLayer.h"
#include "image/CISImageEx.h"
#include "resources/resource.h"
#include "ui/controls/CTabBar.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using Bytes = std::vector<unsigned char>;

constexpr int kShotWidth = 480;
constexpr int kShotHeight = 320;
constexpr int kShift = 3;
// The interface's control ids the test reaches.
constexpr int kContinueButton = 140;
constexpr int kAddImages = 1140;
constexpr int kOpenBrowser = 1001;
constexpr int kBrowserClose = 153;
constexpr int kBrowserGrid = 123456;
constexpr int kGhostEditorButton = 1032;
constexpr int kGhostCopyMerge = 1202;
constexpr int kQuickAlignAll = 1066;
constexpr int kOffsetXEdit = 1062;
constexpr int kOffsetYEdit = 1063;
constexpr int kPairList = 1078;
constexpr int kSaveHdrFile = 1034;
constexpr int kUltraContrast = 179;
constexpr int kEffectsLibrary = 1056;
constexpr int kAddEffect = 1165;
constexpr int kJpegWithExif = 178;
constexpr int kTiff16 = 180;
constexpr UINT kSaveTemplateAs = 57604;
constexpr UINT kSaveTemplate = 57603;
constexpr UINT kOpenTemplate = 57601;
constexpr UINT kSaveToneMapped = 32928;
constexpr UINT kSaveFinalEffect = 32931;
constexpr UINT kNewProject = 32929;

// ---- the three exposures ----

void Put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = (unsigned char)v;
    b[at + 1] = (unsigned char)(v >> 8);
}

void Put32(Bytes& b, size_t at, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (unsigned char)(v >> (8 * i));
}

// An EXIF block (APP1 body) with camera, exposure time, aperture and the exposure bias in EV.
Bytes ExifBlock(int bias, unsigned timeDenominator)
{
    // Offsets are from the TIFF header, which follows the 6 bytes "Exif\0\0".
    const char make[] = "Testbench";
    const char model[] = "Bracket 3";
    constexpr size_t ifd0 = 8, ifd0Entries = 3;
    const size_t ifd0Size = 2 + ifd0Entries * 12 + 4;
    const size_t makeAt = ifd0 + ifd0Size, modelAt = makeAt + sizeof make;
    const size_t exifIfd = (modelAt + sizeof model + 1) & ~size_t(1);
    constexpr size_t exifEntries = 3;
    const size_t exifSize = 2 + exifEntries * 12 + 4;
    const size_t rationals = exifIfd + exifSize;
    Bytes t(rationals + 24, 0);
    t[0] = 'I', t[1] = 'I';
    Put16(t, 2, 42);
    Put32(t, 4, unsigned(ifd0));
    auto entry = [&t](size_t at, unsigned tag, unsigned type, unsigned count, unsigned value) {
        Put16(t, at, tag);
        Put16(t, at + 2, type);
        Put32(t, at + 4, count);
        Put32(t, at + 8, value);
    };
    Put16(t, ifd0, ifd0Entries);
    entry(ifd0 + 2, 271, 2, sizeof make, unsigned(makeAt));
    entry(ifd0 + 14, 272, 2, sizeof model, unsigned(modelAt));
    entry(ifd0 + 26, 34665, 4, 1, unsigned(exifIfd));
    std::memcpy(&t[makeAt], make, sizeof make);
    std::memcpy(&t[modelAt], model, sizeof model);
    Put16(t, exifIfd, exifEntries);
    entry(exifIfd + 2, 33434, 5, 1, unsigned(rationals));       // ExposureTime
    entry(exifIfd + 14, 33437, 5, 1, unsigned(rationals + 8));  // FNumber
    entry(exifIfd + 26, 37380, 10, 1, unsigned(rationals + 16));  // ExposureBiasValue
    Put32(t, rationals, 1);
    Put32(t, rationals + 4, timeDenominator);
    Put32(t, rationals + 8, 8);
    Put32(t, rationals + 12, 1);
    Put32(t, rationals + 16, unsigned(bias));
    Put32(t, rationals + 20, 1);
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), t.begin(), t.end());
    return block;
}

// One exposure of a textured, coloured scene, its content moved by (dx, dy), with EXIF.
void WriteExposure(const std::string& path, int ev, int dx, int dy)
{
    static const aligntest::Scene scene(5);
    Bytes rgb(size_t(kShotWidth) * kShotHeight * 3);
    const double gain = 0.8 * std::pow(2.0, ev);
    const double tint[3] = {1.0, 0.8, 0.55};
    for (int y = 0; y < kShotHeight; ++y)
        for (int x = 0; x < kShotWidth; ++x) {
            const double v = scene.At(x + dx, y + dy);
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * kShotWidth + x) * 3 + c] = aligntest::Expose(v, gain * tint[c]);
        }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kShotWidth;
    cinfo.image_height = kShotHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.write_JFIF_header = FALSE;  // the EXIF block comes first
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const Bytes exif = ExifBlock(ev, unsigned(std::lround(60.0 / std::pow(2.0, ev))));
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * kShotWidth * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// ---- the 20-megapixel bracket ----

constexpr int kBigWidth = 5472;
constexpr int kBigHeight = 3648;
constexpr int kBigShift = 6;

// One 8-bit scene value per pixel and channel, RGB, top row first: a photograph when the host
// has one, else the alignment tests' textured scene.
struct SceneBytes {
    int width = 0, height = 0;
    Bytes rgb;
    std::string source;
};

// A JPEG with EXIF whose rows come from fill(row, y).
void WriteJpegRows(const std::string& path, int width, int height, int ev,
                   const std::function<void(unsigned char*, int)>& fill)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.write_JFIF_header = FALSE;
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const Bytes exif = ExifBlock(ev, unsigned(std::lround(60.0 / std::pow(2.0, ev))));
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    Bytes row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(row.data(), int(cinfo.next_scanline));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// The exposure of the scene at ev, its content moved by (dx, dy). The scene's bytes are read as
// sRGB and stretched into radiance whose highlights reach twenty times the white of the 0 EV
// shot, so the -2 EV exposure still holds what the others clip.
void WriteBigExposure(const SceneBytes& scene, const std::string& path, int ev, int dx, int dy)
{
    unsigned char curve[256];
    for (int v = 0; v < 256; ++v) {
        const double srgb = v / 255.0;
        const double lin = srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
        const double radiance = lin / (1.05 - lin);
        const double exposed = std::clamp(radiance * 0.6 * std::pow(2.0, ev), 0.0, 1.0);
        curve[v] = (unsigned char)std::lround(std::pow(exposed, 1 / 2.2) * 255.0);
    }
    const int w = scene.width, h = scene.height;
    WriteJpegRows(path, w, h, ev, [&](unsigned char* row, int y) {
        const int sy = std::clamp(y + dy, 0, h - 1);
        const unsigned char* src = &scene.rgb[size_t(sy) * w * 3];
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x + dx, 0, w - 1);
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = curve[src[sx * 3 + c]];
        }
    });
}

// ---- the other process's windows ----

// The step bar, a control of its own class below the main window.
HWND StepBar(HWND main)
{
    return FindChild(main, {0, "ZelimStepBar", {}});
}

// The Tone-mapping step's "Ultra-Contrast" method; its id is also the HDR step's "Ideal Flat",
// whose pane can still be shown as the step changes.
HWND UltraContrastButton(HWND main)
{
    return FindControl(main, kUltraContrast, "Ultra-Contrast");
}

// A screen rectangle as the screen shows it, as COLORREFs row by row.
std::vector<COLORREF> ScreenPixels(const RECT& rc)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<COLORREF> out;
    if (w <= 0 || h <= 0)
        return out;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP dib = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    if (bits) {
        const auto* px = static_cast<const unsigned char*>(bits);
        for (int i = 0; i < w * h; ++i, px += 4)
            out.push_back(RGB(px[2], px[1], px[0]));
    }
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return out;
}

// The dark pixels of the "Standard" toolbar as the screen shows it: an enabled zoom button draws
// its black outline, a disabled one draws grey.
int ToolbarDarkPixels(HWND main)
{
    HWND toolbar = FindChild(main, {0, "XTPToolBarWindow", "Standard"});
    if (!toolbar)
        return -1;
    RECT rc;
    ::GetWindowRect(toolbar, &rc);
    int dark = 0;
    for (COLORREF c : ScreenPixels(rc))
        dark += GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
    return dark;
}

// The share of pixels in a patch of the browser's first cell, the ".." cell, that differ from
// the folder cells' fill: the patch lies inside the folder-up icon at every cell size the browser
// uses (cells are at least 150 pixels wide).
double ParentCellIconShare(HWND browser)
{
    RECT rc{25, 40, 60, 80};
    ::MapWindowPoints(browser, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    const std::vector<COLORREF> px = ScreenPixels(rc);
    if (px.empty())
        return 0;
    int other = 0;
    for (COLORREF c : px)
        other += c != RGB(132, 138, 150);
    return double(other) / double(px.size());
}

// The share of clearly green pixels in a screen rectangle: the effect pictures' hills; the
// dark theme and the grey stand-ins for missing pictures have none.
double GreenShare(const RECT& rc)
{
    const std::vector<COLORREF> px = ScreenPixels(rc);
    if (px.empty())
        return 0;
    int green = 0;
    for (COLORREF c : px)
        green += GetGValue(c) > GetRValue(c) + 30 && GetGValue(c) > GetBValue(c) + 30;
    return double(green) / double(px.size());
}

// Posted: for a click that opens a modal dialog, which returns only when the dialog ends.
void ClickIntoDialog(HWND button)
{
    ASSERT_NE(button, nullptr);
    ::PostMessageA(button, BM_CLICK, 0, 0);
}

// ---- real input: the system's queue, as mouse and keyboard fill it ----

void MouseClickScreen(POINT p)
{
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in)
        i.type = INPUT_MOUSE;
    in[0].mi.dx = LONG((p.x * 65535LL + sw / 2) / std::max(sw - 1, 1));
    in[0].mi.dy = LONG((p.y * 65535LL + sh / 2) / std::max(sh - 1, 1));
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in[0], sizeof(INPUT));
    ::Sleep(60);  // the move is seen before the press, as a hand makes it
    ::SendInput(2, &in[1], sizeof(INPUT));
}

// A click of the mouse in the middle of the window, or at (x, y) of its client area.
void MouseClick(HWND hwnd, int x = -1, int y = -1)
{
    ASSERT_NE(hwnd, nullptr);
    Foreground(hwnd);
    POINT p;
    if (x < 0) {
        RECT rc;
        ::GetWindowRect(hwnd, &rc);
        p = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    } else {
        p = {x, y};
        ::ClientToScreen(hwnd, &p);
    }
    MouseClickScreen(p);
}

// Keys pressed together (the first ones held), then released in reverse order.
void Keys(std::initializer_list<WORD> chord)
{
    std::vector<INPUT> in;
    for (WORD vk : chord) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        in.push_back(i);
    }
    for (auto it = chord.end(); it != chord.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    ::SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
    ::Sleep(100);
}

void TypeText(const std::string& text)
{
    SendText(text.c_str());
    ::Sleep(100);
}

// How far the window's centre lies from the centre of another, in pixels.
int CentreDistance(HWND a, HWND b)
{
    RECT ra, rb;
    ::GetWindowRect(a, &ra);
    ::GetWindowRect(b, &rb);
    return std::max(std::abs((ra.left + ra.right) - (rb.left + rb.right)) / 2,
                    std::abs((ra.top + ra.bottom) - (rb.top + rb.bottom)) / 2);
}

// The columns of a window's rectangle on screen that hold pixels clearly unlike its most common
// colour: how wide its drawn text is, 0 for none.
int InkWidth(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    const int w = rc.right - rc.left;
    const std::vector<COLORREF> px = ScreenPixels(rc);
    if (px.empty() || w <= 0)
        return 0;
    std::map<COLORREF, int> count;
    for (COLORREF c : px)
        ++count[c];
    COLORREF ground = 0;
    int most = -1;
    for (const auto& [c, n] : count)
        if (n > most)
            most = n, ground = c;
    int first = w, last = -1;
    for (size_t i = 0; i < px.size(); ++i) {
        const COLORREF c = px[i];
        if (std::abs(GetRValue(c) - GetRValue(ground)) + std::abs(GetGValue(c) - GetGValue(ground)) +
                std::abs(GetBValue(c) - GetBValue(ground)) > 90) {
            first = std::min(first, int(i % w));
            last = std::max(last, int(i % w));
        }
    }
    return last < 0 ? 0 : last - first + 1;
}

class Workflow : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "reads the export with the host's tools";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();  // a first start
        ASSERT_NO_FATAL_FAILURE(MakeFolder("e2e"));
        shotDir = std::getenv("ZELIM_SCREENSHOT_DIR") ? std::getenv("ZELIM_SCREENSHOT_DIR") : "";
    }
    void TearDown() override
    {
        if (program && main)
            program->CloseUnsaved(main);
        ProgramTest::TearDown();
    }

    // The program idle: no progress box or start-up picture, and the interface thread answers;
    // and no message of the program waits for an answer the road does not expect.
    void WaitIdle(DWORD timeoutMs = kStepTimeoutMs)
    {
        ASSERT_TRUE(program->WaitIdle(main, timeoutMs))
            << "the program stays busy; shown:" << program->Shown();
        ASSERT_EQ(program->Find(MessageBoxWindow({})), nullptr)
            << "the program shows a message; shown:" << program->Shown();
    }
    // A dialog of the program, waited for.
    HWND WaitFor(const WindowMatch& want, DWORD timeoutMs = kStepTimeoutMs)
    {
        HWND hwnd = program->WaitFor(want, timeoutMs);
        EXPECT_NE(hwnd, nullptr) << "no " << want.What() << "; shown:" << program->Shown();
        return hwnd;
    }

    // The step bar's top line has the colour of the selected step.
    int ShownStep()
    {
        HWND bar = StepBar(main);
        if (!bar)
            return -1;
        POINT p{40, 0};
        ::ClientToScreen(bar, &p);
        HDC screen = ::GetDC(nullptr);
        const COLORREF line = ::GetPixel(screen, p.x, p.y);
        ::ReleaseDC(nullptr, screen);
        for (int step = 0; step < 5; ++step)
            if (line == CTabBar::PaletteColor(step))
                return step;
        return -1;
    }
    void ExpectStep(int step, const char* continueText)
    {
        EXPECT_TRUE(Poll([&] { return ShownStep() == step; }))
            << "the step bar shows step " << ShownStep() << ", not " << step;
        EXPECT_EQ(TextOf(FindControl(main, kContinueButton)), continueText);
    }

    // The screen as the X server shows it, as <name>.png in the screenshot folder.
    void Screenshot(HWND top, const char* name)
    {
        if (shotDir.empty())
            return;
        DWORD_PTR result = 0;
        ::RedrawWindow(top, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::SendMessageTimeoutA(top, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result);
        std::string out;
        int status = -1;
        const std::string png = UnixPath(shotDir + "\\" + name + ".png");
        EXPECT_TRUE(RunNative(folder, ScreenCaptureCommand(png), out, status));
        EXPECT_EQ(status, 0) << out;
    }
    void Screenshot(const char* name) { Screenshot(main, name); }
    // A window that stays up for a moment only: its pixels taken at once, written later.
    void QuickShot(HWND hwnd, const char* name)
    {
        if (shotDir.empty())
            return;
        RECT rc;
        ::GetWindowRect(hwnd, &rc);
        const std::vector<COLORREF> px = ScreenPixels(rc);
        const std::string ppm = folder + "\\" + name + ".ppm";
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << rc.right - rc.left << " " << rc.bottom - rc.top << "\n255\n";
            for (COLORREF c : px)
                out << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
        }
        std::string out;
        int status = -1;
        EXPECT_TRUE(RunNative(folder,
                              "pnmtopng " + UnixPath(ppm) + " >" +
                                  UnixPath(shotDir + "\\" + name + ".png"),
                              out, status));
        EXPECT_EQ(status, 0) << out;
    }
    // A shortcut pressed on the keyboard over the main window; when nothing answers within a
    // few seconds the fault is recorded and the command goes in as a menu would send it, so
    // the rest of the road can still be read.
    void Shortcut(std::initializer_list<WORD> chord, const char* name, UINT command,
                  const std::function<bool()>& answered)
    {
        Foreground(main);
        Keys(chord);
        if (Poll(answered))
            return;
        ADD_FAILURE() << name << " did nothing";
        ::PostMessageA(main, WM_COMMAND, command, 0);
    }
    // The whole window painted afresh, for reading the screen.
    void Repaint()
    {
        DWORD_PTR result = 0;
        ::RedrawWindow(main, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result);
    }
    // Waits until the window's picture holds still, for a screenshot of work that other threads
    // draw (the browser's thumbnails): two looks half a second apart alike.
    void WaitDrawn(HWND hwnd)
    {
        std::vector<COLORREF> last;
        RECT rc;
        Poll([&] {
            Repaint();
            ::GetWindowRect(hwnd, &rc);
            std::vector<COLORREF> now = ScreenPixels(rc);
            const bool same = !now.empty() && now == last;
            last = std::move(now);
            if (!same)
                ::Sleep(450);
            return same;
        });
    }
    int ToolbarDark()
    {
        Repaint();
        return ToolbarDarkPixels(main);
    }

    // Clicks the step bar's tab of the step as a user would, where the bar draws it.
    void ClickStepTab(int step)
    {
        HWND bar = StepBar(main);
        ASSERT_NE(bar, nullptr);
        const POINT tab = StepTabPoint(bar, step);
        ASSERT_GE(tab.x, 0) << "no tab for step " << step;
        ClickAt(bar, tab.x, tab.y);
    }

    // The offsets the Align pane shows for the pair whose name ends with the file's name.
    void PairOffsets(HWND pane, const std::string& fileName, int& x, int& y)
    {
        HWND list = ::GetDlgItem(pane, kPairList);
        ASSERT_NE(list, nullptr);
        const int count = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        int row = -1;
        std::string all;
        for (int i = 0; i < count; ++i) {
            // Wide: the list's text crosses the process boundary as the system keeps it.
            wchar_t wide[256] = {};
            if (::SendMessageW(list, LB_GETTEXTLEN, i, 0) < LRESULT(std::size(wide)))
                ::SendMessageW(list, LB_GETTEXT, i, (LPARAM)wide);
            char name[256] = {};
            ::WideCharToMultiByte(CP_ACP, 0, wide, -1, name, sizeof name, nullptr, nullptr);
            const std::string text = name;
            all += " \"" + text + "\"";
            if (text.size() >= fileName.size() &&
                text.compare(text.size() - fileName.size(), fileName.size(), fileName) == 0)
                row = i;
        }
        ASSERT_GE(row, 0) << "no pair ends with " << fileName << " among" << all;
        ::SendMessageA(list, LB_SETCURSEL, row, 0);
        ::SendMessageA(pane, WM_COMMAND, MAKEWPARAM(kPairList, LBN_SELCHANGE), (LPARAM)list);
        WaitIdle();
        x = std::atoi(TextOf(::GetDlgItem(pane, kOffsetXEdit)).c_str());
        y = std::atoi(TextOf(::GetDlgItem(pane, kOffsetYEdit)).c_str());
    }

    // A drop of these files on the window, as the shell makes it.
    void DropFiles(HWND target, const std::vector<std::string>& paths)
    {
        ASSERT_TRUE(::DropFiles(*program, target, paths)) << "the drop was not taken";
    }

    // Clicks the button with this answer's id in the program's message box with this heading.
    void AnswerMessageBox(const std::string& heading, int answer)
    {
        HWND box = WaitFor(MessageBoxWindow(heading));
        ASSERT_NE(box, nullptr);
        ClickIntoDialog(::GetDlgItem(box, answer));
        ASSERT_TRUE(WaitUntilGone(box, kStepTimeoutMs));
    }

    // Types the path into the system file dialog with this title and confirms it.
    void AnswerFileDialog(const char* title, const std::string& path)
    {
        HWND dialog = WaitFor(FileDialogWindow(title));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(programtest::AnswerFileDialog(dialog, path, kStepTimeoutMs))
            << "the file dialog stays; shown:" << program->Shown();
    }

    // The save options dialog, waited for.
    HWND SaveOptions() { return WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}})); }

    std::string shotDir;
};

TEST_F(Workflow, ThreeBracketedJpegsToASavedImageWithExif)
{
    // -2 EV sees the scene 3 px to the left, +2 EV 3 px higher than the 0 EV reference.
    const std::string dark = folder + "\\bracket-a.jpg", mid = folder + "\\bracket-b.jpg",
                      bright = folder + "\\bracket-c.jpg";
    WriteExposure(dark, -2, kShift, 0);
    WriteExposure(mid, 0, 0, 0);
    WriteExposure(bright, 2, 0, kShift);
    ASSERT_FALSE(HasFatalFailure());

    // The file browser opens where the exposures are.
    SetProfileString("browser", "init", folder);
    ASSERT_NO_FATAL_FAILURE(Start());
    WaitIdle();  // the splash window is gone

    // 1. Files: a drop of the three files on the Files pane, as the shell makes it.
    ExpectStep(0, "Continue To Align >>");  // the footer template's own text until a step is set
    HWND addImages = FindControl(main, kAddImages, "Add Images");
    ASSERT_NE(addImages, nullptr);
    HWND filesPane = ::GetParent(addImages);
    ASSERT_NO_FATAL_FAILURE(DropFiles(filesPane, {dark, mid, bright}));
    // The pane notes the folder of the files it added.
    EXPECT_EQ(ProfileString("Settings", "AddImg"), folder) << "the dropped files did not arrive";
    WaitIdle();
    Screenshot("workflow-1-files");

    // The file browser over the view, from the pane's button, which then offers to close it.
    HWND openBrowser = FindControl(filesPane, kOpenBrowser, "Open File Browser");
    Click(openBrowser);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kBrowserClose) != nullptr; }))
        << "the file browser did not open";
    EXPECT_EQ(TextOf(openBrowser), "Close File Browser");
    WaitIdle();
    // The ".." cell shows the folder-up icon the program reads from its folder.
    HWND grid = FindControl(main, kBrowserGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(Poll([&] {
        Repaint();
        return ParentCellIconShare(grid) > 0.9;
    })) << "the \"..\" cell has no folder-up icon";
    WaitDrawn(grid);  // the thumbnails come from the browser's loader thread
    Screenshot("workflow-1b-browser");
    Click(openBrowser);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kBrowserClose) == nullptr; }))
        << "the file browser did not close";
    EXPECT_EQ(TextOf(openBrowser), "Open File Browser");
    WaitIdle();

    // 2. Align: the footer button; the editor aligns once by itself on opening.
    Click(FindControl(main, kContinueButton));
    HWND quickAll = nullptr;
    ASSERT_TRUE(Poll([&] { return (quickAll = FindControl(main, kQuickAlignAll)) != nullptr; }))
        << "the Align step did not come";
    WaitIdle();
    ExpectStep(1, "Continue to HDR >>");
    HWND alignPane = ::GetParent(quickAll);
    // The run on opening starts from a timer and ends on the first pair, the one moved
    // sideways.
    HWND offsetX = ::GetDlgItem(alignPane, kOffsetXEdit);
    ASSERT_TRUE(Poll([&] { return TextOf(offsetX) == std::to_string(kShift); }))
        << "no alignment on opening: " << TextOf(offsetX);
    WaitIdle();
    int ax = 0, ay = 0, cx = 0, cy = 0;
    PairOffsets(alignPane, "bracket-a", ax, ay);
    EXPECT_NEAR(ax, kShift, 1);
    EXPECT_NEAR(ay, 0, 1);
    // An offset typed into the pane moves the exposure in the editor; "Quick Align All" finds
    // both shifts again.
    ASSERT_TRUE(Send(offsetX, WM_SETTEXT, 0, (LPARAM) "-7"));
    PairOffsets(alignPane, "bracket-c", cx, cy);
    PairOffsets(alignPane, "bracket-a", ax, ay);
    EXPECT_EQ(ax, -7);
    Click(quickAll);
    WaitIdle();
    PairOffsets(alignPane, "bracket-a", ax, ay);
    PairOffsets(alignPane, "bracket-c", cx, cy);
    EXPECT_NEAR(ax, kShift, 1);
    EXPECT_NEAR(ay, 0, 1);
    EXPECT_NEAR(cx, 0, 1);
    EXPECT_NEAR(cy, kShift, 1);
    Screenshot("workflow-2-align");

    // 3. HDR.
    Click(FindControl(main, kContinueButton));
    ASSERT_TRUE(Poll([&] { return FindControl(main, kSaveHdrFile, "Save HDR File") != nullptr; }))
        << "the HDR step did not come";
    WaitIdle();
    ExpectStep(2, "Continue to Tone-mapping >>");
    Screenshot("workflow-3-hdr");
    const int zoomOff = ToolbarDark();
    ASSERT_GT(zoomOff, 0) << "no toolbar";
    // The ghost-mask editor over the view, applied with nothing painted.
    HWND maskButton = FindControl(main, kGhostEditorButton, "Open Mask Editor");
    Click(maskButton);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kGhostCopyMerge) != nullptr; }))
        << "the ghost-mask editor did not open";
    EXPECT_EQ(TextOf(maskButton), "Apply/Close");
    WaitIdle();
    Screenshot("workflow-3b-ghost");
    // The zoom buttons serve the editor while it is open. The bar repaints after the program's
    // idle update, which may come a moment after the step looks settled.
    int zoomOn = 0;
    EXPECT_TRUE(Poll([&] { return (zoomOn = ToolbarDark()) > zoomOff; }))
        << "the toolbar's zoom buttons look disabled over the editor";
    Click(maskButton);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kGhostCopyMerge) == nullptr; }))
        << "the ghost-mask editor did not close";
    EXPECT_EQ(TextOf(maskButton), "Open Mask Editor");
    WaitIdle();
    EXPECT_TRUE(Poll([&] { return ToolbarDark() == zoomOff; }))
        << "the zoom buttons still look enabled after the editor closed";

    // 4. Tone-mapping, with another method.
    Click(FindControl(main, kContinueButton));
    HWND method = nullptr;
    ASSERT_TRUE(Poll([&] { return (method = UltraContrastButton(main)) != nullptr; }))
        << "the Tone-mapping step did not come";
    WaitIdle();
    ExpectStep(3, "Save Tone-Mapped Image");
    Click(method);
    ASSERT_TRUE(Poll([&] { return ::SendMessageA(method, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    WaitIdle();
    Screenshot("workflow-4-tonemap");

    // 5. Effects through the step bar; the library's first effect goes on top.
    ClickStepTab(4);
    HWND addEffect = nullptr;
    ASSERT_TRUE(Poll([&] { return (addEffect = FindControl(main, kAddEffect)) != nullptr; }))
        << "the Effects step did not come";
    WaitIdle();
    ExpectStep(4, "Save Image");
    {
        HWND effectsPane = ::GetParent(addEffect);
        RECT place;
        ::GetWindowRect(::GetDlgItem(effectsPane, kEffectsLibrary), &place);
        // The library's pictures come from the program folder's "Modules".
        EXPECT_GT(GreenShare(place), 0.01) << "the effects library shows no effect pictures";
        POINT first{place.left + 30, place.top + 10};  // inside the library's first row
        HWND library = ::WindowFromPoint(first);
        ASSERT_NE(library, nullptr);
        ::ScreenToClient(library, &first);
        ClickAt(library, first.x, first.y);
        WaitIdle();
    }
    Click(addEffect);
    WaitIdle();
    Screenshot("workflow-5-effects");
    EXPECT_TRUE(Poll([&] { return ToolbarDark() == zoomOn; }))
        << "the zoom buttons look disabled in the Effects step";
    // The stack as the program saves it: the tone-mapped image and the effect above it.
    const std::string look = folder + "\\look.zelim";
    ::PostMessageA(main, WM_COMMAND, kSaveTemplateAs, 0);
    AnswerFileDialog("Save Template", look);
    WaitIdle();
    {
        CZELIMDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(look.c_str()));
        ASSERT_EQ(saved.Layers.GetCount(), 2);
        EXPECT_EQ(saved.Layers.GetLayer(0)->Type, kLayerToneMapped);
        EXPECT_NE(saved.Layers.GetLayer(1)->Type, kLayerToneMapped);
    }

    // 6. Save Image: the options dialog (JPEG with EXIF), then the file dialog.
    const std::string result = folder + "\\result.jpg";
    ClickIntoDialog(FindControl(main, kContinueButton, "Save Image"));
    HWND options = SaveOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(::SendMessageA(::GetDlgItem(options, kJpegWithExif), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    Screenshot(options, "workflow-6-save");
    ClickIntoDialog(::GetDlgItem(options, IDOK));
    ASSERT_TRUE(WaitUntilGone(options, kStepTimeoutMs));
    AnswerFileDialog("Save Final Image", result);
    WaitIdle();
    ASSERT_TRUE(std::filesystem::exists(result));

    // The export as other programs read it.
    std::string out;
    int status = -1;
    ASSERT_TRUE(RunNative(folder, "identify -format '%m %w %h' " + UnixPath(result), out, status));
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "JPEG " + std::to_string(kShotWidth) + " " + std::to_string(kShotHeight))
        << "format and size";
    ASSERT_TRUE(RunNative(folder,
                          "convert " + UnixPath(result) +
                              " -colorspace Gray -format '%[fx:standard_deviation*255]' info:",
                          out, status));
    EXPECT_EQ(status, 0) << out;
    EXPECT_GT(std::atof(out.c_str()), 5.0) << "a flat picture: " << out;
    // The description the options dialog offered, the camera copied from the reference input,
    // and a thumbnail.
    ASSERT_TRUE(RunNative(folder,
                          "exiftool -s -s -ImageDescription -Model -ThumbnailLength " +
                              UnixPath(result),
                          out, status));
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ImageDescription: HDR Tone-Mapped with ZELIM6\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Model: Bracket 3\n"), std::string::npos) << out;
    const size_t thumb = out.find("ThumbnailLength: ");
    ASSERT_NE(thumb, std::string::npos) << out;
    EXPECT_GT(std::atoi(out.c_str() + thumb + 17), 0) << out;
}

// ---- a plug-in in the program ----

// The mean of every colour byte of a JPEG file; negative when it cannot be read.
double JpegMean(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Bytes row(size_t(cinfo.output_width) * cinfo.output_components);
    double sum = 0;
    size_t count = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (unsigned char v : row)
            sum += v;
        count += row.size();
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return count ? sum / double(count) : -1;
}

// The program in a folder of the test's own (the program hard-linked, its data files copied),
// with the test plug-in and its picture in its "Plugins": test runs of the same build side by side
// must not share the plug-in, whose end would take it from under the other run's program, which
// loads it when the layer is made.
class InstalledTestPlugin {
public:
    explicit InstalledTestPlugin(const std::string& under)
    {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(ProgramPath()).parent_path();
        const fs::path own = fs::path(under) / "program";
        std::error_code error;
        fs::create_directories(own / "Plugins", error);
        for (const fs::directory_entry& entry : fs::directory_iterator(built, error)) {
            const fs::path name = entry.path().filename();
            if (name == "CMakeFiles" || name == "Plugins" || name.extension() == ".cmake" ||
                name == "CTestTestfile.cmake")
                continue;
            if (name == "ZELIM6.exe")
                fs::create_hard_link(entry.path(), own / name, error);
            if (name != "ZELIM6.exe" || error)  // copied where it cannot be linked
                fs::copy(entry.path(), own / name, fs::copy_options::recursive, error);
            if (error)
                return;
        }
        program = (own / "ZELIM6.exe").string();
        const std::string plugins = (own / "Plugins").string();
        copied = ::CopyFileA((ModuleFolder() + "\\Plugins\\ZelimTestPlugin.dll").c_str(),
                             (plugins + "\\ZelimTestPlugin.dll").c_str(), FALSE) != 0;
        Bytes magenta(size_t(32) * 32 * 3);
        for (size_t i = 0; i < magenta.size(); i += 3)
            magenta[i] = 255, magenta[i + 1] = 0, magenta[i + 2] = 255;
        CISImageEx image;
        const std::string picture = plugins + "\\ZelimTestPlugin.png";
        pictured = image.CopyFromRGB(magenta.data(), 32, 32) == kImageOk &&
                   image.SaveFile(picture.c_str(), kFileTypePng) == kImageOk;
    }
    std::string program;
    bool copied = false, pictured = false;
};

// Where a screen rectangle shows magenta, the test plug-in's picture; false when nowhere.
bool FindMagenta(const RECT& area, POINT& at)
{
    const std::vector<COLORREF> px = ScreenPixels(area);
    const int width = area.right - area.left;
    for (size_t i = 0; i < px.size(); ++i) {
        const COLORREF c = px[i];
        if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) > 200) {
            at = {area.left + int(i % size_t(width)), area.top + int(i / size_t(width))};
            return true;
        }
    }
    return false;
}

TEST_F(Workflow, APlugInFromTheProgramFolderIsListedRendersAndKeepsInATemplate)
{
    InstalledTestPlugin plugin(folder);
    ASSERT_FALSE(plugin.program.empty()) << "the program's folder was not copied";
    ASSERT_TRUE(plugin.copied) << "the test plug-in DLL is not built";
    ASSERT_TRUE(plugin.pictured);
    const std::string shot = folder + "\\shot.jpg";
    WriteExposure(shot, 0, 0, 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(Start(false, {}, plugin.program));
    WaitIdle();
    HWND addImages = FindControl(main, kAddImages, "Add Images");
    ASSERT_NE(addImages, nullptr);
    ASSERT_NO_FATAL_FAILURE(DropFiles(::GetParent(addImages), {shot}));
    WaitIdle();

    // Straight to Effects; the library ends with the plug-in, under its own picture.
    ClickStepTab(4);
    HWND addEffect = nullptr;
    ASSERT_TRUE(Poll([&] { return (addEffect = FindControl(main, kAddEffect)) != nullptr; }))
        << "the Effects step did not come";
    WaitIdle();
    HWND library = ::GetDlgItem(::GetParent(addEffect), kEffectsLibrary);
    ASSERT_NE(library, nullptr);
    RECT place;
    ::GetWindowRect(library, &place);
    POINT item{};
    Repaint();
    // The list scrolls under the wheel, a part of a row a notch, until its last row shows.
    for (int turn = 0; turn < 80 && !FindMagenta(place, item); ++turn) {
        POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        HWND under = ::WindowFromPoint(middle);
        Send(under, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(middle.x, middle.y));
        WaitIdle();
        Repaint();
    }
    Screenshot("plugin-1-library");
    ASSERT_TRUE(FindMagenta(place, item)) << "the effects library lists no plug-in";
    HWND cell = ::WindowFromPoint(item);
    ASSERT_NE(cell, nullptr);
    POINT local = item;
    ::ScreenToClient(cell, &local);
    ClickAt(cell, local.x, local.y);
    WaitIdle();
    Click(addEffect);
    WaitIdle();
    Screenshot("plugin-2-layer");

    // The plug-in's layer lifts every byte by its "Shift" of 10 over the tone-mapped image.
    const std::string toneMapped = folder + "\\tone-mapped.jpg", withPlugin = folder + "\\plugin.jpg";
    const auto exportImage = [&](UINT command, const std::string& path) {
        ::PostMessageA(main, WM_COMMAND, command, 0);
        HWND options = SaveOptions();
        ASSERT_NE(options, nullptr);
        ClickIntoDialog(::GetDlgItem(options, IDOK));
        ASSERT_TRUE(WaitUntilGone(options, kStepTimeoutMs));
        AnswerFileDialog("Save Final Image", path);
        WaitIdle();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
    };
    ASSERT_NO_FATAL_FAILURE(exportImage(kSaveFinalEffect, withPlugin));
    ASSERT_NO_FATAL_FAILURE(exportImage(kSaveToneMapped, toneMapped));
    const double plain = JpegMean(toneMapped), shifted = JpegMean(withPlugin);
    ASSERT_GT(plain, 20);
    ASSERT_LT(plain, 230);
    EXPECT_NEAR(shifted - plain, 10.0, 2.0) << "the plug-in layer did not render";

    // The template keeps the layer by the plug-in's id; loaded again, it renders again.
    const std::string look = folder + "\\plugin.zelim";
    ::PostMessageA(main, WM_COMMAND, kSaveTemplateAs, 0);
    AnswerFileDialog("Save Template", look);
    WaitIdle();
    {
        CZELIMDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(look.c_str()));
        ASSERT_EQ(saved.Layers.GetCount(), 2);
        EXPECT_EQ(saved.Layers.GetLayer(1)->Type, kLayerPlugin);
        EXPECT_STREQ(saved.Layers.GetLayer(1)->PluginId, "zelimtestplugin");
    }
    ::PostMessageA(main, WM_COMMAND, kOpenTemplate, 0);
    AnswerFileDialog("Load Project file", look);
    WaitIdle();
    ExpectStep(0, "Continue to Align >>");
    ClickStepTab(4);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kAddEffect) != nullptr; }));
    WaitIdle();
    const std::string again = folder + "\\plugin-again.jpg";
    ASSERT_NO_FATAL_FAILURE(exportImage(kSaveFinalEffect, again));
    EXPECT_NEAR(JpegMean(again), shifted, 1.0) << "the plug-in layer did not survive the template";
    // Saved, so the program closes without asking, and lets go of the plug-in.
    ::PostMessageA(main, WM_COMMAND, kSaveTemplate, 0);
    WaitIdle();
    EXPECT_EQ(program->CloseAndWait(main), 0);
    program.reset();
    main = nullptr;
}

// The automatic alignment on opening marks the alignment changed; New Project right after it
// must not touch the exposures it frees. The program starts afresh, a second project goes
// through Align as the first did, and closing offers to save a project changed after it.
TEST_F(Workflow, NewProjectRightAfterAligningStartsAfresh)
{
    const std::string dark = folder + "\\pair-a.jpg", bright = folder + "\\pair-b.jpg";
    WriteExposure(dark, -2, kShift, 0);
    WriteExposure(bright, 0, 0, 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(Start());
    WaitIdle();
    HWND filesPane = ::GetParent(FindControl(main, kAddImages, "Add Images"));
    ASSERT_NE(filesPane, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(DropFiles(filesPane, {dark, bright}));
        WaitIdle();
        Click(FindControl(main, kContinueButton));
        HWND quickAll = nullptr;
        ASSERT_TRUE(Poll([&] { return (quickAll = FindControl(main, kQuickAlignAll)) != nullptr; }))
            << "the Align step did not come";
        HWND offsetX = ::GetDlgItem(::GetParent(quickAll), kOffsetXEdit);
        ASSERT_TRUE(Poll([&] { return TextOf(offsetX) == std::to_string(kShift); }))
            << "no alignment on opening: " << TextOf(offsetX);
        WaitIdle();
        ExpectStep(1, "Continue to HDR >>");

        ::PostMessageA(main, WM_COMMAND, kNewProject, 0);
        AnswerMessageBox("New Project", IDYES);
        WaitIdle();
        ExpectStep(0, "Continue to Align >>");
        EXPECT_EQ(FindControl(main, kQuickAlignAll), nullptr) << "the alignment editor stayed";
        EXPECT_EQ(Title(main), "Untitled - ZELIM");
    }
    // New Project left nothing to save; a drop changes the project again. Saving it at the
    // question goes through the Save Template dialog, as the project has no file yet; the
    // program then ends.
    ASSERT_NO_FATAL_FAILURE(DropFiles(filesPane, {dark}));
    WaitIdle();
    const std::string look = folder + "\\closing.zelim";
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    AnswerMessageBox("Save changes", IDYES);
    AnswerFileDialog("Save Template", look);
    DWORD code = 1;
    EXPECT_EQ(::WaitForSingleObject(program->info.hProcess, kStepTimeoutMs), WAIT_OBJECT_0);
    ::GetExitCodeProcess(program->info.hProcess, &code);
    EXPECT_EQ(code, 0u);
    program.reset();
    main = nullptr;
    std::ifstream saved(look, std::ios::binary);
    std::string magic(8, '\0');
    saved.read(magic.data(), 8);
    EXPECT_EQ(magic, "ZELIM6  ");
}

// The scene of the 20-megapixel walk: the flower photograph of the JPEG XL test data when the
// host has it (ImageMagick scales it), else the alignment tests' scene, drawn at a quarter of
// the size and enlarged.
SceneBytes BigScene(const std::string& folder)
{
    SceneBytes scene;
    scene.width = kBigWidth;
    scene.height = kBigHeight;
    const char* photo = "/usr/share/libjxl-testdata/jxl/flower/flower.png";
    const std::string raw = folder + "\\scene.rgb";
    std::string out;
    int status = -1;
    if (RunNative(folder,
                  std::string("test -r ") + photo + " && convert " + photo + " -resize " +
                      std::to_string(kBigWidth) + "x" + std::to_string(kBigHeight) +
                      "! -depth 8 rgb:" + UnixPath(raw),
                  out, status) &&
        status == 0) {
        {
            std::ifstream in(raw, std::ios::binary);
            scene.rgb.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::filesystem::remove(raw);
        if (scene.rgb.size() == size_t(kBigWidth) * kBigHeight * 3) {
            scene.source = photo;
            return scene;
        }
    }
    const aligntest::Scene texture(11);
    const int qw = kBigWidth / 4, qh = kBigHeight / 4;
    Bytes quarter(size_t(qw) * qh);
    for (int y = 0; y < qh; ++y)
        for (int x = 0; x < qw; ++x)
            quarter[size_t(y) * qw + x] =
                (unsigned char)std::clamp(texture.At(x * 0.6, y * 0.6) * 220.0, 0.0, 255.0);
    scene.rgb.resize(size_t(kBigWidth) * kBigHeight * 3);
    for (int y = 0; y < kBigHeight; ++y)
        for (int x = 0; x < kBigWidth; ++x) {
            const unsigned char v = quarter[size_t(y / 4) * qw + x / 4];
            unsigned char* p = &scene.rgb[(size_t(y) * kBigWidth + x) * 3];
            p[0] = v, p[1] = (unsigned char)(v * 0.85), p[2] = (unsigned char)(v * 0.6);
        }
    scene.source = "the alignment tests' scene";
    return scene;
}

// The whole road by mouse and keyboard on a bracket of 20-megapixel exposures: the files chosen
// in the import dialog by typing, every button clicked with the mouse, the shortcuts and the
// File menu pressed on the keyboard, the dialogs answered the same way. Along the road it reads
// what a user would see: the title bar, the loading and processing dialogs naming their files
// over the main window, the save dialogs over it, and, after New Project, the Effects
// parameters of the layer the project has.
TEST_F(Workflow, TwentyMegapixelBracketByMouseAndKeyboard)
{
    constexpr DWORD kBigStepMs = 900000;
    {
        const SceneBytes scene = BigScene(folder);
        std::printf("[ scene    ] %s at %d x %d\n", scene.source.c_str(), scene.width,
                    scene.height);
        // -2 EV sees the scene moved 6 px to the left, +2 EV 6 px up, against the 0 EV shot.
        WriteBigExposure(scene, folder + "\\bracket-a.jpg", -2, kBigShift, 0);
        WriteBigExposure(scene, folder + "\\bracket-b.jpg", 0, 0, 0);
        WriteBigExposure(scene, folder + "\\bracket-c.jpg", 2, 0, kBigShift);
    }
    ASSERT_FALSE(HasFatalFailure());
    SetProfileString("browser", "init", folder);
    SetProfileString("Settings", "AddImg", folder);
    ASSERT_NO_FATAL_FAILURE(Start());
    WaitIdle();
    EXPECT_EQ(Title(main), "Untitled - ZELIM");

    // The File menu from the keyboard, then closed again.
    Foreground(main);
    // Alt alone puts the menu bar in its key mode; the title's letter opens its menu.
    Keys({VK_MENU});
    Keys({'F'});
    HWND fileMenu = WaitFor({"XTPPopupBarWindow", "", {}});
    EXPECT_NE(fileMenu, nullptr) << "Alt+F opens no menu";
    if (fileMenu)
        WaitDrawn(fileMenu);  // the menu fades in
    Screenshot("walk-0-file-menu");
    Keys({VK_ESCAPE});
    Keys({VK_ESCAPE});
    WaitIdle();

    // 1. Files: "Add Images" clicked, the three names typed into the import dialog.
    auto importFiles = [&] {
        HWND addImages = FindControl(main, kAddImages, "Add Images");
        MouseClick(addImages);
        HWND dialog = WaitFor(FileDialogWindow("Import Images"));
        ASSERT_NE(dialog, nullptr) << "no import dialog";
        EXPECT_LE(CentreDistance(dialog, main), 40) << "the import dialog is not over the window";
        Foreground(dialog);  // the file-name box has the focus
        TypeText("\"bracket-a.jpg\" \"bracket-b.jpg\" \"bracket-c.jpg\"");
        Keys({VK_RETURN});
        ASSERT_TRUE(WaitUntilGone(dialog, kStepTimeoutMs));
        WaitIdle();
    };
    importFiles();
    ASSERT_FALSE(HasFatalFailure());
    Screenshot("walk-1-files");
    HWND filesPane = ::GetParent(FindControl(main, kAddImages, "Add Images"));

    // The file browser opened and closed with the pane's button keeps the list.
    HWND openBrowser = FindControl(filesPane, kOpenBrowser, "Open File Browser");
    MouseClick(openBrowser);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kBrowserClose) != nullptr; }));
    WaitIdle();
    WaitDrawn(FindControl(main, kBrowserGrid));  // the thumbnails of the big files
    Screenshot("walk-1b-browser");
    MouseClick(openBrowser);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kBrowserClose) == nullptr; }));
    WaitIdle();

    // 2. "Continue to Align": the loading dialog over the window names the file it loads,
    // and its name is on the screen while the file decodes.
    MouseClick(FindControl(main, kContinueButton));
    HWND loading = WaitFor(ProgressBoxWindow("Loading files"), kBigStepMs);
    ASSERT_NE(loading, nullptr) << "no loading dialog";
    EXPECT_LE(CentreDistance(loading, main), 40) << "the loading dialog is not over the window";
    {
        HWND status = ::GetDlgItem(loading, 102);
        HWND cancel = ::GetDlgItem(loading, IDCANCEL);
        ASSERT_NE(status, nullptr);
        // A whole path is wide on the screen; the template's "file" or nothing is not. The
        // text a look reads may be one the dialog has not painted yet (on a loaded machine the
        // box can be read between its showing and its first name): only a text that stayed
        // from one look to the next, with the dialog painted, counts as on the screen.
        std::vector<std::string> seen;
        std::string last;
        int narrow = 0, looks = 0;
        bool shot = false;
        while (::IsWindow(loading) && ::IsWindowVisible(loading)) {
            char text[MAX_PATH] = {};
            ::GetWindowTextA(status, text, sizeof text);  // no message: the program is busy
            const bool settled = last == text;
            last = text;
            if (settled && InkWidth(cancel) > 0) {  // the dialog has painted
                ++looks;
                narrow += InkWidth(status) < 100;
                if (seen.empty() || seen.back() != text)
                    seen.push_back(text);
            }
            if (!shot && looks > 0) {
                Screenshot(loading, "walk-2a-loading");
                shot = true;
            }
            ::Sleep(100);
        }
        std::string all;
        for (const std::string& t : seen) {
            all += " \"" + t + "\"";
            EXPECT_NE(t.find("\\bracket-"), std::string::npos) << "the dialog named \"" << t << "\"";
        }
        EXPECT_GT(looks, 0);
        EXPECT_EQ(narrow, 0) << "no file name on the screen in " << narrow << " of " << looks
                             << " looks; names:" << all;
    }
    HWND quickAll = nullptr;
    ASSERT_TRUE(Poll([&] { return (quickAll = FindControl(main, kQuickAlignAll)) != nullptr; },
                     kBigStepMs));
    HWND alignPane = ::GetParent(quickAll);
    HWND offsetX = ::GetDlgItem(alignPane, kOffsetXEdit);
    ASSERT_TRUE(Poll([&] { return TextOf(offsetX) == std::to_string(kBigShift); }, kBigStepMs))
        << "no alignment on opening: " << TextOf(offsetX);
    WaitIdle(kBigStepMs);
    Screenshot("walk-3-align");
    // An offset typed into the pane, then "Quick Align All" by the mouse.
    MouseClick(offsetX);
    Keys({VK_END});
    Keys({VK_SHIFT, VK_HOME});
    TypeText("-7");
    Keys({VK_TAB});
    WaitIdle(kBigStepMs);
    int ax = 0, ay = 0, cx = 0, cy = 0;
    PairOffsets(alignPane, "bracket-a", ax, ay);
    EXPECT_EQ(ax, -7) << "the typed offset did not arrive";
    MouseClick(quickAll);
    WaitIdle(kBigStepMs);
    PairOffsets(alignPane, "bracket-a", ax, ay);
    PairOffsets(alignPane, "bracket-c", cx, cy);
    EXPECT_NEAR(ax, kBigShift, 1);
    EXPECT_NEAR(ay, 0, 1);
    // With the photograph the +2 EV crop is mostly clipped; its stretch keeps the rest's detail.
    EXPECT_NEAR(cx, 0, 2);
    EXPECT_NEAR(cy, kBigShift, 2);

    // 3. "Continue to HDR": the edited alignment is rendered at full size under "Processing".
    MouseClick(FindControl(main, kContinueButton));
    HWND processing = nullptr;  // up for a moment only: looked for without pause
    int processingOffCentre = -1;
    for (const DWORD start = ::GetTickCount(); !processing && ::GetTickCount() - start < kBigStepMs;)
        if ((processing = program->Find(ProgressBoxWindow("Processing"))))
            processingOffCentre = CentreDistance(processing, main);
    EXPECT_NE(processing, nullptr) << "the full-size alignment shows no dialog";
    if (processing) {
        HWND label = ::GetDlgItem(processing, 1156);
        EXPECT_TRUE(Poll([&] { return !::IsWindow(label) || Title(label) == "File"; }))
            << Title(label);
        EXPECT_LE(processingOffCentre, 40);
        // Taken once the dialog has painted its status line.
        HWND status = ::GetDlgItem(processing, 102);
        if (Poll([&] { return !::IsWindow(status) || InkWidth(status) > 0; }, 10000) &&
            ::IsWindow(status))
            QuickShot(processing, "walk-3b-processing");
    }
    ASSERT_TRUE(Poll([&] { return FindControl(main, kSaveHdrFile, "Save HDR File") != nullptr; },
                     kBigStepMs));
    WaitIdle(kBigStepMs);
    ExpectStep(2, "Continue to Tone-mapping >>");
    Screenshot("walk-4-hdr");

    // 4. Tone-mapping, another method clicked.
    MouseClick(FindControl(main, kContinueButton));
    HWND method = nullptr;
    ASSERT_TRUE(Poll([&] { return (method = UltraContrastButton(main)) != nullptr; },
                     kBigStepMs));
    // A step's work runs under a progress box that disables the frame, and its parts come one
    // after another: a click made meanwhile is refused, as in any program, and the user clicks
    // again once the box is gone. A click refused while nothing was busy is a fault.
    bool taken = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
        WaitIdle(kBigStepMs);
        bool busy = false;
        MouseClick(method);
        taken = Poll([&] {
            busy = busy || !::IsWindowEnabled(main) || program->BusyWindow() != nullptr;
            return ::SendMessageA(method, BM_GETCHECK, 0, 0) == BST_CHECKED;
        });
        if (!busy)
            break;
    }
    EXPECT_TRUE(taken) << "the method took no mouse click";
    WaitIdle(kBigStepMs);
    ASSERT_EQ(::SendMessageA(method, BM_GETCHECK, 0, 0), BST_CHECKED);
    WaitIdle(kBigStepMs);
    Screenshot("walk-5-tonemap");

    // 5. Effects through the step bar's tab, clicked; the library's first effect added.
    auto effectsByTab = [&] {
        HWND bar = StepBar(main);
        ASSERT_NE(bar, nullptr);
        const POINT tab = StepTabPoint(bar, 4);
        MouseClick(bar, tab.x, tab.y);
    };
    effectsByTab();
    HWND addEffect = nullptr;
    ASSERT_TRUE(Poll([&] { return (addEffect = FindControl(main, kAddEffect)) != nullptr; },
                     kBigStepMs));
    WaitIdle(kBigStepMs);
    {
        RECT place;
        ::GetWindowRect(::GetDlgItem(::GetParent(addEffect), kEffectsLibrary), &place);
        MouseClickScreen({place.left + 30, place.top + 10});
        WaitIdle(kBigStepMs);
    }
    // Two of it, and the lower one chosen in the layer list (its second row): the parameter
    // pane then shows a layer below the top.
    MouseClick(addEffect);
    WaitIdle(kBigStepMs);
    ::Sleep(::GetDoubleClickTime() + 100);  // two clicks, not a double-click
    MouseClick(addEffect);
    WaitIdle(kBigStepMs);
    {
        RECT layers;
        ::GetWindowRect(::GetDlgItem(::GetParent(addEffect), 1058), &layers);
        MouseClickScreen({layers.left + 60, layers.top + 45});
        WaitIdle(kBigStepMs);
    }
    Screenshot("walk-6-effects");
    HWND histogramHead = FindControl(main, 203, "Histogram");
    ASSERT_NE(histogramHead, nullptr);
    HWND parameterHead = ::GetDlgItem(::GetParent(histogramHead), 202);
    const std::string effectName = TextOf(parameterHead);
    EXPECT_NE(effectName, "Tone-Mapped (Main)") << "the added effect is not the one shown";

    // Ctrl+S saves the project template; the title bar names it at once.
    const std::string look = folder + "\\look.zelim";
    Shortcut({VK_CONTROL, 'S'}, "Ctrl+S", 57603,
             [&] { return program->Find(FileDialogWindow("Save Template")) != nullptr; });
    AnswerFileDialog("Save Template", look);
    WaitIdle(kBigStepMs);
    EXPECT_EQ(Title(main), "look.zelim - ZELIM");

    // 6. "Save Image": the options dialog over the window, OK by Enter, the name typed.
    MouseClick(FindControl(main, kContinueButton, "Save Image"));
    HWND options = SaveOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_LE(CentreDistance(options, main), 40) << "the save options are not over the window";
    Screenshot(options, "walk-7-save-options");
    // A click on a kind that greys the EXIF fields keeps the keys: the focus stays in the dialog
    // and Tab moves it; then back to JPEG, and Enter saves.
    HWND tiff = ::GetDlgItem(options, kTiff16);
    MouseClick(tiff, 6, 8);
    ASSERT_TRUE(Poll([&] { return ::SendMessageA(tiff, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(Poll([&] { return FocusOf(options) == tiff; }))
        << "focus on " << FocusOf(options) << " after the radio";
    Keys({VK_TAB});
    EXPECT_TRUE(Poll([&] {
        HWND focus = FocusOf(options);
        return focus && focus != tiff && ::IsChild(options, focus);
    })) << "Tab moved the focus to " << FocusOf(options);
    MouseClick(::GetDlgItem(options, kJpegWithExif), 6, 8);
    ASSERT_TRUE(Poll([&] { return ::IsWindowEnabled(::GetDlgItem(options, 1019)) != FALSE; }));
    Keys({VK_RETURN});
    ASSERT_TRUE(WaitUntilGone(options, kStepTimeoutMs)) << "Enter did not save";
    const std::string result = folder + "\\walk.jpg";
    AnswerFileDialog("Save Final Image", result);
    WaitIdle(kBigStepMs);
    ASSERT_TRUE(std::filesystem::exists(result));
    {
        std::string out;
        int status = -1;
        ASSERT_TRUE(
            RunNative(folder, "identify -format '%m %w %h' " + UnixPath(result), out, status));
        EXPECT_EQ(out, "JPEG " + std::to_string(kBigWidth) + " " + std::to_string(kBigHeight));
    }
    Screenshot("walk-8-saved");

    // 7. Ctrl+N and "Yes": a new project under the name "Untitled", and back in Effects with the
    // same files the parameter pane shows the one layer the project has.
    Shortcut({VK_CONTROL, 'N'}, "Ctrl+N", 32929,
             [&] { return program->Find(MessageBoxWindow("New Project")) != nullptr; });
    HWND question = WaitFor(MessageBoxWindow("New Project"));
    ASSERT_NE(question, nullptr) << "no New Project question";
    EXPECT_LE(CentreDistance(question, main), 40) << "the question is not over the window";
    Screenshot(question, "walk-9-new-project");
    MouseClick(::GetDlgItem(question, IDYES));
    ASSERT_TRUE(WaitUntilGone(question, kStepTimeoutMs));
    WaitIdle(kBigStepMs);
    EXPECT_EQ(Title(main), "Untitled - ZELIM");
    importFiles();
    ASSERT_FALSE(HasFatalFailure());
    effectsByTab();
    ASSERT_TRUE(Poll([&] { return FindControl(main, kAddEffect) != nullptr; }, kBigStepMs));
    WaitIdle(kBigStepMs);
    EXPECT_EQ(TextOf(parameterHead), "Tone-Mapped (Main)")
        << "the parameter pane still shows the old project's layer";
    Screenshot("walk-10-new-project-effects");
}

}  // namespace
