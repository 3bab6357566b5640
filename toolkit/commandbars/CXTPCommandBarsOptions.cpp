// The options' exchange and the usage sets.
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"

#include "toolkit/common/CXTPPropExchange.h"

#include <memory>

// Keeps the command bar options and two sets of commands, and exchanges them with a store in both
// directions. A command counts as hidden while it is in the hidden set and not in the used set, so
// using it only adds an entry and the hidden set stays intact. DoPropExchange settles the schema
// first, then handles the user's options, and goes on to the rest unless told to stop there. Each
// set travels as one archive value or as a section of numbered items, depending on what the
// exchange can store.
CXTPCommandBarsOptions::CXTPCommandBarsOptions()
{
    // The tables are sized while both sets are still empty, as MFC's maps require of
    // InitHashTable.
    hiddenCommands.InitHashTable(kCommandSetHashSize);
    usedCommands.InitHashTable(kCommandSetHashSize);
}

BOOL CXTPCommandBarsOptions::IsCommandHidden(UINT id) const
{
    BOOL value = FALSE;
    // Only presence counts: value merely receives what Lookup finds, so an entry stored with FALSE
    // still makes its command hidden or used.
    return hiddenCommands.Lookup(id, value) && !usedCommands.Lookup(id, value);
}

void CXTPCommandBarsOptions::SetCommandUsed(UINT id)
{
    // Commands that are not hidden are not recorded, so the set holds no needless entries. A
    // second call for the same id does nothing, because the first one ended its hidden state.
    if (IsCommandHidden(id))
        usedCommands.SetAt(id, TRUE);
}

namespace {

void ExchangeCommandSetArchive(CXTPPropExchange* px, const char* name, XTPCommandSet& set)
{
    CArchive* ar = px->GetArchive(name);
    if (!ar)
        return;  // nothing stored under the name
    try {
        if (px->IsStoring()) {
            ar->WriteCount(static_cast<ULONGLONG>(set.GetCount()));
            for (POSITION pos = set.GetStartPosition(); pos;) {
                UINT id = 0;
                BOOL value = FALSE;
                set.GetNextAssoc(pos, id, value);
                *ar << static_cast<DWORD>(id) << static_cast<LONG>(value);
            }
        } else {
            // The old contents go before anything is read, so a failure further on does not bring
            // them back.
            set.RemoveAll();
            const ULONGLONG count = ar->ReadCount();
            // Each pair takes 8 bytes, a 4-byte id and a 4-byte value, so a count of 3 asks for
            // 24.
            ar->CheckAvailable(count * 8);
            for (ULONGLONG i = 0; i < count; ++i) {
                DWORD id = 0;
                LONG value = 0;
                *ar >> id >> value;
                set.SetAt(id, value);
            }
        }
    } catch (CException* e) {
        // A sequential archive cannot go on past a bad value: its reader must know. A value of
        // its own (the registry) leaves what was read and the rest of the section loads.
        if (!px->SkipsDefaultValues())
            throw;
        e->Delete();
    }
    px->ReleaseArchive(name, ar);
}

// The form for exchanges without blobs: ids 5 and 9 become Count 2 with Item0 and Item1, in map
// order. The values are not stored, and every id loads as TRUE.
void ExchangeCommandSetSection(CXTPPropExchange* px, const char* name, XTPCommandSet& set)
{
    std::unique_ptr<CXTPPropExchange> section(px->GetSection(name));
    if (!section)
        return;
    if (px->IsStoring()) {
        int count = static_cast<int>(set.GetCount());
        ExchangeIntDefault(section.get(), "Count", &count, 0);
        int i = 0;
        for (POSITION pos = set.GetStartPosition(); pos; ++i) {
            UINT id = 0;
            BOOL value = FALSE;
            set.GetNextAssoc(pos, id, value);
            int item = static_cast<int>(id);
            CString key;
            key.Format("Item%i", i);
            ExchangeIntDefault(section.get(), key, &item, 0);
        }
        return;
    }
    set.RemoveAll();
    int count = 0;
    ExchangeIntDefault(section.get(), "Count", &count, 0);
    for (int i = 0; i < count; ++i) {
        int item = 0;
        CString key;
        key.Format("Item%i", i);
        ExchangeIntDefault(section.get(), key, &item, 0);
        set.SetAt(static_cast<UINT>(item), TRUE);
    }
}

}  // namespace

void XTPExchangeCommandSet(CXTPPropExchange* px, const char* name, XTPCommandSet& set)
{
    // An empty set is not written where defaults are skipped.
    if (!px->IsLoading() && px->SkipsDefaultValues() && set.GetCount() == 0)
        return;
    // Saving and loading ask the same question, so a store must give the same answer both times
    // for its sets to be found again.
    if (px->CanStoreBlobs())
        ExchangeCommandSetArchive(px, name, set);
    else
        ExchangeCommandSetSection(px, name, set);
}

void CXTPCommandBarsOptions::DoPropExchange(CXTPPropExchange* px, BOOL userOptionsOnly)
{
    // A value missing from the store leaves the field as it is.
    px->m_useDefaults = FALSE;
    px->ExchangeSchema();
    // Read only after ExchangeSchema, which settles it.
    const UINT schema = px->m_schema;
    ExchangeBool(px, "AlwaysShowFullMenus", &alwaysShowFullMenus, TRUE);
    ExchangeBool(px, "ShowFullAfterDelay", &showFullAfterDelay, TRUE);
    ExchangeBool(px, "ToolBarScreenTips", &toolBarScreenTips, TRUE);
    ExchangeBool(px, "ToolBarAccelTips", &toolBarAccelTips, FALSE);
    ExchangeBool(px, "LargeIcons", &largeIcons, FALSE);
    if (schema >= static_cast<UINT>(kSchema)) {
        XTPExchangeCommandSet(px, "UsedCommands", usedCommands);
        // Animation has two places: any exchange from kSchema on, and older ones only when just
        // the user's options are wanted. A full exchange of an older schema does not touch it.
        ExchangeIntDefault(px, "Animation", &animation, 0);
    } else if (userOptionsOnly) {
        ExchangeIntDefault(px, "Animation", &animation, 0);
    }
    if (userOptionsOnly)
        return;
    ExchangeBool(px, "SyncFloatingBars", &syncFloatingBars, TRUE);
    ExchangeBool(px, "ShowExpandButtonAlways", &showExpandButtonAlways, TRUE);
    ExchangeSize(px, "IconsSize", &iconsSize, SIZE{0, 0});
    ExchangeSize(px, "LargeIconsSize", &largeIconsSize, SIZE{0, 0});
    XTPExchangeCommandSet(px, "HiddenCommands", hiddenCommands);
    // The three icon flags are exchanged through the pointers returned here, so loading writes
    // straight to wherever they point.
    const XTPIconOptionRefs icons = XTPResolveIconOptions(this);
    ExchangeBool(px, "IconsWithShadow", icons.iconsWithShadow, FALSE);
    ExchangeBool(px, "UseDisabledIcons", icons.useDisabledIcons, TRUE);
    ExchangeBool(px, "UseFadedIcons", icons.useFadedIcons, TRUE);
    if (schema >= static_cast<UINT>(kSchema)) {
        // Written twice since schema 8; readers of either place find them.
        ExchangeBool(px, "SyncFloatingBars", &syncFloatingBars, TRUE);
        ExchangeBool(px, "ShowExpandButtonAlways", &showExpandButtonAlways, TRUE);
        ExchangeBool(px, "DblClickFloat", &dblClickFloat, FALSE);
        ExchangeBool(px, "ShowTextBelowIcons", &showTextBelowIcons, FALSE);
        ExchangeBool(px, "AltDragCustomization", &altDragCustomization, TRUE);
        ExchangeBool(px, "AutoHideUnusedPopups", &autoHideUnusedPopups, TRUE);
        ExchangeSize(px, "PopupIconsSize", &popupIconsSize, SIZE{16, 16});
    }
}

void CXTPCommandBarsOptions::Serialize(CArchive& ar)
{
    // An archive gets the full set of options, in both directions.
    CXTPPropExchangeArchive px(ar);
    DoPropExchange(&px, FALSE);
}
