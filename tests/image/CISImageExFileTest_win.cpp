// Metafiles through GDI: an image written as WMF and EMF and read back at its own size.
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Draws a 24 x 16 picture of four flat colour blocks, saves it as WMF and as EMF, and loads each
// file back to compare type, depth, size and sampled pixels. TempPath puts the process id into the
// file names, so that test processes running at the same time do not share files.
std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "zelim-metafile-" + std::to_string(GetCurrentProcessId()) + "-" +
           name;
}

TEST(CISImageExMetafile, RoundTripOfWmfAndEmf)
{
    CISImageEx src;
    ASSERT_EQ(kImageOk, src.Create(24, 16, 24));
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 24; ++x) {
            BYTE* p = src.GetPixels() + size_t(y) * src.GetRowBytes() + 3 * x;
            p[0] = BYTE(x < 12 ? 250 : 10);
            p[1] = BYTE(y < 8 ? 200 : 30);
            p[2] = 90;
        }
    const struct {
        const char* name;
        int code;
    } cases[] = {{"a.wmf", kFileTypeWmf}, {"b.emf", kFileTypeEmf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        // No type is passed on save or load, so the format must follow from the name on save and
        // be found by the reader on load.
        ASSERT_EQ(kImageOk, src.SaveFile(path.c_str(), kFileTypeNone));
        CISImageEx loaded;
        loaded.LoadAs24Bit = 0;
        ASSERT_EQ(kImageOk, loaded.LoadFile(path.c_str(), kFileTypeNone, 0));
        EXPECT_EQ(c.code, loaded.FileType);
        EXPECT_EQ(24u, loaded.BitsPerPixel);
        EXPECT_EQ(24u, loaded.Width);
        EXPECT_EQ(16u, loaded.Height);
        // Away from the colour edges the picture comes back.
        for (UINT y : {2u, 13u})
            for (UINT x : {3u, 20u}) {
                // The colours change at x = 12 and y = 8. Columns 3 and 20 and rows 2 and 13 lie
                // well inside the blocks, where a difference of 8 per channel is tolerated.
                const BYTE* a = src.GetPixels() + size_t(y) * src.GetRowBytes() + 3 * x;
                const BYTE* b = loaded.GetPixels() + size_t(y) * loaded.GetRowBytes() + 3 * x;
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(a[ch], b[ch], 8) << x << "," << y << " channel " << ch;
            }
        std::remove(path.c_str());
    }
    CISImageEx missing;
    EXPECT_NE(kImageOk, missing.LoadFile(TempPath("none.emf").c_str(), kFileTypeEmf, 0));
    EXPECT_TRUE(missing.IsEmpty());
}

}  // namespace
