// Feeds arbitrary bytes to the help pages' HTML reader and lays the result out in a few widths.
#include "platform/htmlview/HtmlLayout.h"

#include <cstdint>
#include <string>

namespace {

// Supplies made-up text and image sizes that depend only on the arguments, so layout needs no
// fonts or image files and an input gives the same measurements on each run.
class FixedMeasure : public IHtmlMeasure {
public:
    int TextWidth(const char*, int length, int style, int heading) override
    {
        return length * (7 + heading + (style & kHtmlBold));
    }
    int LineHeight(int, int heading) override { return 14 + 2 * heading; }
    SIZE ImageSize(const std::string& source) override
    {
        // Widths run from 0 to 299 and heights from 0 to 69; an empty source gives a 0 x 0 image.
        return SIZE{LONG(source.size() % 300), LONG(source.size() % 70)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string html(reinterpret_cast<const char*>(data), size);
    const HtmlDocument doc = ParseHtml(html);
    FixedMeasure measure;
    // At 13, not even two plain characters of 7 fit on a line.
    for (int width : {0, 13, 300}) {
        const HtmlLayout layout = LayoutHtml(doc, width, measure);
        for (const HtmlBox& box : layout.boxes)
            if (box.link >= int(doc.links.size()) || box.rect.bottom > layout.height)
                __builtin_trap();
        HtmlLinkAt(layout, POINT{5, 5});
    }
    return 0;
}
