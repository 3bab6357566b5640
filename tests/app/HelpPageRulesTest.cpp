// The quick-help pane's page names, message pages, link meanings and the browser command line.
#include "app/HelpPageRules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

TEST(HelpPageRulesTest, PageFilesGetHtmlUnlessTheyEndInIt)
{
    // The ending is compared by case and at the very end of the name: "page.xhtml" ends in "html"
    // and stays as it is, while "a.HTM" matches neither spelling and becomes "a.HTM.html". The
    // capital in "Browser" survives, so the name itself is not lower-cased here.
    struct Case {
        const char* page;
        const char* file;
    } cases[] = {
        {"files.htm", "C:\\p\\help\\files.htm"},     {"files.html", "C:\\p\\help\\files.html"},
        {"tonemap", "C:\\p\\help\\tonemap.html"},    {"page.xhtml", "C:\\p\\help\\page.xhtml"},
        {"Browser", "C:\\p\\help\\Browser.html"},    {"a.HTM", "C:\\p\\help\\a.HTM.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_STREQ(HelpPageFile("C:\\p", c.page), c.file);
    }
}

TEST(HelpPageRulesTest, MessagePagesEscapeAndPutTheTitleInFirst)
{
    // The title goes into the template before the text does. The "##TEXT##" that the title brings
    // along is therefore replaced too, giving "x ##TITLE## &gt;" inside the strong element, while
    // the "##TITLE##" in the text arrives too late to be replaced and stays literal. Markup
    // characters of both strings come out escaped.
    EXPECT_STREQ(MessagePageHtml("##TEXT##<b>&", "x ##TITLE## >"),
                 "<p align=\"center\"><strong>x ##TITLE## &gt;&lt;b&gt;&amp;</strong></p>"
                 "<p>x ##TITLE## &gt;</p></body></html>");
    // Empty strings still give both paragraphs and the closing tags, which the frame page relies
    // on to end its open body.
    EXPECT_STREQ(MessagePageHtml("", ""),
                 "<p align=\"center\"><strong></strong></p><p></p></body></html>");
}

TEST(HelpPageRulesTest, LinksAreClassifiedInTheirOrder)
{
    struct Case {
        const char* link;
        HelpLink action;
        int number;
    } cases[] = {
        {"http://x", HelpLink::Web, -1},          {"HTTPS://x", HelpLink::Web, -1},
        {"MailTo:a@b", HelpLink::Web, -1},        {"ftp://x", HelpLink::Page, -1},
        {"command:42", HelpLink::Command, 42},    {"COMMAND:7", HelpLink::Command, 7},
        {"manual", HelpLink::Manual, -1},         {"browser", HelpLink::Browser, -1},
        {"Browser", HelpLink::Page, -1},          {"save", HelpLink::Save, -1},
        {"print", HelpLink::Print, -1},           {"quicktutorial", HelpLink::QuickTutorial, -1},
        {"align.htm", HelpLink::Page, -1},        {"", HelpLink::Page, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Starting from -1 in each pass keeps a number from one row out of the next, and lets the
        // rows without a command expect -1.
        int number = -1;
        EXPECT_EQ(ClassifyHelpLink(c.link, &number), c.action);
        EXPECT_EQ(number, c.number);
    }
    // The colon belongs to the prefix: "Http:" is a web link with nothing behind it, "http" alone
    // is not.
    EXPECT_TRUE(IsWebLink("Http:"));
    EXPECT_FALSE(IsWebLink("http"));
}

TEST(HelpPageRulesTest, FramePageNamesAreLowerCasedAfterTheExactIndexTest)
{
    // The exact name "index.htm" is swapped for the full index. "INDEX.htm" fails that test first
    // and is lower-cased afterwards, so it ends as plain "index.htm" and is not swapped. Reversing
    // the two steps would send both to "index_full.htm".
    EXPECT_STREQ(FrameHelpPageName("index.htm"), "index_full.htm");
    EXPECT_STREQ(FrameHelpPageName("INDEX.htm"), "index.htm");
    EXPECT_STREQ(FrameHelpPageName("Files.HTM"), "files.htm");
}

TEST(HelpPageRulesTest, BrowserCommandLineReplacesThePlaceholder)
{
    // The command is cut at the placeholder, its tail is dropped, and a blank and the address are
    // added. The double blank in the results is the one before the placeholder plus the added one.
    // In the last row the quoted placeholder is preferred although a bare one stands earlier, so
    // the bare "%1" stays in the line.
    struct Case {
        const char* registered;
        const char* line;
    } cases[] = {
        {"\"C:\\b.exe\" -new \"%1\" -tail", "\"C:\\b.exe\" -new  http://x"},
        {"C:\\b.exe %1 -tail", "C:\\b.exe  http://x"},
        {"C:\\b.exe", "C:\\b.exe http://x"},
        {"C:\\b.exe %1 \"%1\"", "C:\\b.exe %1  http://x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registered);
        EXPECT_STREQ(BrowserCommandLine(c.registered, "http://x"), c.line);
    }
    // An address far past any fixed buffer is kept whole.
    const std::string address = "http://example.invalid/" + std::string(2000, 'a');
    // The line here is 259 + 1 + 2023 = 2283 characters long, and it must come back without being
    // cut.
    const std::string line(BrowserCommandLine(std::string(259, 'c').c_str(), address.c_str()));
    EXPECT_EQ(line, std::string(259, 'c') + " " + address);
}

TEST(HelpPageRulesTest, OpenUrlFallsBackToTheRegisteredHtmlCommand)
{
    // A shell result of 42 is returned as it is and nothing is run. With 31 or 2 the command
    // registered for .htm files is tried, and its result replaces the shell's. If the class or its
    // command cannot be read, the shell's own 31 is returned. This fits the ShellExecute
    // convention that values above 32 mean success.
    struct Case {
        const char* name;
        intptr_t shell;
        bool hasClass, hasCommand;
        const char* command;
        intptr_t result;
        // The command line expected to reach the run callback; empty means that it must not be
        // called.
        const char* ran;
    } cases[] = {
        {"shell opens it", 42, true, true, "b.exe %1", 42, ""},
        {"quoted placeholder after arguments", 31, true, true, "\"C:\\b.exe\" -a \"%1\" -z", 7,
         "\"C:\\b.exe\" -a  http://x"},
        {"bare placeholder", 2, true, true, "C:\\b.exe %1", 7, "C:\\b.exe  http://x"},
        {"no placeholder", 2, true, true, "C:\\b.exe", 7, "C:\\b.exe http://x"},
        {"no .htm class", 31, false, true, "", 31, ""},
        {"no open command", 31, true, false, "", 31, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ran, keys;
        UrlOpenerSystem system;
        system.shellOpen = [&](const char*) { return c.shell; };
        system.readClassDefault = [&](const char* key, CString& value) {
            keys += std::string(key) + ";";
            // The lookup takes two steps: the default value of ".htm" names a class, and the
            // command is read under that class. The value is filled in even when the callback
            // reports failure, so the caller has to go by the returned flag and not by the string.
            if (std::string(key) == ".htm") {
                value = "htmlfile";
                return c.hasClass;
            }
            value = c.command;
            return c.hasCommand && std::string(key) == "htmlfile\\shell\\open\\command";
        };
        // The 7 differs from each shell value in the table, so a result of 7 can come from this
        // callback alone.
        system.run = [&](const char* line) {
            ran = line;
            return intptr_t(7);
        };
        EXPECT_EQ(OpenUrlWith("http://x", system), c.result);
        EXPECT_EQ(ran, c.ran);
    }
}

namespace {

std::string ReadSourceFile(const std::string& relative)
{
    // The tests run from tests/ with the data folder beside them; the sources are one level up.
    const char* dir = std::getenv("ZELIM_TEST_DATA");
    const std::string root = std::string(dir && *dir ? dir : "data") + "/../../";
    // A file that cannot be opened yields an empty string and no error, so callers check for
    // emptiness or compare with a text that is not empty.
    std::ifstream in(root + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t a = text.find(open);
    if (a == std::string::npos)
        return {};
    // The search for the closing text starts behind the opening one. A missing delimiter gives an
    // empty string, the same as empty content.
    const size_t b = text.find(close, a + open.size());
    return b == std::string::npos ? std::string() : text.substr(a + open.size(), b - a - open.size());
}

}  // namespace

// The pages name what the user sees: each method's page and the list of methods use the
// method buttons' captions, and a button a page names in bold is a button of the interface.
TEST(HelpPagesTest, PagesNameTheControlsAsTheWindowsShowThem)
{
    const std::string panes = ReadSourceFile("resources/FramePanesHdrTm.rc") +
                              ReadSourceFile("resources/FramePanesFiles.rc") +
                              ReadSourceFile("resources/FrameDialogs.rc") +
                              ReadSourceFile("resources/ZELIM6.rc");
    ASSERT_FALSE(panes.empty()) << "no dialog templates beside the tests";
    // Bold names are looked up in this lower-cased copy, while the method captions are looked up
    // in the original and must match by case.
    std::string captions = panes;  // the footer button's case follows the step
    for (char& c : captions)
        c = char(std::tolower((unsigned char)c));
    const std::string list = ReadSourceFile("resources/help/tonemap.htm");
    ASSERT_FALSE(list.empty());
    const struct {
        const char* page;
        const char* method;
    } methods[] = {{"eyecatching.htm", "Eye Catching"},  {"ultracontrast.htm", "Ultra-Contrast"},
                   {"enhancer.htm", "Enhancer"},         {"hdrfusion.htm", "ZOD-Uvuzido"},
                   {"smoothcompress.htm", "Smooth Compressor"},
                   {"autoadaptive.htm", "Auto-Adaptive"}, {"photographic.htm", "PRO Negative Film"},
                   {"humaneye.htm", "Vivid Film"},       {"helix.htm", "Helix 2"}};
    for (const auto& m : methods) {
        SCOPED_TRACE(m.page);
        EXPECT_NE(panes.find("CONTROL \"" + std::string(m.method) + "\""), std::string::npos)
            << "no method button \"" << m.method << "\"";
        const std::string page = ReadSourceFile(std::string("resources/help/") + m.page);
        EXPECT_EQ(Between(page, "<title>", "</title>"), m.method);
        EXPECT_EQ(Between(page, "<h3>", "</h3>"), m.method);
        EXPECT_EQ(Between(list, std::string("<a href=\"") + m.page + "\">", "</a>"), m.method);
    }
    for (const char* name : {"files.htm", "align.htm", "hdroption.htm", "tonemap.htm", "effect.htm",
                             "batch.htm", "batch2.htm", "batchrun.htm", "index.htm"}) {
        SCOPED_TRACE(name);
        std::string page = ReadSourceFile(std::string("resources/help/") + name);
        ASSERT_FALSE(page.empty());
        // Stepping on by 3, the length of the tag, moves past the current match and lets the loop
        // end.
        for (size_t at = page.find("<b>"); at != std::string::npos; at = page.find("<b>", at + 3)) {
            std::string bold = Between(page.substr(at), "<b>", "</b>");
            for (size_t gt; (gt = bold.find("&gt;")) != std::string::npos;)
                bold.replace(gt, 4, ">");
            std::string lower = bold;
            for (char& c : lower)
                c = char(std::tolower((unsigned char)c));
            // The quotes are part of the search, so a name must equal a whole caption: "save" in
            // quotes is not found in a caption such as "Save As".
            EXPECT_NE(captions.find('"' + lower + '"'), std::string::npos)
                << "\"" << bold << "\" is no caption of the interface";
        }
    }
}
