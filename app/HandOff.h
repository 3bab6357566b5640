// Handing the result to other programs: the system's shell, the temporary folder's paths and
// the texts of a refused start.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <vector>

constexpr int kShowNormal = 1;  // SW_SHOWNORMAL
constexpr int kShowWindow = 5;  // SW_SHOW
constexpr INT_PTR kShellNoAssociation = 31;          // SE_ERR_NOASSOC
constexpr INT_PTR kShellAssociationIncomplete = 27;  // SE_ERR_ASSOCINCOMPLETE

struct ShellRequest {
    HWND owner = nullptr;
    CString verb;
    CString file;
    CString parameters;
    int show = kShowNormal;
};

// Asks the system's shell to open or start a file; its answer is above 32 on success.
INT_PTR ShellOpen(const ShellRequest& request);

// While it lives, ShellOpen records each request here and gives this answer instead of asking
// the system (tests).
class ShellRecorder {
public:
    explicit ShellRecorder(INT_PTR answer = 42);
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;
    INT_PTR answer;
    std::vector<ShellRequest> calls;

private:
    ShellRecorder* m_previous;
};

// What a refused start means, from the shell's answer (0 to 32).
CString ShellErrorText(INT_PTR answer);

// The temporary folder (a separator appended when missing) and name; only a backslash before
// the name when the system has no temporary folder.
CString MakeTempFilePath(const char* name);
CString JoinTempFilePath(const CString& folder, const char* name);

// Removes a file standing at path; true when none is left there.
bool RemoveOldOutput(const char* path);

namespace HandOffOs {
INT_PTR SystemShellOpen(const ShellRequest& request);
// The system's text for one of its error codes, without a line break at the end.
CString SystemErrorText(DWORD code);
}  // namespace HandOffOs
