// The batch at full size: sets of three JPEG exposures loaded, aligned, merged, tone-mapped,
// rendered and written as JPEGs, with the time of each set and the resident memory after it.
// One run per process (bench/batch.sh):
//   BatchBench --run <sets> <out folder> <in1> <in2> <in3>
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "app/OutputServices.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "platform/base/IProgressSink.h"
#include "bench/SizedView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The second number in statm counts resident pages, hence the multiplication by the page size. The
// result is 0 when the file can't be opened or parsed.
long ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Reports each set as the batch's progress moves on to the next one.
class SetTimer : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int position) override
    {
        // While the alignment's label is up, positions count its own steps and must not end a set;
        // a repeated position is still the same set.
        if (m_batch && position != m_set)
            Close(position);
        return 0;
    }
    void SetStatus(const char*) override {}
    void SetFileName(const char* text) override
    {
        // The alignment sets its own range and label; the batch's label comes back after it.
        m_batch = std::strcmp(text, "Auto-Align:") != 0;
    }
    BOOL CheckCancelButton() override { return FALSE; }
    // Prints the set that was running, then makes next the current one and restarts the clock. An
    // m_set of -1 means no set is running, so the first position only starts the timing, and a
    // second Close(-1) prints nothing. Sets count from 0, hence the + 1 in the output.
    void Close(int next)
    {
        if (m_set >= 0)
            std::printf("set %2d: %6.2f s, resident after it %5ld MiB\n", m_set + 1,
                        std::chrono::duration<double>(Clock::now() - m_start).count(),
                        ResidentMiB());
        std::fflush(stdout);
        m_set = next;
        m_start = Clock::now();
    }

private:
    int m_set = -1;
    bool m_batch = true;
    Clock::time_point m_start = Clock::now();
};

// Hands out a timer for the batch's own caption and a null sink for other captions. The caller
// owns the sink; timer is a plain pointer to it, through which Messages closes the last set, so it
// may be used only while the caller keeps the sink.
class BatchProgress : public IProgressDialogFactory {
public:
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND) override
    {
        if (std::strcmp(caption, "Batch Process") != 0)
            return nullptr;
        auto sink = std::make_unique<SetTimer>();
        timer = sink.get();
        return sink;
    }
    SetTimer* timer = nullptr;
};

// The closing message ends the last set.
class Messages : public IMessageSink {
public:
    explicit Messages(BatchProgress& progress) : m_progress(progress) {}
    int ShowMessage(const char* text, UINT) override
    {
        if (m_progress.timer)
            m_progress.timer->Close(-1);
        std::printf("message: %s\n", text);
        return IDOK;
    }

private:
    BatchProgress& m_progress;
};

// Answers the batch options without a user, and cancels the final save options. The folder is held
// as a bare pointer, so its string must outlive this object; here it is an entry of argv.
class FolderDialogs : public IOutputDialogs {
public:
    explicit FolderDialogs(const char* folder) : m_folder(folder) {}
    INT_PTR RunSaveFinalOptions(SaveFinalOptions&) override { return IDCANCEL; }
    INT_PTR RunBatchOptions(BatchOptions& options) override
    {
        options.OutputFolder = m_folder;
        options.OverwriteExisting = 1;
        return IDOK;
    }

private:
    const char* m_folder;
};

int Run(int argc, char** argv)
{
    // Seven counts the program name and --run, which leaves the sets at 2, the folder at 3 and the
    // inputs at 4 to 6.
    if (argc != 7) {
        std::fprintf(stderr, "usage: --run <sets> <out folder> <in> <in> <in>\n");
        return 2;
    }
    SizedView view;
    // The document's work reaches these locals through global pointers, so they are installed
    // before the document is created.
    GetDocWindows().view = &view;
    BatchProgress progress;
    Messages messages(progress);
    Services().progressDialogs = &progress;
    Services().messages = &messages;
    FolderDialogs dialogs(argv[3]);
    GetOutputServices().dialogs = &dialogs;

    CZELIMDoc doc;
    const int sets = std::atoi(argv[2]);
    const double evs[3] = {-2.0, 0.0, 2.0};
    for (int s = 0; s < sets; ++s) {
        // Each set holds the same three files at -2, 0 and +2 EV, so times and memory can be
        // compared from set to set.
        BatchSet* set = doc.AddBatchSet();
        for (int i = 0; i < 3; ++i)
            doc.AddFileToBatchSet(set, nullptr, argv[4 + i], evs[i], "");
    }
    const auto start = Clock::now();
    doc.RunBatch();
    std::printf("%d sets in %.2f s\n", sets,
                std::chrono::duration<double>(Clock::now() - start).count());
    // The globals are cleared while the locals still exist, so no pointer to a destroyed object
    // stays behind after the return.
    GetDocWindows().view = nullptr;
    GetOutputServices().dialogs = nullptr;
    Services().progressDialogs = nullptr;
    Services().messages = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--run") == 0)
        return Run(argc, argv);
    std::fprintf(stderr, "run through bench/batch.sh\n");
    return 2;
}
