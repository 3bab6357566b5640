// Helpers shared by the document's files only.
#pragma once

#include "app/IDocWindows.h"
#include "platform/base/CString.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ProgressShare.h"

#include <memory>

// The box of the full-size effect render, and of the layered save that may follow it.
constexpr const char* kFullImageCaption = "Processing Full Image";

// The save's box in tenths of a percent: a tone map or an effect render before the write takes
// the first share (coding and writing a full-size picture take several times as long).
constexpr int kSaveBarSteps = 1000;
constexpr int kRenderShare = 200;
constexpr const char* kSavingLabel = "Saving:";

// The save's box, up from the first step of a save (or a send's file) to its last byte: it
// keeps the program answering (the system's questions too) and its Cancel stops the save with
// no file left. Null without progress dialogs.
std::unique_ptr<IProgressSink> OpenSaveBox(const CString& path);
// A share of the box's bar; null without a box.
std::unique_ptr<ProgressShare> ShareOf(IProgressSink* box, int from, int to);

// The shell's wait cursor for a scope; nothing without a shell.
class ScopedWaitCursor {
public:
    ScopedWaitCursor()
    {
        if (IDocShell* shell = GetDocWindows().shell)
            shell->BeginWaitCursor();
    }
    ~ScopedWaitCursor()
    {
        if (IDocShell* shell = GetDocWindows().shell)
            shell->EndWaitCursor();
    }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

inline IDocView* View()
{
    return GetDocWindows().view;
}
