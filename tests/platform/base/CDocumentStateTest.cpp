// The document's name: a path names it after its file, a new document is "Untitled" again.
#include "platform/base/CDocumentState.h"

#include <gtest/gtest.h>

TEST(CDocumentStateTest, PathNamesTheDocumentAfterItsFile)
{
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\Looks\\warm.zelim", "warm.zelim"},
        {"D:/shots/dusk.zelim", "dusk.zelim"},
        {"C:\\a/b\\mixed.zelim", "mixed.zelim"},
        {"bare.zelim", "bare.zelim"},
        {"", "Earlier"},  // no path: the title stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CDocumentState doc;
        doc.SetTitle("Earlier");
        doc.SetPathName(c.path);
        EXPECT_STREQ(doc.GetPathName(), c.path);
        EXPECT_STREQ(doc.GetTitle(), c.title);
    }
    CDocumentState doc;
    doc.SetPathName("C:\\x\\y.zelim");
    doc.OnNewDocument();
    EXPECT_STREQ(doc.GetTitle(), "Untitled");
    EXPECT_STREQ(doc.GetPathName(), "");
}
