// The persisted form of bars and controls: keys, defaults, schemas and the linking of popup
// bars by number.
#include "toolkit/commandbars/CXTPCommandBarsExchange.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPPropExchange.h"

#include <memory>

namespace {

// Saves and loads bars, controls and menus with one set of DoPropExchange methods that run in both
// directions. A save first lists every reachable bar through GenerateCommandBarList, which gives
// popup bars their numbers, and then writes one section per listed bar; a popup control stores
// just the number of its bar. A load reads all sections first and then lets RestoreCommandBarList
// turn the numbers back into bars. The passes can't be swapped: numbers must exist before a
// control is written, and a control may name a bar that is read after it. They share the context,
// reached through the exchange's m_owner.
XTPCommandBarsExchangeContext* ExchangeContextOf(CXTPPropExchange* px)
{
    return static_cast<XTPCommandBarsExchangeContext*>(px->m_owner);
}

// A document-template set as an archive inside the value; a failure leaves the set as it is.
void ExchangeDocTemplates(CXTPPropExchange* px, const char* name,
                          CXTPControl::CDocTemplateMap& set)
{
    // An empty set is left out only when storing to an exchange that skips default values; loading
    // goes on whatever the set holds.
    if (!(px->IsLoading() || !px->SkipsDefaultValues() || !set.IsEmpty()))
        return;
    CArchive* ar = px->GetArchive(name);
    if (!ar)
        return;
    try {
        if (px->IsStoring()) {
            ar->WriteCount((DWORD_PTR)set.GetCount());
            POSITION pos = set.GetStartPosition();
            while (pos) {
                UINT key = 0;
                BOOL value = FALSE;
                set.GetNextAssoc(pos, key, value);
                *ar << (DWORD)key << (LONG)value;
            }
        } else {
            // The pairs are collected in a local map, so an exception midway leaves the set
            // untouched: if the count says 5 and the data ends after 3, those three are dropped
            // with the map.
            CXTPControl::CDocTemplateMap loaded;
            const DWORD_PTR count = ar->ReadCount();
            for (DWORD_PTR i = 0; i < count; ++i) {
                DWORD key = 0;
                LONG value = 0;
                *ar >> key >> value;
                loaded[(UINT)key] = value;
            }
            set.RemoveAll();
            POSITION pos = loaded.GetStartPosition();
            while (pos) {
                UINT key = 0;
                BOOL value = FALSE;
                loaded.GetNextAssoc(pos, key, value);
                set[key] = value;
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    // Also reached after a caught exception, since the handler does not leave the function.
    px->ReleaseArchive(name, ar);
}

}  // namespace

// Controls.

void CXTPControl::DoPropExchange(CXTPPropExchange* px)
{
    // Enum and pointer-sized fields pass through an int local: it carries the field's value out
    // when storing and brings the read value back when loading.
    int type = m_type;
    ExchangeIntDefault(px, "Type", &type, kControlButton);
    m_type = (XTPControlType)type;
    ExchangeIntDefault(px, "Id", &m_id, -1);
    ExchangeIntDefault(px, "IconId", &m_iconId, 0);
    ExchangeBool(px, "BeginGroup", &m_beginGroup, FALSE);
    int tag = (int)m_tag;
    ExchangeIntDefault(px, "Tag", &tag, 0);
    // The cast through UINT stops sign extension where ULONG_PTR has 64 bits: a tag of 0x80000000
    // comes back as that value and not with its upper half filled with ones.
    m_tag = (ULONG_PTR)(UINT)tag;
    ExchangeIntDefault(px, "Flags", &m_flags, 0);
    ExchangeIntDefault(px, "HideFlags", &m_hideFlags, 0);
    ExchangeStringDefault(px, "Caption", &m_caption, "");
    ExchangeStringDefault(px, "ShortcutText", &m_shortcutText, "");
    ExchangeStringDefault(px, "TooltipText", &m_tooltipText, "");
    ExchangeStringDefault(px, "DescriptionText", &m_descriptionText, "");
    ExchangeStringDefault(px, "Parameter", &m_parameter, "");
    ExchangeIntDefault(px, "CustomIconId", &m_customIconId, 0);
    ExchangeStringDefault(px, "CustomCaption", &m_customCaption, "");
    // The schema tests keep the reader from asking for values that older stores do not have. With
    // schema 5, Category, the template sets and DefaultItem are exchanged, but not
    // CloseSubMenuOnClick (from 7) or CustomStyle (from 8).
    if (px->m_schema > 1)
        ExchangeStringDefault(px, "Category", &m_category, "");
    // On loading, the id was read a few lines up, so it already decides here whether an icon
    // section is looked for. Keep this after the CustomIconId exchange.
    if (m_customIconId > 0) {
        std::unique_ptr<CXTPPropExchange> section(px->GetSection("CustomIcon"));
        if (CXTPImageManager* images = GetImageManager(); images && section)
            images->ExchangeIconSet((UINT)m_customIconId, section.get());
    }
    if (px->m_schema > 3) {
        ExchangeDocTemplates(px, "DocTemplatesExcluded", m_docTemplatesExcluded);
        ExchangeDocTemplates(px, "DocTemplatesAssigned", m_docTemplatesAssigned);
        ExchangeBool(px, "DefaultItem", &m_defaultItem, FALSE);
    }
    if (px->m_schema > 6)
        ExchangeBool(px, "CloseSubMenuOnClick", &m_closeSubMenuOnClick, TRUE);
    if (px->m_schema > 7) {
        int style = m_customStyle;
        ExchangeIntDefault(px, "CustomStyle", &style, 0);
        m_customStyle = (XTPButtonStyle)style;
    }
}

void CXTPControlButton::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControl::DoPropExchange(px);
    int style = m_style;
    ExchangeIntDefault(px, "Style", &style, 0);
    m_style = (XTPButtonStyle)style;
}

// Exchanges the number of the popup's bar and never the bar itself, which has its own section.
// Thus a bar opened by several controls is written once, and 0 stands for no bar.
void CXTPControlPopup::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControl::DoPropExchange(px);
    if (px->IsStoring()) {
        // Relies on the listing pass having numbered the bar already; before that, GetBarID would
        // give whatever number the bar had from elsewhere.
        int id = m_popupBar ? (int)m_popupBar->GetBarID() : 0;
        ExchangeIntDefault(px, "CommandBarId", &id, 0);
    } else {
        int id = 0;
        ExchangeIntDefault(px, "CommandBarId", &id, 0);
        // The bar may not have been read yet, so the number is only kept here until
        // RestoreCommandBarList looks it up.
        m_pendingBarId = (UINT)id;
    }
    if (px->m_schema > 4) {
        int style = m_style;
        ExchangeIntDefault(px, "Style", &style, 0);
        m_style = (XTPButtonStyle)style;
    }
}

// Stores the lasting controls as "Control" sections, followed by the original set if there is one
// and the context wants it. Loading replaces the contents of the collection and calls itself again
// for the nested sets.
void CXTPControls::DoPropExchange(CXTPPropExchange* px)
{
    XTPCommandBarsExchangeContext* context = ExchangeContextOf(px);
    if (px->IsStoring()) {
        // The enumerator needs the number of sections before the first is written, so the count
        // must leave out the same temporary controls as the loop below. Five controls with two
        // temporary ones give a count of 3 and three sections.
        DWORD count = 0;
        for (int i = 0; i < GetCount(); ++i)
            count += m_items[i]->IsTemporary() ? 0 : 1;
        std::unique_ptr<CXTPPropExchangeEnumerator> items(px->GetEnumerator("Control"));
        POSITION pos = items->GetPosition(count);
        for (int i = 0; i < GetCount() && pos; ++i) {
            CXTPControl* control = m_items[i];
            if (control->IsTemporary())
                continue;
            std::unique_ptr<CXTPPropExchange> section(items->GetNext(pos));
            CObject* object = control;
            // The class goes into the section ahead of the fields, because the loader has to
            // create the object from it before it can read them.
            section->ExchangeObjectInstance(object, RUNTIME_CLASS(CXTPControl));
            control->DoPropExchange(section.get());
        }
        // Without a context the original set is saved whenever it exists. The flag written next
        // tells the loader whether an "OriginalControls" section follows.
        BOOL original = m_originalControls && (!context || context->saveOriginalControls);
        ExchangeBool(px, "OriginalControls", &original, FALSE);
        if (original) {
            std::unique_ptr<CXTPPropExchange> section(px->GetSection("OriginalControls"));
            m_originalControls->DoPropExchange(section.get());
        }
        // No customised set is written, but the flag is, because the loader asks for it in every
        // schema above 2.
        BOOL customized = FALSE;
        ExchangeBool(px, "CustomizedControls", &customized, FALSE);
        return;
    }

    RemoveAll();
    std::unique_ptr<CXTPPropExchangeEnumerator> items(px->GetEnumerator("Control"));
    POSITION pos = items->GetPosition();
    while (pos) {
        std::unique_ptr<CXTPPropExchange> section(items->GetNext(pos));
        CObject* object = nullptr;
        if (!section->ExchangeObjectInstance(object, RUNTIME_CLASS(CXTPControl)) || !object) {
            // The controls appended so far stay in the collection, so their indexes are put right
            // before the exception leaves it.
            RefreshIndexes();
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        auto* control = static_cast<CXTPControl*>(object);
        // In the collection first: a hosted window is looked up through the bar.
        Append(control);
        control->m_controls = this;
        control->SetParent(m_parent);
        control->DoPropExchange(section.get());
    }
    RefreshIndexes();
    if (px->m_schema > 2) {
        BOOL original = FALSE;
        ExchangeBool(px, "OriginalControls", &original, FALSE);
        if (original) {
            ClearOriginalControls();
            auto* set = new CXTPControls;
            set->m_commandBars = GetCommandBars();
            // The set is attached before it is read, so if reading throws it already belongs to
            // this collection and needs no handler of its own, unlike the discarded set below.
            m_originalControls = set;
            std::unique_ptr<CXTPPropExchange> section(px->GetSection("OriginalControls"));
            set->DoPropExchange(section.get());
        }
        BOOL customized = FALSE;
        ExchangeBool(px, "CustomizedControls", &customized, FALSE);
        if (customized) {
            // This set is read only to get past it: in a sequential archive the values after it
            // would otherwise be read from the wrong place. Nothing keeps the result, so the
            // reference is released on both the normal and the failing path.
            auto* discarded = new CXTPControls;
            discarded->m_commandBars = GetCommandBars();
            std::unique_ptr<CXTPPropExchange> section(px->GetSection("CustomizedControls"));
            try {
                discarded->DoPropExchange(section.get());
            } catch (...) {
                discarded->InternalRelease();
                throw;
            }
            discarded->InternalRelease();
        }
    }
}

// Walks from controls to the bars they open, and each bar walks on into its own controls.
// Temporary controls are skipped as they are when storing, so no bar is listed merely because of a
// control that is not written.
void CXTPControls::GenerateCommandBarList(DWORD& counter, XTPCommandBarsExchangeContext* context)
{
    for (int i = 0; i < GetCount(); ++i) {
        CXTPControl* control = m_items[i];
        if (control->IsTemporary())
            continue;
        if (CXTPCommandBar* bar = control->GetCommandBar())
            bar->GenerateCommandBarList(counter, context);
    }
    // The same condition as in DoPropExchange. If the two differed, original popup controls could
    // be written with the number of a bar that has no section.
    if (m_originalControls && context && context->saveOriginalControls)
        m_originalControls->GenerateCommandBarList(counter, context);
}

void CXTPControls::RestoreCommandBarList(XTPCommandBarsExchangeContext* context)
{
    for (int i = 0; i < GetCount(); ++i) {
        auto* popup = dynamic_cast<CXTPControlPopup*>(m_items[i]);
        if (!popup || popup->GetPendingBarId() == 0)
            continue;
        CXTPCommandBar* bar = context ? context->FindBar(popup->GetPendingBarId()) : nullptr;
        // Cleared before going deeper, which makes a second visit harmless: the load pass calls
        // every bar, and bars are reached again through their popups. A popup bar with a control
        // that opens the same bar finds 0 the second time, and the recursion ends.
        popup->SetPendingBarId(0);
        // A number that no loaded popup bar carries leaves the control unlinked, and the load goes
        // on.
        if (!bar)
            continue;
        popup->SetCommandBar(bar);
        bar->RestoreCommandBarList(context);
    }
    if (m_originalControls)
        m_originalControls->RestoreCommandBarList(context);
}

// Bars.

void CXTPCommandBar::DoPropExchange(CXTPPropExchange* px)
{
    XTPCommandBarsExchangeContext* context = ExchangeContextOf(px);
    if (px->IsLoading() && context)
        m_commandBars = context->host;
    int type = m_barType, position = m_barPosition, id = (int)m_barId, flags = (int)m_flags,
        style = (int)m_barStyle;
    ExchangeIntDefault(px, "Type", &type, kBarTypeNormal);
    ExchangeIntDefault(px, "Position", &position, kBarTop);
    ExchangeIntDefault(px, "BarID", &id, 0);
    ExchangeIntDefault(px, "Flags", &flags, 0);
    ExchangeIntDefault(px, "Style", &style, 0);
    ExchangeStringDefault(px, "Title", &m_title, "");
    ExchangeBool(px, "Customizable", &m_customizable, TRUE);
    ExchangeIntDefault(px, "MRUWidth", &m_mruWidth, 0);
    if (px->m_schema > 2)
        ExchangeSize(px, "IconSize", &m_iconSize, CSize(0, 0));
    // The locals are copied back only on loading; a save leaves these fields alone.
    if (px->IsLoading()) {
        m_barType = (XTPBarType)type;
        m_barPosition = (XTPBarPosition)position;
        m_barId = (UINT)id;
        m_flags = (DWORD)flags;
        m_barStyle = (DWORD)style;
    }
    std::unique_ptr<CXTPPropExchange> section(px->GetSection("Controls"));
    m_controls->DoPropExchange(section.get());
}

// Lists this bar once, holds a reference to it, numbers it if it is a popup bar, and continues
// into its controls. Does nothing without a context.
void CXTPCommandBar::GenerateCommandBarList(DWORD& counter, XTPCommandBarsExchangeContext* context)
{
    if (!context)
        return;
    std::uint32_t next = counter, id = 0;
    const bool numbered = IsKindOf(RUNTIME_CLASS(CXTPPopupBar));
    // A bar already in the list is refused, which ends the walk for a popup bar reached from two
    // controls or from inside itself. For that reason the bar must be added before its controls
    // are visited.
    if (!context->links.Add(this, !numbered, next, id))
        return;
    counter = next;
    // Keeps the bar alive through the writing pass; XTPSaveCommandBars releases it at the end.
    InternalAddRef();
    // Saving changes popup bars: the number given for this save replaces their old m_barId, and it
    // is what their controls write as CommandBarId. Other bars keep their own id.
    if (numbered)
        m_barId = id;
    m_controls->GenerateCommandBarList(counter, context);
}

void CXTPCommandBar::RestoreCommandBarList(XTPCommandBarsExchangeContext* context)
{
    m_controls->RestoreCommandBarList(context);
}

void CXTPPopupBar::DoPropExchange(CXTPPropExchange* px)
{
    CXTPCommandBar::DoPropExchange(px);
    ExchangeBool(px, "TearOffPopup", &m_tearOffPopup, FALSE);
    ExchangeStringDefault(px, "TearOffCaption", &m_tearOffCaption, "");
    int tearOffId = (int)m_tearOffId;
    ExchangeIntDefault(px, "TearOffId", &tearOffId, 0);
    m_tearOffId = (UINT)tearOffId;
    ExchangeIntDefault(px, "TearOffWidth", &m_tearOffWidth, 0);
    if (px->m_schema >= 4) {
        // In RECT order: 2 at the left and right, 4 at the top and bottom.
        const RECT defaultBorders{2, 4, 2, 4};
        ExchangeRect(px, "Borders", &m_borders, &defaultBorders);
        ExchangeBool(px, "ShowShadow", &m_showShadow, TRUE);
    }
}

void CXTPToolBar::DoPropExchange(CXTPPropExchange* px)
{
    CXTPCommandBar::DoPropExchange(px);
    ExchangeBool(px, "BuiltIn", &m_builtIn, TRUE);
    ExchangeBool(px, "TearOff", &m_tearOff, FALSE);
    if (px->m_schema > 6)
        ExchangeBool(px, "Closeable", &m_closeable, TRUE);
    if (px->m_schema > 7)
        ExchangeBool(px, "ContextMenuPresent", &m_contextMenuPresent, TRUE);
}

void CXTPMenuBar::DoPropExchange(CXTPPropExchange* px)
{
    // The frame menu's controls are the bar's own; the document menus are saved apart.
    if (px->IsStoring() && m_mdiMenus.GetCount() > 0) {
        // Must come before the base call, which writes whatever controls the bar holds at that
        // moment.
        SwitchMDIMenu(m_frameMenu);
        m_mdiMenusSaved = TRUE;
    }
    CXTPToolBar::DoPropExchange(px);
    int resourceId = (int)m_resourceId;
    ExchangeIntDefault(px, "ResourceId", &resourceId, 0);
    m_resourceId = (UINT)resourceId;
    if (px->IsStoring()) {
        // The count comes first, then sections named by position, "MDIMenu0", "MDIMenu1" and so
        // on. The menu's id is a value inside the section, so the order of the map does not matter
        // to the loader.
        px->WriteCount((DWORD)m_mdiMenus.GetCount());
        int i = 0;
        for (POSITION pos = m_mdiMenus.GetStartPosition(); pos; ++i) {
            UINT id = 0;
            CXTPControls* controls = nullptr;
            m_mdiMenus.GetNextAssoc(pos, id, controls);
            CString name;
            name.Format("%s%i", "MDIMenu", i);
            std::unique_ptr<CXTPPropExchange> section(px->GetSection(name));
            int menuId = (int)id;
            ExchangeIntDefault(section.get(), "Id", &menuId, 0);
            controls->DoPropExchange(section.get());
        }
        return;
    }
    // Up to schema 4 no document menus are read, and the map stays as it is.
    if (px->m_schema <= 4)
        return;
    const DWORD count = px->ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        CString name;
        name.Format("%s%i", "MDIMenu", (int)i);
        std::unique_ptr<CXTPPropExchange> section(px->GetSection(name));
        int menuId = 0;
        ExchangeIntDefault(section.get(), "Id", &menuId, 0);
        auto* controls = new CXTPControls;
        controls->SetParent(this);
        controls->SetCommandBars(GetCommandBars());
        try {
            controls->DoPropExchange(section.get());
        } catch (...) {
            // The collection is not in the map yet, so nobody else would release it.
            controls->InternalRelease();
            throw;
        }
        CXTPControls* old = nullptr;
        // If two sections carry the same id the later one wins. SetAt merely overwrites the
        // pointer, so the earlier collection is released first.
        if (m_mdiMenus.Lookup((UINT)menuId, old))
            old->InternalRelease();
        m_mdiMenus.SetAt((UINT)menuId, controls);
    }
}

// Adds the document menus to the walk. Their popup bars may be reachable from nowhere else, and
// without this they would get neither a number nor a section.
void CXTPMenuBar::GenerateCommandBarList(DWORD& counter, XTPCommandBarsExchangeContext* context)
{
    CXTPToolBar::GenerateCommandBarList(counter, context);
    for (POSITION pos = m_mdiMenus.GetStartPosition(); pos;) {
        UINT id = 0;
        CXTPControls* controls = nullptr;
        m_mdiMenus.GetNextAssoc(pos, id, controls);
        controls->GenerateCommandBarList(counter, context);
    }
}

void CXTPMenuBar::RestoreCommandBarList(XTPCommandBarsExchangeContext* context)
{
    CXTPToolBar::RestoreCommandBarList(context);
    for (POSITION pos = m_mdiMenus.GetStartPosition(); pos;) {
        UINT id = 0;
        CXTPControls* controls = nullptr;
        m_mdiMenus.GetNextAssoc(pos, id, controls);
        controls->RestoreCommandBarList(context);
    }
}

// The passes.

void XTPSaveCommandBars(CXTPPropExchange* px, CXTPCommandBar* const* bars, int count,
                        XTPCommandBarsExchangeContext& context)
{
    px->m_owner = &context;
    // The schema comes before everything else, as the methods below test m_schema to decide which
    // values to exchange.
    px->ExchangeSchema();
    // Counting starts at 1 because 0 in a popup control means no bar.
    DWORD counter = 1;
    for (int i = 0; i < count; ++i)
        if (bars[i])
            bars[i]->GenerateCommandBarList(counter, &context);
    // Taken once the listing is complete, since it fixes the number of sections. Two toolbars that
    // open the same popup bar give 3.
    const int listed = context.links.GetCount();
    std::unique_ptr<CXTPPropExchangeEnumerator> sections(px->GetEnumerator("Bar"));
    POSITION pos = sections->GetPosition((DWORD)listed);
    for (int i = 0; i < listed && pos; ++i) {
        // The list holds untyped pointers that went in as CXTPCommandBar*, so they must be cast
        // back to exactly that type before any other conversion.
        auto* bar = static_cast<CXTPCommandBar*>(const_cast<void*>(context.links.GetAt(i)));
        std::unique_ptr<CXTPPropExchange> section(sections->GetNext(pos));
        CObject* object = bar;
        section->ExchangeObjectInstance(object, RUNTIME_CLASS(CXTPCommandBar));
        bar->DoPropExchange(section.get());
    }
    // The list's references.
    for (int i = 0; i < listed; ++i)
        static_cast<CXTPCommandBar*>(const_cast<void*>(context.links.GetAt(i)))->InternalRelease();
}

void XTPLoadCommandBars(CXTPPropExchange* px, CArray<CXTPCommandBar*, CXTPCommandBar*>& bars,
                        XTPCommandBarsExchangeContext& context)
{
    px->m_owner = &context;
    px->ExchangeSchema();
    CArray<CXTPCommandBar*, CXTPCommandBar*> loaded;
    try {
        std::unique_ptr<CXTPPropExchangeEnumerator> sections(px->GetEnumerator("Bar"));
        POSITION pos = sections->GetPosition();
        while (pos) {
            std::unique_ptr<CXTPPropExchange> section(sections->GetNext(pos));
            CObject* object = nullptr;
            if (!section->ExchangeObjectInstance(object, RUNTIME_CLASS(CXTPCommandBar)) ||
                !object)
                AfxThrowArchiveException(CArchiveException::badClass);
            auto* bar = static_cast<CXTPCommandBar*>(object);
            // Recorded before its fields are read, so that a throw from DoPropExchange releases
            // this bar as well.
            loaded.Add(bar);
            bar->SetCommandBars(context.host);
            bar->DoPropExchange(section.get());
            // The bar's number is known only after the exchange above. Bars that are not popups
            // are entered with 0, so a toolbar whose own id is 3 is not taken for popup bar 3.
            context.links.AddLoaded(bar, bar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)) ? bar->GetBarID() : 0);
        }
    } catch (...) {
        for (int i = 0; i < loaded.GetSize(); ++i)
            loaded[i]->InternalRelease();
        throw;
    }
    for (int i = 0; i < loaded.GetSize(); ++i)
        loaded[i]->RestoreCommandBarList(&context);
    // The caller's array is filled only now, so a failed read adds nothing to it. The references
    // move along with the pointers.
    for (int i = 0; i < loaded.GetSize(); ++i)
        bars.Add(loaded[i]);
}

// The host's bars.

void CXTPCommandBars::SaveCommandBars(CXTPPropExchange* px, BOOL saveOriginalControls)
{
    XTPCommandBarsExchangeContext context;
    context.host = this;
    context.saveOriginalControls = saveOriginalControls;
    CArray<CXTPCommandBar*, CXTPCommandBar*> bars;
    // Popup bars need not be passed in; the listing pass finds them through the controls.
    for (int i = 0; i < GetCount(); ++i)
        bars.Add(m_bars[i]);
    XTPSaveCommandBars(px, bars.GetData(), (int)bars.GetSize(), context);
}

void CXTPCommandBars::LoadCommandBars(CXTPPropExchange* px)
{
    XTPCommandBarsExchangeContext context;
    context.host = this;
    CArray<CXTPCommandBar*, CXTPCommandBar*> loaded;
    // Nothing of the host changes before every section was read.
    XTPLoadCommandBars(px, loaded, context);
    // Bars are removed and added one by one under the lock, and the layout is worked out once at
    // the end.
    LockRecalcLayout();
    while (GetCount() > 0)
        RemoveToolBar(GetAt(GetCount() - 1));
    // It may still point at a bar just removed; the first menu bar loaded takes its place.
    m_menuBar = nullptr;
    for (int i = 0; i < loaded.GetSize(); ++i) {
        auto* bar = dynamic_cast<CXTPToolBar*>(loaded[i]);
        // Popup bars live on in the controls that open them.
        if (!bar || loaded[i]->IsKindOf(RUNTIME_CLASS(CXTPPopupBar))) {
            loaded[i]->InternalRelease();
            continue;
        }
        const XTPBarPosition position = bar->GetPosition();
        bar->EnableDocking(bar->GetFlags());
        // The position so far is only a value read from the store. It is remembered and the field
        // reset, so that SetPosition starts from an unplaced bar.
        bar->m_barPosition = kBarNone;
        // A bar stored with kBarNone goes to the top. If the position is refused, the bar is
        // released and never joins the host.
        if (!bar->SetPosition(position == kBarNone ? kBarTop : position)) {
            bar->InternalRelease();
            continue;
        }
        AppendBar(bar);
        if (auto* menuBar = dynamic_cast<CXTPMenuBar*>(bar); menuBar && !m_menuBar)
            m_menuBar = menuBar;
        OnToolBarAdded(bar);
    }
    UnlockRecalcLayout();
    RecalcFrameLayout();
}
