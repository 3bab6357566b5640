/*
 * Runs a tabbed modal dialog from a template built in memory. DoModal creates the sheet, and
 * WM_INITDIALOG leads to OnInitDialog, which adds the tab control and buttons, calls Layout and
 * opens the start page; a message loop then runs until EndDialog sets m_modalDone. SetActivePage
 * creates a page's window when it is first shown, so loops over m_pages must test m_hWnd. Leaving
 * a page goes through its OnKillActive, which can refuse. The sheet does not delete its pages, so
 * they must outlive it in use.
 */
#include "platform/fw/CPropertySheet.h"

#include "platform/fw/MessagePump.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kMargin = 7;  // dialog units around the tab and the buttons
constexpr int kButtonW = 50, kButtonH = 14, kButtonGap = 6;
// The button row is laid out for OK, Cancel, Apply and Help, so a sheet is never narrower.
constexpr int kButtonSlots = 4;

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_captionId(captionId)
{
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // Copies the controls into the members; a failed validation returns FALSE, which is what holds
    // the user on the page.
    return UpdateData(TRUE);
}

CString CPropertyPage::GetCaption() const
{
    // The string resource comes first, then the live window's title, then the raw template. The
    // last is needed because OnInitDialog asks for tab captions before the page windows exist.
    CString caption;
    if (m_captionId) {
        char text[256] = {};
        ::LoadStringA(::GetModuleHandleA(nullptr), m_captionId, text, sizeof(text));
        caption = text;
    } else if (m_hWnd) {
        caption = GetWindowText();
    } else if (const BYTE* t = reinterpret_cast<const BYTE*>(LoadDialogResource(m_templateId))) {
        // Skip the header, the menu and the class to the caption.
        const bool ex = reinterpret_cast<const WORD*>(t)[1] == 0xFFFF;
        // The fixed header is 18 bytes in a plain template and 26 in an extended one, which is
        // marked by 0xFFFF in its second word.
        const WORD* p = reinterpret_cast<const WORD*>(t + (ex ? 26 : 18));
        for (int field = 0; field < 2; ++field) {
            // 0xFFFF announces an ordinal in the next word, so two words are skipped. Otherwise
            // the field is a zero-terminated wide string, and an empty one takes a single word.
            if (*p == 0xFFFF)
                p += 2;
            else
                p += std::wcslen(reinterpret_cast<const wchar_t*>(p)) + 1;
        }
        char text[256] = {};
        ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(p), -1, text,
                              sizeof(text), nullptr, nullptr);
        caption = text;
    }
    return caption;
}

SIZE CPropertyPage::GetTemplateSize() const
{
    const BYTE* t = reinterpret_cast<const BYTE*>(LoadDialogResource(m_templateId));
    if (!t)
        return SIZE{0, 0};
    const bool ex = reinterpret_cast<const WORD*>(t)[1] == 0xFFFF;
    // The width follows style, extended style, item count, x and y: 4 + 4 + 2 + 2 + 2 = 14 bytes.
    // In the extended header it lies at 22.
    const short* size = reinterpret_cast<const short*>(t + (ex ? 22 : 14));
    return SIZE{size[0], size[1]};
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_startPage(selectPage)
{
    char text[256] = {};
    ::LoadStringA(::GetModuleHandleA(nullptr), captionId, text, sizeof(text));
    m_caption = text;
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // The page keeps a pointer back to the sheet, and the sheet stores the page without taking
    // ownership.
    page->m_sheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_active >= 0 ? m_pages[m_active] : nullptr;
}

CPropertySheet* FindPropertySheet(CWnd* pageChild)
{
    // Climbs from the control through its page to the sheet; a window that is not a sheet fails
    // the cast and is passed over.
    for (HWND h = pageChild ? pageChild->m_hWnd : nullptr; h; h = ::GetParent(h))
        if (auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(h)))
            return sheet;
    return nullptr;
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty())
        return -1;
    // An empty in-memory template; OnInitDialog adds the controls and sizes the sheet.
    std::vector<WORD> tmpl(64, 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(tmpl.data());
    header->style = DS_MODALFRAME | DS_3DLOOK | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    size_t at = sizeof(DLGTEMPLATE) / sizeof(WORD);
    at += 3;  // no menu, the default class, an empty title
    // DS_SETFONT requires the point size and the face name right after the title. With 9 header
    // words, 3 empty fields, the size and 14 words of name, 27 of the 64 words are used.
    tmpl[at++] = 8;
    for (const char* face = "MS Sans Serif"; *face; ++face)
        tmpl[at++] = static_cast<WORD>(*face);
    tmpl[at++] = 0;

    HWND owner = GetSafeOwner(m_pParentWnd);
    // Reset before creation, because OnInitDialog runs inside it and may already call EndDialog.
    // The -1 remains if the loop ends without EndDialog.
    m_modalDone = FALSE;
    m_modalResult = -1;
    m_modalOwner.Begin(owner);
    HWND hwnd = CreateHooked([&] {
        return ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), header, owner,
                                            NullDialogProc, 0);
    });
    if (!hwnd) {
        // Creation can fail after the handle was attached, so the stale handle is let go.
        if (m_hWnd)
            Detach();
        m_modalOwner.Release();
        return -1;
    }
    // A sheet that was ended during its initialization is never shown.
    if (!m_modalDone) {
        ShowUnasked(hwnd, SW_SHOWNORMAL);
        ::UpdateWindow(hwnd);
    }
    while (!m_modalDone && ::IsWindow(hwnd)) {
        if (!FwPumpMessage())
            break;
    }
    // EndDialog has normally made this call already; here it covers a loop that stopped for
    // another reason.
    m_modalOwner.End(hwnd);
    if (::IsWindow(hwnd)) {
        for (CPropertyPage* page : m_pages)
            if (page->m_hWnd)
                page->DestroyWindow();
        DestroyWindow();
    }
    // Needed before another DoModal: with an old m_active, SetActivePage would take the start page
    // as already shown and never create it.
    m_tab = nullptr;
    m_active = -1;
    // Windows that died along with the sheet leave their handles in the page objects; detaching
    // lets the next run create them again.
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd && !::IsWindow(page->m_hWnd))
            page->Detach();
    return m_modalResult;
}

void CPropertySheet::EndDialog(int result)
{
    // Only records the outcome. DoModal destroys the window after its loop, so the calling handler
    // still has a live window.
    m_modalResult = result;
    m_modalDone = TRUE;
    m_modalOwner.End(m_hWnd);
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
}

void CPropertySheet::Layout()
{
    // Pixels from dialog units of the sheet's font.
    auto map = [this](int l, int t, int r, int b) {
        RECT rc{l, t, r, b};
        ::MapDialogRect(m_hWnd, &rc);
        return CRect(rc);
    };
    // Width and height are maximized separately: pages of 200 x 100 and 150 x 120 give an area of
    // 200 x 120.
    SIZE page{0, 0};
    for (CPropertyPage* p : m_pages) {
        const SIZE s = p->GetTemplateSize();
        page.cx = std::max(page.cx, s.cx);
        page.cy = std::max(page.cy, s.cy);
    }
    // Not a real rectangle but four lengths converted in one call: left and top are the margins,
    // right and bottom the button's width and height.
    const CRect margin = map(kMargin, kMargin, kButtonW, kButtonH);
    const CRect gap = map(kButtonGap, 0, 0, 0);
    const CRect pagePixels = map(0, 0, page.cx, page.cy);

    // The tab control around the page area.
    RECT tabRect{0, 0, pagePixels.Width(), pagePixels.Height()};
    ::SendMessageA(m_tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tabRect));
    // TCM_ADJUSTRECT grows the page area to the whole control and can make left and top negative,
    // so the size is taken from differences.
    int tabW = tabRect.right - tabRect.left, tabH = tabRect.bottom - tabRect.top;
    const int buttonW = margin.right, buttonH = margin.bottom;
    // The least width is 4 * 50 + 3 * 6 = 218 dialog units.
    tabW = std::max(tabW, static_cast<int>(kButtonSlots * buttonW + (kButtonSlots - 1) * gap.left));
    const int m = margin.left;
    ::MoveWindow(m_tab, m, margin.top, tabW, tabH, FALSE);

    const int buttonTop = margin.top + tabH + m;
    const int right = m + tabW;
    ::MoveWindow(::GetDlgItem(m_hWnd, IDCANCEL), right - buttonW, buttonTop, buttonW, buttonH, FALSE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDOK), right - 2 * buttonW - gap.left, buttonTop, buttonW,
                 buttonH, FALSE);

    // Starts as the client area with a margin on each side, then grows by the caption and borders.
    RECT window{0, 0, right + m, buttonTop + buttonH + m};
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    const int w = window.right - window.left, h = window.bottom - window.top;
    RECT area{};
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowVisible(owner))
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Centred on the area, but never left of or above its corner: a width of 400 in an area from 0
    // to 300 gives -50, raised to 0.
    SetWindowPos(nullptr, std::max(area.left, (area.left + area.right - w) / 2),
                 std::max(area.top, (area.top + area.bottom - h) / 2), w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertySheet::OnInitDialog()
{
    SetWindowText(m_caption);
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    HFONT font = GetFontHandle();
    // The 10 x 10 size is a placeholder until Layout moves the control.
    m_tab = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                              WS_CLIPSIBLINGS, 0, 0, 10, 10, m_hWnd,
                              reinterpret_cast<HMENU>(0x3020), instance, nullptr);
    ::SendMessageA(m_tab, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (int i = 0; i < GetPageCount(); ++i) {
        // Must live until the insert message returns, since item.pszText points into it.
        CString caption = m_pages[i]->GetCaption();
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(static_cast<const char*>(caption));
        ::SendMessageA(m_tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    const struct {
        int id;
        const char* text;
        DWORD style;
    } buttons[] = {{IDOK, "OK", BS_DEFPUSHBUTTON}, {IDCANCEL, "Cancel", BS_PUSHBUTTON}};
    for (const auto& b : buttons) {
        HWND button = ::CreateWindowExA(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                        b.style, 0, 0, 10, 10, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)),
                                        instance, nullptr);
        ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Layout needs the controls made above, and must come before SetActivePage, which places the
    // page by the tab control's rectangle.
    Layout();
    SetActivePage(std::min<int>(m_startPage, GetPageCount() - 1));
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount() || !m_hWnd)
        return FALSE;
    if (index == m_active)
        return TRUE;
    CPropertyPage* old = GetActivePage();
    // On a refusal the highlight is put back on the page still shown. TCM_SETCURSEL sends no
    // selection notification, so this does not re-enter WindowProc.
    if (old && !old->OnKillActive()) {
        ::SendMessageA(m_tab, TCM_SETCURSEL, m_active, 0);
        return FALSE;
    }
    CPropertyPage* page = m_pages[index];
    if (!page->m_hWnd) {
        page->m_hasHelp = m_hasHelp;
        if (!page->Create(page->GetTemplateId(), this))
            return FALSE;
        // At the top left of the tab's page area, in the template's own size.
        RECT area;
        ::GetWindowRect(m_tab, &area);
        ScreenToClient(&area);
        ::SendMessageA(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        // Converted only after creation, because the units depend on the font of the page's own
        // window.
        const SIZE units = page->GetTemplateSize();
        RECT size{0, 0, units.cx, units.cy};
        ::MapDialogRect(page->m_hWnd, &size);
        ::SetWindowPos(page->m_hWnd, m_tab, area.left, area.top, size.right, size.bottom,
                       SWP_NOACTIVATE);
    }
    // Set before OnSetActive, so that a page asking the sheet for the active page finds itself.
    m_active = index;
    ::SendMessageA(m_tab, TCM_SETCURSEL, index, 0);
    page->OnSetActive();
    // The new page appears before the old one is hidden, so the area is not left bare in between.
    page->ShowWindow(SW_SHOW);
    if (old && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    return TRUE;
}

void CPropertySheet::OnOK()
{
    // Only the active page is asked, since the others were asked when they were left. Pages never
    // opened have no window and get no OnOK.
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd)
            p->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd)
            p->OnCancel();
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0) {
        const int n = GetPageCount();
        // Stepping by n - 1 is one step back modulo n: from page 0 of 3, (0 + 2) % 3 = 2, the last
        // page.
        const int step = ::GetKeyState(VK_SHIFT) < 0 ? n - 1 : 1;
        SetActivePage((m_active + step) % n);
        return TRUE;
    }
    return m_hWnd && ::IsDialogMessageA(m_hWnd, msg);
}

LRESULT CPropertySheet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        EndCreate();
        return OnInitDialog();
    case WM_COMMAND:
        // A zero lParam means the command came from no control. From a button only a click counts,
        // so its other notifications do not close the sheet.
        if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
            if (LOWORD(wParam) == IDOK) {
                OnOK();
                return 0;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                return 0;
            }
        }
        break;
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        if (nm->hwndFrom == m_tab && nm->code == TCN_SELCHANGING) {
            CPropertyPage* page = GetActivePage();
            // A nonzero result makes the tab control keep its present selection.
            return page && !page->OnKillActive();
        }
        if (nm->hwndFrom == m_tab && nm->code == TCN_SELCHANGE) {
            const int index = static_cast<int>(::SendMessageA(m_tab, TCM_GETCURSEL, 0, 0));
            // Already left: show the page without asking again.
            m_active = -1;
            // With m_active at -1, SetActivePage knows of no old page to hide, so that is done
            // here.
            for (CPropertyPage* p : m_pages)
                if (p->m_hWnd && p != m_pages[index])
                    p->ShowWindow(SW_HIDE);
            SetActivePage(index);
            return 0;
        }
        break;
    }
    case WM_CLOSE: OnCancel(); return 0;
    default: break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
