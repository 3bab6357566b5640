// A forgiving HTML reader for help pages: one pass over tags and text, state kept in counters so
// unbalanced markup cannot underflow anything.
#include "platform/htmlview/HtmlDocument.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Reads an HTML string in one forward pass into blocks of styled runs plus a list of link targets.
// ParseHtml cuts the input at '<' and '>', hands plain text to Builder::Text and passes each tag
// through ParseTag to Builder::Open or Close. Builder keeps nesting as counters and appends to its
// doc, which is moved out at the end. Entities are decoded only after the tags are cut, in text
// and in attribute values, so a decoded '<' is not taken for markup.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

struct Tag {
    std::string name;  // lower case, without the '/'
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string Attribute(const char* key) const
    {
        // The first of several attributes with the same name wins. A missing one reads as empty,
        // so callers cannot tell it from an empty value.
        for (const auto& a : attributes)
            if (a.first == key)
                return a.second;
        return {};
    }
};

// Splits what stood between '<' and '>'. For a href="x.htm" target the name is "a", href gets
// "x.htm" and target is kept with an empty value.
Tag ParseTag(const std::string& body)
{
    Tag tag;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && std::isspace((unsigned char)body[i]))
            ++i;
    };
    skipSpace();
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
        skipSpace();
    }
    size_t start = i;
    while (i < body.size() && !std::isspace((unsigned char)body[i]) && body[i] != '/')
        ++i;
    tag.name = Lower(body.substr(start, i - start));
    while (i < body.size()) {
        skipSpace();
        start = i;
        while (i < body.size() && body[i] != '=' && !std::isspace((unsigned char)body[i]))
            ++i;
        std::string key = Lower(body.substr(start, i - start));
        skipSpace();
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            // A quoted value runs to the next quote of the same kind, so the other kind may stand
            // inside it. Without a closing quote it takes the rest of the tag.
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char quote = body[i++];
                start = i;
                while (i < body.size() && body[i] != quote)
                    ++i;
                value = body.substr(start, i - start);
                if (i < body.size())
                    ++i;
            } else {
                start = i;
                while (i < body.size() && !std::isspace((unsigned char)body[i]))
                    ++i;
                value = body.substr(start, i - start);
            }
        }
        // The slash of "<br/>" ends the name, is then read as a key of its own and is dropped
        // here.
        if (!key.empty() && key != "/")
            tag.attributes.emplace_back(key, DecodeHtmlEntities(value));
        else if (key.empty() && i < body.size())
            ++i;
    }
    return tag;
}

// A missing or unknown align value gives the fallback; Open passes BaseAlign() for it, so a plain
// paragraph inside <center> stays centred.
HtmlAlign AlignOf(const Tag& tag, HtmlAlign fallback)
{
    const std::string a = Lower(tag.Attribute("align"));
    if (a == "center")
        return HtmlAlign::Center;
    if (a == "right")
        return HtmlAlign::Right;
    if (a == "left")
        return HtmlAlign::Left;
    return fallback;
}

// Holds at most one open block, the last in doc.blocks. While m_open is true that vector is not
// empty, which Current, NewBlock and EndBlock rely on when they call back().
class Builder {
public:
    HtmlDocument doc;

    void Text(const std::string& raw)
    {
        if (m_skip > 0)
            return;
        const std::string text = DecodeHtmlEntities(raw);
        std::string collapsed;
        for (char c : text) {
            if (std::isspace((unsigned char)c)) {
                // m_lastSpace outlives the call, so blanks also collapse across tags: "a <b>
                // b</b>" gives the runs "a " and "b". It starts true in a new block, which drops
                // leading blanks.
                if (!m_lastSpace)
                    collapsed += ' ';
                m_lastSpace = true;
            } else {
                collapsed += c;
                m_lastSpace = false;
            }
        }
        // White space between two blocks collapses to nothing and must leave before Current(),
        // which would open a block for it.
        if (collapsed.empty())
            return;
        HtmlBlock& block = Current();
        if (!block.runs.empty() && block.runs.back().kind == HtmlRunKind::Text &&
            block.runs.back().style == Style() && block.runs.back().link == m_link)
            block.runs.back().text += collapsed;
        else
            block.runs.push_back({HtmlRunKind::Text, collapsed, Style(), m_link});
    }

    void Open(const Tag& tag)
    {
        const std::string& n = tag.name;
        if (n == "head" || n == "title" || n == "script" || n == "style") {
            // A counter and not a flag, because <title> sits inside <head>: its closing tag takes
            // 2 back to 1 and the rest of the head's text stays hidden.
            ++m_skip;
        } else if (n == "p" || n == "div") {
            NewBlock(AlignOf(tag, BaseAlign()));
        } else if (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6') {
            NewBlock(AlignOf(tag, BaseAlign()));
            // Set after NewBlock, which starts from a block with default values. For "h3" this is
            // '3' - '0' = 3.
            Current().heading = n[1] - '0';
        } else if (n == "br") {
            Current().runs.push_back({HtmlRunKind::Break, "", Style(), m_link});
            m_lastSpace = true;
        } else if (n == "b" || n == "strong") {
            ++m_bold;
        } else if (n == "i" || n == "em") {
            ++m_italic;
        } else if (n == "a") {
            const std::string href = tag.Attribute("href");
            // An anchor without href adds no link. Otherwise the index is that of the entry just
            // added, so the first link is 0; a repeated target gets a new entry.
            if (!href.empty()) {
                doc.links.push_back(href);
                m_link = int(doc.links.size()) - 1;
            }
        } else if (n == "ul" || n == "ol") {
            m_lists.push_back(n == "ol" ? 1 : 0);
            EndBlock();
        } else if (n == "li") {
            NewBlock(BaseAlign());
            // The depth is the number of lists open now. An item outside a list counts as depth 1
            // with a bullet.
            Current().listDepth = m_lists.empty() ? 1 : int(m_lists.size());
            // The first item takes 1 and leaves 2 for the next. A nested list pushes its own
            // counter, so the outer numbering goes on after it closes.
            if (!m_lists.empty() && m_lists.back() > 0)
                Current().listNumber = m_lists.back()++;
        } else if (n == "img") {
            Current().runs.push_back({HtmlRunKind::Image, tag.Attribute("src"), Style(), m_link});
            m_lastSpace = false;
        } else if (n == "center") {
            m_centers++;
            NewBlock(BaseAlign());
        } else if (n == "tr" || n == "hr" || n == "table") {
            EndBlock();
        } else if (n == "td" || n == "th") {
            // A table row is one block, so cells are parted by a blank: A and B become "A B". At
            // the start of a row the blank is dropped.
            Text(" ");
        }
    }

    void Close(const Tag& tag)
    {
        const std::string& n = tag.name;
        if (n == "head" || n == "title" || n == "script" || n == "style") {
            if (m_skip > 0)
                --m_skip;
        } else if (n == "p" || n == "div" || n == "li" ||
                   (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6')) {
            EndBlock();
        } else if (n == "b" || n == "strong") {
            if (m_bold > 0)
                --m_bold;
        } else if (n == "i" || n == "em") {
            if (m_italic > 0)
                --m_italic;
        } else if (n == "a") {
            m_link = -1;
        } else if (n == "ul" || n == "ol") {
            if (!m_lists.empty())
                m_lists.pop_back();
            EndBlock();
        } else if (n == "center") {
            if (m_centers > 0)
                --m_centers;
            EndBlock();
        } else if (n == "table" || n == "tr") {
            EndBlock();
        }
    }

private:
    int Style() const { return (m_bold ? kHtmlBold : 0) | (m_italic ? kHtmlItalic : 0); }
    HtmlAlign BaseAlign() const { return m_centers > 0 ? HtmlAlign::Center : HtmlAlign::Left; }

    HtmlBlock& Current()
    {
        // Text or an image outside a paragraph opens a block of its own here.
        if (!m_open)
            NewBlock(BaseAlign());
        return doc.blocks.back();
    }
    void NewBlock(HtmlAlign align)
    {
        // An open block without runs is reset and used again, so <div><p> gives one block and no
        // empty paragraph before it.
        if (m_open && doc.blocks.back().runs.empty()) {
            doc.blocks.back() = HtmlBlock{};
        } else {
            doc.blocks.emplace_back();
        }
        doc.blocks.back().align = align;
        m_open = true;
        m_lastSpace = true;
    }
    void EndBlock()
    {
        if (m_open && doc.blocks.back().runs.empty())
            doc.blocks.pop_back();
        m_open = false;
        m_lastSpace = true;
    }

    bool m_open = false;
    bool m_lastSpace = true;
    int m_skip = 0, m_bold = 0, m_italic = 0, m_centers = 0, m_link = -1;
    std::vector<int> m_lists;  // next number of each ordered list, 0 for bullets
};

}  // namespace

// Makes a single pass, so "&amp;lt;" becomes "&lt;" and not '<'. References it does not know stay
// as written.
std::string DecodeHtmlEntities(const std::string& text)
{
    static const struct {
        const char* name;
        char value;
    } kNamed[] = {{"lt", '<'},   {"gt", '>'},   {"amp", '&'},   {"quot", '"'},
                  {"apos", '\''}, {"nbsp", ' '}, {"copy", char(0xA9)}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(';', i);
        // With no ';' within 8 characters the '&' is ordinary text; the characters after it are
        // copied by the following rounds.
        if (end == std::string::npos || end - i > 8) {
            out += '&';
            continue;
        }
        const std::string name = text.substr(i + 1, end - i - 1);
        bool known = false;
        if (!name.empty() && name[0] == '#') {
            const long code = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                                  ? std::strtol(name.c_str() + 2, nullptr, 16)
                                  : std::strtol(name.c_str() + 1, nullptr, 10);
            // Text is one byte per character, so only 1 to 255 can be stored: "&#65;" and "&#x41;"
            // both give 'A', while "&#8212;" is left as typed. Digits that cannot be read give 0
            // and are refused too.
            if (code > 0 && code < 256) {
                out += char(code);
                known = true;
            }
        } else {
            for (const auto& e : kNamed)
                if (name == e.name) {
                    out += e.value;
                    known = true;
                }
        }
        // i is left on the ';' and the loop's own step passes it.
        if (known)
            i = end;
        else
            out += '&';
    }
    return out;
}

HtmlDocument ParseHtml(const std::string& html)
{
    Builder builder;
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find('<', i);
        if (lt == std::string::npos) {
            builder.Text(html.substr(i));
            break;
        }
        if (lt > i)
            builder.Text(html.substr(i, lt - i));
        // Looked for before the closing '>', since a comment may contain whole tags. An unended
        // comment swallows the rest of the page.
        if (html.compare(lt, 4, "<!--") == 0) {
            const size_t end = html.find("-->", lt + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        const size_t gt = html.find('>', lt + 1);
        // A '<' that is never closed is shown as text together with all that follows.
        if (gt == std::string::npos) {
            builder.Text(html.substr(lt));
            break;
        }
        const Tag tag = ParseTag(html.substr(lt + 1, gt - lt - 1));
        if (tag.name.empty() || tag.name[0] == '!' || tag.name[0] == '?') {
            // declarations and "< / html>"-like leftovers
        } else if (tag.closing) {
            builder.Close(tag);
        } else {
            builder.Open(tag);
        }
        i = gt + 1;
    }
    // The doc is a member of a local object, which a plain return would copy; the move avoids
    // that.
    return std::move(builder.doc);
}
