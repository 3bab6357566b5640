// Failures that reach the window procedure: report once, never unwind into the system.
#include "platform/fw/WindowProcErrors.h"

#include "platform/base/CException.h"
#include "platform/base/EngineServices.h"

#include <cstdio>

namespace {

constexpr const char* kUnsupportedOperation = "An unsupported operation was attempted.";
constexpr const char* kOutOfMemory = "Out of memory.";

// The answer that fails the message: creation is refused; a paint is taken as done, so that the
// failing paint does not come back at once.
LRESULT FailedResult(HWND hwnd, UINT msg)
{
    if (msg == WM_CREATE)
        return -1;
    if (msg == WM_PAINT)
        ::ValidateRect(hwnd, nullptr);
    return 0;
}

void Report(const char* text, UINT type)
{
    // The message box runs its own loop; whatever it throws is dropped here.
    try {
        ShowEngineMessage(text, type);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

}  // namespace

LRESULT ReportWindowProcException(CException* e, HWND hwnd, UINT msg)
{
    const LRESULT result = FailedResult(hwnd, msg);
    char text[512] = {};
    if (!e || !e->GetErrorMessage(text, sizeof text))
        std::snprintf(text, sizeof text, "%s", kUnsupportedOperation);
    const bool memory = dynamic_cast<CMemoryException*>(e) != nullptr;
    if (e)
        e->Delete();
    Report(text, MB_OK | (memory ? MB_ICONEXCLAMATION : MB_ICONSTOP));
    return result;
}

LRESULT ReportWindowProcFailure(HWND hwnd, UINT msg, bool outOfMemory)
{
    const LRESULT result = FailedResult(hwnd, msg);
    Report(outOfMemory ? kOutOfMemory : kUnsupportedOperation,
           MB_OK | (outOfMemory ? MB_ICONEXCLAMATION : MB_ICONSTOP));
    return result;
}
