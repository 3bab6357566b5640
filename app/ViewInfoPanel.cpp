// The information panel's lines. Byte counts are summed in 64 bits: a few large inputs pass
// 4 GB.
#include "app/ViewInfoPanel.h"

#include "app/CZELIMDoc.h"
#include "image/SourceImage.h"

#include <cstring>

namespace {

InfoLine Heading(const char* text)
{
    return {InfoLineKind::Heading, text, "", 0};
}

InfoLine Row(const char* label, const CString& value, int offset)
{
    return {InfoLineKind::Row, label, value, offset};
}

// The count travels as raw bytes, marked by its value kind, and the suffix takes the text slot, so
// nothing is rounded here.
InfoLine Megabytes(const char* label, uint64_t bytes, const char* suffix = "")
{
    return {InfoLineKind::Row, label, suffix, 200, InfoValueKind::Megabytes, bytes};
}

// Any nonzero flag is stored as 1.
InfoLine Flag(const char* label, int flag)
{
    return {InfoLineKind::Row, label, "", 200, InfoValueKind::Flag, uint64_t(flag != 0)};
}

InfoLine Blank()
{
    return {InfoLineKind::Blank, "", "", 0};
}

// The record pointer is dereferenced unchecked, so i must lie below SourceImages.GetSize(), as the
// loops of both columns ensure.
const SourceImage& Source(const CZELIMDoc& doc, int i)
{
    return *RecordAt(doc.SourceImages, i);
}

// Both sides are widened before multiplying, so the product is formed in 64 bits. At four bytes a
// pixel, 6000 x 4000 counts as 96,000,000.
uint64_t HdrBytes(const CHDRIFIle& hdr)
{
    return uint64_t(hdr.GetWidth()) * uint64_t(hdr.GetHeight()) * 4;
}

// A bitmap with fraction data counts three more bytes a pixel: 1000 x 1000 is 7,000,000 bytes with
// it and 4,000,000 without.
uint64_t BitmapBytes(const CQuickBitmap& bitmap)
{
    return uint64_t(bitmap.GetWidth()) * uint64_t(bitmap.GetHeight()) *
           (bitmap.GetFraction() ? 7u : 4u);
}

}  // namespace

// Only the backslash separates, so "in\a.jpg" gives "a.jpg" while "in/a.jpg" comes back whole. The
// result points into path and lives no longer than it does; path must not be null.
const char* FileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// Builds the lines in display order from the document's present state and changes nothing in it,
// so a later change to the document needs a new call to show.
std::vector<InfoLine> InfoPanelFirstColumn(const CZELIMDoc& doc)
{
    std::vector<InfoLine> lines;
    lines.push_back(Heading("Input Files"));
    for (const auto& entry : doc.InputFiles) {
        CString label, value;
        label.Format("EV %.2f", entry->ExposureValue);
        value.Format("%s  %s", FileNamePart(entry->Path), entry->Info.GetString());
        lines.push_back(Row(label, value, 60));
    }
    lines.push_back(Blank());
    lines.push_back(Heading("Loaded Full Resolution Files"));
    const int sources = int(doc.SourceImages.GetSize());
    if (sources == 0)
        lines.push_back({InfoLineKind::Text, "Not yet Loaded - Go to Align/HDR/Tone-Map", "", 0});
    if (doc.InternalResize) {
        CString value;
        value.Format("%d%%", doc.ResizePercent());
        lines.push_back(Row("Internal Resize Set to:", value, 180));
    }
    for (int i = 0; i < sources; ++i) {
        const SourceImage& rec = Source(doc, i);
        CString value;
        value.Format("%d x %d  Exposure: %.2f", rec.Width, rec.Height, rec.ExposureFactor);
        lines.push_back(Row(FileNamePart(rec.FileName), value, 180));
    }
    lines.push_back(Blank());
    lines.push_back(Heading("Full Resolution Recalculation"));
    // The loaded images decide, and the input list counts only while none is loaded. One image has
    // nothing to be aligned with, so its re-align row shows 0 whatever NeedRealign holds.
    const bool single = sources == 1 || (sources == 0 && doc.InputFiles.size() == 1);
    lines.push_back(Flag("Need to Re-Load source files", doc.NeedReload));
    lines.push_back(Flag("Need to Re-Align input files", single ? 0 : doc.NeedRealign));
    lines.push_back(Flag("Need to Create new full size HDR", doc.NeedNewHDR));
    lines.push_back(Flag("Need to Tone-Map to 48-bit", doc.NeedToneMap));
    return lines;
}

// Sizes are worked out from dimensions and from which buffers exist, not asked of the allocator.
// Each amount is kept in a variable because it is used twice, in its own row and in the total.
std::vector<InfoLine> InfoPanelSecondColumn(const CZELIMDoc& doc)
{
    std::vector<InfoLine> lines;
    lines.push_back(Heading("Memory Footprint"));
    const int sources = int(doc.SourceImages.GetSize());
    if (sources == 0)
        lines.push_back({InfoLineKind::Text, "Buffers not yet created", "", 0});
    uint64_t rgb8 = 0, rgb16 = 0, aligned8 = 0, aligned16 = 0, masks = 0;
    for (int i = 0; i < sources; ++i) {
        const SourceImage& rec = Source(doc, i);
        // For 6000 x 4000, full is 24,000,000 pixels: 72,000,000 bytes in 8-bit RGB and
        // 144,000,000 in 16-bit. Aligned buffers have their own dimensions, so they are counted
        // apart.
        const uint64_t full = uint64_t(rec.Width) * uint64_t(rec.Height);
        const uint64_t aligned = uint64_t(rec.AlignedWidth) * uint64_t(rec.AlignedHeight);
        if (rec.Rgb8)
            rgb8 += full * 3;
        if (rec.Rgb16)
            rgb16 += full * 6;
        if (rec.AlignedRgb8)
            aligned8 += aligned * 3;
        if (rec.AlignedRgb16)
            aligned16 += aligned * 6;
        // A mask takes one byte a pixel at the aligned size.
        if (rec.GhostMask)
            masks += aligned;
    }
    const uint64_t hdr = HdrBytes(doc.HDRImage);
    const uint64_t preview = HdrBytes(doc.ToneMapper.HDRPreview);
    const uint64_t live = HdrBytes(doc.ToneMapper.HDRLivePreview);
    lines.push_back(Megabytes("Source File Buffers", rgb8));
    lines.push_back(Megabytes("Source File Buffers RAW", rgb16));
    lines.push_back(Megabytes("Aligned Buffers", aligned8));
    lines.push_back(Megabytes("Aligned Buffers RAW", aligned16));
    lines.push_back(Megabytes("Masks", masks));
    lines.push_back(Megabytes("HDR Full Data", hdr, " (32 bit)"));
    lines.push_back(Megabytes("HDR Preview", preview, " (32 bit)"));
    lines.push_back(Megabytes("HDR Live Preview", live, " (32 bit)"));
    // Paired with labels by position; a new bitmap needs an entry in both arrays and a higher
    // bound in the loop below.
    const CQuickBitmap* bitmaps[] = {&doc.ToneMapper.ToneMappedResult, &doc.EffectPreview,
                                     &doc.DisplayPreview, &doc.DisplayPreviewLive};
    const char* labels[] = {"Tone-Mapped Result", "Effect Preview", "Display Preview",
                            "Display Preview Live"};
    uint64_t total = rgb8 + rgb16 + aligned8 + aligned16 + masks + hdr + preview + live;
    for (int i = 0; i < 4; ++i) {
        // The row shows the bitmap's own text while the total uses BitmapBytes, so a change in how
        // bitmaps store pixels must reach BitmapBytes too.
        lines.push_back(Row(labels[i], bitmaps[i]->GetMemoryText(), 200));
        total += BitmapBytes(*bitmaps[i]);
    }
    lines.push_back(Blank());
    lines.push_back(Megabytes("Total", total));
    return lines;
}
