// The shell seam of the hand-offs, the refused-start texts and the temporary paths.
#include "app/HandOff.h"

#include "platform/base/TempFiles.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

ShellRecorder* g_shellRecorder = nullptr;

}  // namespace

// Recorders nest: each keeps the one active before it and the destructor puts that one back. They
// must therefore end in reverse order of creation, or the global would point at a destroyed
// recorder.
ShellRecorder::ShellRecorder(INT_PTR answer) : answer(answer), m_previous(g_shellRecorder)
{
    g_shellRecorder = this;
}

ShellRecorder::~ShellRecorder()
{
    g_shellRecorder = m_previous;
}

INT_PTR ShellOpen(const ShellRequest& request)
{
    if (g_shellRecorder) {
        g_shellRecorder->calls.push_back(request);
        return g_shellRecorder->answer;
    }
    return HandOffOs::SystemShellOpen(request);
}

// The answers 2, 3, 5, 8 and 11 are the system's own error codes; the rest are the shell's.
CString ShellErrorText(INT_PTR answer)
{
    switch (answer) {
    case 2:
    case 3:
    case 5:
    case 8:
    case 11: {
        CString text = HandOffOs::SystemErrorText(DWORD(answer));
        // An empty system text falls through to the numbered wording, so the user still sees the
        // code.
        if (!text.IsEmpty())
            return text;
        text.Format("The program could not be started (error %d).", int(answer));
        return text;
    }
    case 0:
        return "The system is out of memory or resources.";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The file name association is incomplete or invalid.";
    case 28:
        return "The request timed out.";
    case 29:
        return "The request failed.";
    case 30:
        return "The request could not be completed because other requests were being processed.";
    case 31:
        return "There is no application associated with the given file name extension.";
    case 32:
        return "The specified library was not found.";
    default: {
        CString text;
        text.Format("The program could not be started (error %d).", int(answer));
        return text;
    }
    }
}

CString JoinTempFilePath(const CString& folder, const char* name)
{
    CString path = folder;
    // The length is tested first, so an empty folder never reads index -1. It still gets a
    // backslash: "" with "a.tif" gives "\a.tif", while "C:\Temp\" gets no second one.
    const int n = folder.GetLength();
    if (n == 0 || (folder[n - 1] != '\\' && folder[n - 1] != '/'))
        path += '\\';
    path += name;
    return path;
}

CString MakeTempFilePath(const char* name)
{
    CString folder;
    if (!GetTempFolder(folder))
        folder.Empty();
    return JoinTempFilePath(folder, name);
}

bool RemoveOldOutput(const char* path)
{
    // The result of remove is ignored because it also fails when no file was there, which counts
    // as success here. The stat afterwards decides, so a locked file that stays gives false.
    std::remove(path);
    struct stat info;
    return stat(path, &info) != 0;
}
