// Interface test helpers.
#include "tests/ui/WindowTestSupport.h"

#include "platform/base/EngineServices.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/Foreground.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// Drives real windows from inside a test and reads back what they did. Timer callbacks, posted
// commands and synthetic input reach this program's windows when the thread dispatches its
// messages, either through the pumping functions here or through a modal loop under test. Scoped
// objects replace a shared pointer, such as the application's main window or the message sink, and
// put the earlier value back, so nested ones must end in reverse order. Before main runs, a static
// object restarts the program on a separate desktop and prepares the application object that the
// tests use.
void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessage has already taken the quit message off the queue, so it is posted again for
        // the outer loop. Returning at once matters: another turn of this loop would fetch the
        // same quit message forever.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The condition is tested before anything is pumped, so one that already holds returns true with
// no message dispatched. At the timeout it gets one last test, since the latest pump may have
// fulfilled it.
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!pred()) {
        // Unsigned subtraction survives the tick counter's wrap: a start of 0xFFFFFFF0 and a
        // present of 0x10 give 32 ms.
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs)
            return pred();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        // The wait before this ends on input or after 10 ms, so a condition that no message
        // announces is still polled.
        PumpPending();
    }
    return true;
}

ScopedMainWindow::ScopedMainWindow(CWnd* main)
{
    CWinApp* app = AfxGetApp();
    m_saved = app ? app->m_pMainWnd : nullptr;
    if (app)
        app->m_pMainWnd = main;
}

ScopedMainWindow::~ScopedMainWindow()
{
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = m_saved;
}

NotificationRecorder::NotificationRecorder(int width, int height, bool visible)
{
    // A popup without a border has a client area as large as the window. A width of 200 gives the
    // screen span 20 to 220.
    CreateEx(0, nullptr, "recorder", WS_POPUP | (visible ? WS_VISIBLE : 0), CRect(20, 20, 20 + width, 20 + height),
             nullptr, 0);
}

std::vector<int> NotificationRecorder::Codes(UINT msg) const
{
    std::vector<int> codes;
    for (const Notification& n : notes)
        if (n.msg == msg)
            codes.push_back(n.Code());
    return codes;
}

LRESULT NotificationRecorder::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Noted before the base class handles it, so messages that the handling sends back here come
    // later in the list.
    if (msg == WM_HSCROLL || msg == WM_VSCROLL || msg == WM_COMMAND)
        notes.push_back({msg, wParam, lParam});
    return CWnd::WindowProc(msg, wParam, lParam);
}

DibSurface::DibSurface(int w, int h) : width(w), height(h)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height stores the top row first, which lets Pixel count y downwards from the
    // start of the bits.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<BYTE*>(bits);
    dc.CreateCompatibleDC(nullptr);
    m_old = dc.SelectObject(m_bitmap);
}

DibSurface::~DibSurface()
{
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    dc.SelectObject(m_old);
    ::DeleteObject(m_bitmap);
}

// GDI may batch its drawing calls, so they are flushed before the memory is read directly. A point
// outside the surface gives CLR_INVALID.
COLORREF DibSurface::Pixel(int x, int y) const
{
    ::GdiFlush();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return CLR_INVALID;
    // At 32 bits a pixel the rows need no padding. With a width of 10, pixel (3, 2) starts at byte
    // (2 * 10 + 3) * 4 = 92. Blue comes first in memory, hence the reversed indexes below.
    const BYTE* p = m_bits + (static_cast<size_t>(y) * width + x) * 4;
    return RGB(p[2], p[1], p[0]);
}

std::unique_ptr<DibSurface> CaptureClient(HWND hwnd, bool repaintFirst)
{
    // RDW_UPDATENOW paints before the call returns, so the copy holds the new picture. Without the
    // repaint, the copy takes what the window shows at present.
    if (repaintFirst)
        ::RedrawWindow(hwnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    auto surface = std::make_unique<DibSurface>(rc.right, rc.bottom);
    HDC window = ::GetDC(hwnd);
    ::BitBlt(surface->dc.m_hDC, 0, 0, rc.right, rc.bottom, window, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, window);
    return surface;
}

namespace {
// A timer callback receives only the timer's id, so this map leads from the id back to the object.
std::map<UINT_PTR, ScriptedResponder*> g_responders;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}
}  // namespace

// The windows present now are remembered, and Tick passes them over: only a window opened later is
// answered.
ScriptedResponder::ScriptedResponder(std::function<void(HWND)> action, const char* windowClass)
    : m_action(std::move(action)), m_class(windowClass), m_existing(ThreadWindows())
{
    // With no window given, the system picks the timer id and returns it. Any loop on this thread
    // that dispatches messages runs Tick, a modal box's own loop included.
    m_timer = ::SetTimer(nullptr, 0, 20, Tick);
    g_responders[m_timer] = this;
}

ScriptedResponder::~ScriptedResponder()
{
    ::KillTimer(nullptr, m_timer);
    g_responders.erase(m_timer);
}

void CALLBACK ScriptedResponder::Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer message already queued can still arrive after KillTimer, when the object is gone.
    // The lookup then finds nothing and the tick is ignored.
    auto it = g_responders.find(id);
    if (it == g_responders.end() || it->second->done)
        return;
    ScriptedResponder* self = it->second;
    for (HWND hwnd : ThreadWindows()) {
        // Holds 15 characters and the terminator; a longer class name is cut short and cannot
        // match.
        char cls[16] = {};
        ::GetClassNameA(hwnd, cls, sizeof cls);
        bool old = std::find(self->m_existing.begin(), self->m_existing.end(), hwnd) != self->m_existing.end();
        // A window still hidden, or disabled under another modal box, is passed over and looked at
        // again on the next tick.
        if (!old && cls == self->m_class && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
            // Set before the action runs, because the action may pump messages and so re-enter
            // Tick, which would otherwise answer twice.
            self->done = true;
            self->m_action(hwnd);
            return;
        }
    }
}

namespace {
std::map<UINT_PTR, TimerScript*> g_scripts;
}  // namespace

TimerScript::TimerScript(UINT periodMs, std::vector<std::function<void()>> steps) : m_steps(std::move(steps))
{
    m_timer = ::SetTimer(nullptr, 0, periodMs, Tick);
    g_scripts[m_timer] = this;
}

TimerScript::~TimerScript()
{
    ::KillTimer(nullptr, m_timer);
    g_scripts.erase(m_timer);
}

void CALLBACK TimerScript::Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    auto it = g_scripts.find(id);
    if (it == g_scripts.end() || it->second->Done())
        return;
    TimerScript* self = it->second;
    // The index moves on before the step is called. A step that opens a modal box does not return
    // until the box ends, and the following steps can then run from ticks inside that box's loop.
    self->m_steps[self->m_next++]();
}

void SetLeftButtonState(bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The high bit marks a key as down. This changes the calling thread's own key table, which
    // GetKeyState reads, not the physical button state.
    keys[VK_LBUTTON] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// Posted rather than sent, so the call returns before the dialog acts; the caller has to pump, or
// be inside the dialog's loop, for the press to count.
void PressButton(HWND dialog, int id)
{
    HWND button = ::GetDlgItem(dialog, id);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

std::string RgbText(COLORREF c)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

std::string ControlText(HWND dialog, int id)
{
    // Longer text is cut to 511 characters.
    char text[512] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

MessageSinkRecorder::MessageSinkRecorder() : m_previous(Services().messages)
{
    Services().messages = this;
}

MessageSinkRecorder::~MessageSinkRecorder()
{
    Services().messages = m_previous;
}

// Answers IDOK at once whatever buttons the type asks for, so no box stops the test. A null text
// is recorded as empty.
int MessageSinkRecorder::ShowMessage(const char* text, UINT type)
{
    shown.push_back({text ? text : "", type});
    return IDOK;
}

namespace {
// The pointer position and the active window belong to a desktop, which every program of the
// session shares by default: another test program moving the pointer or activating its windows
// would change what these tests read. The test program therefore runs itself again, with all
// its threads, on a desktop of its own, and exits with that run's result.
void RunOnOwnDesktop()
{
    const char* kMarker = "ZELIM_TEST_DESKTOP";
    // The child inherits this variable, finds it set and carries on into the tests; without it,
    // each run would start another.
    if (::GetEnvironmentVariableA(kMarker, nullptr, 0))
        return;
    char name[64];
    // The process id keeps test programs that run at the same time on different desktops.
    std::snprintf(name, sizeof name, "zelim-tests-%lu", ::GetCurrentProcessId());
    HDESK desktop = ::CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop)
        return;  // run here, as before
    ::SetEnvironmentVariableA(kMarker, name);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.lpDesktop = name;
    // Together with the inheritable handles asked for in CreateProcess, this sends the child's
    // output to where the parent's would go.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    std::string commandLine = ::GetCommandLineA();
    // If the child cannot start, the marker is cleared, the desktop closed, and the tests run in
    // this process instead.
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        ::SetEnvironmentVariableA(kMarker, nullptr);
        ::CloseDesktop(desktop);
        return;
    }
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    // Stays 1, a failure, should the child's exit code not be readable.
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    std::fflush(nullptr);
    ::ExitProcess(code);
}

// Common controls and the application object every interface test expects.
struct InterfaceTestSetup {
    InterfaceTestSetup()
    {
        // Runs during static initialisation, so a parent whose child was started exits here and
        // never reaches main or a test of its own.
        RunOnOwnDesktop();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&icc);
        app.SetRegistryKey("Kestrelvane");
        app.m_pszProfileName = "ZELIM6";
    }
    CWinApp app{"ZELIM"};
} g_setup;
}  // namespace

HDROP MakeDropFiles(const std::vector<std::string>& paths)
{
    // The list is the header, each path with its terminator, and one more zero that ends the list.
    // A single path of 8 characters needs 8 + 1 + 1 = 10 bytes after the header. GMEM_ZEROINIT
    // supplies the last zero.
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        bytes += p.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* files = static_cast<DROPFILES*>(::GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = FALSE;
    char* out = reinterpret_cast<char*>(files) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        std::memcpy(out, p.c_str(), p.size() + 1);
        out += p.size() + 1;
    }
    ::GlobalUnlock(memory);
    // The handle is not freed here; it passes to whoever receives the drop.
    return static_cast<HDROP>(memory);
}

int TabStops(HWND dialog)
{
    int stops = 0;
    // Walks direct children only. The && chain yields 0 or 1, so the style bit adds one stop, not
    // its numeric value.
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        stops += ::IsWindowVisible(c) && ::IsWindowEnabled(c) &&
                 (::GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP);
    return stops;
}

// All strokes go in a single SendInput call, so no other input can fall between them. They go to
// whichever window has the keyboard, unlike KeyOn, which names its window.
void SendKeys(std::initializer_list<std::pair<WORD, bool>> strokes)
{
    std::vector<INPUT> input;
    for (const auto& [key, down] : strokes) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        i.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        input.push_back(i);
    }
    ::SendInput(UINT(input.size()), input.data(), sizeof(INPUT));
}

void SendKey(WORD key)
{
    SendKeys({{key, true}, {key, false}});
}

// Sent straight to the window procedure, past the queue and the focus. TranslateMessage never sees
// the keys, so they produce no WM_CHAR.
void KeyOn(HWND window, WORD key, int times)
{
    for (int i = 0; i < times; ++i) {
        ::SendMessageA(window, WM_KEYDOWN, key, 1);
        ::SendMessageA(window, WM_KEYUP, key, 0xC0000001);
    }
}

void WheelOn(HWND window, int notches)
{
    RECT rc{};
    ::GetWindowRect(window, &rc);
    // Wheel messages carry screen coordinates, so the window's centre is not converted to client
    // ones. Notches of -3 send three messages of -WHEEL_DELTA each; 0 sends none.
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    for (int i = 0; i < std::abs(notches); ++i)
        ::SendMessageA(window, WM_MOUSEWHEEL,
                       MAKEWPARAM(0, notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA), at);
}

void SendText(const char* text)
{
    std::vector<INPUT> input;
    for (const char* c = text; *c; ++c)
        for (DWORD flags : {DWORD(KEYEVENTF_UNICODE), DWORD(KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            // The cast stops sign extension: where char is signed, byte 0xE9 would otherwise
            // become 0xFFE9. Each byte is sent as one UTF-16 unit.
            i.ki.wScan = (unsigned char)*c;
            i.ki.dwFlags = flags;
            input.push_back(i);
        }
    ::SendInput(UINT(input.size()), input.data(), sizeof(INPUT));
}

void SendLeftClick(POINT screen)
{
    // Each half of the click carries its place too: on a loaded machine, the window system's late
    // report of an earlier move of the pointer (read by whichever program's window it crossed) can
    // put the pointer back there between the move and the press. A press or a release where the
    // pointer already is adds no move.
    const int w = ::GetSystemMetrics(SM_CXSCREEN) - 1, h = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input[3] = {};
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        // Absolute positions run from 0 to 65535 across the primary screen. On one 1920 pixels
        // wide, w is 1919 and x = 960 becomes 32784.
        i.mi.dx = screen.x * 65535 / w;
        i.mi.dy = screen.y * 65535 / h;
        i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, input, sizeof(INPUT));
}

// Clicks the centre of a window of its own, as a user would; for a window at 20, 20 sized 200 by
// 100 that is (120, 70).
bool ComeBackToThisProgram()
{
    NotificationRecorder window(200, 100);
    RECT r;
    window.GetWindowRect(&r);
    SendLeftClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return PumpUntil([] { return IsForegroundProcess(); });
}

OtherProgram::OtherProgram(Wait wait)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    char command[] = "notepad.exe";
    if (!::CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process))
        return;
    ::WaitForInputIdle(m_process.hProcess, 10000);
    // Without pumping, the wait only sleeps between tests, so this thread's queue stays untouched,
    // as in a program busy computing.
    auto until = [&](const std::function<bool()>& pred, int timeoutMs) {
        if (wait == Wait::Pumping)
            return PumpUntil(pred, timeoutMs);
        for (const DWORD start = ::GetTickCount(); !pred(); ::Sleep(10))
            if (::GetTickCount() - start > DWORD(timeoutMs))
                return false;
        return true;
    };
    until([&] {
        hwnd = ::FindWindowA("Notepad", nullptr);
        DWORD pid = 0;
        if (hwnd)
            ::GetWindowThreadProcessId(hwnd, &pid);
        // FindWindow may return a window of another running copy, so the process id must match the
        // one started here.
        return hwnd && pid == m_process.dwProcessId && ::IsWindowVisible(hwnd);
    }, 15000);
    if (hwnd && ::GetForegroundWindow() != hwnd)
        ::SetForegroundWindow(hwnd);
    // The outcome is not reported, so a test has to check for itself that this window came in
    // front.
    until([&] { return hwnd && ::GetForegroundWindow() == hwnd; }, 5000);
}

OtherProgram::~OtherProgram()
{
    // With no process started there is nothing to end. Otherwise the wait after TerminateProcess
    // gives the process time to be gone before the next step of the test.
    if (!m_process.hProcess)
        return;
    ::TerminateProcess(m_process.hProcess, 0);
    ::WaitForSingleObject(m_process.hProcess, 10000);
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}
