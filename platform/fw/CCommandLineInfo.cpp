// Reading the command line.
#include "platform/fw/CCommandLineInfo.h"

#include <cstring>

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    if (flag) {
        // Case does not matter and an unknown switch is ignored. Of several command switches the
        // last one wins.
        if (_stricmp(param, "p") == 0)
            m_nShellCommand = FilePrint;
        else if (_stricmp(param, "pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (_stricmp(param, "dde") == 0)
            m_nShellCommand = FileDDE;
        else if (_stricmp(param, "register") == 0 || _stricmp(param, "regserver") == 0)
            m_nShellCommand = AppRegister;
        else if (_stricmp(param, "unregister") == 0 || _stricmp(param, "unregserver") == 0)
            m_nShellCommand = AppUnregister;
        else if (_stricmp(param, "nologo") == 0)
            m_bShowSplash = FALSE;
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        // Only the default command gives way to FileOpen, so a file name after the p switch still
        // prints.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) {
        // A second name counts as the printer only once the pt switch has been read; other extra
        // names are dropped.
        m_strPrinterName = param;
    }
}

void SplitCommandLine(const char* line, void (*add)(void*, const CString&), void* context)
{
    const char* p = line ? line : "";
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            return;
        CString arg;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            // What backslashes mean depends on what follows, so they are counted first. Before a
            // quote each pair gives one backslash, and an odd one left over makes the quote
            // literal: three and a quote give one backslash and a quote.
            int slashes = 0;
            while (*p == '\\') {
                ++slashes;
                ++p;
            }
            if (*p == '"') {
                for (int i = 0; i < slashes / 2; ++i)
                    arg += '\\';
                if (slashes % 2) {
                    arg += '"';
                } else {
                    quoted = !quoted;
                }
                ++p;
            } else {
                for (int i = 0; i < slashes; ++i)
                    arg += '\\';
                // The backslashes may have ended the argument, so the blank and the end of the
                // line are tested again.
                if (*p && (quoted || (*p != ' ' && *p != '\t')))
                    arg += *p++;
            }
        }
        // An empty pair of quotes arrives here as an empty argument.
        add(context, arg);
    }
}
