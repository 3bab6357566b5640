// A file writer's reports to a progress box: how far the write is, and whether Cancel stopped it.
#pragma once

#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"

#include <chrono>

// The box's value line while a cancelled write waits for its disk to give the file back.
constexpr const char* kCancellingStatus = "Cancelling...";

// Drives the sink's whole range (it is set here). A report moves the bar and looks at Cancel,
// which lets the box's messages through; a look costs a repaint of the box, so reports that come
// sooner than the look interval after the last look are passed over, except the first and the
// first of the last rows. Without a sink, reports do nothing and never stop.
class WriteProgress {
public:
    static constexpr int kSteps = 1000;
    // The bar's part for a copy of the picture into the form its coder takes, ahead of the coder
    // (it takes a tenth of the time or less).
    static constexpr int kCopySteps = 100;
    // Often enough that the box, its Cancel and the system's questions are answered at once.
    static constexpr std::chrono::milliseconds kLookInterval{100};

    explicit WriteProgress(IProgressSink* sink);
    WriteProgress(const WriteProgress&) = delete;
    WriteProgress& operator=(const WriteProgress&) = delete;

    // done of total (any unit); false once Cancel was pressed, and from then on.
    bool Report(unsigned long long done, unsigned long long total);
    // A look with nothing more done, as the writer waits for its disk: the last report again.
    // Once stopped, it keeps the box answering (KeepAnswering) and returns false.
    bool Look();
    // Cancel was pressed and the writer waits for its disk to take the block in flight: the box
    // goes on answering, at the look interval, and says it is cancelling.
    void KeepAnswering();
    // The reports from now on fill [from, to] of the bar's kSteps instead of all of it: a write
    // made of a copy and a coder, each reporting its own rows, keeps the bar going forward.
    void SetPart(int from, int to);
    // Cancel was pressed during the write: the writer stopped, and the caller tells nothing.
    bool Stopped() const { return m_stopped; }

    // The form the imaging library's writers call, context being a WriteProgress.
    static BOOL Thunk(void* context, UINT done, UINT total);
    // KeepAnswering in the form of the library's wait after a stop.
    static void WaitThunk(void* context);

    // The interval of the writes started from now on (tests look at every report with zero);
    // returns the one before.
    static std::chrono::milliseconds SetLookInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds LookInterval();

private:
    IProgressSink* m_sink;
    int m_partFrom = 0;
    int m_partTo = kSteps;
    std::chrono::steady_clock::duration m_interval;
    std::chrono::steady_clock::time_point m_lastLook;
    bool m_looked = false;
    bool m_lookedAtTheEnd = false;
    bool m_stopped = false;
    bool m_saidCancelling = false;
    unsigned long long m_lastDone = 0;
    unsigned long long m_lastTotal = 0;
};

// Rows [0, height) of a picture in bands of about kBandPixels, each band split over the cores
// as ParallelRows splits it, with the rows done reported to progress after each band. False
// once progress says stop: the rows after the band are not done. Without progress, the same
// rows in the same bands.
constexpr long long kReportedBandPixels = 1 << 18;
bool ParallelRowsReported(int height, RowBody<void(int y0, int y1)> body, int width,
                          WriteProgress* progress);
