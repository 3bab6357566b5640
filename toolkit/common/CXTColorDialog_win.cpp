/*
 * Runs the colour dialog and keeps its pages, swatches and hex text on one colour. The dialog's
 * m_new is the shared state: a pick on either page ends in SetNewColor, and the Custom page reads
 * it back whenever it becomes active. On the Custom page, picks go through OnPicked and typed
 * values through OnEditChange; both finish with WriteFields, whose guard flag stops the program's
 * own writing from counting as typing. Pages draw their background and labels themselves, which
 * requires labels to be adopted in OnInitDialog.
 */
#include "toolkit/common/CXTColorDialog.h"

#include "platform/fw/DataValidation.h"
#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/common/XTColorSelectorRules.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>

#include <cctype>

namespace {

CString DialogText(UINT id)
{
    CString text;
    CXTPResourceManager::Instance()->LoadString(&text, id);
    return text;
}

// The Custom page's controls in the order of its value fields: red, blue, green, hue,
// luminance, saturation.
constexpr int kEditIds[6] = {9128, 9137, 9130, 9134, 9132, 9133};
// Parallel to kEditIds: index 1, blue, joins edit 9137, spin 9140 and label 9146. The ids are not
// in numeric order, so change the three arrays together.
constexpr int kSpinIds[6] = {9138, 9140, 9139, 9131, 9136, 9135};
constexpr int kLabelIds[6] = {9144, 9146, 9145, 9141, 9143, 9142};

}  // namespace

// ---- themed page

CXTThemePropertyPage::CXTThemePropertyPage(CXTColorDialog* owner, UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_owner(owner)
{
    m_hasHelp = FALSE;
}

BOOL CXTThemePropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!m_theme.GetThemeHandle())
        m_theme.OpenThemeData(m_hWnd, L"TAB");
    return TRUE;
}

// A label that painted itself would cover the themed background, so it is hidden and
// DrawStaticTexts draws its text instead. An id with no window, another class of control or an
// empty text is left alone.
void CXTThemePropertyPage::AdoptStatic(UINT id)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item || !::IsWindow(item))
        return;
    char cls[32] = {};
    ::GetClassNameA(item, cls, sizeof(cls));
    // The system reports the class as it was registered, "Static", so the name is lowered before
    // the comparison.
    for (char* c = cls; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (CString(cls) != "static" || ::GetWindowTextLengthA(item) == 0)
        return;
    m_statics.push_back(item);
    ::ShowWindow(item, SW_HIDE);
}

// Falls back to the plain button face both when theming is not ready and when the theme call
// fails, so the rectangle is filled either way.
void CXTThemePropertyPage::FillBackground(CDC* dc, const RECT& rect)
{
    if (m_theme.IsAppThemeReady() &&
        SUCCEEDED(m_theme.DrawThemeBackground(dc->GetSafeHdc(), 10, 1, &rect, nullptr)))
        return;
    dc->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
}

void CXTThemePropertyPage::DrawStaticTexts(CDC* dc)
{
    dc->SetBkMode(TRANSPARENT);
    for (HWND item : m_statics) {
        if (!::IsWindow(item) || ::GetWindowTextLengthA(item) == 0)
            continue;
        CString text = CWnd::FromHandle(item)->GetWindowText();
        // Uses the label's own font, and only for this pass of the loop, so the next label starts
        // from the context's original font.
        ScopedSelect font(dc->GetSafeHdc(),
                          reinterpret_cast<HGDIOBJ>(::SendMessageA(item, WM_GETFONT, 0, 0)));
        CRect rect;
        ::GetWindowRect(item, &rect);
        ScreenToClient(&rect);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtrA(item, GWL_STYLE));
        UINT flags = 0;
        // The type bits hold a number, not separate flags, so they are masked and compared as a
        // whole.
        if ((style & SS_TYPEMASK) == SS_CENTER)
            flags |= DT_CENTER;
        if ((style & SS_TYPEMASK) == SS_RIGHT)
            flags |= DT_RIGHT;
        if (style & SS_NOPREFIX)
            flags |= DT_NOPREFIX;
        flags |= (style & 0x0C) ? DT_SINGLELINE : DT_WORDBREAK;
        dc->DrawText(text, &rect, flags);
    }
}

void CXTThemePropertyPage::DrawPage(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The background has to come first, since the texts are drawn transparently over it.
    FillBackground(dc, client);
    DrawStaticTexts(dc);
}

LRESULT CXTThemePropertyPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Erasing is skipped because DrawPage fills the whole client; doing both would flicker.
    if (msg == WM_ERASEBKGND)
        return TRUE;
    if (msg == WM_PAINT) {
        CPaintDC dc(this);
        DrawPage(&dc);
        return 0;
    }
    return CPropertyPage::WindowProc(msg, wParam, lParam);
}

// ---- Standard page

CXTColorPageStandard::CXTColorPageStandard(CXTColorDialog* owner)
    : CXTThemePropertyPage(owner, XT_IDD_COLORSTANDARD)
{
}

void CXTColorPageStandard::DoDataExchange(CDataExchange* dx)
{
    CXTThemePropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 9149, m_hex);
}

BOOL CXTColorPageStandard::OnInitDialog()
{
    CXTThemePropertyPage::OnInitDialog();
    // Comes after the base call, when the page's theme and controls are in place.
    AdoptStatic(9129);
    return TRUE;
}

LRESULT CXTColorPageStandard::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_XTCOLOR_PICKED) {
        if (m_owner)
            m_owner->SetNewColor(static_cast<COLORREF>(wParam));
        return 0;
    }
    return CXTThemePropertyPage::WindowProc(msg, wParam, lParam);
}

// ---- Custom page

CXTColorPageCustom::CXTColorPageCustom(CXTColorDialog* owner)
    : CXTThemePropertyPage(owner, XT_IDD_COLORCUSTOM)
{
}

void CXTColorPageCustom::DoDataExchange(CDataExchange* dx)
{
    CXTThemePropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 9147, m_field);
    DDX_Control(dx, 9148, m_bar);
    // Attaches the controls before any values move, so the edits are already wrapped when DDX_Text
    // reaches them.
    for (int i = 0; i < 6; ++i) {
        DDX_Control(dx, kLabelIds[i], m_labels[i]);
        DDX_Control(dx, kSpinIds[i], m_spins[i]);
        DDX_Control(dx, kEditIds[i], m_edits[i]);
    }
    // Must keep the order of kEditIds, because the index alone pairs a value with its edit.
    int* const values[6] = {&m_red, &m_blue, &m_green, &m_hue, &m_luminance, &m_saturation};
    for (int i = 0; i < 6; ++i) {
        DDX_Text(dx, kEditIds[i], *values[i]);
        // Each range check directly follows its own transfer, so that a failure is reported
        // against the right edit.
        DDV_MinMaxInt(dx, kEditIds[i], *values[i], 0, 255);
    }
}

// Setting an edit's text sends EN_CHANGE at once, which would start OnEditChange with only some
// fields written. The flag's earlier value is put back, not FALSE, so a call made while it is
// already set leaves it set.
void CXTColorPageCustom::WriteFields()
{
    const BOOL writing = m_writing;
    m_writing = TRUE;
    UpdateData(FALSE);
    m_writing = writing;
}

BOOL CXTColorPageCustom::OnInitDialog()
{
    // Raised before the base call, whose first data exchange writes the edits, and held while the
    // spins are tied to them.
    m_writing = TRUE;
    CXTThemePropertyPage::OnInitDialog();
    for (int i = 0; i < 6; ++i) {
        m_spins[i].SetBuddy(&m_edits[i]);
        m_spins[i].SetRange(0, 255);
        m_edits[i].Initialize(this);
    }
    AdoptStatic(9129);
    for (int id : {9141, 9142, 9143, 9144, 9145, 9146})
        AdoptStatic(id);
    m_writing = FALSE;
    return TRUE;
}

void CXTColorPageCustom::SetValuesFrom(COLORREF colour, BOOL withHsl)
{
    m_red = GetRValue(colour);
    m_green = GetGValue(colour);
    m_blue = GetBValue(colour);
    if (withHsl)
        ColorRefToHslInt(colour, m_hue, m_saturation, m_luminance);
}

BOOL CXTColorPageCustom::OnSetActive()
{
    // Fetched on every activation, because the Standard page may have changed the colour while
    // this page was hidden. Without an owner the page starts from black.
    const COLORREF colour = m_owner ? m_owner->GetNewColor() : 0;
    m_field.SetColor(colour, TRUE);
    m_bar.SetColor(colour, TRUE);
    SetValuesFrom(colour, TRUE);
    WriteFields();
    return CXTThemePropertyPage::OnSetActive();
}

// The control that made the pick already holds the colour, so the comparison skips it and its
// marker stays under the mouse. After a pick on the bar, the field takes the colour but its
// crosshair stays put; after a pick on the field, the bar gets new shades and its pointer moves.
void CXTColorPageCustom::OnPicked(COLORREF colour)
{
    if (m_field.GetColor() != colour)
        m_field.SetColor(colour, FALSE);
    if (m_bar.GetColor() != colour)
        m_bar.SetColor(colour, TRUE);
    if (m_owner && m_owner->GetNewColor() != colour)
        m_owner->SetNewColor(colour);
    SetValuesFrom(colour, TRUE);
    WriteFields();
}

// Red, green and blue define a colour directly. Hue, saturation and luminance instead move a
// marker and take the colour of the pixel beneath it.
void CXTColorPageCustom::OnEditChange(UINT id)
{
    // A value that does not validate stops here: nothing follows from stale values.
    if (!UpdateData(TRUE))
        return;
    CRect field;
    m_field.GetClientRect(&field);
    COLORREF colour = 0;
    if (id == 9128 || id == 9130 || id == 9137) {
        colour = RGB(m_red, m_green, m_blue);
        // Done before OnPicked, which would set the field without moving the crosshair; finding
        // the colours equal, it now leaves the field alone.
        if (m_field.GetColor() != colour)
            m_field.SetColor(colour, TRUE);
        OnPicked(colour);
        return;
    }
    if (id == 9134 || id == 9133) {
        POINT pt = m_field.m_point;
        // Only the edited axis moves. Hue 128 in a field 200 wide gives 128 / 255 * 200 = 100.4,
        // so column 100, with the row unchanged.
        if (id == 9134) {
            m_field.m_hue = m_hue / 255.0;
            pt.x = static_cast<int>(field.Width() * m_field.m_hue);
        } else {
            m_field.m_saturation = m_saturation / 255.0;
            pt.y = field.Height() - static_cast<int>(field.Height() * m_field.m_saturation);
        }
        // No notification here: it would lead to OnPicked, which recomputes hue, saturation and
        // luminance and so overwrites the number being typed.
        m_field.PickPoint(pt, FALSE);
        colour = m_field.GetColor();
        if (m_bar.GetColor() != colour)
            m_bar.SetColor(colour, FALSE);
    } else if (id == 9132) {
        // Row 0 is the brightest, hence the subtraction: luminance 64 on a bar 92 high gives 92 -
        // 23 = row 69.
        const int h = m_bar.GetBarRect().Height();
        m_bar.m_luminance = m_luminance / 255.0;
        m_bar.PickPoint(POINT{0, h - static_cast<int>(h * m_bar.m_luminance)}, FALSE);
        colour = m_bar.GetColor();
        if (m_field.GetColor() != colour)
            m_field.SetColor(colour, FALSE);
    } else {
        return;
    }
    if (m_owner && m_owner->GetNewColor() != colour)
        m_owner->SetNewColor(colour);
    // Only red, green and blue are refreshed. Converting the pixel's rounded colour back could
    // change the value the user has just entered.
    SetValuesFrom(colour, FALSE);
    WriteFields();
}

LRESULT CXTColorPageCustom::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_XTCOLOR_PICKED) {
        OnPicked(static_cast<COLORREF>(wParam));
        return 0;
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && lParam) {
        // Changes caused by WriteFields or by the page's set-up are swallowed here.
        if (!m_writing)
            OnEditChange(LOWORD(wParam));
        return 0;
    }
    return CXTThemePropertyPage::WindowProc(msg, wParam, lParam);
}

// ---- dialog

CXTColorDialog::CXTColorDialog(COLORREF newColour, COLORREF current, DWORD style, CWnd* parent)
    : CPropertySheet(XT_IDS_COLORS, parent, 0), m_style(style), m_new(newColour),
      m_current(current)
{
    // Both pages are built and added before RevertResourceContext; a further page belongs inside
    // the same bracket.
    InitResourceContext();
    m_hasHelp = FALSE;
    m_standard = new CXTColorPageStandard(this);
    m_custom = new CXTColorPageCustom(this);
    // The order matters: OnInitDialog opens page 0, which is the Standard page.
    AddPage(m_standard);
    AddPage(m_custom);
    RevertResourceContext();
}

CXTColorDialog::~CXTColorDialog()
{
    // The window goes first, while the page objects still exist, because the pages' windows can
    // receive messages as they are destroyed.
    if (m_hWnd)
        DestroyWindow();
    delete m_standard;
    delete m_custom;
}

// The colour is stored even when nothing can be drawn yet; Paint picks it up from m_new later.
// When visible, only the new swatch and the hex text are refreshed, not the whole dialog.
void CXTColorDialog::SetNewColor(COLORREF colour)
{
    m_new = colour;
    if (!m_hWnd || !IsWindowVisible())
        return;
    CClientDC dc(this);
    dc.FillSolidRect(m_newRect, colour);
    if ((m_style & CPS_XT_SHOWHEXVALUE) && m_hexEdit.m_hWnd)
        m_hexEdit.SetWindowText(XTColorHexText(colour));
}

BOOL CXTColorDialog::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // Needs the tab control and both buttons, which exist only after the base call.
    RepositionControls();
    SetActivePage(0);
    return TRUE;
}

// Gathers the present rectangles, lets XTRepositionColorDialog compute the layout, then moves
// everything. If the tab or either button is absent, nothing is moved.
void CXTColorDialog::RepositionControls()
{
    HWND tab = GetTabControl();
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (!tab || !ok || !cancel)
        return;
    // GetWindowRect gives screen coordinates, while MoveWindow on a child expects the parent's
    // client coordinates.
    auto clientRect = [this](HWND child) {
        CRect rc;
        ::GetWindowRect(child, &rc);
        ScreenToClient(&rc);
        return rc;
    };
    CRect header;
    ::SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&header));
    CRect window;
    GetWindowRect(&window);
    POINT origin{0, 0};
    ClientToScreen(&origin);
    const XTColorDialogLayout l = XTRepositionColorDialog(
        clientRect(tab), header.Height(), clientRect(ok), clientRect(cancel), window, origin);
    ::MoveWindow(tab, l.tab.left, l.tab.top, l.tab.Width(), l.tab.Height(), TRUE);
    ::MoveWindow(ok, l.ok.left, l.ok.top, l.ok.Width(), l.ok.Height(), TRUE);
    ::MoveWindow(cancel, l.cancel.left, l.cancel.top, l.cancel.Width(), l.cancel.Height(), TRUE);
    if (m_hexEdit.m_hWnd)
        m_hexEdit.MoveWindow(l.hex);
    SetWindowPos(nullptr, l.window.left, l.window.top, l.window.Width(), l.window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CXTColorDialog::Paint(CDC* dc)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CXTPFontDC font(dc, &CXTAuxData::Instance().m_fontNormal);
    CRect client;
    GetClientRect(&client);
    CRect cancel;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDCANCEL), &cancel);
    ScreenToClient(&cancel);
    // The swatches line up with the Cancel button and hang from the client's bottom edge. With a
    // bottom of 300 the block spans 202 to 268, the labels take 22 rows above and below it, and
    // the inside, 203 to 267, splits at 235 into the new and current colours.
    CRect block(cancel.left, client.bottom - 98, cancel.right, client.bottom - 32);
    if (m_style & CPS_XT_SHOW3DSELECTION) {
        CRect outer = block;
        outer.InflateRect(3, 3);
        dc->Draw3dRect(outer, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        dc->Draw3dRect(block, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        dc->FrameSolidRect(block, ::GetSysColor(COLOR_WINDOWFRAME));
    }
    CRect above(block.left, block.top - 22, block.right, block.top);
    CRect below(block.left, block.bottom, block.right, block.bottom + 22);
    dc->DrawText(DialogText(XT_IDS_NEW), &above, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(DialogText(XT_IDS_CURRENT), &below, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect inner = block;
    inner.DeflateRect(1, 1);
    const int half = inner.Height() / 2;
    // Kept in a member because SetNewColor fills this rectangle outside painting.
    m_newRect = CRect(inner.left, inner.top, inner.right, inner.top + half);
    m_currentRect = CRect(inner.left, inner.top + half, inner.right, inner.top + 2 * half);
    dc->FillSolidRect(m_newRect, m_new);
    dc->FillSolidRect(m_currentRect, m_current);
}

LRESULT CXTColorDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE) {
        // The base creation must succeed first; returning -1 from WM_CREATE makes the window's
        // creation fail.
        if (CPropertySheet::WindowProc(msg, wParam, lParam) == -1)
            return -1;
        if (m_style & CPS_XT_SHOWHEXVALUE) {
            // Created with no size, since RepositionControls gives it its place once the dialog is
            // initialised. It starts with m_new's text because SetNewColor updates it only while
            // the dialog is visible.
            HWND edit = ::CreateWindowExA(WS_EX_STATICEDGE, "EDIT", XTColorHexText(m_new),
                                          WS_CHILD | WS_VISIBLE | ES_READONLY, 0, 0, 0, 0, m_hWnd,
                                          reinterpret_cast<HMENU>(XT_IDC_HEXEDIT),
                                          ::GetModuleHandleA(nullptr), nullptr);
            if (!edit)
                return -1;
            m_hexEdit.SubclassWindow(edit);
            m_hexEdit.SetFont(static_cast<HFONT>(CXTAuxData::Instance().m_fontNormal.m_hObject));
        }
        // Gives the chart its starting selection; SetNewColor does not update the chart
        // afterwards.
        m_standard->m_hex.SetSelectedColor(m_new);
        return 0;
    }
    if (msg == WM_PAINT) {
        CPaintDC dc(this);
        Paint(&dc);
        return 0;
    }
    return CPropertySheet::WindowProc(msg, wParam, lParam);
}
