// The manual: help pages read as plain text, laid out on A4 pages in Helvetica and written as a PDF.
#include "frame/ManualPdf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Builds a printable manual in two steps: help pages become titles and paragraphs, and these
// become PDF sheets. BuildManualFromHelp reads five fixed step pages and the topics they link to;
// MakeManualPdf wraps the result into drawing commands and writes them as numbered objects. The
// two meet in ManualPage, where structure travels as text prefixes: "- " for a list item, "## "
// for a topic heading. Text is treated as UTF-8 until the layout turns it into single bytes, which
// the width and escaping helpers rely on.
std::string DecodeEntity(const std::string& name)
{
    if (name == "amp")
        return "&";
    if (name == "lt")
        return "<";
    if (name == "gt")
        return ">";
    if (name == "quot")
        return "\"";
    if (name == "nbsp")
        return " ";
    if (name == "#39" || name == "apos")
        return "'";
    // An unknown entity is put back together, so it appears in the manual as it stood in the page.
    return "&" + name + ";";
}

std::string Collapse(const std::string& text)
{
    std::string out;
    // Starting as if after a blank drops leading blanks, and each later run gives one space. A
    // trailing space can still be left over, so it is trimmed below.
    bool space = true;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
        if (blank) {
            if (!space)
                out += ' ';
            space = true;
        } else {
            out += ch;
            space = false;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string LowerTagName(const std::string& tag)
{
    std::string name;
    for (char ch : tag) {
        if (ch == ' ' || ch == '>' || ch == '\t' || ch == '\n' || ch == '\r')
            break;
        // The slash of a closing tag stays in the name, so callers compare with "/p"; attributes
        // are cut off at the first blank.
        name += char(std::tolower((unsigned char)ch));
    }
    return name;
}

std::string HrefOf(const std::string& tag)
{
    const size_t at = tag.find("href=\"");
    if (at == std::string::npos)
        return {};
    // Six is the length of href=" including the quote, so the value runs from there to the next
    // quote. An unclosed value gives an empty string, which the link test then rejects.
    const size_t end = tag.find('"', at + 6);
    return end == std::string::npos ? std::string() : tag.substr(at + 6, end - at - 6);
}

}  // namespace

HelpPageText ParseHelpPage(const std::string& html)
{
    HelpPageText page;
    std::string current, title;
    bool inTitle = false, inHeading = false, listItem = false;
    // Ends the current paragraph. Blank text adds nothing, so neighbouring tags such as /p and p
    // leave no empty paragraphs. The list mark is cleared as well, so only the first paragraph of
    // an item gets the dash.
    auto flush = [&] {
        std::string text = Collapse(current);
        if (!text.empty())
            page.paragraphs.push_back(listItem ? "- " + text : text);
        current.clear();
        listItem = false;
    };
    for (size_t i = 0; i < html.size();) {
        const char ch = html[i];
        if (ch == '<') {
            const size_t end = html.find('>', i);
            // A tag that never closes ends the reading; the text gathered before it is still
            // flushed after the loop.
            if (end == std::string::npos)
                break;
            const std::string tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const std::string name = LowerTagName(tag);
            if (name == "title")
                inTitle = true;
            else if (name == "/title")
                inTitle = false;
            else if (name.size() == 2 && name[0] == 'h' && std::isdigit((unsigned char)name[1])) {
                // Text before the heading must be flushed here, or it would join the text after
                // it. The digit test keeps hr from counting as a heading.
                flush();
                inHeading = true;
            } else if (name.size() == 3 && name[0] == '/' && name[1] == 'h' && std::isdigit((unsigned char)name[2]))
                inHeading = false;
            else if (name == "p" || name == "/p" || name == "br" || name == "ul" || name == "/ul" ||
                     name == "ol" || name == "/ol" || name == "/li" || name == "/body")
                flush();
            else if (name == "li") {
                // The flush comes before the mark is set, because it clears the mark and the text
                // before the item is not part of it.
                flush();
                listItem = true;
            } else if (name == "a") {
                const std::string href = HrefOf(tag);
                // Links keep the order of their first appearance and are listed once. The size
                // test demands a name before the extension.
                if (href.size() > 4 && href.compare(href.size() - 4, 4, ".htm") == 0 &&
                    std::find(page.links.begin(), page.links.end(), href) == page.links.end())
                    page.links.push_back(href);
            }
            continue;
        }
        std::string piece(1, ch);
        ++i;
        if (ch == '&') {
            const size_t semi = html.find(';', i);
            // The limit of six characters keeps a lone ampersand from swallowing text up to some
            // distant semicolon; it then stays a plain character.
            if (semi != std::string::npos && semi - i <= 6) {
                piece = DecodeEntity(html.substr(i, semi - i));
                i = semi + 1;
            }
        }
        // Heading text goes nowhere: the title element already supplies the page's heading.
        if (inTitle)
            title += piece;
        else if (!inHeading)
            current += piece;
    }
    flush();
    page.title = Collapse(title);
    return page;
}

namespace {

// Character widths of the base Helvetica face in thousandths of the size, for codes 32 to 126.
constexpr short kHelveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};        // p to ~

// Text in the single-byte form the page's fonts use: Latin-1 from UTF-8, others as "?".
std::string ToPdfBytes(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = (unsigned char)utf8[i];
        if (c < 0x80) {
            out += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // The lead byte's low two bits become the top bits of the Latin-1 code: C3 A9 gives C0
            // | 29 = E9, an e with acute accent.
            out += char(((c & 0x03) << 6) | ((unsigned char)utf8[++i] & 0x3F));
        } else {
            // Skips the continuation bytes so that a character outside Latin-1 gives one question
            // mark, not one for each byte.
            while (i + 1 < utf8.size() && ((unsigned char)utf8[i + 1] & 0xC0) == 0x80)
                ++i;
            out += '?';
        }
    }
    return out;
}

double TextWidth(const std::string& text, double size, bool bold)
{
    double units = 0;
    for (char ch : text) {
        const unsigned char c = (unsigned char)ch;
        // Codes outside the table count as 556, the width of a digit.
        units += (c >= 32 && c <= 126) ? kHelveticaWidths[c - 32] : 556;
    }
    // The table covers the regular face only, so bold is estimated at 8 percent wider. "A1" at
    // size 11 measures (667 + 556) * 11 / 1000 = 13.45 points, or 14.53 in bold.
    return units * size / 1000.0 * (bold ? 1.08 : 1.0);
}

std::vector<std::string> Wrap(const std::string& text, double size, bool bold, double width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string tried = line.empty() ? word : line + " " + word;
        // The empty test lets a word wider than the line stand alone; without it an empty line
        // would be added before it. Text without words gives no lines at all.
        if (!line.empty() && TextWidth(tried, size, bold) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string PdfString(const std::string& text)
{
    std::string out = "(";
    for (char ch : text) {
        // Parentheses delimit a PDF string and the backslash escapes, so all three need a
        // backslash in front.
        if (ch == '(' || ch == ')' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + ")";
}

std::string Number(double v)
{
    char buffer[32];
    // Fixed notation, because PDF numbers have no exponent form.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// All sizes are in points, and y grows upwards from the bottom edge of the page. The margins leave
// 595 - 128 = 467 points for text.
constexpr double kPageWidth = 595, kPageHeight = 842, kMargin = 64;
constexpr double kTitleSize = 20, kHeadingSize = 13, kBodySize = 11, kFooterSize = 8;

// Lays the manual pages out into content streams, one per printed page.
class ManualLayout {
public:
    explicit ManualLayout(std::string documentTitle) : m_documentTitle(std::move(documentTitle)) {}

    void AddPage(const ManualPage& page)
    {
        // Set before any line is drawn, since Line reads it for the "(continued)" title when a
        // sheet fills up.
        m_title = ToPdfBytes(page.title);
        StartSheet(m_title);
        for (const std::string& paragraph : page.paragraphs) {
            const std::string text = ToPdfBytes(paragraph);
            if (text.rfind("## ", 0) == 0) {
                Gap(8);
                Lines(Wrap(text.substr(3), kHeadingSize, true, Usable()), kHeadingSize, true, 0);
                Gap(2);
            } else if (text.rfind("- ", 0) == 0) {
                // Wrapped 14 points narrower to match the indent the lines are drawn with, so they
                // end at the same right edge as other text.
                const std::vector<std::string> lines = Wrap(text.substr(2), kBodySize, false, Usable() - 14);
                // The dash goes first and does not move down, so the item's first line shares its
                // baseline. Both have the same leading, so a page break forced by the dash carries
                // the text along with it.
                if (!lines.empty())
                    Line("-", kBodySize, false, 4, false);
                Lines(lines, kBodySize, false, 14);
            } else {
                Lines(Wrap(text, kBodySize, false, Usable()), kBodySize, false, 0);
                Gap(6);
            }
        }
    }

    std::vector<std::string> Sheets()
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < m_sheets.size(); ++i) {
            // Footers go on the returned copies, so the stored sheets stay unchanged. They sit 32
            // points up, inside the bottom margin that body text never reaches.
            const std::string footer = ToPdfBytes(m_documentTitle) + " - page " + std::to_string(i + 1);
            out.push_back(m_sheets[i] + "BT /F1 " + Number(kFooterSize) + " Tf " + Number(kMargin) + " " +
                          Number(kMargin / 2) + " Td " + PdfString(footer) + " Tj ET\n");
        }
        return out;
    }

private:
    double Usable() const { return kPageWidth - 2 * kMargin; }

    void StartSheet(const std::string& title)
    {
        m_sheets.emplace_back();
        // The title takes 27 points and the gap 4, which puts the rule at 778 - 31 = 747 and the
        // first text at 733.
        m_y = kPageHeight - kMargin;
        // Line can call StartSheet in turn, but a new sheet has room for the title, so this does
        // not recurse.
        Line(title, kTitleSize, true, 0, true);
        Gap(4);
        // A rule under the title.
        m_sheets.back() += "0.6 w " + Number(kMargin) + " " + Number(m_y) + " m " + Number(kPageWidth - kMargin) +
                           " " + Number(m_y) + " l S\n";
        Gap(14);
    }

    // May move below the bottom margin; the next Line notices and starts a sheet.
    void Gap(double points) { m_y -= points; }

    void Lines(const std::vector<std::string>& lines, double size, bool bold, double indent)
    {
        for (const std::string& line : lines)
            Line(line, size, bold, indent, true);
    }

    // advance false: the text sits on the next line's baseline without moving down (a bullet).
    void Line(const std::string& text, double size, bool bold, double indent, bool advance)
    {
        const double leading = size * 1.35;
        // Body text has a leading of 14.85, so a new sheet starts once m_y falls below 78.85.
        if (m_y - leading < kMargin)
            StartSheet(m_title + " (continued)");
        // Must follow the break test, which may have reset m_y. The baseline lies one font size
        // down, and the rest of the leading falls below it.
        const double baseline = m_y - size;
        m_sheets.back() += "BT /" + std::string(bold ? "F2 " : "F1 ") + Number(size) + " Tf " +
                           Number(kMargin + indent) + " " + Number(baseline) + " Td " + PdfString(text) + " Tj ET\n";
        if (advance)
            m_y -= leading;
    }

    std::string m_documentTitle;
    std::string m_title;
    std::vector<std::string> m_sheets;
    double m_y = 0;
};

}  // namespace

std::vector<BYTE> MakeManualPdf(const std::string& documentTitle, const std::vector<ManualPage>& pages)
{
    ManualLayout layout(documentTitle);
    for (const ManualPage& page : pages)
        layout.AddPage(page);
    const std::vector<std::string> sheets = layout.Sheets();

    // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, 5 the document information, then a page
    // and its content stream for every sheet.
    std::vector<std::string> objects;
    std::string kids;
    // Sheet i has its page at object 6 + 2i and its content at 7 + 2i, so the first uses 6 and 7.
    // These numbers hold only while the objects are added in exactly this order.
    for (size_t i = 0; i < sheets.size(); ++i)
        kids += std::to_string(6 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sheets.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Title " + PdfString(ToPdfBytes(documentTitle)) + " /Producer (ZELIM 6) >>");
    for (size_t i = 0; i < sheets.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidth) + " " +
                          Number(kPageHeight) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(7 + 2 * i) + " 0 R >>");
        // The length counts the sheet's bytes alone, without the newline after the stream keyword,
        // and must match exactly.
        objects.push_back("<< /Length " + std::to_string(sheets[i].size()) + " >>\nstream\n" + sheets[i] +
                          "endstream");
    }

    // The bytes above 127 in the second line mark the file as binary for programs that would
    // otherwise treat it as text.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, as the cross-reference table needs the position of
        // its first byte.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The count includes entry 0, the head of the free list, which no object uses.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // The format requires entries of exactly 20 bytes, so the space before the newline and the
        // zero padding must stay.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // Readers start at the end of the file: the number after startxref leads them to the table,
    // and the trailer names the catalog and the information object.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return std::vector<BYTE>(pdf.begin(), pdf.end());
}

namespace {

bool ReadText(const std::filesystem::path& path, std::string& text)
{
    // Binary mode keeps line ends as they are; Collapse later treats carriage returns as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool BuildManualFromHelp(const char* helpFolder, std::vector<ManualPage>& pages, CString& error)
{
    const std::filesystem::path folder = helpFolder;
    const char* const steps[] = {"files.htm", "align.htm", "hdroption.htm", "tonemap.htm", "effect.htm"};
    // Seeded with the step pages, so a link from one step to another does not repeat that step as
    // a topic.
    std::set<std::string> used(std::begin(steps), std::end(steps));
    pages.clear();
    for (const char* step : steps) {
        std::string html;
        if (!ReadText(folder / step, html)) {
            // A step page that cannot be read ends the build, and pages then holds the steps
            // finished before it. A linked topic that cannot be read is only left out.
            error = CString("Cannot read ") + (folder / step).string().c_str();
            return false;
        }
        const HelpPageText text = ParseHelpPage(html);
        ManualPage page{text.title, text.paragraphs};
        // The topics the step links to follow it, each once in the whole manual.
        for (const std::string& link : text.links) {
            std::string topicHtml;
            // The name is recorded before the read, so a topic that failed once is not tried again
            // for a later step.
            if (!used.insert(link).second || !ReadText(folder / link, topicHtml))
                continue;
            // Only the topic's title and paragraphs are used; its own links are not followed, so
            // the manual goes one level deep.
            const HelpPageText topic = ParseHelpPage(topicHtml);
            page.paragraphs.push_back("## " + topic.title);
            page.paragraphs.insert(page.paragraphs.end(), topic.paragraphs.begin(), topic.paragraphs.end());
        }
        pages.push_back(std::move(page));
    }
    return true;
}
