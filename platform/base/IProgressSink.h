// What a long engine run needs of the progress dialog, so engine code never touches a window.
#pragma once

#include "WinTypes.h"

#include <memory>

// Driven from the calling thread between chunks of work. SetPos and CheckCancelButton may
// dispatch window messages before they return.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual int SetPos(int position) = 0;           // returns the previous position
    virtual void SetStatus(const char* text) = 0;   // the value line: a file name or a phase
    virtual void SetFileName(const char* text) = 0; // the label before the value line
    virtual BOOL CheckCancelButton() = 0;           // TRUE once per press of Cancel
};

// Thrown where work finds its box's Cancel pressed, up to the code that started the work the box
// serves; what the work made so far is undone on the way.
struct RunCancelled {};

// Opens a progress dialog of its own for an engine run ("Calculating Full Fusion").
// Returns null when no dialog can be shown; the run then goes on without one.
class IProgressDialogFactory {
public:
    virtual ~IProgressDialogFactory() = default;
    virtual std::unique_ptr<IProgressSink> Open(const char* caption, HWND parent) = 0;
};
