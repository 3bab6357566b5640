/*
 * Gives tests a scratch folder, two kinds of painted 24-bit image, raw file bytes and a measure of
 * how far two images differ. The painters call Create first and then step from row to row by
 * GetRowBytes, so the row length that the image chose is respected. MaxDifference goes over the
 * same bytes, and -1 from it means that there was nothing to compare.
 */
#include "tests/image/ImageFileTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // Two random numbers in the name make a clash between test processes running at once unlikely.
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() /
                         ("zelim-files-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    m_dir = dir.string();
}

TempFolder::~TempFolder()
{
    // With an error_code the removal does not throw, and an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

std::string TempFolder::Path(const std::string& name) const
{
    return (fs::path(m_dir) / name).string();
}

void MakeFewColours(CISImageEx& img, UINT width, UINT height)
{
    static const BYTE kColours[12][3] = {{0, 0, 0},     {255, 255, 255}, {200, 30, 40},
                                         {20, 180, 60}, {30, 40, 220},   {250, 240, 10},
                                         {128, 128, 128}, {90, 20, 160}, {10, 200, 200},
                                         {240, 120, 0}, {60, 60, 60},    {180, 180, 250}};
    img.Create(width, height, 24);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            // The colour changes every two pixels and each row starts five entries further on: x =
            // 3, y = 2 gives 1 + 10 = 11, the last entry.
            const BYTE* c = kColours[(x / 2 + y * 5) % 12];
            BYTE* p = img.GetPixels() + size_t(y) * img.GetRowBytes() + 3 * x;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
}

void MakeGradient(CISImageEx& img, UINT width, UINT height)
{
    img.Create(width, height, 24);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            BYTE* p = img.GetPixels() + size_t(y) * img.GetRowBytes() + 3 * x;
            // The divisor is at least 1, so a width of 1 does not divide by zero. Width 5 gives 0,
            // 63, 127, 191, 255.
            p[0] = BYTE(x * 255 / std::max(1u, width - 1));
            p[1] = BYTE(y * 255 / std::max(1u, height - 1));
            p[2] = BYTE(128);
        }
}

FileBytes ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& path, const FileBytes& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool Exists(const std::string& path) { return fs::exists(path); }

int MaxDifference(const CISImageEx& a, const CISImageEx& b)
{
    // Empty images give -1 too, so two images that were never loaded cannot pass as equal.
    if (a.Width != b.Width || a.Height != b.Height || a.BitsPerPixel != b.BitsPerPixel ||
        a.IsEmpty() || b.IsEmpty())
        return -1;
    const size_t n = size_t(a.GetRowBytes()) * a.Height;
    int worst = 0;
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(int(a.GetPixels()[i]) - int(b.GetPixels()[i])));
    return worst;
}
