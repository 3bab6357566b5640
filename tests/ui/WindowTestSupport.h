// Helpers for interface tests: a recording parent, pixel surfaces and scripted answers.
#pragma once

#include "platform/base/IMessageSink.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

#include <shellapi.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Dispatches what is waiting in the queue (never waits).
void PumpPending();
// Pumps until pred() holds or timeoutMs passes; returns pred().
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

struct Notification {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int Code() const { return LOWORD(wParam); }
    int Value() const { return static_cast<short>(HIWORD(wParam)); }
};

// Makes a window the application's main window while it lives, and puts the previous one back
// however the test ends.
class ScopedMainWindow {
public:
    explicit ScopedMainWindow(CWnd* main);
    ~ScopedMainWindow();
    ScopedMainWindow(const ScopedMainWindow&) = delete;
    ScopedMainWindow& operator=(const ScopedMainWindow&) = delete;

private:
    CWnd* m_saved;
};

// A hidden top-level window that records the scroll and command notifications of its children.
class NotificationRecorder : public CWnd {
public:
    NotificationRecorder(int width = 400, int height = 300, bool visible = true);
    std::vector<Notification> notes;
    std::vector<int> Codes(UINT msg) const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// A 32-bit top-down DIB section selected into a memory DC.
class DibSurface {
public:
    DibSurface(int width, int height);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;
    CDC dc;
    int width, height;
    COLORREF Pixel(int x, int y) const;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    BYTE* m_bits = nullptr;
};

// Repaints the window now (unless told to take it as it stands on the screen) and copies its
// client area into a new surface.
std::unique_ptr<DibSurface> CaptureClient(HWND hwnd, bool repaintFirst = true);

// Answers the next dialog of this thread from inside its modal loop: a thread timer polls for
// a visible window of the class ("#32770" dialogs, "#32768" popup menus) made after construction
// and runs the action on it once.
class ScriptedResponder {
public:
    explicit ScriptedResponder(std::function<void(HWND dialog)> action, const char* windowClass = "#32770");
    ~ScriptedResponder();
    bool done = false;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    std::function<void(HWND)> m_action;
    std::string m_class;
    UINT_PTR m_timer;
    std::vector<HWND> m_existing;
};

// Runs one step per tick of a thread timer, also from inside modal loops (menus, tracking);
// done once every step ran.
class TimerScript {
public:
    TimerScript(UINT periodMs, std::vector<std::function<void()>> steps);
    ~TimerScript();
    bool Done() const { return m_next >= m_steps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer;
};

// Sets the left mouse button's state as GetKeyState reports it to this thread.
void SetLeftButtonState(bool down);

// Clicks a dialog button as the keyboard and mouse would.
void PressButton(HWND dialog, int id);

// A real drop handle as the shell builds it: the record, then the ANSI paths, then an empty one.
// The window that receives it in WM_DROPFILES frees it.
HDROP MakeDropFiles(const std::vector<std::string>& paths);

std::string RgbText(COLORREF c);

// The text of a dialog's control.
std::string ControlText(HWND dialog, int id);
// The number of controls of the dialog that Tab visits.
int TabStops(HWND dialog);

// Takes the program's messages while it lives, answering each with IDOK.
class MessageSinkRecorder : public IMessageSink {
public:
    MessageSinkRecorder();
    ~MessageSinkRecorder() override;
    int ShowMessage(const char* text, UINT type) override;
    struct Shown {
        std::string text;
        UINT type;
    };
    std::vector<Shown> shown;

private:
    IMessageSink* m_previous;
};

// Real input through the system's queue: a left click at the screen point; key strokes in order
// to the window with the focus, each a virtual key and whether it goes down; a key pressed and
// released.
void SendLeftClick(POINT screen);
void SendKeys(std::initializer_list<std::pair<WORD, bool>> strokes);
void SendKey(WORD key);
// Real input that types the characters of text, whatever keys the keyboard layout has for them.
void SendText(const char* text);

// Input handed straight to a window, as its thread's queue would: a key pressed and released the
// given number of times; the wheel turned over its middle by notches, away from the user when
// positive, towards when negative.
void KeyOn(HWND window, WORD key, int times = 1);
void WheelOn(HWND window, int notches);

// Runs steps from a thread timer, also inside modal loops: a step that returns false
// waits for its condition and is tried again at the next tick. After the time allowed, giveUp
// runs once instead.
class PolledSteps {
public:
    PolledSteps(std::vector<std::function<bool()>> steps, std::function<void()> giveUp, DWORD allowedMs = 10000)
        : m_steps(std::move(steps)), m_giveUp(std::move(giveUp)), m_start(::GetTickCount()), m_allowed(allowedMs)
    {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 20, Tick);
    }
    ~PolledSteps()
    {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    size_t next = 0;
    bool gaveUp = false;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        PolledSteps* self = s_current;
        if (!self || self->gaveUp)
            return;
        if (::GetTickCount() - self->m_start > self->m_allowed) {
            self->gaveUp = true;
            self->m_giveUp();
        } else if (self->next < self->m_steps.size() && self->m_steps[self->next]()) {
            ++self->next;
        }
    }
    static inline PolledSteps* s_current = nullptr;
    std::vector<std::function<bool()>> m_steps;
    std::function<void()> m_giveUp;
    DWORD m_start, m_allowed;
    UINT_PTR m_timer;
};

// Counts the button releases and key releases this thread takes from its queue: a release
// taken means the press before it has been handled.
class InputSeen {
public:
    InputSeen()
    {
        s_current = this;
        m_hook = ::SetWindowsHookExA(WH_GETMESSAGE, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~InputSeen()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    int buttonUps = 0, keyUps = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM removed, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && removed == PM_REMOVE && s_current) {
            s_current->buttonUps += msg->message == WM_LBUTTONUP;
            s_current->keyUps += msg->message == WM_KEYUP;
        }
        return ::CallNextHookEx(nullptr, code, removed, lParam);
    }
    static inline InputSeen* s_current = nullptr;
    HHOOK m_hook;
};

// The user comes back to this program from another one that took the front (and may have ended):
// a click on a window of its own. True once the program counts itself in front again.
bool ComeBackToThisProgram();

// Another program: Wine's notepad in a process of its own, waited for until its window is in
// front. It ends with the object. Without pumping, this thread looks at none of its messages
// meanwhile, as a run that computes does not.
class OtherProgram {
public:
    enum class Wait { Pumping, WithoutPumping };
    explicit OtherProgram(Wait wait = Wait::Pumping);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    HWND hwnd = nullptr;

private:
    PROCESS_INFORMATION m_process{};
};

// Readable rectangles, sizes and points in test failures.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
