// Wine's way with the program's windows, set for the program alone while a test runs: handed to a
// window manager ("Y", managed) or placed by Wine itself ("N").
#pragma once

#include <windows.h>

#include <cstring>

namespace programtest {

// Wine's X driver reads its settings for one program from the program's own key as it starts.
class WindowModeForProgram {
public:
    explicit WindowModeForProgram(const char* managed)
    {
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                          &m_key, nullptr);
        DWORD size = sizeof m_old;
        m_hadValue = m_key && ::RegQueryValueExA(m_key, "Managed", nullptr, nullptr,
                                                 reinterpret_cast<BYTE*>(m_old),
                                                 &size) == ERROR_SUCCESS;
        if (m_key)
            ::RegSetValueExA(m_key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(managed),
                             DWORD(std::strlen(managed) + 1));
    }
    ~WindowModeForProgram()
    {
        if (!m_key)
            return;
        if (m_hadValue)
            ::RegSetValueExA(m_key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_old),
                             DWORD(std::strlen(m_old) + 1));
        else
            ::RegDeleteValueA(m_key, "Managed");
        ::RegCloseKey(m_key);
    }
    WindowModeForProgram(const WindowModeForProgram&) = delete;
    WindowModeForProgram& operator=(const WindowModeForProgram&) = delete;

private:
    static constexpr const char* kKey = "Software\\Wine\\AppDefaults\\ZELIM6.exe\\X11 Driver";
    HKEY m_key = nullptr;
    char m_old[16] = {};
    bool m_hadValue = false;
};

}  // namespace programtest
