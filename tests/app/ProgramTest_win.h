// The base of the tests that start the real program: the user's profile under the program's key
// is kept before the test and put back after it, whatever the test or the program wrote; a folder
// of the test's own on drive Z: holds its files (kept when the test fails, for a look); the
// program, once started, is ended with the test unless the test closed it.
#pragma once

#include "tests/app/ProgramProcess_win.h"

#include "image/CISImageEx.h"
#include "tests/ui/FloatingPaneSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace programtest {

// The first n bytes of a file (fewer when it is shorter).
inline std::string FileHead(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The last n bytes of a file; empty when it is shorter.
inline std::string FileTail(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < std::streamoff(n))
        return {};
    in.seekg(size - std::streamoff(n));
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    return in.gcount() == std::streamsize(n) ? bytes : std::string();
}

constexpr const char* kJpegHead = "\xFF\xD8\xFF";
constexpr const char* kJpegEnd = "\xFF\xD9";

// The saved file, whole: it stands there with its kind's first (and, when given, last) bytes
// and keeps one size over several looks. The program's idle says nothing of it: under load
// the write may still be going when the program first looks idle.
inline bool WaitForSaved(const std::string& path, const std::string& head,
                         const std::string& end = {}, DWORD timeoutMs = kStepTimeoutMs)
{
    std::uintmax_t last = 0;
    int steady = 0;
    return Poll(
        [&] {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            const bool whole = !error && size >= head.size() + end.size() &&
                               FileHead(path, head.size()) == head &&
                               (end.empty() || FileTail(path, end.size()) == end);
            steady = whole && size == last ? steady + 1 : 0;
            last = whole ? size : 0;
            return steady >= 5;
        },
        timeoutMs);
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES)
            << ProgramPath();
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
        profileKept = true;
    }
    void TearDown() override
    {
        program.reset();
        if (profileKept) {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
            WriteTree(saved);
        }
        // A file the ended program's system side still holds for a moment leaves the folder
        // behind, which is no fault of the test.
        std::error_code ignored;
        if (!folder.empty() && !HasFailure())
            std::filesystem::remove_all(folder, ignored);
    }

    // The program starts as on a first run, with no settings of its own.
    static void ClearProfile() { ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey); }

    // An empty folder of the test's own on drive Z:, where the host's tools read the same files.
    void MakeFolder(const char* name)
    {
        folder = HostRunFolder(name);
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder)) << folder;
    }
    std::string PathIn(const std::string& name) const { return folder + "\\" + name; }

    // Starts the program (or a test build of it) and waits until its main window shows and it is
    // idle (the start-up picture gone), and, when asked, until the main window is in front, where
    // keys go.
    void Start(bool inFront = false, const std::vector<std::string>& environment = {},
               const std::string& build = ProgramPath(), const std::string& arguments = {})
    {
        program = std::make_unique<Program>(arguments, environment, build);
        ASSERT_TRUE(program->started) << "error " << program->startError;
        main = program->WaitForMainWindow();
        ASSERT_NE(main, nullptr) << "shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        if (inFront) {
            ASSERT_TRUE(Foreground(main)) << "the main window does not come to the front";
        }
    }
    void WaitIdle(DWORD timeoutMs = kStepTimeoutMs)
    {
        ASSERT_TRUE(program->WaitIdle(main, timeoutMs))
            << (program->Running() ? "the program stays busy" : program->Ending())
            << "; shown:" << program->Shown();
    }
    // Floats the docked pane that holds the control as a user floats it (the layout unlocked, a
    // double-click on its caption): the floated pane, shown, or null after a failure.
    HWND FloatPaneHolding(HWND control)
    {
        POINT caption{};
        if (!control || !Poll([&] { return PaneCaptionPoint(main, control, caption); })) {
            ADD_FAILURE() << "the pane of control " << (control ? ::GetDlgCtrlID(control) : 0)
                          << " shows no caption";
            return nullptr;
        }
        EXPECT_TRUE(Foreground(main));
        SendLeftClick(caption);
        SendLeftClick(caption);
        HWND pane = nullptr;
        if (!Poll([&] {
                pane = ::GetAncestor(control, GA_ROOT);
                return pane && pane != main && ::IsWindowVisible(pane);
            })) {
            ADD_FAILURE() << "the double-click did not float the pane; shown:" << program->Shown();
            return nullptr;
        }
        return pane;
    }

    // Whether the floated pane settles over the main window, with what the screen then shows along
    // lineAcross: on a loaded machine its controls can still be painting when the program first
    // answers, so the same line at two looks with the program idle between them.
    bool SettlesOverMain(HWND pane, const std::function<std::vector<COLORREF>(HWND)>& lineAcross,
                         std::vector<COLORREF>& drawn)
    {
        return Poll([&] {
            const std::vector<COLORREF> before = lineAcross(pane);
            if (!program->WaitIdle(main))
                return false;
            drawn = lineAcross(pane);
            return IsAbove(pane, main) && drawn == before;
        });
    }

    // A JPEG of one colour in the test's folder; its path.
    std::string WriteJpeg(const char* name, int width = 90, int height = 60,
                          COLORREF colour = RGB(120, 140, 90))
    {
        CISImageEx image;
        image.CreateSize(SIZE{width, height}, 24);
        image.Fill(colour);
        const std::string path = PathIn(name);
        EXPECT_EQ(image.SaveFile(path.c_str(), kFileTypeJpeg), 0) << path;
        return path;
    }

    // A photo-like JPEG in the test's folder: one textured scene, shifted by (dx, dy) and
    // brightened by gain, so that several of them are exposures for the alignment to match; each
    // colour channel (blue, green, red) scaled by its weight. Its path.
    std::string WriteScene(const std::string& name, int width, int height, int dx, int dy,
                           double gain, const std::array<double, 3>& weights = {1.0, 1.0, 1.0})
    {
        CISImageEx image;
        EXPECT_EQ(image.Create(width, height, 24), kImageOk);
        for (int y = 0; y < height; ++y) {
            BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
            for (int x = 0; x < width; ++x) {
                const double u = x + dx, v = y + dy;
                const double s = 0.5 + 0.25 * std::sin(u / 23.0) * std::cos(v / 31.0) +
                                 0.2 * std::sin((u + 2 * v) / 97.0);
                const BYTE value = BYTE(std::min(255.0, std::max(0.0, 255.0 * s * gain)));
                for (int c = 0; c < 3; ++c)
                    line[3 * x + c] = BYTE(value * weights[c]);
            }
        }
        const std::string path = PathIn(name);
        EXPECT_EQ(image.SaveFile(path.c_str(), kFileTypeJpeg), kImageOk) << path;
        return path;
    }

    // The files dropped on the Files step as the shell drops them, and the program idle again.
    void DropInputs(const std::vector<std::string>& paths)
    {
        constexpr int kAddImagesButton = 1140;
        HWND addImages = FindControl(main, kAddImagesButton);
        ASSERT_NE(addImages, nullptr);
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), paths));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }

    RegistryValues saved;
    std::string folder;
    std::unique_ptr<Program> program;
    HWND main = nullptr;

private:
    bool profileKept = false;
};

}  // namespace programtest
