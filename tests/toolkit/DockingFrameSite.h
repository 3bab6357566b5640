// A frame standing in for the application's main frame: a top bar, the pane manager and a view
// laid out through the size-parent record, a delayed layout carried out at idle time, and
// hidden dialogs attached as pane content when a pane is first shown.
#pragma once

#include "tests/toolkit/DockingTestSite.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"

#include <memory>
#include <vector>

class DockingFrameSite : public DockingTestSite {
public:
    static constexpr int kBarHeight = 26;

    explicit DockingFrameSite(bool visible = false, CRect rect = CRect(30, 30, 630, 430))
        : DockingTestSite(visible, rect)
    {
        bar = ::CreateWindowExA(0, "STATIC", "bar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_GRAYRECT, 0, 0, 0,
                                0, GetSafeHwnd(), nullptr, nullptr, nullptr);
        view = ::CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                                 0, GetSafeHwnd(), nullptr, nullptr, nullptr);
        manager.SetSiteRecalc([this](BOOL now) {
            if (now)
                RecalcLayout();
            else
                layoutPending = true;
        });
    }
    ~DockingFrameSite() override
    {
        manager.SetSiteRecalc(nullptr);
        for (HWND content : contents)
            if (::IsWindow(content))
                ::DestroyWindow(content);
    }

    // The bar layout pass: the top bar takes its strip, the manager the panes' room, the view
    // what is left. A query pass positions nothing and only answers the view's rectangle.
    CRect RecalcLayout(bool query = false)
    {
        ++layoutPasses;
        CRect client;
        GetClientRect(&client);
        XTPSizeParentParams params;
        params.rect = client;
        params.hDWP = query ? nullptr : ::BeginDeferWindowPos(8);
        if (params.hDWP)
            params.hDWP = ::DeferWindowPos(params.hDWP, bar, nullptr, client.left, client.top,
                                           client.Width(), kBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        params.rect.top += kBarHeight;
        ::SendMessageA(manager.GetSafeHwnd(), kXTPMessageSizeParent, 0,
                       reinterpret_cast<LPARAM>(&params));
        const CRect rest(params.rect);
        if (params.hDWP) {
            params.hDWP = ::DeferWindowPos(params.hDWP, view, nullptr, rest.left, rest.top,
                                           rest.Width(), rest.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            ::EndDeferWindowPos(params.hDWP);
        }
        // Requests made by the pass itself are served by it, as a frame's idle flags are
        // cleared after its layout.
        if (!query)
            layoutPending = false;
        return rest;
    }

    // The idle time of the frame's message loop: the delayed layout, then the idle update of
    // the manager and of every floating frame.
    void Idle()
    {
        if (layoutPending)
            RecalcLayout();
        ::SendMessageA(manager.GetSafeHwnd(), kXTPMessageIdleUpdate, TRUE, 0);
        for (CXTPDockingPaneBase* object : manager.GetCurrentLayout()->GetObjects())
            if (auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(object); frame && frame->GetSafeHwnd())
                ::SendMessageA(frame->GetSafeHwnd(), kXTPMessageIdleUpdate, TRUE, 0);
    }

    HWND bar = nullptr;
    HWND view = nullptr;
    int layoutPasses = 0;
    bool layoutPending = false;
    std::vector<HWND> contents;
    // Pane ids whose content was attached, in order.
    std::vector<int> attached;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == DockingNotifyMessage && wParam == DockingNotifyShowWindow) {
            auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
            // Recorded before the content exists: the pane is not shown yet.
            shownBeforeVisible.push_back(pane->GetHwnd() == nullptr ||
                                         !::IsWindowVisible(pane->GetHwnd()));
            if (!pane->IsValid()) {
                HWND content = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_WHITERECT, 0, 0,
                                                 10, 10, GetSafeHwnd(), nullptr, nullptr, nullptr);
                contents.push_back(content);
                pane->Attach(content);
                attached.push_back(pane->GetID());
            }
        }
        return DockingTestSite::WindowProc(msg, wParam, lParam);
    }

public:
    std::vector<bool> shownBeforeVisible;
};
