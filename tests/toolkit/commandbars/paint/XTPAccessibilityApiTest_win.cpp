// The run-time lookups of the accessibility functions: resolved once from the system, a missing
// function is silence, and a test's table stands in for the process's.
#include "toolkit/commandbars/XTPAccessibilityApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<LONG> g_events;

void WINAPI RecordEvent(DWORD event, HWND, LONG object, LONG child)
{
    g_events.push_back(static_cast<LONG>(event));
    g_events.push_back(object);
    g_events.push_back(child);
}

}  // namespace

TEST(XTPAccessibilityApiTest, SystemLookupsResolveOnceAndTablesStandIn)
{
    XTPAccessibilityApi& system = XTPAccessibility();
    EXPECT_TRUE(system.notifyResolved);
    EXPECT_NE(system.notifyWinEvent, nullptr);

    XTPAccessibilityApi fake;
    fake.notifyResolved = TRUE;  // nothing to look up: the test's function is the table
    fake.notifyWinEvent = RecordEvent;
    XTPAccessibilityApi* old = XTPSetAccessibility(&fake);
    g_events.clear();
    XTPNotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_MENU, 3);
    EXPECT_EQ(g_events, (std::vector<LONG>{EVENT_OBJECT_FOCUS, OBJID_MENU, 3}));
    // Missing functions: nothing happens and the answer is 0.
    fake.notifyWinEvent = nullptr;
    fake.oleaccResolved = TRUE;
    XTPNotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_MENU, 4);
    EXPECT_EQ(g_events.size(), 3u);
    EXPECT_EQ(XTPLresultFromObject(IID_IUnknown, 0, nullptr), 0);
    XTPSetAccessibility(old);
    EXPECT_EQ(&XTPAccessibility(), &system);
}
