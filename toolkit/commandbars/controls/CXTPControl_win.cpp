// The control base: texts, state, comparison, copying, executing and the press loop.
#include "toolkit/commandbars/controls/CXTPControl.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPKeyboardManager.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"

// Keeps a control's texts, flags and state, and passes painting, layout and command requests on to
// the bar it sits on. Several setters store a value and then ask the parent bar for a redraw or a
// new layout. Running a command starts in OnExecute, which either hands the id to a bar waiting
// for a choice or goes through NotifyExecute and SendExecute to the command window. The parent may
// be null, so code that needs it tests it first and falls back to a neutral result. Many virtual
// methods here are bare defaults for derived controls.
IMPLEMENT_RUNTIMECLASS(CXTPControl, CCmdTarget, VERSIONABLE_SCHEMA | 8, &CXTPControl::CreateObject)
CObject* CXTPControl::CreateObject()
{
    return new CXTPControl;
}

CXTPControl::CXTPControl() = default;
CXTPControl::~CXTPControl() = default;

CString CXTPControl::GetTooltip(LPPOINT, LPRECT, int*) const
{
    return m_tooltipText;
}

void CXTPControl::SetBeginGroup(BOOL beginGroup)
{
    m_beginGroup = beginGroup;
    DelayLayoutParent();
}

void CXTPControl::SetEnabled(BOOL enabled)
{
    // An unchanged value returns early, so update passes that set the same state again cause no
    // repaint. A real change only redraws; the layout is left alone.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    RedrawParent();
}

int CXTPControl::GetSelected() const
{
    return m_selected;
}

void CXTPControl::SetRect(const CRect& rect)
{
    m_controlRect = rect;
}

// Compares what defines the control, not its momentary state: enabled, checked and selected are
// left out, and of the hide flags only the kHideCustomize bit counts. Style and icon are compared
// as effective values, so a custom icon equals a normal one with the same number.
BOOL CXTPControl::IsEqual(CXTPControl* other) const
{
    if (!other)
        return FALSE;
    return GetStyle() == other->GetStyle() && m_type == other->m_type && m_id == other->m_id &&
           m_beginGroup == other->m_beginGroup && GetIconId() == other->GetIconId() &&
           m_caption == other->m_caption && m_tooltipText == other->m_tooltipText &&
           m_descriptionText == other->m_descriptionText &&
           m_customCaption == other->m_customCaption && m_customStyle == other->m_customStyle &&
           m_parameter == other->m_parameter &&
           (m_hideFlags & kHideCustomize) == (other->m_hideFlags & kHideCustomize);
}

CXTPCommandBar* CXTPControl::GetCommandBar() const
{
    return nullptr;
}

BOOL CXTPControl::IsLabel() const
{
    return FALSE;
}

void CXTPControl::SetHideFlags(int hideFlags)
{
    m_hideFlags = hideFlags;
}

void CXTPControl::NotifyExecute(UINT code)
{
    // Window and handle are fetched before SendTrackLost, which ends menu tracking and may change
    // what the parent can answer.
    CWnd* commandWindow = m_parent ? m_parent->GetCommandWindow() : nullptr;
    MarkCommandUsed();
    if (m_closeSubMenuOnClick)
        XTPMouseManager()->SendTrackLost();
    // Id 0 means there is no command to send; the menus have still been closed by then.
    if (m_id == 0 || !commandWindow || !commandWindow->GetSafeHwnd())
        return;
    const HWND target = commandWindow->GetSafeHwnd();
    CXTPKeyboardManager* keys = XTPKeyboardManager();
    if (keys->IsInKeyboardHook()) {
        // Chosen by a key (Enter, a mnemonic) inside the keyboard hook: the system gives that
        // key again to a dialog the command opens before the hook returns, and the dialog takes
        // it as its own Enter. The menus are closed already; the command runs right after.
        InternalAddRef();
        keys->RunAfterHook([this, target, code] {
            SendExecute(target, code);
            InternalRelease();
        });
        return;
    }
    SendExecute(target, code);
}

void CXTPControl::SendExecute(HWND target, UINT code)
{
    // The target is a bare handle that may have been destroyed between queueing and running, so it
    // is tested here and not only by the caller.
    if (!::IsWindow(target))
        return;
    XTP_CONTROL_NOTIFY notify{};
    notify.hdr.hwndFrom = nullptr;
    notify.hdr.idFrom = (UINT_PTR)m_id;
    notify.hdr.code = code;
    notify.pControl = this;
    // The control notification goes first and carries the control itself. Only a zero result,
    // meaning nobody handled it, leads to the plain WM_COMMAND, so a handled command does not run
    // twice.
    if (!::SendMessageA(target, UWM_CONTROL_EXECUTE, (WPARAM)m_id, (LPARAM)&notify))
        ::SendMessageA(target, WM_COMMAND, (WPARAM)m_id, 0);
}

// A rarely used command picked from the expanded menu, and the submenu it came
// from, show in the short menu from now on.
void CXTPControl::MarkCommandUsed()
{
    CXTPCommandBars* commandBars = m_parent ? m_parent->GetCommandBars() : nullptr;
    if (!commandBars)
        return;
    if (m_id != 0)
        commandBars->SetCommandUsed((UINT)m_id);
    // Only the direct owner of the popup is marked, not the menus further up. On a bar that is not
    // a popup the cast gives null and the step is skipped.
    auto* popupBar = dynamic_cast<CXTPPopupBar*>(m_parent);
    CXTPControl* owner = popupBar ? popupBar->GetControlPopup() : nullptr;
    if (owner && owner->GetID() != 0)
        commandBars->SetCommandUsed((UINT)owner->GetID());
}

void CXTPControl::OnExecute()
{
    // The command may release the bars; keep this control alive until the end.
    InternalAddRef();
    XTPMenuSoundPlayer()->Play(xtpSoundMenuCommand);
    m_pressed = 2;
    CXTPCommandBar* root = m_parent ? m_parent->GetTopLevelBar() : nullptr;
    // A bar with a chosen-command pointer is used as a picker: the id is written to the caller's
    // variable and no command is sent. CXTPEdit::ShowContextMenu gets its result this way.
    if (root && root->GetChosenCommand()) {
        XTPMouseManager()->SendTrackLost();
        *root->GetChosenCommand() = m_id;
    } else {
        NotifyExecute(kNotifyExecute);
        // The parent and its window are tested after the command has run, because the command may
        // have detached the control or destroyed the bar.
        if (!m_closeSubMenuOnClick && m_parent && m_parent->GetSafeHwnd()) {
            // The popup stays open with current check marks.
            m_parent->OnUpdateCmdUI(FALSE);
            m_parent->Invalidate(FALSE);
        }
    }
    InternalRelease();
}

// Measuring and painting share DrawControl; FALSE only measures and TRUE, in Draw, paints. Without
// a paint manager the size is 0 by 0.
CSize CXTPControl::GetSize(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    return paint ? paint->DrawControl(dc, this, FALSE) : CSize(0, 0);
}

void CXTPControl::Draw(CDC* dc)
{
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->DrawControl(dc, this, TRUE);
}

void CXTPControl::OnCalcDynamicSize(DWORD) {}

// The custom icon wins, then a positive m_iconId, then the command id. With no custom icon,
// m_iconId 0 and id 57634, the result is 57634.
int CXTPControl::GetIconId() const
{
    if (m_customIconId != 0)
        return m_customIconId;
    return m_iconId > 0 ? m_iconId : m_id;
}

CXTPImageManagerIcon* CXTPControl::GetImage(int width) const
{
    const int id = GetIconId();
    CXTPImageManager* images = GetImageManager();
    return id == 0 || !images ? nullptr : images->GetImage((UINT)id, width);
}

int CXTPControl::OnHookKeyDown(UINT)
{
    return 0;
}

void CXTPControl::SetParent(CXTPCommandBar* parent)
{
    m_parent = parent;
}

// Writes the fields directly instead of through the setters, so no redraw or layout is requested.
// The parent, selection and rectangle stay those of this control. The second argument has no
// effect in this base version.
void CXTPControl::Copy(CXTPControl* source, BOOL)
{
    if (!source || source == this)
        return;
    m_id = source->m_id;
    m_tag = source->m_tag;
    m_flags = source->m_flags;
    m_type = source->m_type;
    m_caption = source->m_caption;
    m_shortcutText = source->m_shortcutText;
    m_autoShortcutText = source->m_autoShortcutText;
    m_tooltipText = source->m_tooltipText;
    m_descriptionText = source->m_descriptionText;
    m_parameter = source->m_parameter;
    m_customIconId = source->m_customIconId;
    m_iconId = source->m_iconId;
    m_temporary = source->m_temporary;
    m_customCaption = source->m_customCaption;
    m_category = source->m_category;
    m_hideFlags = source->m_hideFlags;
    m_defaultItem = source->m_defaultItem;
    m_enabled = source->m_enabled;
    m_checked = source->m_checked;
    m_customStyle = source->m_customStyle;
    m_style = source->m_style;
    m_beginGroup = source->m_beginGroup;
    m_closeSubMenuOnClick = source->m_closeSubMenuOnClick;
    for (auto [from, to] : {std::pair{&source->m_docTemplatesAssigned, &m_docTemplatesAssigned},
                            std::pair{&source->m_docTemplatesExcluded, &m_docTemplatesExcluded}}) {
        // Emptied first, so the result equals the source map and keeps no older keys.
        to->RemoveAll();
        POSITION pos = from->GetStartPosition();
        while (pos) {
            UINT key = 0;
            BOOL value = FALSE;
            from->GetNextAssoc(pos, key, value);
            (*to)[key] = value;
        }
    }
}

BOOL CXTPControl::OnSetPopup(BOOL)
{
    return FALSE;
}

void CXTPControl::OnClick(BOOL, CPoint) {}
void CXTPControl::OnLButtonUp(CPoint) {}

BOOL CXTPControl::OnRButtonUp(CPoint)
{
    return FALSE;
}

// The second press of a quick double click counts as one more ordinary click, so fast clicking
// loses none.
BOOL CXTPControl::OnLButtonDblClk(CPoint point)
{
    OnClick(FALSE, point);
    return TRUE;
}

void CXTPControl::OnMouseMove(CPoint) {}

void CXTPControl::OnMouseHover()
{
    CXTPCommandBar* bar = m_parent;
    if (!bar)
        return;
    // Read before SetPopuped(-1), which resets the very index tested here.
    const BOOL wasOpen = bar->GetPopupedIndex() != -1;
    bar->SetPopuped(-1);
    // Tracking that existed only to keep popups open ends once the pointer reaches a control
    // without one. Popup bars are left out, so moving inside an open menu does not end its
    // tracking.
    if (wasOpen && bar->GetTrackingMode() == kTrackingPopups && bar->GetType() != kBarTypePopup)
        bar->SetTrackingMode(kTrackingOff);
}

// Returns TRUE only when the state really changed; CXTPEditFieldControl::SetSelected relies on
// that to decide whether to handle focus. Selection by keyboard first closes any open popup of the
// bar.
BOOL CXTPControl::SetSelected(int selected)
{
    if (selected == m_selected)
        return FALSE;
    if (selected == kSelectedByKeyboard && m_parent)
        m_parent->SetPopuped(-1);
    m_selected = selected;
    if (m_parent)
        m_parent->SetStatusText(selected ? this : nullptr);
    RedrawParent();
    return TRUE;
}

void CXTPControl::OnCustomizeDragOver(CXTPControl*, CPoint, DWORD&)
{
    if (!m_parent)
        return;
    m_parent->SetPopuped(-1);
    m_parent->SetSelected(-1);
}

BOOL CXTPControl::IsCustomizeDropAllowed(CXTPCommandBar*, CPoint, DWORD&)
{
    return TRUE;
}

BOOL CXTPControl::IsCustomizeResizeAllowed() const
{
    return FALSE;
}

int CXTPControl::GetCustomizeMinWidth() const
{
    return 0;
}

void CXTPControl::SetWidth(int) {}

// Creates the copy through the runtime class, so it has the class this object reports and not
// plain CXTPControl. If creation fails the result is null, which callers must expect.
CXTPControl* CXTPControl::Clone(BOOL recursive)
{
    auto* copy = static_cast<CXTPControl*>(GetRuntimeClass()->CreateObject());
    if (copy)
        copy->Copy(this, recursive);
    return copy;
}

void CXTPControl::SetID(int id)
{
    if (id == m_id)
        return;
    // Texts are loaded only while the caption is empty, so a caption set earlier survives a change
    // of id. The new id is used for the lookup because m_id is not updated until the end.
    if (m_caption.IsEmpty()) {
        CString prompt;
        if (CXTPResourceManager::Instance()->LoadString(&prompt, (UINT)id))
            SetPrompt(prompt);
    }
    m_id = id;
}

void CXTPControl::SetPrompt(const CString& prompt)
{
    if (prompt.IsEmpty())
        return;
    // The text before the first line break is the description and the next part the tooltip and
    // caption: "Opens a file\nOpen" gives "Opens a file" and "Open". Without a break all three get
    // the whole text; anything after a second break is dropped.
    const int lineBreak = prompt.Find('\n');
    if (lineBreak >= 0) {
        m_descriptionText = prompt.Left(lineBreak);
        const CString rest = prompt.Mid(lineBreak + 1);
        const int next = rest.Find('\n');
        m_tooltipText = next >= 0 ? rest.Left(next) : rest;
    } else {
        m_tooltipText = m_descriptionText = prompt;
    }
    m_caption = m_tooltipText;
}

void CXTPControl::SetCaption(const CString& caption)
{
    CString text = caption;
    const int tab = caption.Find('\t');
    // "Open\tCtrl+O" stores "Ctrl+O" as the automatic shortcut and "Open" as the caption. Without
    // a tab the earlier shortcut text stays.
    if (tab >= 0) {
        m_autoShortcutText = caption.Mid(tab + 1);
        text = caption.Left(tab);
    }
    if (text == m_caption)
        return;
    m_caption = text;
    DelayLayoutParent();
}

// kButtonAutomatic as custom style means "no override", and the control's own style applies.
XTPButtonStyle CXTPControl::GetStyle() const
{
    return m_customStyle != kButtonAutomatic ? m_customStyle : m_style;
}

void CXTPControl::SetDefaultItem(BOOL defaultItem)
{
    if (m_defaultItem == defaultItem)
        return;
    m_defaultItem = defaultItem;
    DelayLayoutParent();
}

// Hiding only records the state, while showing also clears kHideExpand at once. Other reasons for
// hiding in m_hideFlags are untouched.
void CXTPControl::SetHiddenByUsage(BOOL hidden)
{
    m_hiddenByUsage = hidden;
    if (!hidden)
        m_hideFlags &= ~kHideExpand;
}

// Looks from the nearest owner outwards: the bar, then the command bars behind the control list,
// then the global manager. GetPaintManager follows the same order, so a control not yet on a bar
// still finds its icons and painter.
CXTPImageManager* CXTPControl::GetImageManager() const
{
    if (m_parent)
        return m_parent->GetImageManager();
    if (CXTPCommandBars* commandBars = m_controls ? m_controls->GetCommandBars() : nullptr)
        return commandBars->GetImageManager();
    return XTPImageManager();
}

CXTPPaintManager* CXTPControl::GetPaintManager() const
{
    if (m_parent)
        return m_parent->GetPaintManager();
    if (CXTPCommandBars* commandBars = m_controls ? m_controls->GetCommandBars() : nullptr)
        return commandBars->GetPaintManager();
    return XTPPaintManager();
}

BOOL CXTPControl::IsCustomizeMode() const
{
    return m_parent ? m_parent->IsCustomizeMode() : FALSE;
}

void CXTPControl::RedrawParent()
{
    if (m_parent && m_parent->GetSafeHwnd())
        m_parent->DelayRedraw();
}

void CXTPControl::DelayLayoutParent()
{
    if (m_parent)
        m_parent->DelayLayout();
}

void CXTPControl::InvalidateParent()
{
    if (m_parent && m_parent->GetSafeHwnd())
        m_parent->Invalidate(FALSE);
}

BOOL CXTPControl::IsCursorOver() const
{
    if (!m_parent || !m_parent->GetSafeHwnd())
        return FALSE;
    // The cursor comes in screen coordinates, while m_controlRect is in the bar's client
    // coordinates. PtInRect leaves out the right and bottom edges, so neighbouring controls do not
    // both match.
    CPoint point;
    ::GetCursorPos(&point);
    m_parent->ScreenToClient(&point);
    return m_controlRect.PtInRect(point);
}
