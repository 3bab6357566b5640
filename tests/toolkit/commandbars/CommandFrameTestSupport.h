// The test frame: a toolkit frame with the host, the menu bar from the test menu and, when
// asked, the "Standard" toolbar from the test toolbar resource; it records what reaches its
// window procedure.
#pragma once

#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"
#include "tests/toolkit/commandbars/TestFrame.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/CXTPFrameWnd.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/common/CXTPImageManager.h"

#include <vector>

// Builds a live frame window for command bar tests and keeps a log of some of the messages that
// reach it. FrameFixture creates the frame, optionally gives it an MDI client, then initialises
// the command bars, adds the bars asked for and shows the window; the order matters because each
// step uses the result of the one before. TestCommandFrame logs a message before the toolkit
// handles it, and tests read the log back through Of. The fixture's pointers start as null and are
// filled in as construction gets further, so a test has to check the ones it uses.
class TestCommandFrame : public CXTPFrameWnd {
public:
    std::vector<MSG> received;
    bool handlesCustomize = false;

    // Gives the wParam of each logged message of one kind in order of arrival, so a test can
    // compare a whole sequence; an empty result means none arrived.
    std::vector<WPARAM> Of(UINT msg) const
    {
        std::vector<WPARAM> out;
        for (const MSG& m : received)
            if (m.message == msg)
                out.push_back(m.wParam);
        return out;
    }

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override
    {
        // Only CN_COMMAND is claimed here. Other codes for the same id, such as the update query,
        // still take the base class route.
        if (handlesCustomize && id == kXTPIdCustomize && code == CN_COMMAND)
            return TRUE;
        return CXTPFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Logging comes before the base call, so a message sent while this one is being handled
        // appears after it in the log.
        if (msg == WM_COMMAND || msg == WM_SYSKEYUP || msg == WM_CONTEXTMENU ||
            msg == WM_SYSCOMMAND)
            received.push_back(MSG{m_hWnd, msg, wParam, lParam, 0, {0, 0}});
        return CXTPFrameWnd::WindowProc(msg, wParam, lParam);
    }
};

// Owns a test frame (frames delete themselves when their window goes).
class FrameFixture {
public:
    struct Options {
        bool toolbar = true;
        bool menuBar = true;
        bool mdiClient = false;
        bool handlesCustomize = false;
        bool visible = true;
    };

    FrameFixture() : FrameFixture(Options()) {}
    explicit FrameFixture(Options options)
    {
        EnsurePaintManager();
        frame = new TestCommandFrame;
        // Set before LoadFrame, so that commands routed during window creation already see it.
        frame->handlesCustomize = options.handlesCustomize;
        if (!frame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr,
                              nullptr)) {
            delete frame;
            frame = nullptr;
            return;
        }
        frame->MoveWindow(40, 40, 640, 480);
        if (options.mdiClient) {
            // The client gets no window menu, and its children are numbered from kFirstMdiChildId
            // upwards.
            CLIENTCREATESTRUCT ccs{nullptr, kFirstMdiChildId};
            mdiClient = ::CreateWindowExA(0, "MDICLIENT", nullptr,
                                          WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 100, 100,
                                          frame->m_hWnd, nullptr, nullptr, &ccs);
        }
        // On failure the frame stays alive for the destructor to destroy, while host, menuBar and
        // toolBar remain null.
        if (!frame->InitCommandBars())
            return;
        host = frame->GetCommandBars();
        if (options.menuBar)
            menuBar = host->SetMenu("Menu Bar", IDR_TEST_FRAME);
        if (options.toolbar) {
            toolBar = host->Add("Standard", kBarTop);
            if (toolBar)
                toolBar->LoadToolBar(IDR_TEST_FRAME);
        }
        if (options.visible) {
            frame->ShowWindow(SW_SHOW);
            ::SetForegroundWindow(frame->m_hWnd);
        }
        // The layout runs after the bars exist and the window has its final size.
        frame->RecalcLayout();
        PumpPending();
    }
    ~FrameFixture()
    {
        XTPMouseManager()->SendTrackLost();
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        PumpPending();
    }
    // A copy would hold the same frame pointer and destroy the window a second time.
    FrameFixture(const FrameFixture&) = delete;
    FrameFixture& operator=(const FrameFixture&) = delete;

    static constexpr UINT kFirstMdiChildId = 0xFF00;

    TestCommandFrame* frame = nullptr;
    CXTPCommandBars* host = nullptr;
    CXTPMenuBar* menuBar = nullptr;
    CXTPToolBar* toolBar = nullptr;
    HWND mdiClient = nullptr;
};

// A keyboard message as the loop would take it for the frame.
inline MSG KeyMessage(HWND hwnd, UINT message, WPARAM key, bool alt)
{
    // Bit 29 of lParam is the context code Windows sets while Alt is down, and the low word is the
    // repeat count. With alt the value is 0x20000001, without it 1.
    MSG msg{hwnd, message, key, alt ? (LPARAM(1) << 29) | 1 : 1, 0, {0, 0}};
    return msg;
}
