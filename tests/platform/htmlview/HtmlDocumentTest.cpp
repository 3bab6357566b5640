// The help pages' HTML reader and its line layout, measured with fixed character widths.
#include "platform/htmlview/HtmlLayout.h"

#include <gtest/gtest.h>

namespace {

// Checks the path from HTML text to a clickable page. ParseHtml turns the text into blocks of
// styled runs plus a list of link targets, LayoutHtml places those runs as boxes for a given
// width, and HtmlLinkAt finds the link under a point. The first three tests stop at the parsed
// blocks; the later ones go on to the layout. They pass in this measurer, whose sizes depend on no
// font or screen, so that positions can be stated in exact pixels.
class FixedMeasure : public IHtmlMeasure {
public:
    // Style and heading are ignored, so bold text is as wide as plain: nine characters always take
    // 90.
    int TextWidth(const char*, int length, int, int) override { return 10 * length; }
    int LineHeight(int, int heading) override { return heading ? 30 : 20; }
    SIZE ImageSize(const std::string& source) override
    {
        // The zero size stands for an image that can't be measured; any other source is 40 wide
        // and 50 high.
        return source == "missing.bmp" ? SIZE{0, 0} : SIZE{40, 50};
    }
};

// Joins a block's runs into one string so a test can compare it whole; a line break shows as "|",
// and an image adds its source.
std::string AllText(const HtmlBlock& block)
{
    std::string text;
    for (const HtmlRun& run : block.runs)
        text += run.kind == HtmlRunKind::Break ? "|" : run.text;
    return text;
}

}  // namespace

TEST(HtmlDocumentTest, BlocksStylesLinksAndEntities)
{
    // Gives eight blocks: the heading, two paragraphs, two bullets, two numbered items and the
    // image. The title and the commented-out paragraph add none.
    const HtmlDocument doc = ParseHtml(
        "<html><head><title>skip me</title></head><body>"
        "<h2 align=\"center\">Head</h2>"
        "<p align=right>one <b>two <i>three</i></b>  four<br>five &lt;&amp;&gt;&#65;&nbsp;</p>"
        "<P>go <a href='page.htm'>there</a> now</P>"
        "<ul><li>dot<li>dot2</ul><ol><li>first<li>second</ol>"
        "<!-- <p>comment</p> --><img src=\"pic.bmp\"></body></html>");
    ASSERT_EQ(doc.blocks.size(), 8u);
    EXPECT_EQ(doc.blocks[0].heading, 2);
    EXPECT_EQ(doc.blocks[0].align, HtmlAlign::Center);
    EXPECT_EQ(AllText(doc.blocks[0]), "Head");
    const HtmlBlock& p = doc.blocks[1];
    EXPECT_EQ(p.align, HtmlAlign::Right);
    // The two spaces before "four" collapse into one, although the first follows a closing tag.
    EXPECT_EQ(AllText(p), "one two three four|five <&>A ");
    ASSERT_GE(p.runs.size(), 4u);
    EXPECT_EQ(p.runs[0].style, 0);
    EXPECT_EQ(p.runs[1].style, kHtmlBold);
    EXPECT_EQ(p.runs[2].style, kHtmlBold | kHtmlItalic);
    ASSERT_EQ(doc.links.size(), 1u);
    EXPECT_EQ(doc.links[0], "page.htm");
    // A run's link is an index into doc.links, with -1 for plain text.
    EXPECT_EQ(doc.blocks[2].runs[1].link, 0);
    EXPECT_EQ(doc.blocks[2].runs[2].link, -1);
    EXPECT_EQ(doc.blocks[3].listDepth, 1);
    // Number 0 marks a bullet; items of an ordered list count from 1.
    EXPECT_EQ(doc.blocks[3].listNumber, 0);
    EXPECT_EQ(AllText(doc.blocks[4]), "dot2");
    EXPECT_EQ(doc.blocks[5].listNumber, 1);
    EXPECT_EQ(doc.blocks[6].listNumber, 2);
    EXPECT_EQ(AllText(doc.blocks[5]), "first");
    // The closing list tags bring the depth back to 0 even though no item was closed.
    EXPECT_EQ(doc.blocks[7].listDepth, 0);
    EXPECT_EQ(doc.blocks[7].runs.at(0).kind, HtmlRunKind::Image);
    EXPECT_EQ(doc.blocks[7].runs.at(0).text, "pic.bmp");
}

TEST(HtmlDocumentTest, StrayClosingTagsAndBrokenMarkupAreTolerated)
{
    const HtmlDocument doc =
        ParseHtml("</b></i></a></ul></p>text</body>< / html><p>more</b> <b>bold</p>&bogus; &");
    ASSERT_EQ(doc.blocks.size(), 3u);
    EXPECT_EQ(AllText(doc.blocks[0]), "text");
    EXPECT_EQ(AllText(doc.blocks[1]), "more bold");
    EXPECT_EQ(AllText(doc.blocks[2]), "&bogus; &");
    // The stray closing tags before this run must not disturb the style: it stays plain, and the
    // next bold tag still works.
    EXPECT_EQ(doc.blocks[1].runs[0].style, 0);
    EXPECT_EQ(doc.blocks[1].runs[1].style, kHtmlBold);
    // Only a bound is fixed here: the cut-off tag may give one block or none.
    EXPECT_TRUE(ParseHtml("<p unterminated").blocks.size() <= 1u);
    EXPECT_TRUE(ParseHtml("").blocks.empty());
}

TEST(HtmlDocumentTest, AppendedHtmlContinuesThePage)
{
    // A frame page closed early, then a message appended: both show, in order.
    const std::string page = "<html><body><p>frame</p></body></html>";
    const HtmlDocument doc = ParseHtml(
        page + "<p align=\"center\"><strong>Title</strong></p><p>Text</p></body></html>");
    ASSERT_EQ(doc.blocks.size(), 3u);
    EXPECT_EQ(AllText(doc.blocks[1]), "Title");
    EXPECT_EQ(doc.blocks[1].align, HtmlAlign::Center);
    EXPECT_EQ(doc.blocks[1].runs[0].style, kHtmlBold);
}

TEST(HtmlDocumentTest, LayoutWrapsAlignsAndFindsLinks)
{
    FixedMeasure m;
    const HtmlDocument doc =
        ParseHtml("<p>aaaa bbbb cccc</p><p align=center>dd</p><p><a href=x>link</a></p>"
                  "<ul><li>item</ul><p><img src=pic.bmp></p>");
    // 6 + 100 + 6: "aaaa bbbb" fits in 100 (90 px), "cccc" wraps.
    const HtmlLayout layout = LayoutHtml(doc, 112, m);
    // Two lines of the first paragraph, "dd", the link, the bullet, its item and the image.
    ASSERT_EQ(layout.boxes.size(), 7u);
    // The words of a line are one box.
    EXPECT_EQ(layout.boxes[0].text, "aaaa bbbb");
    EXPECT_EQ(layout.boxes[0].rect.left, kHtmlMargin);
    EXPECT_EQ(layout.boxes[0].rect.right, kHtmlMargin + 90);
    EXPECT_EQ(layout.boxes[1].text, "cccc");
    EXPECT_EQ(layout.boxes[1].rect.left, kHtmlMargin);
    EXPECT_EQ(layout.boxes[1].rect.top, layout.boxes[0].rect.bottom);
    // Centred: (100 - 20) / 2 from the margin.
    EXPECT_EQ(layout.boxes[2].rect.left, kHtmlMargin + 40);
    const HtmlBox& link = layout.boxes[3];
    EXPECT_EQ(link.link, 0);
    EXPECT_EQ(HtmlLinkAt(layout, POINT{link.rect.left + 1, link.rect.top + 1}), 0);
    // One pixel past the right edge is already outside the link.
    EXPECT_EQ(HtmlLinkAt(layout, POINT{link.rect.right + 1, link.rect.top + 1}), -1);
    // The bullet stands left of the indented item.
    EXPECT_EQ(layout.boxes[4].text, "\x95");
    EXPECT_EQ(layout.boxes[5].rect.left, kHtmlMargin + kHtmlListIndent);
    EXPECT_LT(layout.boxes[4].rect.right, layout.boxes[5].rect.left);
    EXPECT_EQ(layout.boxes[6].kind, HtmlRunKind::Image);
    EXPECT_EQ(layout.boxes[6].rect.bottom - layout.boxes[6].rect.top, 50);
    EXPECT_GE(layout.height, layout.boxes[6].rect.bottom);
    // Styles keep their own boxes.
    const HtmlLayout styled = LayoutHtml(ParseHtml("<p>ab <b>cd</b> ef</p>"), 400, m);
    // The bold word splits the line into three boxes, which touch without a gap.
    ASSERT_EQ(styled.boxes.size(), 3u);
    EXPECT_EQ(styled.boxes[0].text, "ab ");
    EXPECT_EQ(styled.boxes[1].text, "cd");
    EXPECT_EQ(styled.boxes[2].rect.left, styled.boxes[1].rect.right);
}

TEST(HtmlDocumentTest, LayoutOfAWordWiderThanTheLine)
{
    FixedMeasure m;
    // Width 60 leaves 48 between the margins, while the long word needs 120. It is kept whole on a
    // line of its own, starting at the margin, and "b" moves to the next line.
    const HtmlLayout layout = LayoutHtml(ParseHtml("<p>a verylongword b</p>"), 60, m);
    ASSERT_EQ(layout.boxes.size(), 3u);
    EXPECT_EQ(layout.boxes[1].text, "verylongword");
    EXPECT_EQ(layout.boxes[1].rect.left, kHtmlMargin);
    EXPECT_GT(layout.boxes[1].rect.top, layout.boxes[0].rect.top);
    EXPECT_GT(layout.boxes[2].rect.top, layout.boxes[1].rect.top);
}

TEST(HtmlDocumentTest, EveryBoxLiesInsideThePageHeight)
{
    FixedMeasure m;
    // Items with no text, a lone break and images of zero size: content that could place a box
    // without adding its line to the page height.
    for (const char* html : {"<ul><li></ul>", "<ol><li><li>x</ol>", "<h1></h1><ul><li><br></ul>",
                             "<p><img src=missing.bmp></p>", "<ul><li><img src=missing.bmp></ul>"}) {
        SCOPED_TRACE(html);
        const HtmlLayout layout = LayoutHtml(ParseHtml(html), 80, m);
        for (const HtmlBox& box : layout.boxes)
            EXPECT_LE(box.rect.bottom, layout.height);
    }
}
