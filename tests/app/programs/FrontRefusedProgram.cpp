// The program on a system that refuses the front to a program in the background, as the system's
// foreground lock does: a window of the program comes to the front only while one of its windows
// is in front already. Wine gives the front to any program that asks, so this build answers the
// program's own asks for it in the system's place.
#include "app/CZELIMApp.h"
#include "frame/CMainFrame.h"

#include <cstring>

namespace {

CZELIMApp theApp;

using SetForeground = BOOL(WINAPI*)(HWND);
SetForeground g_systemSetForeground = nullptr;

BOOL WINAPI RefusedInTheBackground(HWND window)
{
    DWORD process = 0;
    const HWND front = ::GetForegroundWindow();
    if (!front || !::GetWindowThreadProcessId(front, &process) || process != ::GetCurrentProcessId())
        return FALSE;
    return g_systemSetForeground(window);
}

// Points the program's import of the system's SetForegroundWindow at the refusal: every call the
// program makes goes through that one slot of its import table.
bool RefuseTheFrontInTheBackground()
{
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    g_systemSetForeground = reinterpret_cast<SetForeground>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetForegroundWindow")));
    if (!base || !g_systemSetForeground)
        return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return false;
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name; ++module) {
        if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "user32.dll") != 0)
            continue;
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk); slot->u1.Function; ++slot) {
            if (slot->u1.Function != reinterpret_cast<ULONG_PTR>(g_systemSetForeground))
                continue;
            DWORD old = 0;
            if (!::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old))
                return false;
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(&RefusedInTheBackground);
            ::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // Without the refusal in place this build would test nothing: it does not start.
    if (!RefuseTheFrontInTheBackground())
        return 3;
    CZELIMApp::s_frameClass = RUNTIME_CLASS(CMainFrame);
    return AfxWinMain(instance, commandLine, showCommand);
}
