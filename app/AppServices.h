// The application's small services to other windows: the program folder, the help PDF, the
// all-users data folder and opening an address with the user's browser. The system calls go
// through replaceable hooks so tests can answer for the shell and the library loader.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CWnd;

struct AppSystemHooks {
    HMODULE(WINAPI* loadLibrary)(LPCSTR name);
    FARPROC(WINAPI* getProcAddress)(HMODULE module, LPCSTR name);
    BOOL(WINAPI* freeLibrary)(HMODULE module);
    HINSTANCE(WINAPI* shellExecute)(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                    LPCSTR folder, INT show);
};
// The process's hooks, the real functions unless a test replaced them.
AppSystemHooks& AppSystem();

// The folder of the program file, without a final backslash (the whole name when it has none).
CString GetProgramFolder();
// Opens help.pdf of the program folder; a missing association (27, 31) is reported. Returns
// the shell's answer.
INT_PTR OpenHelpPdf(HWND owner);
constexpr const char* kNoPdfViewerMessage =
    "No application!\nThere is no application installed to open PDF file. You need Adobe reader.";
// The all-users application-data folder, or an empty text.
CString GetCommonAppDataFolderPath();
// The shell's open, else the registered HTML application with the address.
INT_PTR OpenUrlInBrowser(CWnd* owner, const char* address);
