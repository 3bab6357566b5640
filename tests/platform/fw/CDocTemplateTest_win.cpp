// A main window whose creation fails: the template, the frame and a self-deleting window end
// their objects exactly once, whether the window was never made or made and destroyed again. A
// new project refused or a step that throws ends them once too, and nothing touches the frame
// after it has gone.
#include "platform/base/CDocumentState.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWnd.h"
#include "tests/platform/fw/RefusedTopLevelWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

int g_framesDeleted = 0;
int g_documentsDeleted = 0;
bool g_failOnCreate = false;

// How the new project's set-up ends.
enum class NewProject { Sets, Refuses, Throws };
NewProject g_newProject = NewProject::Sets;

class CountedDocument : public CDocumentState {
public:
    ~CountedDocument() override { ++g_documentsDeleted; }
    BOOL OnNewDocument() override
    {
        if (g_newProject == NewProject::Throws)
            throw std::runtime_error("set-up");
        return g_newProject == NewProject::Sets && CDocumentState::OnNewDocument();
    }
};

CDocumentState* NewCountedDocument()
{
    return new CountedDocument;
}

CDocumentState* NoMemoryForDocument()
{
    throw std::bad_alloc();
}

// A deleted frame's memory is kept, filled with a mark, until the test looks whether anything
// wrote to it after the delete.
constexpr unsigned char kGoneMark = 0xDD;
void* g_goneFrame = nullptr;
size_t g_goneFrameSize = 0;

bool GoneFrameUntouched()
{
    for (size_t i = 0; i < g_goneFrameSize; ++i)
        if (static_cast<const unsigned char*>(g_goneFrame)[i] != kGoneMark)
            return false;
    return true;
}

void ReleaseGoneFrame()
{
    std::free(g_goneFrame);
    g_goneFrame = nullptr;
    g_goneFrameSize = 0;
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
    static void* operator new(size_t size)
    {
        if (void* p = std::malloc(size))
            return p;
        throw std::bad_alloc();
    }
    static void operator delete(void* p, size_t size)
    {
        ReleaseGoneFrame();
        std::memset(p, kGoneMark, size);
        g_goneFrame = p;
        g_goneFrameSize = size;
    }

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
        g_newProject = NewProject::Sets;
        refusal.reset();
        ReleaseGoneFrame();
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
        EXPECT_TRUE(GoneFrameUntouched());
        TearDown();
    }
}

TEST_F(FailedCreationTest, AFailureAfterTheFrameOrAThrowingStepEndsWhatWasMadeOnce)
{
    struct Case {
        const char* name;
        DocumentFactory newDocument;
        NewProject newProject;
        bool throws;  // the step's exception comes out of the template
        int made;     // frames and documents made, each ended once
    } cases[] = {
        {"the new project refused", NewCountedDocument, NewProject::Refuses, false, 1},
        {"the new project's set-up throws", NewCountedDocument, NewProject::Throws, true, 1},
        {"no memory for the document", NoMemoryForDocument, NewProject::Sets, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_newProject = c.newProject;
        {
            CSingleDocTemplate docTemplate(128, c.newDocument, RUNTIME_CLASS(CountedFrame),
                                           nullptr);
            if (c.throws)
                EXPECT_ANY_THROW(docTemplate.OpenDocumentFile(nullptr));
            else
                EXPECT_EQ(nullptr, docTemplate.OpenDocumentFile(nullptr));
            EXPECT_EQ(nullptr, docTemplate.GetFrame());
            EXPECT_EQ(nullptr, docTemplate.GetDocument());
            EXPECT_EQ(c.made, g_framesDeleted);
        }
        EXPECT_EQ(c.made, g_framesDeleted);
        EXPECT_EQ(c.made, g_documentsDeleted);
        EXPECT_TRUE(GoneFrameUntouched());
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
