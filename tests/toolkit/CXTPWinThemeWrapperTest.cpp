// The UxTheme wrapper over a missing table and over a recording one.
#include "toolkit/common/CXTPWinThemeWrapper.h"

#include "tests/toolkit/FakeUxTheme.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Widens one char at a time through the iterator range constructor, so it is right for ASCII names
// only. The result is a temporary: its c_str() lives until the end of the full expression, which
// is why callers pass it straight into the call.
std::basic_string<WCHAR> Wide(const char* text)
{
    return std::basic_string<WCHAR>(text, text + std::char_traits<char>::length(text));
}

// Matches whole strings, so "lookup OpenThemeData" is not counted for "open BUTTON".
int Count(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

TEST(CXTPWinThemeWrapperTest, WithoutUxThemeEverythingFailsQuietly)
{
    // Declared before the wrapper so that it is destroyed after it and the wrapper's destructor
    // still runs against the missing module.
    MissingUxTheme missing;
    CXTPWinThemeWrapper theme;
    theme.OpenThemeData(nullptr, Wide("TREEVIEW").c_str());
    EXPECT_EQ(theme.GetThemeHandle(), nullptr);
    // A non-zero start value tells an output left alone from one that was zeroed.
    COLORREF colour = 5;
    RECT r = {0, 0, 1, 1};
    EXPECT_EQ(theme.DrawThemeBackground(nullptr, 1, 1, &r, nullptr), E_FAIL);
    EXPECT_EQ(theme.GetThemeColor(0, 0, 3801, &colour), E_FAIL);
    EXPECT_EQ(colour, 5u);
    WCHAR file[8], scheme[8];
    EXPECT_EQ(theme.GetCurrentThemeName(file, 8, scheme, 8, nullptr, 0), E_FAIL);
    EXPECT_FALSE(theme.IsAppThemed());
    EXPECT_FALSE(theme.IsThemeActive());
    EXPECT_FALSE(theme.IsAppThemeReady());
    // Closing without a handle has no result to check; getting through it is the test.
    theme.CloseThemeData();
}

TEST(CXTPWinThemeWrapperTest, RecordingTable)
{
    FakeUxTheme ux(0x00060000);
    {
        // The inner scope ends the wrapper while the fake is still alive, so the calls made by the
        // destructor can be read afterwards.
        CXTPWinThemeWrapper theme;
        EXPECT_FALSE(theme.IsAppThemed());  // no theme data: not even asked
        EXPECT_EQ(Count(ux.calls, "appThemed"), 0);
        theme.OpenThemeData(nullptr, Wide("BUTTON").c_str());
        theme.OpenThemeData(nullptr, Wide("TREEVIEW").c_str());  // closes the first
        // Addresses are looked up on first use: the first open has nothing to close, so
        // CloseThemeData is looked up only when the second open has to release handle 1.
        EXPECT_EQ(ux.calls,
                  (std::vector<std::string>{"lookup OpenThemeData", "open BUTTON",
                                            "lookup CloseThemeData", "close 1", "open TREEVIEW"}));
        EXPECT_TRUE(theme.IsAppThemed());
        EXPECT_TRUE(theme.IsAppThemeReady());
        COLORREF colour = 0;
        ux.themeColor = RGB(1, 2, 3);
        EXPECT_EQ(theme.GetThemeColor(0, 0, 3801, &colour), S_OK);
        EXPECT_EQ(colour, RGB(1, 2, 3));
        // Handle 2 comes from the second open, which shows that the wrapper uses the new handle
        // and not the closed one.
        EXPECT_EQ(ux.calls.back(), "color 2 3801");
    }
    // The destructor closes; every address was looked up once.
    EXPECT_EQ(ux.calls.back(), "close 2");
    // There were two opens and two closes by now, so a count of one proves that the found address
    // is kept.
    EXPECT_EQ(Count(ux.calls, "lookup OpenThemeData"), 1);
    EXPECT_EQ(Count(ux.calls, "lookup CloseThemeData"), 1);
}

TEST(CXTPWinThemeWrapperTest, ReadinessNeedsCommonControlsSixAndEveryAnswer)
{
    struct Case {
        const char* what;
        DWORD version;
        BOOL active, themed;
        bool open;
        BOOL ready;
    };
    // Each row after the first spoils one condition and leaves the rest good, so a failing row
    // points at the check that was lost. In the version, the high word is the major number and the
    // low word the minor: 0x00050052 is 5 and 0x52, which is 82.
    const Case cases[] = {
        {"version 6", 0x00060000, TRUE, TRUE, true, TRUE},
        {"version 5.82", 0x00050052, TRUE, TRUE, true, FALSE},
        {"inactive", 0x00060000, FALSE, TRUE, true, FALSE},
        {"not themed", 0x00060000, TRUE, FALSE, true, FALSE},
        {"no theme data", 0x00060000, TRUE, TRUE, false, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fake and a new wrapper for each row keep an open handle from reaching the "no
        // theme data" case.
        FakeUxTheme ux(c.version);
        ux.themeActive = c.active;
        ux.appThemed = c.themed;
        CXTPWinThemeWrapper theme;
        if (c.open)
            theme.OpenThemeData(nullptr, Wide("WINDOW").c_str());
        EXPECT_EQ(theme.IsAppThemeReady(), c.ready);
    }
}

TEST(CXTPWinThemeWrapperTest, MissingFunctionAnswersLikeMissingModule)
{
    FakeUxTheme ux;
    // Set before the wrapper makes its first call, because a function that was already found would
    // not be looked up again.
    ux.missing = {"GetThemeColor", "IsThemeActive"};
    CXTPWinThemeWrapper theme;
    theme.OpenThemeData(nullptr, Wide("WINDOW").c_str());
    COLORREF colour = 9;
    EXPECT_EQ(theme.GetThemeColor(0, 0, 1, &colour), E_FAIL);
    EXPECT_EQ(colour, 9u);
    EXPECT_FALSE(theme.IsThemeActive());
    EXPECT_FALSE(theme.IsAppThemeReady());
}

TEST(CXTPWinThemeWrapperTest, FailingCallsAnswerTheFallbackAndFreeTheirException)
{
    struct Case {
        // Names the call in the fake that throws while the operation runs.
        const char* failing;
        // Runs the operation on an open wrapper and tells whether it answered the fallback.
        bool (*fallback)(CXTPWinThemeWrapper&);
    };
    const Case cases[] = {
        {"open",
         [](CXTPWinThemeWrapper& t) {
             // The wrapper already holds a handle here. It is closed first, so when the new open
             // fails the wrapper must end up with null and not with the old handle.
             t.OpenThemeData(nullptr, Wide("TREEVIEW").c_str());
             return t.GetThemeHandle() == nullptr;
         }},
        {"close",
         [](CXTPWinThemeWrapper& t) {
             // The handle must be dropped even when closing throws, or the destructor would close
             // it again.
             t.CloseThemeData();
             return t.GetThemeHandle() == nullptr;
         }},
        {"draw",
         [](CXTPWinThemeWrapper& t) {
             RECT r = {0, 0, 1, 1};
             return t.DrawThemeBackground(nullptr, 1, 1, &r, nullptr) == E_FAIL;
         }},
        {"color",
         [](CXTPWinThemeWrapper& t) {
             COLORREF c = 0;
             return t.GetThemeColor(0, 0, 3801, &c) == E_FAIL;
         }},
        {"name",
         [](CXTPWinThemeWrapper& t) {
             WCHAR f[8], s[8];
             return t.GetCurrentThemeName(f, 8, s, 8, nullptr, 0) == E_FAIL;
         }},
        {"appThemed", [](CXTPWinThemeWrapper& t) { return !t.IsAppThemed(); }},
        {"themeActive", [](CXTPWinThemeWrapper& t) { return !t.IsThemeActive(); }},
        // A lookup that fails leaves the function unresolved: the call answers the fallback.
        {"lookup", [](CXTPWinThemeWrapper& t) { return !t.IsThemeActive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        FakeUxTheme ux;
        ux.fileName = "luna.msstyles";
        CXTPWinThemeWrapper theme;
        theme.OpenThemeData(nullptr, Wide("WINDOW").c_str());
        // Set only after the first open has succeeded, so each operation starts from an open
        // wrapper. For "lookup" it also matters that IsThemeActive has not been used yet, since
        // its address must still be unresolved for the lookup to throw.
        ux.throwing = {c.failing};
        EXPECT_TRUE(c.fallback(theme));
        // Exactly one: zero would be a leak, two a double delete.
        EXPECT_EQ(ux.deletedExceptions, 1) << "the exception was freed";
        // Stops the throwing before the cleanup, so that the close below and the destructor run
        // normally.
        ux.throwing.clear();
        theme.CloseThemeData();
    }
}
