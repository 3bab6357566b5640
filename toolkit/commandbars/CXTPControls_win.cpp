// The control collection: insertion and removal, searches, copies, comparison and layout.
#include "toolkit/commandbars/CXTPControls.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/ControlNavigation.h"
#include "toolkit/commandbars/ControlRowLayout.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"

#include <vector>

// Keeps the ordered list of controls that a command bar shows, and searches, copies, compares and
// lays it out. The list holds one reference per control: insertion takes it over and removal
// releases it. RefreshIndexes writes position, owning collection and parent bar into the controls,
// so code that changes the list's order must end with it before anyone relies on GetIndex or
// Remove. Layout measures the controls into plain items, hands these to LayoutControlRows and
// copies the result back only in commit mode. A second, saved collection may hang off the first as
// its original state.
IMPLEMENT_RUNTIMECLASS(CXTPControls, CCmdTarget, 0xFFFF, &CXTPControls::CreateObject)
CObject* CXTPControls::CreateObject()
{
    return new CXTPControls;
}

CXTPControls::CXTPControls() = default;

CXTPControls::~CXTPControls()
{
    // Controls point back at this collection. RemoveAll clears those pointers, so a control that
    // someone else still references is not left pointing at a destroyed list.
    RemoveAll();
    ClearOriginalControls();
}

void CXTPControls::SetParent(CXTPCommandBar* parent)
{
    m_parent = parent;
    // RefreshIndexes passes the new bar to each control and requests a layout; an empty collection
    // needs neither.
    if (GetCount() > 0)
        RefreshIndexes();
}

CXTPCommandBars* CXTPControls::GetCommandBars() const
{
    // A collection without a bar, such as a fresh result of Duplicate, answers from the pointer
    // stored in it.
    return m_parent ? m_parent->GetCommandBars() : m_commandBars;
}

CXTPControl* CXTPControls::GetAt(int index) const
{
    // Any index outside the list gives null, which callers use as their end test: with 3 controls,
    // GetNextControl on index 2 asks for 3 and gets null.
    return index >= 0 && index < GetCount() ? m_items[index] : nullptr;
}

CXTPControl* CXTPControls::GetNextControl(CXTPControl* control) const
{
    return control ? GetAt(control->GetIndex() + 1) : nullptr;
}

int CXTPControls::ClampPosition(int before) const
{
    // A position equal to the count is valid and means the end. With 3 controls, 1 stays 1, while
    // -1 and 7 both become 3.
    return before < 0 || before > GetCount() ? GetCount() : before;
}

void CXTPControls::InsertAt(CXTPControl* control, int before)
{
    // No reference is added here: the list takes over the caller's, and Remove or RemoveAll
    // releases it later.
    m_items.InsertAt(ClampPosition(before), control);
    RefreshIndexes();
}

CXTPControl* CXTPControls::AddControl(CXTPControl* control, int id, const CString& parameter,
                                      int before, BOOL temporary)
{
    if (!control)
        return nullptr;
    control->m_parameter = parameter;
    control->m_temporary = temporary;
    control->SetID(id);
    // Inserted last, so the layout request raised by the insertion comes when parameter, flag and
    // id are already set.
    InsertAt(control, before);
    return control;
}

CXTPControl* CXTPControls::AddCopy(CXTPControl* control, int before, BOOL recursive)
{
    CXTPControl* copy = control ? control->Clone(recursive) : nullptr;
    if (copy)
        InsertAt(copy, before);
    return copy;
}

// Adds without RefreshIndexes, so that a batch is numbered once. Until the caller runs it, the
// control has no valid index or parent from this collection.
void CXTPControls::Append(CXTPControl* control)
{
    if (control)
        m_items.Add(control);
}

void CXTPControls::Remove(CXTPControl* control)
{
    if (!control)
        return;
    // The bar drops its selection while the control is still in the list, so it doesn't keep an
    // index that is about to mean another control.
    if (control->GetSelected() != kSelectedNone && m_parent)
        m_parent->SetSelected(-1);
    const int index = control->m_index;
    // The stored index replaces a search, and the slot must really hold this control. A stale
    // index or a control of another collection ends here without a release.
    if (index < 0 || index >= GetCount() || m_items[index] != control)
        return;
    m_items.RemoveAt(index);
    // The back links are cut before the release, because the release may destroy the control.
    control->m_controls = nullptr;
    control->SetParent(nullptr);
    control->InternalRelease();
    // Later controls have moved down by one: after removing index 1 of 4, the old 2 and 3 become 1
    // and 2.
    RefreshIndexes();
}

void CXTPControls::RemoveAt(int index)
{
    if (CXTPControl* control = GetAt(index))
        Remove(control);
}

void CXTPControls::RemoveAll()
{
    for (int i = 0; i < GetCount(); ++i) {
        CXTPControl* control = m_items[i];
        // The same order as in Remove: unlink, then release. The array is emptied only after the
        // loop, so the indexes stay valid while it runs.
        control->m_controls = nullptr;
        control->SetParent(nullptr);
        control->InternalRelease();
    }
    m_items.RemoveAll();
}

void CXTPControls::RefreshIndexes()
{
    for (int i = 0; i < GetCount(); ++i) {
        CXTPControl* control = m_items[i];
        control->m_index = i;
        control->m_controls = this;
        control->SetParent(m_parent);
    }
    if (m_parent)
        m_parent->DelayLayout();
}

// Searches depth first: a control is tested before the entries of its own popup bar, and those
// before its next sibling. Type 0 and id -1 match anything. With visibleOnly each control is
// judged by its own hide flags alone, so an entry of a hidden popup can still be found.
CXTPControl* CXTPControls::FindControl(int type, int id, BOOL visibleOnly, BOOL recursive) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CXTPControl* control = m_items[i];
        if ((type == 0 || control->GetType() == type) && (id == -1 || control->GetID() == id) &&
            (!visibleOnly || control->GetHideFlags() == 0))
            return control;
        if (!recursive)
            continue;
        const int kind = control->GetType();
        // The range test relies on the popup types being numbered contiguously from kControlPopup
        // to kControlSplitButtonPopup.
        if (kind < kControlPopup || kind > kControlSplitButtonPopup)
            continue;
        if (CXTPCommandBar* bar = control->GetCommandBar())
            if (CXTPControl* found = bar->GetControls()->FindControl(type, id, visibleOnly, TRUE))
                return found;
    }
    return nullptr;
}

int CXTPControls::GetNext(int start, int step, BOOL skipNoKeyboard, BOOL skipTemporary,
                          BOOL skipRarelyUsed) const
{
    // The items are in list order, so an index into them is also an index into m_items.
    std::vector<ControlNavItem> items((size_t)GetCount());
    for (int i = 0; i < GetCount(); ++i)
        items[i] = {m_items[i]->GetHideFlags(), m_items[i]->GetFlags(), m_items[i]->IsTemporary()};
    return NextControlIndex(items, start, step, skipNoKeyboard, skipTemporary, skipRarelyUsed);
}

CXTPControl* CXTPControls::HitTest(CPoint point) const
{
    // A hidden control can still carry the rectangle of an earlier layout, hence the flag test
    // before the hit. Where rectangles overlap, the lowest index wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i]->GetHideFlags() == 0 && m_items[i]->GetRect().PtInRect(point))
            return m_items[i];
    return nullptr;
}

int CXTPControls::GetVisibleCount(BOOL strict) const
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const int hide = m_items[i]->GetHideFlags();
        // The loose count includes controls hidden by wrapping alone, since another length may
        // bring them back. With hide flags 0, kHideWrap and 0, the strict count is 2 and the loose
        // count 3.
        if (hide == 0 || (!strict && hide == kHideWrap))
            ++count;
    }
    return count;
}

CSize CXTPControls::CalcDynamicSize(CDC* dc, int length, DWORD mode, const CRect& borders,
                                    int minLength)
{
    // Placeholders add and remove their entries after themselves: walk from the end.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (CXTPControl* control = GetAt(i))
            control->OnCalcDynamicSize(mode);
    if (GetVisibleCount(FALSE) == 0)
        return EmptyBarSize(mode, borders, minLength);

    // Sized only after the OnCalcDynamicSize pass, which may have changed the number of controls.
    std::vector<ControlLayoutItem> items((size_t)GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        CXTPControl* control = m_items[i];
        ControlLayoutItem& item = items[i];
        item.size = control->GetSize(dc);
        const int hide = control->GetHideFlags();
        // Controls that an earlier layout wrapped away compete for space again; any other hide
        // flag keeps a control out.
        item.visible = hide == 0 || hide == kHideWrap;
        item.group = control->GetBeginGroup();
        item.rightAlign = (control->GetFlags() & kFlagRightAlign) != 0;
        item.stretched = (control->GetFlags() & kFlagStretched) != 0;
        item.rect = control->GetRect();
    }
    const int mruWidth = m_parent ? m_parent->GetMRUWidth() : CXTPCommandBar::kDefaultMruWidth;
    const CSize size = LayoutControlRows(items, length, mode, borders, minLength, mruWidth);
    if (mode & kLayoutCommit) {
        for (int i = 0; i < GetCount(); ++i) {
            CXTPControl* control = m_items[i];
            const ControlLayoutItem& item = items[i];
            const int hide = control->GetHideFlags();
            // Only the wrap bit changes, so reasons for hiding that were set elsewhere survive the
            // layout.
            control->SetHideFlags(item.hidden ? hide | kHideWrap : hide & ~kHideWrap);
            control->SetRowRect(item.rowRect);
            if (!item.hidden)
                control->SetRect(item.rect);
            control->SetWrap(item.wrap);
        }
    }
    return size;
}

// Compares the permanent controls pairwise in order, with one index per list, since temporary ones
// may sit at different places. With T temporary, A T B equals A B. When either list runs out, they
// are equal only if the other has run out too.
BOOL CXTPControls::IsEqual(CXTPControls* other) const
{
    if (!other)
        return FALSE;
    int i = 0, j = 0;
    for (;;) {
        while (i < GetCount() && m_items[i]->IsTemporary())
            ++i;
        while (j < other->GetCount() && other->m_items[j]->IsTemporary())
            ++j;
        if (i >= GetCount() || j >= other->GetCount())
            return i >= GetCount() && j >= other->GetCount();
        if (!m_items[i]->IsEqual(other->m_items[j]))
            return FALSE;
        ++i;
        ++j;
    }
}

CXTPControls* CXTPControls::Duplicate(BOOL recursive) const
{
    auto* copy = new CXTPControls;
    // The copy has no bar to ask yet, so it is given the command bars directly.
    copy->m_commandBars = GetCommandBars();
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[i]->IsTemporary())
            continue;
        if (CXTPControl* clone = m_items[i]->Clone(recursive))
            copy->Append(clone);
    }
    // Append left the clones unnumbered; a single pass now gives them index and owner.
    copy->RefreshIndexes();
    if (m_originalControls)
        copy->m_originalControls = m_originalControls->Duplicate(recursive);
    return copy;
}

void CXTPControls::CreateOriginalControls()
{
    // The reference that comes with the new collection passes to m_originalControls, and
    // ClearOriginalControls gives it back.
    CXTPControls* original = Duplicate(TRUE);
    ClearOriginalControls();
    m_originalControls = original;
}

void CXTPControls::ClearOriginalControls()
{
    if (m_originalControls)
        m_originalControls->InternalRelease();
    m_originalControls = nullptr;
}
