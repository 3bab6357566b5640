// Window objects: failures inside window procedures, and the life of temporary wrappers.
#include "platform/base/CException.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/CWnd.h"
#include "tests/ui/WindowTestSupport.h"

#include <cstring>
#include <functional>
#include <new>
#include <typeinfo>

#include <gtest/gtest.h>

namespace {

constexpr UINT kRunMessage = WM_APP + 1;

// Runs whatever the test puts in its handler when it gets kRunMessage.
class HandlerWnd : public CWnd {
public:
    HandlerWnd() { CreateEx(0, nullptr, "handler", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0); }
    ~HandlerWnd() override { DestroyWindow(); }
    std::function<void()> onRun;
    std::function<void()> onCreate;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kRunMessage && onRun) {
            onRun();
            return 1;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

// An exception whose deletion the test can see.
class CountedException : public CException {
public:
    explicit CountedException(int* deleted) : m_deleted(deleted) {}
    ~CountedException() override { ++*m_deleted; }
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override
    {
        return CopyMessage("The counted step failed.", buffer, maxChars, helpContext);
    }

private:
    int* m_deleted;
};

TEST(CWndTest, ExceptionsInHandlersAreDeletedAndReported)
{
    int deleted = 0;
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* text;
        UINT icon;
    } cases[] = {
        {"framework exception by pointer", [&] { throw new CountedException(&deleted); },
         "The counted step failed.", MB_ICONSTOP},
        {"memory exception", [] { AfxThrowMemoryException(); }, "Out of memory.", MB_ICONEXCLAMATION},
        {"file exception", [] { AfxThrowFileException(CFileException::accessDenied, -1, "C:\\x.zelim"); },
         "Access to C:\\x.zelim was denied", MB_ICONSTOP},
        {"standard allocation failure", [] { throw std::bad_alloc(); }, "Out of memory.", MB_ICONEXCLAMATION},
        {"anything else", [] { throw 7; }, "An unsupported operation was attempted.", MB_ICONSTOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageSinkRecorder sink;
        HandlerWnd wnd;
        wnd.onRun = c.fail;
        EXPECT_EQ(wnd.SendMessage(kRunMessage), 0);  // the failed message answers 0
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, c.text);
        EXPECT_EQ(sink.shown[0].type & MB_ICONMASK, c.icon);
        EXPECT_TRUE(::IsWindow(wnd.m_hWnd));  // the window goes on
    }
    EXPECT_EQ(deleted, 1);
}

class FailingCreateWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CREATE)
            AfxThrowMemoryException();
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

TEST(CWndTest, FailureWhileCreatingRefusesTheWindow)
{
    MessageSinkRecorder sink;
    FailingCreateWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "x", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Out of memory.");
}

// Memory DCs that exist only while the test needs them.
struct MemoryDCs {
    std::vector<HDC> dcs;
    explicit MemoryDCs(int n)
    {
        for (int i = 0; i < n; ++i)
            dcs.push_back(::CreateCompatibleDC(nullptr));
    }
    ~MemoryDCs()
    {
        for (HDC dc : dcs)
            ::DeleteDC(dc);
    }
};

TEST(CWndTest, TemporaryDCHeldByAnOuterHandlerSurvivesNestedMessages)
{
    MemoryDCs outerDC(1);
    HandlerWnd outer, inner;
    // The nested handler asks for many wrappers, more than any fixed limit would keep.
    inner.onRun = [] {
        MemoryDCs many(200);
        for (HDC dc : many.dcs)
            ASSERT_EQ(CDC::FromHandle(dc)->m_hDC, dc);
    };
    bool sameHandle = false, sameObject = false;
    outer.onRun = [&] {
        CDC* held = CDC::FromHandle(outerDC.dcs[0]);
        inner.SendMessage(kRunMessage);
        sameHandle = held->m_hDC == outerDC.dcs[0];  // read before asking again
        sameObject = CDC::FromHandle(outerDC.dcs[0]) == held;
    };
    outer.SendMessage(kRunMessage);
    EXPECT_TRUE(sameHandle);
    EXPECT_TRUE(sameObject);
}

TEST(CWndTest, TemporaryWindowWrapperStaysValidWhenAnObjectAttaches)
{
    HandlerWnd target;
    // As the progress dialog factory keeps its parent: a wrapper taken outside any handler...
    HWND plain = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    CWnd* plainHeld = CWnd::FromHandle(plain);
    ASSERT_EQ(plainHeld->m_hWnd, plain);
    // ...while another object attaches to that window and handlers run.
    CWnd attached;
    ASSERT_TRUE(attached.Attach(plain));
    target.SendMessage(WM_NULL);
    EXPECT_EQ(plainHeld->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), &attached);
    attached.Detach();
    ::DestroyWindow(plain);
}

class ScrollParent : public CWnd {
public:
    ScrollParent() { CreateEx(0, nullptr, "parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0); }
    CScrollBar* received = reinterpret_cast<CScrollBar*>(1);
    bool realScrollBar = false;
    HWND receivedHandle = nullptr;
    void OnHScroll(UINT, UINT, CScrollBar* bar)
    {
        received = bar;
        // A handler may call the scroll bar's members: the object must be one.
        realScrollBar = bar && dynamic_cast<CScrollBar*>(static_cast<CWnd*>(bar)) == bar &&
                        typeid(*bar) == typeid(CScrollBar);
        receivedHandle = bar ? bar->m_hWnd : nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollParent, CWnd)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class SliderLike : public CWnd {};

TEST(CWndTest, ScrollHandlersGetScrollBarObjects)
{
    ScrollParent parent;
    // A control of another class that notifies with WM_HSCROLL, as the dark sliders do.
    SliderLike slider;
    slider.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 50, 10), &parent, 5);
    parent.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), reinterpret_cast<LPARAM>(slider.m_hWnd));
    EXPECT_TRUE(parent.realScrollBar);
    EXPECT_EQ(parent.receivedHandle, slider.m_hWnd);

    // A scroll bar object of its own is passed as it is.
    CScrollBar bar;
    bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | SBS_HORZ, CRect(0, 20, 100, 37), &parent, 6);
    parent.SendMessage(WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(parent.received, &bar);

    // The window's own scroll bar: no control.
    parent.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(parent.received, nullptr);
    parent.DestroyWindow();
}

}  // namespace
