// The menu-sound thread under Wine, with a recorder for PlaySoundA: requests never block, a
// stop that gives up on a playing thread still ends it, and a restart plays once.
#include "toolkit/commandbars/CXTPMenuSoundPlayer.h"

#include "tests/ui/WindowTestSupport.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_playedLock;
std::vector<std::string> g_played;
std::vector<DWORD> g_flags;
HANDLE g_release = nullptr;  // a playing sound waits on it when set

BOOL RecordSound(const char* alias, DWORD flags)
{
    {
        std::lock_guard<std::mutex> lock(g_playedLock);
        g_played.push_back(alias ? alias : "(purge)");
        g_flags.push_back(flags);
    }
    if (alias && g_release)
        ::WaitForSingleObject(g_release, 5000);
    return TRUE;
}

size_t Count(const char* alias)
{
    std::lock_guard<std::mutex> lock(g_playedLock);
    size_t n = 0;
    for (const std::string& s : g_played)
        n += s == alias;
    return n;
}

struct SoundRecorder {
    SoundRecorder()
    {
        g_played.clear();
        g_flags.clear();
        g_release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        old = CXTPMenuSoundPlayer::SetSoundProc(RecordSound);
    }
    ~SoundRecorder()
    {
        ::SetEvent(g_release);
        CXTPMenuSoundPlayer::SetSoundProc(old);
        ::CloseHandle(g_release);
        g_release = nullptr;
    }
    CXTPMenuSoundPlayer::SoundProc old;
};

bool WaitFor(const std::function<bool()>& pred)
{
    for (int i = 0; i < 400 && !pred(); ++i)
        ::Sleep(5);
    return pred();
}

}  // namespace

TEST(CXTPMenuSoundPlayerTest, StopWithoutSoundsDoesNothingAndRequestsStartTheThread)
{
    SoundRecorder recorder;
    ::SetEvent(g_release);  // sounds finish at once here
    CXTPMenuSoundPlayer player;
    player.Stop();
    EXPECT_EQ(player.GetThread(), nullptr);
    player.Play(xtpSoundMenuPopup);
    ASSERT_NE(player.GetThread(), nullptr);
    ASSERT_TRUE(WaitFor([] { return Count("MenuPopup") == 1; }));
    {
        std::lock_guard<std::mutex> lock(g_playedLock);
        EXPECT_EQ(g_flags[0], static_cast<DWORD>(SND_ALIAS | SND_NOWAIT | SND_NODEFAULT));
    }
    HANDLE thread = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), player.GetThread(), ::GetCurrentProcess(), &thread,
                      SYNCHRONIZE, FALSE, 0);
    player.Stop();
    EXPECT_EQ(player.GetThread(), nullptr);
    EXPECT_EQ(::WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
    EXPECT_EQ(Count("(purge)"), 1u);

    // Switched off: nothing starts.
    player.m_enabled = FALSE;
    player.Play(xtpSoundMenuCommand);
    EXPECT_EQ(player.GetThread(), nullptr);
}

TEST(CXTPMenuSoundPlayerTest, QuickCommandsNeverBlockAndARestartEndsTheOldThread)
{
    SoundRecorder recorder;
    CXTPMenuSoundPlayer player;
    // The first sound blocks in the device; the interface keeps going.
    const DWORD start = ::GetTickCount();
    player.Play(xtpSoundMenuCommand);
    ASSERT_TRUE(WaitFor([] { return Count("MenuCommand") == 1; }));
    player.Play(xtpSoundMenuCommand);
    player.Play(xtpSoundMenuCommand);
    EXPECT_LT(::GetTickCount() - start, 1000u);

    HANDLE old = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), player.GetThread(), ::GetCurrentProcess(), &old,
                      SYNCHRONIZE, FALSE, 0);
    // Stop gives up after 100 ms on the blocked thread, then a new request starts another.
    player.Stop();
    EXPECT_EQ(::WaitForSingleObject(old, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ::SetEvent(g_release);
    player.Play(xtpSoundMenuPopup);
    // The old thread ends on its own quit flag; the new one plays the popup sound once.
    EXPECT_EQ(::WaitForSingleObject(old, 2000), WAIT_OBJECT_0);
    ::CloseHandle(old);
    ASSERT_TRUE(WaitFor([] { return Count("MenuPopup") == 1; }));
    ::Sleep(50);
    EXPECT_EQ(Count("MenuPopup"), 1u);
    // The commands stored while the first one played were overwritten: at most two in all.
    EXPECT_LE(Count("MenuCommand"), 2u);
    player.Stop();
}
