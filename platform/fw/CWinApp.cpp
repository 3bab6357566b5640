// Profile values in the registry: integers as DWORD values, strings as string values.
#include "platform/fw/CWinApp.h"

#include "platform/fw/Gestures.h"
#include "platform/base/ScopedGuards.h"

#include <cstring>

namespace {

// Tracks the current application object and keeps its settings in the registry. Construction and
// destruction move g_app like a stack through m_replacedApp, so application objects have to end in
// the reverse order of their making. Profile calls go through OpenSectionKey, whose guard closes
// the key on return: reads open an existing key and fall back to the caller's default, while
// writes create the key and report failure by their result.
CWinApp* g_app = nullptr;

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using ScopedKey = ScopedResource<HKEY, KeyCloser>;

// Opens (creating when asked) Software\company\profile\section of the current user.
ScopedKey OpenSectionKey(const CWinApp& app, const char* section, bool create)
{
    // Only creating calls are refused, so a profile that takes no writes can still be read.
    if (create && !app.CanWriteProfile())
        return ScopedKey(nullptr);
    CString path;
    path.Format("Software\\%s\\%s\\%s", app.m_pszRegistryKey.GetString(),
                app.m_pszProfileName.GetString(), section);
    HKEY key = nullptr;
    LONG rc = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                       nullptr, &key, nullptr)
                     : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return ScopedKey(rc == ERROR_SUCCESS ? key : nullptr);
}

}  // namespace

// A second application object (a test's answering app) stands in for the first only while it
// lives: the first is current again afterwards, so later profile calls never reach a null app.
CWinApp::CWinApp(const char* appName)
    : m_pszAppName(appName), m_pszProfileName(appName), m_replacedApp(g_app)
{
    g_app = this;
    FwWatchGestures();
}

CWinApp::~CWinApp()
{
    // Frees the recent file list without saving it; ExitInstance has to run before this to keep
    // changes.
    ReleaseStartupState();
    if (g_app == this)
        g_app = m_replacedApp;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

const char* AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName.GetString() : "";
}

void CWinApp::SetRegistryKey(const char* company)
{
    m_pszRegistryKey = company;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    ScopedKey key = OpenSectionKey(*this, section, false);
    DWORD value = 0, type = 0, size = sizeof value;
    // The type and size checks turn a string stored under this name into the default instead of a
    // wrong number.
    if (!key || RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                 &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    // A stored -1 comes back as 4294967295; converting it to int gives -1 again.
    return value;
}

HKEY CWinApp::GetSectionKey(const char* section) const
{
    if (m_pszRegistryKey.IsEmpty())
        return nullptr;
    return OpenSectionKey(*this, section, true).release();
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    ScopedKey key = OpenSectionKey(*this, section, true);
    DWORD data = static_cast<DWORD>(value);
    return key && RegSetValueExA(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                 sizeof data) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    ScopedKey key = OpenSectionKey(*this, section, false);
    DWORD type = 0, size = 0;
    // With no buffer this query yields only type and byte count, which sizes the buffer below.
    if (!key || RegQueryValueExA(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString(defaultValue);
    CString value;
    // The stored bytes need not end with a terminator: read into one byte more.
    char* buffer = value.GetBufferSetLength(static_cast<int>(size) + 1);
    // The second query overwrites its count, so size stays untouched as the limit for the
    // terminator's index.
    DWORD read = size;
    if (RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &read) !=
        ERROR_SUCCESS) {
        value.ReleaseBuffer(0);
        return CString(defaultValue);
    }
    // "abc" stored with its terminator gives size 4 and a zero at index 4; stored without one,
    // size 3 and index 3.
    buffer[read < size + 1 ? read : size] = '\0';
    value.ReleaseBuffer();
    return value;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    ScopedKey key = OpenSectionKey(*this, section, true);
    if (!key)
        return FALSE;
    // Null removes the value, which is how SaveStdProfileSettings clears unused slots; an empty
    // string is stored as a value.
    if (!value)
        return RegDeleteValueA(key.get(), entry) == ERROR_SUCCESS;
    return RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}
