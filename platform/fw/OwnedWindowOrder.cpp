#include "platform/fw/OwnedWindowOrder.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

bool RunsUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A text value of Wine's settings for this program (AppDefaults) or else for every program.
std::string WineSetting(const char* section, const char* name)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* exe = std::strrchr(path, '\\');
    exe = exe ? exe + 1 : path;
    const std::string keys[] = {std::string("Software\\Wine\\AppDefaults\\") + exe + "\\" + section,
                                std::string("Software\\Wine\\") + section};
    for (const std::string& key : keys) {
        char value[MAX_PATH] = {};
        DWORD size = sizeof value - 1;
        if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) ==
            ERROR_SUCCESS)
            return value;
    }
    return {};
}

bool WineHandsWindowsToAWindowManager()
{
    if (!WineSetting("Explorer", "Desktop").empty())
        return false;
    const std::string managed = WineSetting("X11 Driver", "Managed");
    // Wine's default, and its reading of the value: the first letter says yes or no.
    return managed.empty() || std::strchr("yYtT1", managed[0]) != nullptr;
}

}  // namespace

bool ScreenKeepsOwnedWindowsOver()
{
    // Read once: Wine reads its settings as the program starts.
    static const bool keeps = !RunsUnderWine() || WineHandsWindowsToAWindowManager();
    return keeps;
}

bool ActivationMovesTheKeys()
{
    return !ScreenKeepsOwnedWindowsOver();
}
