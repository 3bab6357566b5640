// Window classes of the toolkit's own windows.
#include "toolkit/common/XTPWindowClass.h"

// Asks for the class under this executable's module first and registers it only when that fails,
// so repeated calls with one name register once.
const char* XTPRegisterPlainClass(const char* name)
{
    WNDCLASSA wc{};
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), name, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = name;
        ::RegisterClassA(&wc);
    }
    return name;
}
