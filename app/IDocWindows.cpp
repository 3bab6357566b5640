// The hub functions through which the program reaches the document, the view and the panes.
#include "app/IDocWindows.h"

#include "app/CZELIMDoc.h"
#include "app/DocInternal.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>
#include <cstdlib>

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
    // The panes' work is no part of the document's: it never runs the document's looks, which
    // may throw to stop that work.
    const HiddenRowLooks hidden;
    IDocFrame* frame = GetDocWindows().frame;
    return frame ? frame->NotifyPanes(target, code, argument) : 0;
}

void PumpMessages()
{
    IDocShell* shell = GetDocWindows().shell;
    if (!shell)
        return;
    // A close request taken here would destroy the windows and the document under the work
    // that pumps, which goes on with them once this returns: it waits for the message loop,
    // past every run the work starts after this pump.
    const ScopedWorkOnStack work;
    ShellMessage msg;
    while (shell->PeekMessage(msg)) {
        if (msg.message == kQuitMessage) {
            // The main loop must still see the quit; the program ends without the closes.
            shell->PostQuitMessage(kPumpQuitCode);
            DropHeldRequests();
            break;
        }
        if (msg.message == kCloseMessage) {
            HoldUntilWorkEnds({msg.window, msg.message, msg.wParam, msg.lParam});
            continue;
        }
        if (!shell->PreTranslateMessage(msg))
            shell->TranslateAndDispatch(msg);
    }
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
