// The quick-help pane's page names, message pages, link meanings and the browser command line.
#include "app/HelpPageRules.h"

#include <gtest/gtest.h>

#include <string>

TEST(HelpPageRulesTest, PageFilesGetHtmlUnlessTheyEndInIt)
{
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
    EXPECT_STREQ(MessagePageHtml("##TEXT##<b>&", "x ##TITLE## >"),
                 "<p align=\"center\"><strong>x ##TITLE## &gt;&lt;b&gt;&amp;</strong></p>"
                 "<p>x ##TITLE## &gt;</p></body></html>");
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
        int number = -1;
        EXPECT_EQ(ClassifyHelpLink(c.link, &number), c.action);
        EXPECT_EQ(number, c.number);
    }
    EXPECT_TRUE(IsWebLink("Http:"));
    EXPECT_FALSE(IsWebLink("http"));
}

TEST(HelpPageRulesTest, FramePageNamesAreLowerCasedAfterTheExactIndexTest)
{
    EXPECT_STREQ(FrameHelpPageName("index.htm"), "index_full.htm");
    EXPECT_STREQ(FrameHelpPageName("INDEX.htm"), "index.htm");
    EXPECT_STREQ(FrameHelpPageName("Files.HTM"), "files.htm");
}

TEST(HelpPageRulesTest, BrowserCommandLineReplacesThePlaceholder)
{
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
    const std::string line(BrowserCommandLine(std::string(259, 'c').c_str(), address.c_str()));
    EXPECT_EQ(line, std::string(259, 'c') + " " + address);
}

TEST(HelpPageRulesTest, OpenUrlFallsBackToTheRegisteredHtmlCommand)
{
    struct Case {
        const char* name;
        intptr_t shell;
        bool hasClass, hasCommand;
        const char* command;
        intptr_t result;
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
            if (std::string(key) == ".htm") {
                value = "htmlfile";
                return c.hasClass;
            }
            value = c.command;
            return c.hasCommand && std::string(key) == "htmlfile\\shell\\open\\command";
        };
        system.run = [&](const char* line) {
            ran = line;
            return intptr_t(7);
        };
        EXPECT_EQ(OpenUrlWith("http://x", system), c.result);
        EXPECT_EQ(ran, c.ran);
    }
}
