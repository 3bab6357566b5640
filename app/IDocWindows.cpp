// The hub functions through which the program reaches the document, the view and the panes.
#include "app/IDocWindows.h"

#include "app/CZELIMDoc.h"
#include "app/DocInternal.h"
#include "platform/base/EngineServices.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr UINT kCloseMessage = 0x10;
constexpr UINT kQuitMessage = 0x12;
constexpr int kPumpQuitCode = 111;
constexpr int kDefaultBeepHz = 440;
constexpr int kLowestBeepHz = 37;
constexpr int kHighestBeepHz = 32767;
constexpr int kShortestBeepMs = 50;
constexpr int kLongestBeepMs = 5000;

}  // namespace

DocWindows& GetDocWindows()
{
    static DocWindows windows;
    return windows;
}

CZELIMDoc* GetActiveDoc()
{
    IDocFrame* frame = GetDocWindows().frame;
    return frame ? frame->GetActiveDocument() : nullptr;
}

IDocView* GetMainView()
{
    return GetDocWindows().view;
}

int NotifyPanes(int target, int code, int argument)
{
    IDocFrame* frame = GetDocWindows().frame;
    return frame ? frame->NotifyPanes(target, code, argument) : 0;
}

namespace {

int g_pumpDepth = 0;  // the interface thread's alone

// Close requests waiting for the end of the pump.
std::vector<ShellMessage>& HeldCloses()
{
    static std::vector<ShellMessage> held;
    return held;
}

}  // namespace

bool IsPumpingMessages()
{
    return g_pumpDepth > 0;
}

void HoldCloseRequest(HWND window)
{
    ShellMessage close;
    close.window = window;
    close.message = kCloseMessage;
    HeldCloses().push_back(close);
}

void PumpMessages()
{
    IDocShell* shell = GetDocWindows().shell;
    if (!shell)
        return;
    struct Depth {
        Depth() { ++g_pumpDepth; }
        ~Depth() { --g_pumpDepth; }
    } depth;
    // A close request taken here would destroy the windows and the document under the work
    // that pumps, which goes on with them once this returns: it waits for the message loop.
    ShellMessage msg;
    while (shell->PeekMessage(msg)) {
        if (msg.message == kQuitMessage) {
            // The main loop must still see the quit; the program ends without the closes.
            shell->PostQuitMessage(kPumpQuitCode);
            HeldCloses().clear();
            break;
        }
        if (msg.message == kCloseMessage) {
            msg.native = nullptr;
            HeldCloses().push_back(msg);
            continue;
        }
        if (!shell->PreTranslateMessage(msg))
            shell->TranslateAndDispatch(msg);
    }
    // Posted again, in their order: a pump further out, or the message loop, takes them next.
    for (const ShellMessage& close : std::exchange(HeldCloses(), {}))
        shell->PostAgain(close);
    shell->OnIdle(0);
    shell->OnIdle(1);
}

void UncheckBrowserItems()
{
    if (IDocView* view = View())
        view->ClearBrowserChecks();
}

void CancelBatch()
{
    ShowEngineMessage("Cancelled\nBatch Has Been Cancelled");
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->BatchRunning = 0;
    if (IDocView* view = View())
        view->UpdateView();
}

void PlaySoundOrBeep(const char* text, int milliseconds)
{
    if (!text || !*text)
        return;
    IDocShell* shell = GetDocWindows().shell;
    if (!shell)
        return;
    const int duration = std::clamp(milliseconds, kShortestBeepMs, kLongestBeepMs);
    const long number = std::strtol(text, nullptr, 10);
    if (number < 0)
        return;
    if (number != 0) {
        const bool tone = number >= kLowestBeepHz && number <= kHighestBeepHz;
        shell->Beep(tone ? int(number) : kDefaultBeepHz, duration);
        return;
    }
    if (!shell->PlaySoundFile(text))
        shell->Beep(kDefaultBeepHz, duration);
}
