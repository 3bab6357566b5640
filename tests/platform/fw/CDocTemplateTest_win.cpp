// A main window whose creation fails: the template, the frame and a self-deleting window end
// their objects exactly once, whether the window was never made or made and destroyed again.
#include "platform/base/CDocumentState.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWnd.h"
#include "tests/platform/fw/RefusedTopLevelWindows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int g_framesDeleted = 0;
int g_documentsDeleted = 0;
bool g_failOnCreate = false;

class CountedDocument : public CDocumentState {
public:
    ~CountedDocument() override { ++g_documentsDeleted; }
};

CDocumentState* NewCountedDocument()
{
    return new CountedDocument;
}

// A window that deletes itself when its window goes, and can refuse its creation.
class SelfDeletingWnd : public CWnd {
public:
    ~SelfDeletingWnd() override { ++g_framesDeleted; }

protected:
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CREATE && g_failOnCreate)
            return -1;
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

}  // namespace

class CountedFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CountedFrame)

public:
    ~CountedFrame() override { ++g_framesDeleted; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CREATE && g_failOnCreate)
            return -1;
        return CFrameWnd::WindowProc(msg, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CountedFrame, CFrameWnd)

namespace {

struct FailedCreation {
    const char* name;
    bool failOnCreate;  // made, then destroyed by its own WM_CREATE
    bool refuseWindow;  // never made
};
const FailedCreation kFailures[] = {
    {"made and destroyed again", true, false},
    {"never made", false, true},
};

class FailedCreationTest : public testing::Test {
protected:
    void SetUp() override { g_framesDeleted = g_documentsDeleted = 0; }
    void TearDown() override
    {
        g_failOnCreate = false;
        refusal.reset();
    }
    void Fail(const FailedCreation& c)
    {
        g_failOnCreate = c.failOnCreate;
        if (c.refuseWindow)
            refusal = std::make_unique<RefusedTopLevelWindows>();
    }
    std::unique_ptr<RefusedTopLevelWindows> refusal;
};

TEST_F(FailedCreationTest, TemplateEndsTheFrameAndTheDocumentOnce)
{
    for (const FailedCreation& c : kFailures) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fail(c);
        {
            CSingleDocTemplate docTemplate(128, NewCountedDocument, RUNTIME_CLASS(CountedFrame),
                                           nullptr);
            EXPECT_EQ(nullptr, docTemplate.OpenDocumentFile(nullptr));
            EXPECT_EQ(nullptr, docTemplate.GetFrame());
            EXPECT_EQ(nullptr, docTemplate.GetDocument());
        }
        EXPECT_EQ(1, g_framesDeleted);
        EXPECT_EQ(1, g_documentsDeleted);
        TearDown();
    }
}

TEST_F(FailedCreationTest, WatchTellsWhetherTheObjectWentWithItsWindow)
{
    for (const FailedCreation& c : kFailures) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fail(c);
        auto* wnd = new SelfDeletingWnd;
        CWndDestroyWatch watch(wnd);
        EXPECT_FALSE(wnd->CreateEx(0, nullptr, "x", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        EXPECT_EQ(c.failOnCreate, watch.Destroyed());
        if (!watch.Destroyed()) {
            EXPECT_EQ(nullptr, wnd->m_hWnd);
            delete wnd;
        }
        EXPECT_EQ(1, g_framesDeleted);
        TearDown();
    }
    // A window that is made and lives on is not reported.
    auto* wnd = new SelfDeletingWnd;
    {
        CWndDestroyWatch watch(wnd);
        ASSERT_TRUE(wnd->CreateEx(0, nullptr, "x", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        EXPECT_FALSE(watch.Destroyed());
    }
    g_framesDeleted = 0;
    wnd->DestroyWindow();
    EXPECT_EQ(1, g_framesDeleted);
}

}  // namespace
