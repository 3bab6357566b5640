// Natively there is no shell to start programs: every start is refused as a missing file.
#include "app/HandOff.h"

namespace HandOffOs {

INT_PTR SystemShellOpen(const ShellRequest&)
{
    return 2;
}

// Stand-in texts for the system codes the shell passes on.
CString SystemErrorText(DWORD code)
{
    switch (code) {
    case 2: return "The system cannot find the file specified.";
    case 3: return "The system cannot find the path specified.";
    case 5: return "Access is denied.";
    case 8: return "Not enough memory resources are available to process this command.";
    case 11: return "An attempt was made to load a program with an incorrect format.";
    default: return CString();
    }
}

}  // namespace HandOffOs
