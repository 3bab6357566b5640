// The faces the interface names are installed, not stood in for by substitutes.
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A vector font reports type 0, so the extra bit is what tells "found" from "not installed". It
// lies clear of the font type flags. Returning non-zero keeps the enumeration going, and the types
// of all matches gather in one value.
int CALLBACK NoteType(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM types)
{
    *reinterpret_cast<DWORD*>(types) |= type | 0x100;  // 0x100: found at all
    return 1;
}

TEST(InstalledFontsTest, SymbolDialogAndInterfaceFacesAreTheirOwn)
{
    struct Case {
        const char* requested;  // as the program asks for it
        BYTE charset;
        int height;
        const char* face;       // what must draw it
        DWORD type;             // kind of font file
    } cases[] = {
        {"MARLETT", SYMBOL_CHARSET, 13, "Marlett", TRUETYPE_FONTTYPE},
        {"Marlett", DEFAULT_CHARSET, -11, "Marlett", TRUETYPE_FONTTYPE},
        {"MS Sans Serif", DEFAULT_CHARSET, -11, "MS Sans Serif", RASTER_FONTTYPE},  // 8 points
        {"Tahoma", DEFAULT_CHARSET, -11, "Tahoma", TRUETYPE_FONTTYPE},
    };
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        LOGFONTA query{};
        // For the enumeration this value means every character set, so the symbol font is found as
        // well.
        query.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(query.lfFaceName, c.face, LF_FACESIZE);
        DWORD types = 0;
        ::EnumFontFamiliesExA(screen, &query, NoteType, reinterpret_cast<LPARAM>(&types), 0);
        EXPECT_NE(types & 0x100, 0u) << "not installed";
        EXPECT_NE(types & c.type, 0u);

        LOGFONTA lf{};
        // A positive height asks for the cell, a negative one for the characters alone: 8 points
        // at 96 dpi are 8 * 96 / 72 = 10.67, rounded to 11.
        lf.lfHeight = c.height;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = c.charset;
        lstrcpynA(lf.lfFaceName, c.requested, LF_FACESIZE);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        // Declared after the font, so it is destroyed before it in each round.
        ScopedSelect selected(screen, font);
        char face[LF_FACESIZE] = {};
        ::GetTextFaceA(screen, LF_FACESIZE, face);
        EXPECT_STREQ(face, c.face);
    }
}

}  // namespace
