// Out of memory in the image object's operations: each answers with a status code, never with
// an exception, whichever allocation fails.
#include "image/CISImageEx.h"

#include "tests/image/ImageFileTestSupport.h"
#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs image conversions, transforms, saves and loads again and again while single allocations are
// made to fail, and checks that none of them throws. An Operation pairs a label for the failure
// message with a callable that returns the status. ExpectStatusesOnly hands that callable to
// ForEachAllocationFailure and judges every run; the tests only build the operations and the
// images they read.
struct Operation {
    std::string name;
    std::function<int()> run;
};

void ExpectStatusesOnly(const Operation& op)
{
    SCOPED_TRACE(op.name);
    // Shared by both lambdas: the first stores the result of a run here and the second reads it.
    int status = 0;
    const long failures = ForEachAllocationFailure(
        [&] {
            status = op.run();
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "allocation " << index);
            EXPECT_FALSE(threw);
            // Only a run without a failed allocation has to succeed. After a failure the status is
            // left open.
            if (!failed) {
                EXPECT_EQ(kImageOk, status);
            }
        });
    // Without this the test would pass even if no allocation had ever been made to fail.
    EXPECT_GT(failures, 0);
}

TEST(CISImageExMemory, ConversionsAndTransformsAnswerWithStatuses)
{
    CISImageEx colour;
    MakeGradient(colour, 37, 23);
    CISImageEx bits;
    ASSERT_EQ(kImageOk, colour.To1Bit(bits, 0, 8));
    // Each callable builds its own destination, so a run never starts from what a failed one left
    // behind. The sources are shared and are only read.
    const Operation ops[] = {
        {"To8Bit", [&] { CISImageEx d; return colour.To8Bit(d); }},
        {"ToGrey8 of 1 bit", [&] { CISImageEx d; return bits.ToGrey8(d); }},
        {"To1Bit", [&] { CISImageEx d; return colour.To1Bit(d, 0, 8); }},
        {"To24Bit of 1 bit", [&] { CISImageEx d; return bits.To24Bit(d); }},
        {"To32Bit", [&] { CISImageEx d; return colour.To32Bit(d); }},
        {"ToTwoColour8", [&] { CISImageEx d; return colour.ToTwoColour8(d, 128); }},
        {"Resize, library filter", [&] {
             CISImageEx d;
             d.Copy(colour);
             return d.Resize(SIZE{19, 41}, 16, 0);
         }},
        {"Rotate 1 bit", [&] {
             CISImageEx d;
             d.Copy(bits);
             return d.Rotate(90);
         }},
        {"Sharpen", [&] {
             CISImageEx d;
             d.Copy(colour);
             return d.Sharpen(50);
         }},
    };
    for (const Operation& op : ops)
        ExpectStatusesOnly(op);
}

TEST(CISImageExMemory, FilesAnswerWithStatuses)
{
    TempFolder dir;
    CISImageEx colour;
    MakeGradient(colour, 37, 23);
    const struct {
        const char* file;
        int code;
    } files[] = {{"a.jpg", kFileTypeJpeg}, {"b.png", kFileTypePng}, {"c.tif", kFileTypeTiff},
                 {"d.bmp", kFileTypeBmp},  {"e.gif", kFileTypeGif}, {"f.png", kFileTypePng8},
                 {"g.pcx", kFileTypePcx},  {"h.tga", kFileTypeTga}, {"i.psd", kFileTypePsd},
                 {"j.wbmp", kFileTypeWbmp}, {"k.tif", kFileTypeTiff1}, {"l.bmp", kFileTypeBmp8},
                 {"m.jpg", kFileTypeJpegGrey}};
    for (const auto& f : files) {
        const std::string path = dir.Path(f.file);
        // An ordinary save first shows that the format works, and puts a file in place for the
        // runs that follow.
        ASSERT_EQ(kImageOk, colour.SaveFile(path.c_str(), f.code));
        ExpectStatusesOnly({std::string("save ") + f.file,
                            [&] { return colour.SaveFile(path.c_str(), f.code); }});
        ExpectStatusesOnly({std::string("load ") + f.file, [&] {
                                CISImageEx img;
                                return img.LoadFile(path.c_str(), kFileTypeNone, 0);
                            }});
    }
}

}  // namespace
