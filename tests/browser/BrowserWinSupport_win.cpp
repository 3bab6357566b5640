// Folders of generated pictures for the browser's window tests.
#include "tests/browser/BrowserWinSupport.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

CursorKeeper::CursorKeeper()
{
    // Zeroed first, so a failed query leaves a defined position.
    POINT pt{};
    ::GetCursorPos(&pt);
    m_x = pt.x;
    m_y = pt.y;
}

CursorKeeper::~CursorKeeper() { ::SetCursorPos(int(m_x), int(m_y)); }

PictureFolder::PictureFolder()
{
    static int counter = 0;
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH];
    // The temporary path already ends in a backslash. The process id separates test programs
    // running at once, the counter the folders within one.
    std::snprintf(name, sizeof name, "%szelim-pictures-%lu-%d", temp, ::GetCurrentProcessId(), ++counter);
    m_dir = name;
    ::CreateDirectoryA(m_dir.c_str(), nullptr);
}

namespace {

// Works depth first, because RemoveDirectoryA removes only an empty folder: contents go before the
// folder itself.
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((dir + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these entries would recurse into the same folder or climb out to its
            // parent.
            if (name == "." || name == "..")
                continue;
            const std::string path = dir + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileA(path.c_str());
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryA(dir.c_str());
}

}  // namespace

PictureFolder::~PictureFolder() { RemoveTree(m_dir); }

void PictureFolder::Jpeg(const char* name, UINT width, UINT height, int seed) const
{
    CISImageEx img;
    img.CreateSize(SIZE{LONG(width), LONG(height)}, 24);
    // The three channels use this angle shifted by 0, 2 and 4 radians, roughly a third of a circle
    // apart, so a new seed changes the colour balance and not just the brightness.
    const double hue = seed * 0.9;
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = img.GetPixels() + size_t(y) * img.GetRowBytes();
        for (UINT x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // A sky over a hill: a gradient, a sun and a darker ground.
            const bool ground = v > 0.62 + 0.12 * std::sin(u * 6.0 + seed);
            // A round glow centred 70% across and 25% down. It fades with squared distance: 0.1
            // away leaves exp(-0.6), about 0.55, and 0.2 away about 0.09.
            const double sun = std::exp(-((u - 0.7) * (u - 0.7) + (v - 0.25) * (v - 0.25)) * 60.0);
            double r = 90 + 120 * v + 60 * std::sin(hue), g = 120 + 80 * v + 50 * std::sin(hue + 2),
                   b = 200 - 60 * v + 40 * std::sin(hue + 4);
            if (ground) {
                r *= 0.45;
                g *= 0.6;
                b *= 0.35;
            }
            r += 120 * sun;
            g += 110 * sun;
            b += 60 * sun;
            // Only the top needs clamping. The lowest values before the ground's scaling are 30,
            // 70 and 100, so nothing goes negative, but red under the sun can pass 255 and would
            // wrap to dark.
            row[x * 3] = BYTE(std::min(255.0, r));
            row[x * 3 + 1] = BYTE(std::min(255.0, g));
            row[x * 3 + 2] = BYTE(std::min(255.0, b));
        }
    }
    img.SaveFile(Path(name), kFileTypeJpeg);
}

void PictureFolder::Folder(const char* name) const { ::CreateDirectoryA(Path(name), nullptr); }

void PictureFolder::File(const char* name, const char* bytes) const
{
    FILE* f = std::fopen(Path(name), "wb");
    if (f) {
        // Stops at the first zero byte, so this suits text and not binary content.
        std::fputs(bytes, f);
        std::fclose(f);
    }
}
