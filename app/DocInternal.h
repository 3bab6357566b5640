// Helpers shared by the document's files only.
#pragma once

#include "app/IDocWindows.h"

// The box of the full-size effect render, and of the layered save that may follow it.
constexpr const char* kFullImageCaption = "Processing Full Image";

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
