// Helpers for interface tests: a recording parent, pixel surfaces and scripted answers.
#pragma once

#include "platform/base/IMessageSink.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

#include <shellapi.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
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

// Readable rectangles, sizes and points in test failures.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
