// The command line as the framework reads it: switches, the first file name and the shell
// command they ask for.
#pragma once

#include "platform/base/CString.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister,
           FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;
    // One argument: a switch (without its '/' or '-') or a file name.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
};

// Splits a command line the way the C run-time library does (quotes group, backslashes before a
// quote escape it).
void SplitCommandLine(const char* line, void (*add)(void* context, const CString& arg),
                      void* context);
