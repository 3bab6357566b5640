// The application object: its name and the profile values under its registry key.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CWnd;

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Profile values then live under HKEY_CURRENT_USER\Software\<company>\<profile name>.
    void SetRegistryKey(const char* company);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);

    CString m_pszAppName;      // the title message boxes use
    CString m_pszRegistryKey;  // company
    CString m_pszProfileName;  // program
    CWnd* m_pMainWnd = nullptr;
};

// The one application object, or null before it is built.
CWinApp* AfxGetApp();
const char* AfxGetAppName();
