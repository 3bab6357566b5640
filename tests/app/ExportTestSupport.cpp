// Shared helpers of the export writer tests.
#include "tests/app/ExportTestSupport.h"

#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <algorithm>

#if __has_include(<sys/resource.h>)
#include <csignal>
#include <sys/resource.h>
#define EXPORT_TESTS_HAVE_RLIMIT 1
#endif

namespace fs = std::filesystem;

namespace exporttest {

ExportFolder::ExportFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("export-") + (info ? info->test_suite_name() : "x") + "-" +
                       (info ? info->name() : "x");
    std::replace(name.begin(), name.end(), '/', '-');
    m_dir = testsupport::ProcessTempPath(name).string();
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
}

ExportFolder::~ExportFolder()
{
    std::error_code ec;
    fs::permissions(m_dir, fs::perms::all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(m_dir, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
}

std::string ExportFolder::Path(const std::string& name) const
{
    return (fs::path(m_dir) / name).string();
}

std::vector<std::string> ExportFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FileBytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const FileBytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> MakeRgb(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = uint8_t(rng() & 0xFF);
        }
    return rgb;
}

void MakeBitmap(CQuickBitmap& bitmap, int width, int height, unsigned seed)
{
    const auto rgb = MakeRgb(width, height, seed);
    bitmap.FromRGB(rgb.data(), width, height);
}

namespace {

// The TIFF structure of an EXIF block, in its own byte order; reads past its end give 0.
struct TiffReader {
    const uint8_t* data;
    size_t size;
    bool little;
    uint32_t U16(size_t at) const
    {
        if (at + 2 > size)
            return 0;
        return little ? uint32_t(data[at] | data[at + 1] << 8) : uint32_t(data[at] << 8 | data[at + 1]);
    }
    uint32_t U32(size_t at) const
    {
        return little ? U16(at) | U16(at + 2) << 16 : U16(at) << 16 | U16(at + 2);
    }
    double Rational(size_t at) const
    {
        const uint32_t d = U32(at + 4);
        return d ? double(U32(at)) / d : 0.0;
    }
    // The directory's resolution tags; the offset of the next directory.
    uint32_t Directory(uint32_t at, JpegResolutions::Directory& out) const
    {
        const uint32_t count = U16(at);
        if (at == 0 || at + 2 + size_t(count) * 12 + 4 > size)
            return 0;
        out.present = true;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t entry = at + 2 + size_t(i) * 12;
            const uint32_t tag = U16(entry);
            if (tag == 282)
                out.x = Rational(U32(entry + 8));
            else if (tag == 283)
                out.y = Rational(U32(entry + 8));
            else if (tag == 296)
                out.unit = int(U16(entry + 8));
        }
        return U32(at + 2 + size_t(count) * 12);
    }
};

}  // namespace

JpegResolutions ReadJpegResolutions(const FileBytes& f)
{
    JpegResolutions r;
    size_t i = 2;
    while (i + 4 <= f.size() && f[i] == 0xFF && f[i + 1] != 0xDA) {
        const size_t length = size_t(f[i + 2]) << 8 | f[i + 3];
        if (length < 2 || i + 2 + length > f.size())
            break;
        const uint8_t* p = f.data() + i + 4;
        const size_t n = length - 2;
        if (f[i + 1] == 0xE0 && n >= 12 && std::equal(p, p + 5, "JFIF")) {
            r.jfifUnit = p[7];
            r.jfifX = p[8] << 8 | p[9];
            r.jfifY = p[10] << 8 | p[11];
        } else if (f[i + 1] == 0xE1 && n >= 14 && std::equal(p, p + 6, "Exif\0")) {
            const TiffReader tiff{p + 6, n - 6, p[6] == 'I'};
            const uint32_t next = tiff.Directory(tiff.U32(4), r.main);
            tiff.Directory(next, r.thumbnail);
        }
        i += 2 + length;
    }
    return r;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RunTool(const std::string& command, int* status)
{
    const fs::path out = fs::temp_directory_path() /
                         ("export-tool-" + std::to_string(std::random_device{}()) + ".txt");
    const int rc = std::system((command + " >" + Quoted(out.string()) + " 2>&1").c_str());
    if (status)
        *status = rc;
    const FileBytes bytes = ReadBytes(out.string());
    fs::remove(out);
    return std::string(bytes.begin(), bytes.end());
}

#ifdef EXPORT_TESTS_HAVE_RLIMIT
WriteLimit::WriteLimit(uint64_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_old = limit.rlim_cur;
    // Past the limit a write fails with EFBIG instead of raising a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

WriteLimit::~WriteLimit()
{
    if (!m_active)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_old);
    setrlimit(RLIMIT_FSIZE, &limit);
}
#else
WriteLimit::WriteLimit(uint64_t) {}
WriteLimit::~WriteLimit() = default;
#endif

void ExpectExifDensity(const JpegResolutions& r, int dpi)
{
    for (const auto* directory : {&r.main, &r.thumbnail}) {
        SCOPED_TRACE(directory == &r.main ? "IFD0" : "IFD1");
        ASSERT_TRUE(directory->present);
        EXPECT_EQ(directory->x, dpi);
        EXPECT_EQ(directory->y, dpi);
        EXPECT_EQ(directory->unit, 2);
    }
}

}  // namespace exporttest
