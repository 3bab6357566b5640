// The HTML the help pages use, parsed into blocks of styled runs: paragraphs (aligned), headings,
// list items, breaks, bold, italic, links and images. Unknown tags are skipped; closing tags
// without an opening one are ignored. Text is ANSI.
#pragma once

#include <string>
#include <vector>

enum HtmlStyleBits : int { kHtmlBold = 1, kHtmlItalic = 2 };
enum class HtmlAlign { Left, Center, Right };
enum class HtmlRunKind { Text, Break, Image };

struct HtmlRun {
    HtmlRunKind kind = HtmlRunKind::Text;
    std::string text;  // the image source for images
    int style = 0;
    int link = -1;  // index into HtmlDocument::links
};

struct HtmlBlock {
    HtmlAlign align = HtmlAlign::Left;
    int heading = 0;    // 1-6, 0 for body text
    int listDepth = 0;  // list items: 1 for the outer list
    int listNumber = 0; // ordered list items: 1, 2, ...; 0 for bullets
    std::vector<HtmlRun> runs;
};

struct HtmlDocument {
    std::vector<HtmlBlock> blocks;
    std::vector<std::string> links;
};

HtmlDocument ParseHtml(const std::string& html);
// The characters of a text run with &name; and &#n; references replaced.
std::string DecodeHtmlEntities(const std::string& text);
