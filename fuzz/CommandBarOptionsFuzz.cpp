// The command bars' options: any archive read as options either is refused and leaves them as
// they were, or gives options that are stored and read back to the same values.
#include "fuzz/FuzzSupport.h"

#include "toolkit/commandbars/CXTPCommandBarsOptions.h"

namespace {

// Loads the fuzz input into options that already hold known values, then follows one of two paths.
// After a refusal they must still equal an identically prepared copy; after a success they are
// stored, loaded into a new object and compared. SameOptions decides both cases, with SameSet
// comparing the command sets regardless of their order.
bool SameSet(const XTPCommandSet& a, const XTPCommandSet& b)
{
    // Equal counts make the one-way search below enough. Without this test, a holding only 57601
    // would match b holding 57600 and 57601.
    if (a.GetCount() != b.GetCount())
        return false;
    for (POSITION pos = a.GetStartPosition(); pos;) {
        UINT id = 0;
        BOOL value = FALSE, other = FALSE;
        // Moves pos to the next entry and makes it null after the last one, which ends the loop.
        a.GetNextAssoc(pos, id, value);
        if (!b.Lookup(id, other) || other != value)
            return false;
    }
    return true;
}

bool SameSize(SIZE a, SIZE b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

// A field left out of this list could be lost or changed by Serialize without either check
// noticing.
bool SameOptions(const CXTPCommandBarsOptions& a, const CXTPCommandBarsOptions& b)
{
    return a.alwaysShowFullMenus == b.alwaysShowFullMenus &&
           a.showFullAfterDelay == b.showFullAfterDelay &&
           a.toolBarScreenTips == b.toolBarScreenTips && a.toolBarAccelTips == b.toolBarAccelTips &&
           a.largeIcons == b.largeIcons && a.syncFloatingBars == b.syncFloatingBars &&
           a.showExpandButtonAlways == b.showExpandButtonAlways &&
           a.dblClickFloat == b.dblClickFloat && a.showTextBelowIcons == b.showTextBelowIcons &&
           a.altDragCustomization == b.altDragCustomization &&
           a.autoHideUnusedPopups == b.autoHideUnusedPopups && a.animation == b.animation &&
           SameSize(a.iconsSize, b.iconsSize) && SameSize(a.largeIconsSize, b.largeIconsSize) &&
           SameSize(a.popupIconsSize, b.popupIconsSize) && a.iconsWithShadow == b.iconsWithShadow &&
           a.useDisabledIcons == b.useDisabledIcons && a.useFadedIcons == b.useFadedIcons &&
           SameSet(a.hiddenCommands, b.hiddenCommands) && SameSet(a.usedCommands, b.usedCommands);
}

// Options that differ from the defaults in a few places, both sets filled.
void Customise(CXTPCommandBarsOptions& options)
{
    options.largeIcons = TRUE;
    options.animation = 3;
    options.iconsSize = SIZE{24, 24};
    // The two sets differ, with two ids here and one below, so mixing them up would show in the
    // comparison.
    options.hiddenCommands.SetAt(57600, TRUE);
    options.hiddenCommands.SetAt(57601, TRUE);
    options.usedCommands.SetAt(57601, TRUE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXTPCommandBarsOptions options, base;
    Customise(options);
    Customise(base);
    if (!fuzz::Load(fuzz::Bytes(data, data + size),
                    [&](CArchive& ar) { options.Serialize(ar); })) {
        fuzz::Require(SameOptions(options, base), "refused options are left as they were");
        return 0;
    }
    const fuzz::Bytes stored = fuzz::Store([&](CArchive& ar) { options.Serialize(ar); });
    // Starts from the defaults, not the customised values, so a non-default value that was not
    // stored shows up as a difference.
    CXTPCommandBarsOptions again;
    fuzz::Require(fuzz::Load(stored, [&](CArchive& ar) { again.Serialize(ar); }),
                  "stored options read back");
    fuzz::Require(SameOptions(options, again), "stored options read back to the same values");
    return 0;
}
