// Places a parsed page into a width: words wrap, lines are aligned, headings and list items
// get their fonts and indents, images are boxes of their own size.
#pragma once

#include "platform/htmlview/HtmlDocument.h"
#include "WinTypes.h"

// Sizes of text in the fonts of the page and of its images; the window half measures with GDI.
class IHtmlMeasure {
public:
    virtual ~IHtmlMeasure() = default;
    // Width of the text; height of a line in the font.
    virtual int TextWidth(const char* text, int length, int style, int heading) = 0;
    virtual int LineHeight(int style, int heading) = 0;
    // Zero size for a missing image.
    virtual SIZE ImageSize(const std::string& source) = 0;
};

struct HtmlBox {
    RECT rect;
    HtmlRunKind kind;  // Text or Image
    std::string text;  // the image source for images
    int style;
    int heading;
    int link;
};

struct HtmlLayout {
    std::vector<HtmlBox> boxes;
    int height = 0;
};

constexpr int kHtmlMargin = 6;
constexpr int kHtmlListIndent = 18;

HtmlLayout LayoutHtml(const HtmlDocument& doc, int width, IHtmlMeasure& measure);
// The link under the point (layout coordinates), or -1.
int HtmlLinkAt(const HtmlLayout& layout, POINT pt);
