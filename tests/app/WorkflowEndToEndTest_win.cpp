// The whole road through the real program, driven from outside as a user would: three bracketed
// JPEGs dropped on the Files pane (the file browser opened over the view and closed), the footer
// button to Align, "Quick Align All", on to HDR (the ghost-mask editor opened and applied) and
// Tone-mapping (a method chosen), to Effects through the step bar with one effect added, and
// "Save Image" with both of its dialogs answered. The step bar is read from the screen at every
// step, the found shift from the Align pane, the layer stack from a template the program saves,
// and the exported JPEG by ImageMagick and exiftool. With ZELIM_SCREENSHOT_DIR set, each step's
// screen is saved there (scripts/screenshot-workflow).
#include "tests/app/ProgramProcess_win.h"

#include "tests/align/AlignTestSupport.h"
#include "app/CZELIMDoc.h"
#include "effects/CLayer.h"
#include "ui/controls/CTabBar.h"
#include "ui/controls/KitFonts.h"
#include "ui/controls/KitLayoutModel.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using Bytes = std::vector<unsigned char>;

constexpr int kShotWidth = 480;
constexpr int kShotHeight = 320;
constexpr int kShift = 3;
constexpr DWORD kStepTimeoutMs = 30000;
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
constexpr UINT kSaveTemplateAs = 57604;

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

// ---- the other process's windows ----

struct ControlQuery {
    int id;
    std::string text;  // empty: any
    HWND found = nullptr;
};

std::string Text(HWND hwnd)
{
    char text[512] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                          &copied);
    return text;
}

BOOL CALLBACK MatchControl(HWND hwnd, LPARAM param)
{
    auto* q = reinterpret_cast<ControlQuery*>(param);
    if (::GetDlgCtrlID(hwnd) != q->id || !::IsWindowVisible(hwnd))
        return TRUE;
    if (!q->text.empty() && Text(hwnd) != q->text)
        return TRUE;
    q->found = hwnd;
    return FALSE;
}

// A visible control with this id (and text) anywhere below root.
HWND FindControl(HWND root, int id, const std::string& text = {})
{
    ControlQuery q{id, text};
    ::EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

HWND FindWindowClass(HWND root, const char* className)
{
    struct Query {
        const char* name;
        HWND found;
    } q{className, nullptr};
    ::EnumChildWindows(
        root,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* q = reinterpret_cast<Query*>(param);
            char name[64] = {};
            ::GetClassNameA(hwnd, name, sizeof name);
            if (std::strcmp(name, q->name) != 0)
                return TRUE;
            q->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&q));
    return q.found;
}

bool Poll(const std::function<bool()>& done, DWORD timeoutMs = kStepTimeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(50);
    }
    return true;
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
    struct Query {
        HWND found;
    } q{nullptr};
    ::EnumChildWindows(
        main,
        [](HWND hwnd, LPARAM param) -> BOOL {
            char name[64] = {};
            ::GetClassNameA(hwnd, name, sizeof name);
            if (std::strcmp(name, "XTPToolBarWindow") != 0 || Text(hwnd) != "Standard")
                return TRUE;
            reinterpret_cast<Query*>(param)->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&q));
    if (!q.found)
        return -1;
    RECT rc;
    ::GetWindowRect(q.found, &rc);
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

// Sent: returns when the program has handled it, work and all.
bool Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(hwnd, message, wParam, lParam, 0, kStepTimeoutMs, &result) != 0;
}

void Click(HWND button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Send(button, BM_CLICK)) << "the click was not handled in time";
}

// Posted: for a click that opens a modal dialog, which returns only when the dialog ends.
void ClickIntoDialog(HWND button)
{
    ASSERT_NE(button, nullptr);
    ::PostMessageA(button, BM_CLICK, 0, 0);
}

// A press and release inside the window's client area at (x, y).
void ClickAt(HWND hwnd, int x, int y)
{
    Send(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Send(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

std::string DropFolder()
{
    // Under Wine, drive Z: is the Unix root: the native tools read the same files.
    char name[64];
    std::snprintf(name, sizeof name, "Z:\\tmp\\zelim-e2e-%lu", ::GetCurrentProcessId());
    return name;
}

// A path on drive Z: as the host names it; a host path stays.
std::string UnixPath(const std::string& windowsPath)
{
    std::string path = windowsPath.size() > 1 && windowsPath[1] == ':' ? windowsPath.substr(2)
                                                                       : windowsPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool UnderWine()
{
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Runs a shell command of the host system; its output and exit status, or false when it did not
// finish within the timeout. Wine starts Unix programs but does not report their end, so the
// command leaves its status in a file last.
bool RunNative(const std::string& folder, const std::string& command, std::string& output,
               int& status)
{
    static int runs = 0;
    const std::string base = folder + "\\native" + std::to_string(++runs);
    const std::string out = UnixPath(base + ".out"), rc = UnixPath(base + ".rc");
    std::string line = "/bin/sh -c \"(" + command + ") >" + out + " 2>&1; echo $? >" + rc +
                       ".tmp; mv " + rc + ".tmp " + rc + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    if (!Poll([&] { return std::filesystem::exists(base + ".rc"); }, 20000))
        return false;
    std::ifstream o(base + ".out"), r(base + ".rc");
    output.assign(std::istreambuf_iterator<char>(o), {});
    r >> status;
    return true;
}

class Workflow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "reads the export with the host's tools";
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);  // a first start
        folder = DropFolder();
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder));
        shotDir = std::getenv("ZELIM_SCREENSHOT_DIR") ? std::getenv("ZELIM_SCREENSHOT_DIR") : "";
    }
    void TearDown() override
    {
        if (!UnderWine())
            return;
        if (program && main)
            program->CloseAndWait(main);
        program.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        WriteTree(saved);
        if (!HasFailure())
            std::filesystem::remove_all(folder);
    }

    // No window but the main one, and the interface thread answers.
    bool Idle()
    {
        for (HWND other : program->Windows())
            if (other != main)
                return false;
        DWORD_PTR result = 0;
        return ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result) != 0;
    }
    // Idle at three polls in a row: a step's work pumps messages between its parts. The sent
    // clicks never end the program's idle state, so a posted message stands in for the input
    // that follows a user's click: its idle pass updates the toolbar's command states.
    void WaitIdle()
    {
        ::PostMessageA(main, WM_NULL, 0, 0);
        int calm = 0;
        ASSERT_TRUE(Poll([&] { return (calm = Idle() ? calm + 1 : 0) >= 3; }))
            << "the program stays busy";
    }

    // The step bar's top line has the colour of the selected step.
    int ShownStep()
    {
        HWND bar = FindWindowClass(main, "ZelimStepBar");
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
        EXPECT_TRUE(Poll([&] { return ShownStep() == step; }, 5000))
            << "the step bar shows step " << ShownStep() << ", not " << step;
        EXPECT_EQ(Text(FindControl(main, kContinueButton)), continueText);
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
        EXPECT_TRUE(RunNative(folder, "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >" + png,
                              out, status));
        EXPECT_EQ(status, 0) << out;
    }
    void Screenshot(const char* name) { Screenshot(main, name); }
    // The whole window painted afresh, for reading the screen.
    void Repaint()
    {
        DWORD_PTR result = 0;
        ::RedrawWindow(main, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result);
    }
    int ToolbarDark()
    {
        Repaint();
        return ToolbarDarkPixels(main);
    }

    // Clicks the step bar's tab of the step as a user would, where the bar draws it.
    void ClickStepTab(int step)
    {
        HWND bar = FindWindowClass(main, "ZelimStepBar");
        ASSERT_NE(bar, nullptr);
        static const char* const labels[] = {"1. Load Files", "2. Align", "3. HDR Tuning",
                                             "4. Tone-Mapping", "5. Effects"};
        HDC dc = ::GetDC(bar);
        LOGFONTA lf = MenuLogFont(-14, FW_NORMAL);
        HFONT font = ::CreateFontIndirectA(&lf);
        HGDIOBJ old = ::SelectObject(dc, font);
        std::vector<int> widths, enabled(5, 1);
        for (const char* label : labels) {
            SIZE s{};
            ::GetTextExtentPoint32A(dc, label, int(std::strlen(label)), &s);
            widths.push_back(s.cx);
        }
        ::SelectObject(dc, old);
        ::DeleteObject(font);
        ::ReleaseDC(bar, dc);
        const std::vector<int> edges = TabEdges(widths, enabled);
        ASSERT_GT(edges.size(), size_t(step + 1));
        const int x = (edges[step] + edges[step + 1]) / 2 + 20;
        ASSERT_EQ(TabAt(edges, x), step);
        RECT rc;
        ::GetClientRect(bar, &rc);
        ClickAt(bar, x, rc.bottom / 2);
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
        x = std::atoi(Text(::GetDlgItem(pane, kOffsetXEdit)).c_str());
        y = std::atoi(Text(::GetDlgItem(pane, kOffsetYEdit)).c_str());
    }

    // Types the path into the system file dialog with this title and confirms it.
    void AnswerFileDialog(const char* title, const std::string& path)
    {
        HWND dialog = nullptr;
        ASSERT_TRUE(Poll([&] {
            for (HWND w : program->Windows())
                if (Title(w) == title && !::GetDlgItem(w, kJpegWithExif))
                    dialog = w;
            return dialog != nullptr;
        })) << "no \"" << title << "\" file dialog";
        HWND name = FileNameBox(dialog);
        ASSERT_NE(name, nullptr);
        ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       (LPARAM)::GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(WaitUntilGone(dialog, kStepTimeoutMs));
    }

    RegistryValues saved;
    std::string folder;
    std::string shotDir;
    std::unique_ptr<Program> program;
    HWND main = nullptr;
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
    program = std::make_unique<Program>("", std::vector<std::string>{});
    ASSERT_TRUE(program->started);
    main = program->WaitForMainWindow(kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    WaitIdle();  // the splash window is gone

    // 1. Files: a drop of the three files on the Files pane, as the shell makes it.
    ExpectStep(0, "Continue To Align >>");  // the footer template's own text until a step is set
    HWND addImages = FindControl(main, kAddImages, "Add Images");
    ASSERT_NE(addImages, nullptr);
    HWND filesPane = ::GetParent(addImages);
    {
        std::string names;
        for (const std::string& p : {dark, mid, bright})
            names += p + '\0';
        names += '\0';
        Bytes drop(sizeof(DROPFILES) + names.size());
        DROPFILES header{sizeof(DROPFILES), {20, 20}, FALSE, FALSE};
        std::memcpy(drop.data(), &header, sizeof header);
        std::memcpy(drop.data() + sizeof header, names.data(), names.size());
        // The handle a drop carries is the receiver's memory.
        void* remote = ::VirtualAllocEx(program->info.hProcess, nullptr, drop.size(),
                                        MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        ASSERT_NE(remote, nullptr);
        ASSERT_TRUE(::WriteProcessMemory(program->info.hProcess, remote, drop.data(), drop.size(),
                                         nullptr));
        ASSERT_TRUE(Send(filesPane, WM_DROPFILES, (WPARAM)remote, 0));
    }
    // The pane notes the folder of the files it added.
    EXPECT_EQ(ProfileString("Settings", "AddImg"), folder) << "the dropped files did not arrive";
    WaitIdle();
    Screenshot("workflow-1-files");

    // The file browser over the view, from the pane's button, which then offers to close it.
    HWND openBrowser = FindControl(filesPane, kOpenBrowser, "Open File Browser");
    Click(openBrowser);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kBrowserClose) != nullptr; }))
        << "the file browser did not open";
    EXPECT_EQ(Text(openBrowser), "Close File Browser");
    WaitIdle();
    ::Sleep(1000);  // the thumbnails come from the browser's loader thread
    Screenshot("workflow-1b-browser");
    // The ".." cell shows the folder-up icon the program reads from its folder.
    HWND grid = FindControl(main, kBrowserGrid);
    ASSERT_NE(grid, nullptr);
    Repaint();
    EXPECT_GT(ParentCellIconShare(grid), 0.9) << "the \"..\" cell has no folder-up icon";
    Click(openBrowser);
    ASSERT_TRUE(Poll([&] { return FindControl(main, kBrowserClose) == nullptr; }))
        << "the file browser did not close";
    EXPECT_EQ(Text(openBrowser), "Open File Browser");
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
    ASSERT_TRUE(Poll([&] { return Text(offsetX) == std::to_string(kShift); }))
        << "no alignment on opening: " << Text(offsetX);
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
    EXPECT_EQ(Text(maskButton), "Apply/Close");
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
    EXPECT_EQ(Text(maskButton), "Open Mask Editor");
    WaitIdle();
    EXPECT_TRUE(Poll([&] { return ToolbarDark() == zoomOff; }))
        << "the zoom buttons still look enabled after the editor closed";

    // 4. Tone-mapping, with another method.
    Click(FindControl(main, kContinueButton));
    HWND method = nullptr;
    ASSERT_TRUE(Poll([&] { return (method = FindControl(main, kUltraContrast)) != nullptr; }))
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
    HWND options = nullptr;
    ASSERT_TRUE(Poll([&] {
        for (HWND w : program->Windows())
            if (Title(w) == "Save Final Image" && ::GetDlgItem(w, kJpegWithExif))
                options = w;
        return options != nullptr;
    })) << "no save options";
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

}  // namespace
