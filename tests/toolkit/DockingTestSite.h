// A hidden frame standing in for the application's main frame: it hosts a pane manager,
// answers the pane notification and records every notification and action.
#pragma once

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "tests/ui/WindowTestSupport.h"

#include <map>
#include <memory>
#include <vector>

class DockingTestSite : public CWnd {
public:
    struct Note {
        WPARAM code;
        LPARAM lParam;
        DockingActionRecord action;  // filled for DockingNotifyAction
    };

    explicit DockingTestSite(bool visible = false, CRect rect = CRect(30, 30, 630, 430))
    {
        // A shown site is a bordered popup, so a screenshot holds the panes and nothing else.
        const DWORD style = visible ? WS_POPUP | WS_BORDER | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
        CreateEx(0, nullptr, "docking site", style | WS_CLIPCHILDREN, rect, nullptr, 0);
        manager.InstallDockingPanes(this);
    }
    ~DockingTestSite() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    // The actions recorded, in order.
    std::vector<int> Actions() const
    {
        std::vector<int> actions;
        for (const Note& n : notes)
            if (n.code == DockingNotifyAction)
                actions.push_back(n.action.action);
        return actions;
    }
    // Lays the panes out in the client area as the frame's layout pass would.
    CRect LayOut()
    {
        CRect client;
        GetClientRect(&client);
        XTPSizeParentParams params;
        params.rect = client;
        params.hDWP = ::BeginDeferWindowPos(8);
        manager.GetCurrentLayout()->OnSizeParent(this, client, &params);
        ::EndDeferWindowPos(params.hDWP);
        return params.rect;
    }

    CXTPDockingPaneManager manager;
    std::vector<Note> notes;
    LRESULT closeAnswer = 0;
    std::map<int, int> cancelActions;  // action code -> cancel written back

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_ERASEBKGND) {
            // The view's place shows as the frame's workspace.
            CRect client;
            GetClientRect(&client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_APPWORKSPACE));
            return 1;
        }
        if (msg != DockingNotifyMessage)
            return CWnd::WindowProc(msg, wParam, lParam);
        Note note{wParam, lParam, {}};
        if (wParam == DockingNotifyAction) {
            auto* record = reinterpret_cast<DockingActionRecord*>(lParam);
            auto it = cancelActions.find(record->action);
            if (it != cancelActions.end())
                record->cancel = it->second;
            note.action = *record;
        }
        notes.push_back(note);
        return wParam == DockingNotifyClosePane ? closeAnswer : 0;
    }
};

// The container holding a pane, as a tabbed container.
inline CXTPDockingPaneTabbedContainer* TabbedOf(CXTPDockingPane* pane)
{
    return dynamic_cast<CXTPDockingPaneTabbedContainer*>(pane ? pane->GetContainer() : nullptr);
}

inline CXTPDockingPaneSplitterContainer* AsSplitter(CXTPDockingPaneBase* object)
{
    return dynamic_cast<CXTPDockingPaneSplitterContainer*>(object);
}
