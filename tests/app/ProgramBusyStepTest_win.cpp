// The real program while a step's work runs under its progress dialog: the automatic alignment on
// entering Align pumps messages at every pair, so a click on "Continue" meanwhile would change the
// step and free the editor under the running loop. The dialog keeps the main window disabled, also
// when the program was in the background as the work began.
#include "tests/app/ProgramProcess_win.h"

#include "tests/align/AlignTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using Bytes = std::vector<unsigned char>;

constexpr int kContinueButton = 140;
constexpr int kAddImages = 1140;
// Large enough that the alignment of four pairs lasts long enough to be seen and clicked into.
constexpr int kWidth = 2400;
constexpr int kHeight = 1600;
constexpr DWORD kStepTimeoutMs = 120000;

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

// An EXIF block (APP1 body) with the exposure time and the exposure bias in EV.
Bytes ExifBlock(int bias, unsigned timeDenominator)
{
    constexpr size_t ifd0 = 8;
    const size_t exifIfd = ifd0 + 2 + 12 + 4;
    const size_t rationals = exifIfd + 2 + 2 * 12 + 4;
    Bytes t(rationals + 16, 0);
    t[0] = 'I', t[1] = 'I';
    Put16(t, 2, 42);
    Put32(t, 4, unsigned(ifd0));
    auto entry = [&t](size_t at, unsigned tag, unsigned type, unsigned count, unsigned value) {
        Put16(t, at, tag);
        Put16(t, at + 2, type);
        Put32(t, at + 4, count);
        Put32(t, at + 8, value);
    };
    Put16(t, ifd0, 1);
    entry(ifd0 + 2, 34665, 4, 1, unsigned(exifIfd));
    Put16(t, exifIfd, 2);
    entry(exifIfd + 2, 33434, 5, 1, unsigned(rationals));         // ExposureTime
    entry(exifIfd + 14, 37380, 10, 1, unsigned(rationals + 8));   // ExposureBiasValue
    Put32(t, rationals, 1);
    Put32(t, rationals + 4, timeDenominator);
    Put32(t, rationals + 8, unsigned(bias));
    Put32(t, rationals + 12, 1);
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), t.begin(), t.end());
    return block;
}

// One grey exposure of a textured scene, its content moved sideways by dx.
void WriteExposure(const std::string& path, int ev, int dx)
{
    static const aligntest::Scene scene(5);
    const double gain = 0.8 * std::pow(2.0, ev);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.write_JFIF_header = FALSE;  // the EXIF block comes first
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const Bytes exif = ExifBlock(ev, unsigned(std::lround(60.0 / std::pow(2.0, ev))));
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    Bytes row(size_t(kWidth) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x) * 3] = row[size_t(x) * 3 + 1] = row[size_t(x) * 3 + 2] =
                aligntest::Expose(scene.At(x + dx, y), gain);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

BOOL CALLBACK MatchControl(HWND hwnd, LPARAM param)
{
    auto* q = reinterpret_cast<std::pair<int, HWND>*>(param);
    if (::GetDlgCtrlID(hwnd) != q->first || !::IsWindowVisible(hwnd))
        return TRUE;
    q->second = hwnd;
    return FALSE;
}

HWND FindControl(HWND root, int id)
{
    std::pair<int, HWND> q{id, nullptr};
    ::EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&q));
    return q.second;
}

// A plain window of the test program that takes the foreground from the program under test.
struct ForegroundThief {
    HWND hwnd = nullptr;
    ForegroundThief()
    {
        hwnd = ::CreateWindowExA(WS_EX_TOPMOST, "STATIC", "busy step thief",
                                 WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 60, 40, nullptr, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    }
    ~ForegroundThief()
    {
        if (hwnd)
            ::DestroyWindow(hwnd);
    }
    bool Take()
    {
        ::SetForegroundWindow(hwnd);
        return Poll([&] {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            return ::GetForegroundWindow() == hwnd;
        }, 5000);
    }
};

TEST(ProgramBusyStep, ContinueClickedWhileTheAlignmentOnOpeningRunsCannotChangeTheStep)
{
    if (!UnderWine())
        GTEST_SKIP() << "drives the program with real input on the test display";
    ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
    RegistryValues saved;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "zelim-busy-step";
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    std::vector<std::string> shots;
    for (int ev = -2; ev <= 2; ++ev) {
        shots.push_back(folder + "\\busy" + std::to_string(ev + 2) + ".jpg");
        WriteExposure(shots.back(), ev, ev * 2);
    }
    ASSERT_FALSE(HasFatalFailure());

    {
        Program program("", {});
        ASSERT_TRUE(program.started);
        HWND main = program.WaitForMainWindow(kStartTimeoutMs);
        ASSERT_NE(main, nullptr);
        auto idle = [&] {
            for (HWND other : program.Windows())
                if (other != main)
                    return false;
            DWORD_PTR result = 0;
            return ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result) != 0;
        };
        ASSERT_TRUE(Poll(idle, kStepTimeoutMs)) << "the start-up picture stays";
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        ASSERT_TRUE(DropFiles(program, ::GetParent(addImages), shots, kStepTimeoutMs));
        ASSERT_TRUE(Poll(idle, kStepTimeoutMs)) << "the drop's loading does not end";
        HWND next = FindControl(main, kContinueButton);
        ASSERT_NE(next, nullptr);

        // The user has turned to another program; the step change comes as the button's command
        // so that nothing of the program is active when its work begins.
        ForegroundThief thief;
        ASSERT_TRUE(thief.Take()) << "the test's window did not come to the front";
        ::PostMessageA(main, WM_COMMAND, MAKEWPARAM(kContinueButton, BN_CLICKED), (LPARAM)next);

        // Looked for without pause: the run lasts a few seconds at most.
        HWND progress = nullptr;
        for (const DWORD start = ::GetTickCount(); !progress && ::GetTickCount() - start < kStepTimeoutMs;)
            for (HWND w : program.Windows())
                if (Title(w) == "Auto-Aligning MTB...")
                    progress = w;
        ASSERT_NE(progress, nullptr) << "no automatic alignment on entering Align";
        const BOOL enabledWhileRunning = ::IsWindowEnabled(main);
        // A user's click on "Continue" in the middle of the run.
        RECT rc{};
        ::GetWindowRect(next, &rc);
        SendClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        EXPECT_FALSE(enabledWhileRunning) << "the main window takes clicks while the run goes on";

        EXPECT_TRUE(WaitUntilGone(progress, kStepTimeoutMs)) << "the alignment does not end";
        EXPECT_TRUE(Poll(idle, kStepTimeoutMs)) << "the program stays busy";
        EXPECT_EQ(::WaitForSingleObject(program.info.hProcess, 0), DWORD(WAIT_TIMEOUT))
            << "the program ended during the run";
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    WriteTree(saved);
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}

}  // namespace
