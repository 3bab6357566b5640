// The run-time lookups of NotifyWinEvent and LresultFromObject.
#include "toolkit/commandbars/XTPAccessibilityApi.h"

namespace {

// Not owned: a table set here must outlive its use. XTPSetAccessibility returns the previous
// pointer so that the caller can restore it.
XTPAccessibilityApi* g_accessibilityOverride = nullptr;

template <class Fn>
Fn LookUp(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                  : nullptr;
}

}  // namespace

XTPAccessibilityApi& XTPAccessibility()
{
    static XTPAccessibilityApi process;
    XTPAccessibilityApi& api = g_accessibilityOverride ? *g_accessibilityOverride : process;
    if (!api.notifyResolved) {
        // Set before the lookup, so a failed one is not repeated. A replacement table with this
        // flag clear gets the real function written into it; with the flag set, its own pointer
        // stays.
        api.notifyResolved = TRUE;
        api.notifyWinEvent = LookUp<XTPAccessibilityApi::NotifyWinEventFn>(
            ::GetModuleHandleA("USER32"), "NotifyWinEvent");
    }
    return api;
}

XTPAccessibilityApi* XTPSetAccessibility(XTPAccessibilityApi* api)
{
    XTPAccessibilityApi* old = g_accessibilityOverride;
    g_accessibilityOverride = api;
    return old;
}

void XTPNotifyWinEvent(DWORD event, HWND window, LONG object, LONG child)
{
    XTPAccessibilityApi& api = XTPAccessibility();
    if (api.notifyWinEvent)
        api.notifyWinEvent(event, window, object, child);
}

LRESULT XTPLresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object)
{
    XTPAccessibilityApi& api = XTPAccessibility();
    // This lookup has its own flag, so oleacc is loaded only when an object is first asked for. If
    // loading fails, LookUp gets a null module and later calls return 0 without another try.
    if (!api.oleaccResolved) {
        api.oleaccResolved = TRUE;
        // Kept for the process, like the pointer looked up in it.
        api.oleacc = ::LoadLibraryA("oleacc.dll");
        api.lresultFromObject =
            LookUp<XTPAccessibilityApi::LresultFromObjectFn>(api.oleacc, "LresultFromObject");
    }
    return api.lresultFromObject ? api.lresultFromObject(iid, wParam, object) : 0;
}
