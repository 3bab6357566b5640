// Small helpers of the browser tests.
#include "tests/browser/BrowserTestSupport.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

BrowserTempFolder::BrowserTempFolder()
{
    // Shared by all instances, so two folders made within the same clock tick still get different
    // names.
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path dir = fs::temp_directory_path() /
                   ("zelim-browser-" + std::to_string(stamp) + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    m_dir = dir.string();
    const char sep = char(fs::path::preferred_separator);
    if (m_dir.empty() || m_dir.back() != sep)
        m_dir += sep;
}

BrowserTempFolder::~BrowserTempFolder()
{
    // The error_code overload keeps a failed removal, such as a file still open, from throwing out
    // of the destructor.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

void BrowserTempFolder::MakeFolder(const std::string& name) const
{
    fs::create_directories(fs::path(m_dir + name));
}

void BrowserTempFolder::MakeFile(const std::string& name, const std::string& bytes) const
{
    // Binary mode writes the bytes unchanged, with no newline translation on Windows.
    std::ofstream out(m_dir + name, std::ios::binary);
    out << bytes;
}

void MakePattern(CISImageEx& img, UINT width, UINT height, int seed)
{
    img.CreateSize(SIZE{LONG(width), LONG(height)}, 24);
    BYTE* pixels = img.GetPixels();
    for (UINT y = 0; y < height; ++y) {
        // Rows are stepped by GetRowBytes(), not width * 3, since a row may be padded. With seed
        // 0, pixel (100, 60) is 700, 300, 480 modulo 256, so 188, 44, 224.
        BYTE* row = pixels + size_t(y) * img.GetRowBytes();
        for (UINT x = 0; x < width; ++x) {
            row[x * 3] = BYTE(x * 7 + UINT(seed));
            row[x * 3 + 1] = BYTE(y * 5);
            row[x * 3 + 2] = BYTE((x + y) * 3);
        }
    }
}
