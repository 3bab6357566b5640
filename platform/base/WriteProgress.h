// A file writer's reports to a progress box: how far the write is, and whether Cancel stopped it.
#pragma once

#include "platform/base/IProgressSink.h"

// Drives the sink's whole range (it is set here); each report moves the bar and looks at Cancel,
// which lets the box's messages through. Without a sink, reports do nothing and never stop.
class WriteProgress {
public:
    static constexpr int kSteps = 1000;

    explicit WriteProgress(IProgressSink* sink);
    WriteProgress(const WriteProgress&) = delete;
    WriteProgress& operator=(const WriteProgress&) = delete;

    // done of total (any unit); false once Cancel was pressed, and from then on.
    bool Report(unsigned long long done, unsigned long long total);
    // Cancel was pressed during the write: the writer stopped, and the caller tells nothing.
    bool Stopped() const { return m_stopped; }

    // The form the imaging library's writers call, context being a WriteProgress.
    static BOOL Thunk(void* context, UINT done, UINT total);

private:
    IProgressSink* m_sink;
    bool m_stopped = false;
};
