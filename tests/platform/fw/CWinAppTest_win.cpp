// Profile values round trip through HKEY_CURRENT_USER\Software\Kestrelvane\ZELIM6.
#include "platform/fw/CWinApp.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr const char* kSection = "ProfileTest";
constexpr const char* kSectionKey = "Software\\Kestrelvane\\ZELIM6\\ProfileTest";

struct ProfileFixture : ::testing::Test {
    CWinApp* app = AfxGetApp();
    void SetUp() override
    {
        ASSERT_NE(app, nullptr);
        ASSERT_STREQ(app->m_pszRegistryKey, "Kestrelvane");
        ASSERT_STREQ(app->m_pszProfileName, "ZELIM6");
        RegDeleteKeyA(HKEY_CURRENT_USER, kSectionKey);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSectionKey); }

    // Reads a value straight from the registry, as another program would.
    static bool RawValue(const char* entry, DWORD& type, std::string& data)
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSectionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        char buffer[256] = {};
        DWORD size = sizeof buffer;
        LONG rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        data.assign(buffer, size);
        return rc == ERROR_SUCCESS;
    }
};

TEST_F(ProfileFixture, DefaultsWhenMissing)
{
    EXPECT_EQ(app->GetProfileInt(kSection, "LiveUpdate", 1), 1u);
    EXPECT_EQ((int)app->GetProfileInt(kSection, "Offset", -5), -5);
    EXPECT_STREQ(app->GetProfileString(kSection, "Suffix", "_zelim"), "_zelim");
    EXPECT_STREQ(app->GetProfileString(kSection, "Comment"), "");
    HKEY key;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kSectionKey, 0, KEY_READ, &key), ERROR_SUCCESS);  // reading creates nothing
}

TEST_F(ProfileFixture, IntegersAndStringsRoundTrip)
{
    struct IntCase {
        const char* entry;
        int value;
    } ints[] = {{"Type", 3}, {"DPI", 72}, {"Zero", 0}, {"Negative", -40}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.entry);
        EXPECT_TRUE(app->WriteProfileInt(kSection, c.entry, c.value));
        EXPECT_EQ((int)app->GetProfileInt(kSection, c.entry, 12345), c.value);
        DWORD type = 0;
        std::string raw;
        ASSERT_TRUE(RawValue(c.entry, type, raw));
        EXPECT_EQ(type, (DWORD)REG_DWORD);
    }
    struct StringCase {
        const char* entry;
        const char* value;
    } strings[] = {
        {"Description", "HDR Tone-Mapped with ZELIM6"},
        {"Empty", ""},
        {"outPath", "C:\\Users\\me\\Pictures\\out"},
    };
    for (const StringCase& c : strings) {
        SCOPED_TRACE(c.entry);
        EXPECT_TRUE(app->WriteProfileString(kSection, c.entry, c.value));
        EXPECT_STREQ(app->GetProfileString(kSection, c.entry, "default"), c.value);
        DWORD type = 0;
        std::string raw;
        ASSERT_TRUE(RawValue(c.entry, type, raw));
        EXPECT_EQ(type, (DWORD)REG_SZ);
        EXPECT_EQ(raw, std::string(c.value) + '\0');  // stored with its terminator
    }
    // Overwriting replaces, a null string removes the value.
    EXPECT_TRUE(app->WriteProfileString(kSection, "Description", "Short"));
    EXPECT_STREQ(app->GetProfileString(kSection, "Description"), "Short");
    EXPECT_TRUE(app->WriteProfileString(kSection, "Description", nullptr));
    EXPECT_STREQ(app->GetProfileString(kSection, "Description", "gone"), "gone");
}

TEST_F(ProfileFixture, MismatchedTypesAndUnterminatedStrings)
{
    // A string where a number is expected, and a number where a string is expected: defaults.
    EXPECT_TRUE(app->WriteProfileString(kSection, "DPI", "300"));
    EXPECT_EQ(app->GetProfileInt(kSection, "DPI", 72), 72u);
    EXPECT_TRUE(app->WriteProfileInt(kSection, "Copyright", 5));
    EXPECT_STREQ(app->GetProfileString(kSection, "Copyright", "Me"), "Me");

    // A string value written by another program without its terminator reads back whole.
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSectionKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_STREQ(app->GetProfileString(kSection, "Raw"), "abc");
}

// An application whose user may not write the profile: every write fails and changes nothing,
// reads still find what is there.
class ReadOnlyProfileApp : public CWinApp {
public:
    ReadOnlyProfileApp() : CWinApp("ZELIM test")
    {
        SetRegistryKey("Kestrelvane");
        m_pszProfileName = "ZELIM6";
    }
    BOOL CanWriteProfile() const override { return FALSE; }
};

TEST_F(ProfileFixture, AProfileThatRefusesWritesChangesNothing)
{
    constexpr const char* kNewSectionKey = "Software\\Kestrelvane\\ZELIM6\\ProfileTestNew";
    RegDeleteKeyA(HKEY_CURRENT_USER, kNewSectionKey);
    ASSERT_TRUE(app->WriteProfileString(kSection, "Kept", "before"));
    ReadOnlyProfileApp readOnly;
    EXPECT_FALSE(readOnly.WriteProfileString(kSection, "Kept", "after"));
    EXPECT_FALSE(readOnly.WriteProfileString(kSection, "Kept", nullptr));
    EXPECT_FALSE(readOnly.WriteProfileInt(kSection, "New", 7));
    EXPECT_STREQ(readOnly.GetProfileString(kSection, "Kept", "gone"), "before");
    EXPECT_EQ(readOnly.GetProfileInt(kSection, "New", 3), 3u);
    EXPECT_FALSE(readOnly.WriteProfileInt("ProfileTestNew", "x", 1));
    HKEY key;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kNewSectionKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegDeleteKeyA(HKEY_CURRENT_USER, kNewSectionKey);
}

}  // namespace

TEST(CWinAppTest, AnAppMadeInsideAnotherHandsTheProfileBackWhenItGoes)
{
    CWinApp* outer = AfxGetApp();
    ASSERT_NE(outer, nullptr);
    {
        CWinApp inner("ZELIM test");
        EXPECT_EQ(&inner, AfxGetApp());
        EXPECT_STREQ("ZELIM test", AfxGetAppName());
    }
    EXPECT_EQ(outer, AfxGetApp());
    EXPECT_STREQ(outer->m_pszAppName, AfxGetAppName());
}

namespace {

constexpr int kTicks = 3;
constexpr UINT kTickMs = 10;
constexpr UINT kWatchdogMs = 10000;

int g_ticks = 0;

// One tick per arming: the next comes only if an idle pass follows this one.
void CALLBACK CountTick(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    if (++g_ticks == kTicks)
        ::PostQuitMessage(0);
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::PostQuitMessage(0);
}

// Arms the next tick from each idle pass that starts afresh, and wants no more idle time
// after it; so the ticks go on only while each of them is followed by a fresh pass, however
// late the loop first looks or the timer comes.
class IdleCountingApp : public CWinApp {
public:
    IdleCountingApp() : CWinApp("ZELIM test") {}
    BOOL OnIdle(LONG count) override
    {
        if (count == 0 && g_ticks < kTicks) {
            ++freshPasses;
            ::SetTimer(nullptr, 0, kTickMs, CountTick);
        }
        return FALSE;
    }
    int freshPasses = 0;
};

}  // namespace

TEST(CWinAppTest, EachTimerTickStartsAFreshIdlePassAsInputDoes)
{
    IdleCountingApp app;
    g_ticks = 0;
    const UINT_PTR watchdog = ::SetTimer(nullptr, 0, kWatchdogMs, GiveUp);
    ASSERT_NE(watchdog, 0u);
    app.Run();
    ::KillTimer(nullptr, watchdog);
    EXPECT_EQ(kTicks, g_ticks) << "a tick was not followed by a fresh idle pass";
    EXPECT_GE(app.freshPasses, kTicks);
}
