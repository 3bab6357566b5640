// Line breaking of the help pages: word by word, a word wider than the line gets a line of its
// own (clipped when drawn).
#include "platform/htmlview/HtmlLayout.h"

#include <algorithm>

namespace {

// Flows the runs of each block into lines of boxes within a given width. LayoutHtml walks the
// blocks with a running y and gives each its own LineBuilder; words reach it through PlaceText,
// images and breaks directly. Boxes go straight into the shared output with only their x and
// height known, and Finish then aligns the line, stacks it at y and merges its words. A line that
// holds boxes must therefore be finished before the next block starts.
class LineBuilder {
public:
    LineBuilder(HtmlLayout& out, int left, int right, HtmlAlign align)
        : m_out(out), m_left(left), m_right(right), m_align(align), m_x(left)
    {
    }

    int Remaining() const { return m_right - m_x; }
    bool Empty() const { return m_first == m_out.boxes.size(); }

    // Does not check the width: callers compare with Remaining() first and finish the line if
    // needed.
    void Place(HtmlBox box, int width, int height)
    {
        box.rect = RECT{m_x, 0, m_x + width, height};
        m_out.boxes.push_back(std::move(box));
        m_x += width;
        m_height = std::max(m_height, height);
    }

    // Aligns and stacks the line; an empty line still takes minHeight.
    void Finish(int& y, int minHeight)
    {
        const int height = Empty() ? minHeight : m_height;
        const int used = m_x - m_left;
        // With 200 pixels of room and 100 used, centring shifts by 50. The lower bound of 0 keeps
        // an overwide line at its left edge instead of pushing it further left.
        int shift = 0;
        if (m_align == HtmlAlign::Center)
            shift = std::max(0, (m_right - m_left - used) / 2);
        else if (m_align == HtmlAlign::Right)
            shift = std::max(0, m_right - m_left - used);
        for (size_t i = m_first; i < m_out.boxes.size(); ++i) {
            RECT& rc = m_out.boxes[i].rect;
            const int h = rc.bottom - rc.top;
            rc.left += shift;
            rc.right += shift;
            // With y 10, a line height of 30 and a box 12 high, the box runs from 28 to 40.
            rc.top = y + height - h;  // on a common baseline at the bottom
            rc.bottom = y + height;
        }
        y += height;
        // Runs after the boxes have their final places, which it compares, and before m_first
        // moves on, because it can shorten the vector.
        MergeRuns();
        m_first = m_out.boxes.size();
        m_x = m_left;
        m_height = 0;
    }

private:
    // Neighbouring words of one style and link become one box: drawn as one string, their blanks
    // are the font's own.
    void MergeRuns()
    {
        auto& boxes = m_out.boxes;
        // Compacts in place: out is where the next kept box goes and never passes i. The left-over
        // tail is cut off by the resize.
        size_t out = m_first;
        for (size_t i = m_first; i < boxes.size(); ++i) {
            if (out > m_first) {
                HtmlBox& last = boxes[out - 1];
                const HtmlBox& next = boxes[i];
                if (last.kind == HtmlRunKind::Text && next.kind == HtmlRunKind::Text &&
                    last.style == next.style && last.heading == next.heading &&
                    last.link == next.link && last.rect.right == next.rect.left &&
                    last.rect.top == next.rect.top && last.rect.bottom == next.rect.bottom) {
                    last.text += next.text;
                    last.rect.right = next.rect.right;
                    continue;
                }
            }
            if (out != i)
                boxes[out] = std::move(boxes[i]);
            ++out;
        }
        boxes.resize(out);
    }

    HtmlLayout& m_out;
    int m_left, m_right;
    HtmlAlign m_align;
    int m_x;
    int m_height = 0;
    // Initialised through m_out, so m_out must stay declared before it. Boxes already present,
    // such as the list marker, are left out of this line.
    size_t m_first = m_out.boxes.size();
};

void PlaceText(LineBuilder& line, int& y, const HtmlRun& run, int heading, IHtmlMeasure& m)
{
    const int lineHeight = m.LineHeight(run.style, heading);
    const std::string& t = run.text;
    size_t i = 0;
    while (i < t.size()) {
        // A word with the blank before it.
        size_t end = i;
        // "ab cd " is cut into "ab", " cd" and " ", so each blank is measured with the word after
        // it and vanishes if that word starts a line.
        while (end < t.size() && t[end] == ' ')
            ++end;
        while (end < t.size() && t[end] != ' ')
            ++end;
        std::string word = t.substr(i, end - i);
        int width = m.TextWidth(word.c_str(), int(word.size()), run.style, heading);
        // Wraps only when something is on the line already; otherwise an overwide word would add
        // an empty line above itself. The word is measured again without its leading blanks.
        if (width > line.Remaining() && !line.Empty()) {
            line.Finish(y, lineHeight);
            const size_t first = word.find_first_not_of(' ');
            word = first == std::string::npos ? std::string() : word.substr(first);
            width = m.TextWidth(word.c_str(), int(word.size()), run.style, heading);
        } else if (line.Empty()) {
            const size_t first = word.find_first_not_of(' ');
            word = first == std::string::npos ? std::string() : word.substr(first);
            width = m.TextWidth(word.c_str(), int(word.size()), run.style, heading);
        }
        if (!word.empty())
            line.Place({RECT{}, HtmlRunKind::Text, word, run.style, heading, run.link}, width,
                       lineHeight);
        // Counts in the run's text, not in the trimmed word, so dropped blanks are passed as well.
        i = end;
    }
}

}  // namespace

HtmlLayout LayoutHtml(const HtmlDocument& doc, int width, IHtmlMeasure& m)
{
    HtmlLayout out;
    int y = kHtmlMargin;
    // Leaves at least one pixel of room however narrow the window is.
    const int right = std::max(width - kHtmlMargin, kHtmlMargin + 1);
    for (const HtmlBlock& block : doc.blocks) {
        const int bodyHeight = m.LineHeight(0, block.heading);
        const int indent = block.listDepth * kHtmlListIndent;
        if (block.listDepth > 0) {
            const std::string marker =
                block.listNumber > 0 ? std::to_string(block.listNumber) + "." : std::string("\x95");
            const int w = m.TextWidth(marker.c_str(), int(marker.size()), 0, block.heading);
            HtmlBox box{RECT{}, HtmlRunKind::Text, marker, 0, block.heading, -1};
            // The marker hangs left of the text with a gap of 4: at depth 1 text starts at 6 + 18
            // = 24, so a marker 10 wide spans 10 to 20.
            box.rect = RECT{kHtmlMargin + indent - w - 4, 0, kHtmlMargin + indent - 4, bodyHeight};
            out.boxes.push_back(box);
        }
        // An index, because a reference into the vector would dangle once more boxes are added.
        // Merging starts behind the marker and does not move it.
        const size_t markerIndex = out.boxes.size() - (block.listDepth > 0 ? 1 : 0);
        // Deep nesting in a narrow window could put the indent past the right edge; the line still
        // keeps one pixel.
        LineBuilder line(out, std::min(kHtmlMargin + indent, right - 1), right, block.align);
        const int top = y;
        for (const HtmlRun& run : block.runs) {
            switch (run.kind) {
            case HtmlRunKind::Text: PlaceText(line, y, run, block.heading, m); break;
            case HtmlRunKind::Break: line.Finish(y, m.LineHeight(run.style, block.heading)); break;
            case HtmlRunKind::Image: {
                const SIZE size = m.ImageSize(run.text);
                if (size.cx > line.Remaining() && !line.Empty())
                    line.Finish(y, bodyHeight);
                line.Place({RECT{}, HtmlRunKind::Image, run.text, run.style, 0, run.link},
                           int(size.cx), int(size.cy));
                break;
            }
            }
        }
        // A block that ends in a break has an empty line here and gets no extra height for it.
        if (!line.Empty())
            line.Finish(y, bodyHeight);
        // A list item with no text (or only empty images) still takes its marker's line.
        if (block.listDepth > 0)
            y = std::max(y, top + bodyHeight);
        if (block.listDepth > 0 && markerIndex < out.boxes.size()) {
            RECT& rc = out.boxes[markerIndex].rect;
            rc.top = top;
            rc.bottom = top + bodyHeight;
        }
        y += bodyHeight / 2;  // paragraph spacing
    }
    out.height = y + kHtmlMargin;
    return out;
}

// Right and bottom edges are outside the box, so of two boxes that touch only one claims a point
// on their border.
int HtmlLinkAt(const HtmlLayout& layout, POINT pt)
{
    for (const HtmlBox& box : layout.boxes)
        if (box.link >= 0 && pt.x >= box.rect.left && pt.x < box.rect.right &&
            pt.y >= box.rect.top && pt.y < box.rect.bottom)
            return box.link;
    return -1;
}
