// The shell and the system's error texts on Windows.
#include "app/HandOff.h"

#include <windows.h>
#include <shellapi.h>

namespace HandOffOs {

INT_PTR SystemShellOpen(const ShellRequest& request)
{
    // An empty verb goes in as null, which asks the shell for the file type's default action.
    HINSTANCE answer = ShellExecuteA(request.owner, request.verb.IsEmpty() ? nullptr : request.verb.GetString(),
                                     request.file, request.parameters.IsEmpty() ? nullptr : request.parameters.GetString(),
                                     nullptr, request.show);
    return reinterpret_cast<INT_PTR>(answer);
}

CString SystemErrorText(DWORD code)
{
    char text[251] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, 250, nullptr);
    // When the call fails n is 0 and the result stays empty, which sends ShellErrorText to its own
    // wording. System messages usually end in a line break, hence the trim.
    CString result(text, int(n));
    result.TrimRight();
    return result;
}

}  // namespace HandOffOs
