// Fixtures of the command-bar tests: a recording site window, a laid-out test bar, test menus.
#pragma once

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/ControlRowLayout.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/common/XTPDCGuards.h"

#include "platform/fw/CCmdUI.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CMenu.h"
#include "tests/ui/WindowTestSupport.h"

#include <functional>
#include <string>
#include <vector>

// The top-level window the bars belong to: records what they send it.
class CommandSite : public CWnd {
public:
    struct Sent {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    explicit CommandSite(bool visible = true)
    {
        CreateEx(0, DefaultClassName(), "site", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0),
                 CRect(40, 40, 640, 440), nullptr, 0);
    }
    // Destroys the window while the overrides and the vectors below still exist, since messages
    // sent during destruction arrive in WindowProc.
    ~CommandSite() override { DestroyWindow(); }

    // Kept in order of arrival and not cleared by this class, so counts cover the whole life of
    // the site unless a test empties it.
    std::vector<Sent> sent;
    // Returned to the sender of UWM_CONTROL_EXECUTE, which lets a test choose the site's answer;
    // the other recorded messages return 0.
    LRESULT executeAnswer = 0;
    // Commands whose update handler exists; checked ones answer checked.
    std::vector<UINT> handled;
    // Counts only for ids that are also in handled, because OnCmdMsg searches that list first.
    std::vector<UINT> checked;
    // Runs after a WM_COMMAND is recorded, as the command's handler.
    std::function<void()> onCommand;

    std::vector<WPARAM> Commands() const { return Of(WM_COMMAND); }
    std::vector<WPARAM> Executes() const { return Of(UWM_CONTROL_EXECUTE); }
    // Keeps only wParam, in order of arrival; for WM_COMMAND its low word is the command id.
    std::vector<WPARAM> Of(UINT msg) const
    {
        std::vector<WPARAM> out;
        for (const Sent& s : sent)
            if (s.msg == msg)
                out.push_back(s.wParam);
        return out;
    }

protected:
    // Recorded messages end here and do not reach CWnd, so a WM_COMMAND is noted and answered but
    // not routed on to OnCmdMsg.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case UWM_CONTROL_EXECUTE:
            sent.push_back({msg, wParam, lParam});
            return executeAnswer;
        case WM_COMMAND:
            // Recorded before the callback runs, so the callback already finds its own command in
            // the list.
            sent.push_back({msg, wParam, lParam});
            if (onCommand)
                onCommand();
            return 0;
        case UWM_CONTROL_SELECTED:
        case UWM_POPUP_CLOSED:
        case UWM_POPUP_INITIALIZING:
        case 0x362:
        case 0x375:
            sent.push_back({msg, wParam, lParam});
            return 0;
        default:
            return CWnd::WindowProc(msg, wParam, lParam);
        }
    }
    // Plays the part of the command handlers. With handled {101} and checked {101, 102}, an update
    // of 101 enables and checks it, while 102 gets FALSE as a command without a handler. For
    // CN_COMMAND a handled id is only reported as handled and nothing is run; other ids go on to
    // the base class.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override
    {
        if (code == CN_UPDATE_COMMAND_UI && extra) {
            for (UINT h : handled)
                if (h == id) {
                    auto* ui = static_cast<CCmdUI*>(extra);
                    ui->Enable(TRUE);
                    bool on = false;
                    for (UINT c : checked)
                        on = on || c == id;
                    // Set in both cases, so a check mark left from an earlier update is cleared
                    // once the id leaves the checked list.
                    ui->SetCheck(on ? 1 : 0);
                    return TRUE;
                }
            return FALSE;
        }
        if (code == CN_COMMAND) {
            for (UINT h : handled)
                if (h == id)
                    return TRUE;
        }
        return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }
};

// A bar laid out in one row (or column) over its controls, as a toolbar would be.
class TestBar : public CXTPCommandBar {
public:
    explicit TestBar(XTPBarPosition position = kBarTop, XTPBarType type = kBarTypeNormal)
    {
        m_barPosition = position;
        m_barType = type;
    }
    BOOL Create(CWnd* site, const CRect& rect, DWORD exStyle = 0)
    {
        return CreateEx(exStyle, DefaultClassName(), "", WS_CHILD | WS_VISIBLE, rect, site, 1);
    }
    void OnRecalcLayout() override { Layout(); }
    void SetBarPosition(XTPBarPosition position) { m_barPosition = position; }
    // Commits a layout of the controls along the bar's long side: a horizontal bar 400 wide and 30
    // high passes 400 as the available length, a vertical one passes its height. The margin is 2
    // on each side.
    void Layout()
    {
        // Without a window there is no client area or device context to measure with; the pending
        // flag then stays set.
        if (!GetSafeHwnd())
            return;
        CRect client;
        GetClientRect(&client);
        CClientDC dc(this);
        const BOOL vertical = IsVerticalPosition();
        const DWORD mode = kLayoutCommit | (vertical ? kLayoutVertical : kLayoutHorzDock);
        m_controls->CalcDynamicSize(&dc, vertical ? client.Height() : client.Width(), mode,
                                    CRect(2, 2, 2, 2));
        // The layout has just been done, so the request for it is withdrawn; other pending bits
        // are kept.
        m_pending &= ~kPendingLayout;
        Invalidate(FALSE);
    }
};

// The paint manager the tests draw with (theme 0 unless one is installed).
inline CXTPPaintManager* EnsurePaintManager()
{
    // A theme that a test installed earlier is left in place.
    if (!CXTPPaintManager::Instance())
        CXTPPaintManager::SetTheme(0);
    return CXTPPaintManager::Instance();
}

// Menus built item by item; the menu owns its submenus.
class TestMenu {
public:
    TestMenu() : m_menu(::CreatePopupMenu()) {}
    ~TestMenu()
    {
        // Null once the menu has been handed to a parent, whose own destruction takes its submenus
        // along; destroying it here too would free it twice.
        if (m_menu)
            ::DestroyMenu(m_menu);
    }
    // A copy would hold the same handle, and both destructors would destroy it.
    TestMenu(const TestMenu&) = delete;
    TestMenu& operator=(const TestMenu&) = delete;
    TestMenu& Item(const char* text, UINT id, UINT flags = 0)
    {
        ::AppendMenuA(m_menu, MF_STRING | flags, id, text);
        return *this;
    }
    TestMenu& Separator()
    {
        ::AppendMenuA(m_menu, MF_SEPARATOR, 0, nullptr);
        return *this;
    }
    // Takes sub's menu.
    TestMenu& Popup(const char* text, TestMenu& sub)
    {
        ::AppendMenuA(m_menu, MF_POPUP | MF_STRING, (UINT_PTR)sub.m_menu, text);
        // Ownership moves to this menu and sub is left empty, so sub must be filled before it is
        // passed in. In a chain of recent into file into menu, only the last one still destroys
        // anything.
        sub.m_menu = nullptr;
        return *this;
    }
    // Lent, not given away: the handle is valid only as long as this object owns it.
    HMENU Handle() const { return m_menu; }

private:
    HMENU m_menu;
};

// Loads a menu into a bar through CMenu without taking the handle.
inline BOOL LoadInto(CXTPCommandBar* bar, HMENU menu, BOOL removeExisting = TRUE)
{
    CMenu wrapper;
    wrapper.Attach(menu);
    const BOOL loaded = bar->LoadMenu(&wrapper, removeExisting);
    // Gives up the handle before the wrapper goes out of scope, so the menu still belongs to the
    // caller afterwards.
    wrapper.Detach();
    return loaded;
}
