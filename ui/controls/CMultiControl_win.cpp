// The parameter control's window: creation, messages, notifications and the editors it opens.
#include "ui/controls/CMultiControl.h"

#include "ui/controls/CInplaceEdit.h"
#include "ui/controls/DarkColors.h"
#include "platform/base/CStringArray.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/FrameState.h"
#include "toolkit/common/CXTColorPopup.h"
#include "toolkit/common/XTColorSelectorRules.h"

#include <algorithm>

// Creation by run-time class goes through the default constructor, which therefore has to work
// before there is a window.
IMPLEMENT_DYNCREATE(CMultiControl, CWnd)

CMultiControl::CMultiControl()
{
    LOGFONTA lf{};
    // A negative height asks for a character height of 11 pixels, not counting the internal
    // leading.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = 0x20;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    m_font.CreateFontIndirect(&lf);
    // The second font reuses the structure, so weight, pitch and face carry over from the first.
    lf.lfHeight = -9;
    lf.lfCharSet = ANSI_CHARSET;
    m_listFont.CreateFontIndirect(&lf);
}

CMultiControl::~CMultiControl()
{
    // The window goes while the object is still a CMultiControl, so messages sent during
    // destruction still find its WindowProc and members.
    if (m_hWnd)
        DestroyWindow();
    if (m_canvasBitmap)
        ::DeleteObject(m_canvasBitmap);
}

BOOL CMultiControl::Create(const RECT& rect, CWnd* parent)
{
    // WS_CLIPCHILDREN keeps the control's painting off the editors that open as its child windows.
    const BOOL created = CreateEx(0, DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                                  parent, kRuntimeControlId);
    if (created)
        ShowWindow(SW_SHOW);
    return created;
}

void CMultiControl::SetActive(int flag)
{
    SetActiveFlag(flag);
    if (m_hWnd)
        RedrawNow();
}

// Posted, so the parent reacts after the current input has been handled; HostNotifyNow is the
// waiting counterpart. The window handle in lParam tells the parent which control reports, as with
// a scroll bar.
void CMultiControl::NotifyParent(int code)
{
    if (!m_hWnd)
        return;
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageA(parent, WM_HSCROLL, NotifyWParam(code), (LPARAM)m_hWnd);
}

// Takes screen coordinates and returns 1 only if the point lies in this visible, enabled control;
// 0 leaves the wheel to the caller.
int CMultiControl::ForwardMouseWheel(UINT flags, short delta, POINT screen)
{
    (void)flags;
    if (!m_hWnd || !::IsWindow(m_hWnd) || !IsWindowVisible() || !IsWindowEnabled())
        return 0;
    POINT pt = screen;
    ScreenToClient(&pt);
    RECT client;
    GetClientRect(&client);
    if (!::PtInRect(&client, pt))
        return 0;
    WheelStep(delta, pt);
    return 1;
}

BOOL CMultiControl::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !m_hWnd || !IsWindowEnabled())
        return FALSE;
    const UINT vk = (UINT)msg->wParam;
    // The mask drops the high bits, which mark dead keys. The character is the unshifted one, and
    // keys without a character give 0.
    const UINT mapped = ::MapVirtualKeyA(vk, 2 /* MAPVK_VK_TO_CHAR */) & 0x7FFF;
    return KeyDown(vk, (char)mapped) ? TRUE : FALSE;
}

bool CMultiControl::FinishOpenEditor()
{
    const HWND focus = ::GetFocus();
    if (m_hWnd && focus == m_hWnd)
        return FinishTyping();
    if (!m_hWnd || !focus || !::IsChild(m_hWnd, focus))
        return false;
    // The editors report as they lose the focus, which Enter gives to this control too.
    m_endingForCommand = true;
    // Losing the focus is handled inside this call, so the flag needs to be set only around it.
    SetFocus();
    m_endingForCommand = false;
    return true;
}

LRESULT CMultiControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // This message number comes from a function call and so cannot be a case label.
    if (msg == AfxFinishEditMessage())
        return FinishOpenEditor() ? 1 : 0;
    // The casts to short keep the sign: with the mouse captured and 5 pixels left of the window,
    // the low word is 0xFFFB and must become -5.
    const POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
    // Cases that break also reach CWnd::WindowProc; those that return keep the message from it.
    switch (msg) {
    // Nothing is erased, which avoids flicker, but whatever OnPaint leaves out keeps its old
    // pixels.
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
        LButtonDown(pt);
        break;
    case WM_MOUSEMOVE:
        MouseMove(pt);
        break;
    case WM_LBUTTONUP:
        LButtonUp();
        break;
    case WM_RBUTTONDOWN:
        if (!RButtonDown(pt))
            return 0;
        break;
    case WM_MOUSEWHEEL: {
        // Wheel messages carry screen coordinates, unlike the button and move messages above.
        POINT client{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ScreenToClient(&client);
        WheelStep((short)HIWORD(wParam), client);
        return 0;
    }
    case WM_TIMER:
        TimerTick((UINT_PTR)wParam);
        // The wheel timer runs on until HostKillTimer; other timers fire once and are stopped
        // here.
        if (wParam != kWheelTimer) {
            KillTimer(wParam);
            break;
        }
        return 0;
    case WM_KILLFOCUS:
        FocusLost();
        break;
    case UWM_INPLACE_EDIT_DONE:
        EditDone((int)wParam, reinterpret_cast<const char*>(lParam));
        return 0;
    case UWM_INPLACE_COMBO_DONE:
        ComboDone((int)lParam);
        return 0;
    case UWM_COLOR_SELENDOK:
        ColorChosen((COLORREF)wParam);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CMultiControl::HostRepaintNow()
{
    if (m_hWnd)
        RedrawNow();
}

// Only marks the window for a later WM_PAINT, so several calls can end in one repaint.
void CMultiControl::HostRepaint()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

void CMultiControl::HostSetFocus()
{
    if (m_hWnd)
        SetFocus();
}

void CMultiControl::HostCapture()
{
    if (m_hWnd)
        SetCapture();
}

void CMultiControl::HostReleaseCapture()
{
    // The check keeps this from taking the capture away from another window that has it by now.
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CMultiControl::HostStartTimer()
{
    // Setting a timer that is already running restarts its 100 milliseconds, so repeated calls put
    // the tick off.
    if (m_hWnd)
        SetTimer(kWheelTimer, 100);
}

void CMultiControl::HostKillTimer()
{
    if (m_hWnd)
        KillTimer(kWheelTimer);
}

RECT CMultiControl::HostClientRect() const
{
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    return client;
}

bool CMultiControl::HostWindowEnabled() const
{
    // Without a window the control counts as enabled.
    return !m_hWnd || IsWindowEnabled();
}

bool CMultiControl::HostCtrlDown() const
{
    return IsKeyDown(VK_CONTROL);
}

bool CMultiControl::HostIsShortcut(UINT vk, char ch) const
{
    // The keys of the frame the control sits in, as its accelerators would take them.
    CFrameWnd* frame = m_hWnd ? CFrameWnd::GetTopLevelFrameOf(m_hWnd) : nullptr;
    if (!frame || !frame->GetDefaultAccelerator())
        return false;
    // Collected as accelerator flags, so Ctrl and Shift held together give FCONTROL | FSHIFT;
    // VK_MENU is the Alt key.
    BYTE modifiers = 0;
    if (IsKeyDown(VK_CONTROL))
        modifiers |= FCONTROL;
    if (IsKeyDown(VK_SHIFT))
        modifiers |= FSHIFT;
    if (IsKeyDown(VK_MENU))
        modifiers |= FALT;
    return AfxIsAcceleratorKey(frame->GetDefaultAccelerator(), vk, ch, modifiers);
}

void CMultiControl::HostNotifyNow(int code)
{
    if (!m_hWnd)
        return;
    // Sent, so the parent has finished with the code before the next statement of the caller runs.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, WM_HSCROLL, NotifyWParam(code), (LPARAM)m_hWnd);
}

void CMultiControl::HostOpenColorPopup(int item, const RECT& area)
{
    RECT screen = area;
    ClientToScreen(&screen);
    auto* popup = new CXTColorPopup(TRUE);
    const COLORREF current = (COLORREF)(unsigned)Item(item).value;
    const COLORREF fallback = (COLORREF)(unsigned)Item(item).extra;
    if (!popup->Create(screen, this, 6, current, fallback)) {
        // A window that failed to come up deletes nothing itself.
        if (!popup->m_hWnd)
            delete popup;
        return;
    }
    popup->SetFocus();
}

void CMultiControl::HostOpenEdit(int item, const RECT& rect, const CString& text, bool numeric, bool multiLine)
{
    auto* edit = new CInplaceEdit;
    edit->m_numeric = numeric;
    edit->m_minimum = 0;
    edit->m_maximum = 0;
    edit->m_textLimit = 0;
    edit->m_itemIndex = item;
    const BOOL created = multiLine ? edit->CreateMultiLine(rect, this, text) : edit->Create(rect, this, text);
    // Deleted here only if no window came up; once there is one, the object's life is tied to it.
    if (!created && !edit->m_hWnd)
        delete edit;
}

void CMultiControl::HostOpenCombo(int item, const RECT& rect, const std::vector<CString>& texts, int value)
{
    (void)item;
    CStringArray choices;
    for (const CString& text : texts)
        choices.Add(text);
    // The constructor itself creates the window, so success can only be asked for afterwards.
    auto* combo = new CInPlaceComboBox(this, rect, choices, value);
    if (!combo->IsCreated())
        delete combo;
}
