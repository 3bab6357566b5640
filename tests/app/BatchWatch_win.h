// The real program's batch watched from outside: which stretch of which set it is in, read from
// the system's copy of its boxes' texts (never waiting for the program), and the system's log-off
// query sent over and over from a thread of its own, each answer timed and put down to the
// stretch it was asked in.
#pragma once

#include "tests/app/ProgramTest_win.h"

#include "resources/resource.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace programtest {

constexpr const char* kBatchBox = "Batch Process";
constexpr const char* kLoadingBox = "Loading files";
constexpr const char* kMergeBox = "Creating HDR Image";
constexpr const char* kEffectsBox = "Processing Full Image";
constexpr const char* kCancellingText = "Cancelling...";

// A 24-bit photo-like JPEG: the scene of WriteScene with a grain over it, as a camera's sensor
// leaves (it makes the file as slow to decode as a photo's), brightened by gain.
inline bool WriteGrainyScene(const std::string& path, int width, int height, int dx, double gain,
                             unsigned seed)
{
    CISImageEx image;
    if (image.Create(width, height, 24) != kImageOk)
        return false;
    for (int y = 0; y < height; ++y) {
        BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const double u = x + dx, v = y;
            const double s = 0.5 + 0.25 * std::sin(u / 23.0) * std::cos(v / 31.0) +
                             0.2 * std::sin((u + 2 * v) / 97.0);
            const int grain = int(seed >> 28) - 8;
            for (int c = 0; c < 3; ++c)
                line[3 * x + c] =
                    BYTE(std::clamp(int(255.0 * s * gain * (1.0 - 0.1 * c)) + grain, 0, 255));
        }
    }
    return image.SaveFile(path.c_str(), kFileTypeJpeg) == kImageOk;
}

// Where the batch is: the set (1 from the first "Loading files" box on, 0 before) and the
// stretch. A step's own box names the stretch ("Loading files", "Creating HDR Image",
// "Processing Full Image"); else the batch box's label says "Auto-Align:" during the alignment
// and its status names the rest ("Tone-Mapping Full Image", "Saving Full Image" ...). A
// "Cancelled" or "Finished" box ends it.
struct BatchPlace {
    int set = 0;
    std::string stretch;
    std::string Name() const { return "set " + std::to_string(set) + " " + stretch; }
};

// Follows the batch from a thread of its own, every ten milliseconds, and keeps where it is and
// when any box of the program first said "Cancelling...".
class BatchWatch {
public:
    explicit BatchWatch(Program& program) : m_program(program)
    {
        const HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
        m_thread = std::thread([this, desktop] {
            ::SetThreadDesktop(desktop);
            while (!m_stop) {
                Look();
                ::Sleep(10);
            }
        });
    }
    ~BatchWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    BatchWatch(const BatchWatch&) = delete;
    BatchWatch& operator=(const BatchWatch&) = delete;

    BatchPlace Place()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_place;
    }
    // The tick when a box first said "Cancelling..." at or after since, 0 before.
    DWORD CancellingSaidAt()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cancellingAt;
    }
    // Every place seen, in order.
    std::vector<std::string> Seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    void Look()
    {
        std::string stretch;
        HWND loading = nullptr;
        bool cancelling = false;
        std::string ended;
        for (HWND hwnd : m_program.Windows()) {
            for (const char* heading : {"Cancelled", "Finished"})
                if (Matches(hwnd, MessageBoxWindow(heading)))
                    ended = heading;
            if (!Matches(hwnd, ProgressBoxWindow()))
                continue;
            const std::string caption = Title(hwnd);
            const std::string status = Title(::GetDlgItem(hwnd, IDC_PROGRESS_STATUS));
            cancelling = cancelling || status == kCancellingText;
            if (caption == kBatchBox) {
                if (stretch.empty())
                    stretch = Title(::GetDlgItem(hwnd, IDC_PROGRESS_LABEL)) == "Auto-Align:"
                                  ? "Auto-Align"
                                  : status;
            } else {
                stretch = caption;  // a step's box stands in front of the batch's
                if (caption == kLoadingBox)
                    loading = hwnd;
            }
        }
        if (!ended.empty())
            stretch = ended;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (loading && std::find(m_loadingBoxes.begin(), m_loadingBoxes.end(), loading) ==
                           m_loadingBoxes.end()) {
            m_loadingBoxes.push_back(loading);
            ++m_place.set;
        }
        if (cancelling && !m_cancellingAt)
            m_cancellingAt = ::GetTickCount();
        if (stretch.empty() || stretch == kCancellingText)
            return;
        m_place.stretch = stretch;
        const std::string name = m_place.Name();
        if (m_seen.empty() || m_seen.back() != name)
            m_seen.push_back(name);
    }

    Program& m_program;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    BatchPlace m_place;
    std::vector<HWND> m_loadingBoxes;
    std::vector<std::string> m_seen;
    DWORD m_cancellingAt = 0;
};

// The system's log-off query, sent from a thread of its own gapMs after each answer until
// stopped, each answer timed and put down to where the batch was when it was asked.
class LogOffQueries {
public:
    struct Answer {
        std::string place;
        DWORD ms = 0;
        LRESULT answer = -1;  // -1: none in time
    };

    LogOffQueries(HWND main, BatchWatch& watch, DWORD gapMs) : m_main(main), m_watch(watch)
    {
        const HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
        m_thread = std::thread([this, desktop, gapMs] {
            ::SetThreadDesktop(desktop);
            while (!m_stop) {
                const BatchPlace place = m_watch.Place();
                const DWORD start = ::GetTickCount();
                DWORD_PTR result = 0;
                const bool answered =
                    ::SendMessageTimeoutA(m_main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                          SMTO_NORMAL, kStepTimeoutMs, &result) != 0;
                Answer a{place.Name(), ::GetTickCount() - start, answered ? LRESULT(result) : -1};
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_answers.push_back(a);
                }
                for (DWORD slept = 0; slept < gapMs && !m_stop; slept += 10)
                    ::Sleep(10);
            }
        });
    }
    ~LogOffQueries() { Stop(); }
    LogOffQueries(const LogOffQueries&) = delete;
    LogOffQueries& operator=(const LogOffQueries&) = delete;

    // Ends the queries once the one on its way is answered.
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<Answer> Answers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers;
    }

    // Per place: how many answers and the longest, in the order the places came.
    struct Summary {
        std::string place;
        int count = 0;
        DWORD longestMs = 0;
    };
    std::vector<Summary> ByPlace()
    {
        std::vector<Summary> rows;
        for (const Answer& a : Answers()) {
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const Summary& s) { return s.place == a.place; });
            if (row == rows.end())
                row = rows.insert(rows.end(), Summary{a.place});
            ++row->count;
            row->longestMs = std::max(row->longestMs, a.ms);
        }
        return rows;
    }

private:
    HWND m_main;
    BatchWatch& m_watch;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Answer> m_answers;
};

// A program test that runs batches: each set's files dropped on the Files step and added as a
// set, then the batch started into a folder.
class ProgramBatchTest : public ProgramTest {
protected:
    static constexpr int kAddImages = 1140;
    static constexpr int kToggleBatch = 1161;
    static constexpr int kAddSet = 1162;
    static constexpr int kRunBatch = 1163;
    static constexpr int kOutputFolder = 1017;

    // Exposures of one scene for a set, shifted and brightened from one to the next; their paths.
    std::vector<std::string> WriteSet(const std::string& name, int width, int height, int count)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            const std::string path = PathIn(name + std::to_string(i) + ".jpg");
            EXPECT_TRUE(WriteGrainyScene(path, width, height, 3 * i, 0.5 + 0.5 * i, unsigned(i)))
                << path;
            paths.push_back(path);
        }
        return paths;
    }

    // Each set's files dropped on the Files step and added as a set; false after a failure.
    bool AddSets(const std::vector<std::vector<std::string>>& sets)
    {
        HWND addImages = FindControl(main, kAddImages);
        if (!addImages)
            return false;
        bool shown = false;  // the batch section
        for (const std::vector<std::string>& files : sets) {
            if (!DropFiles(*program, ::GetParent(addImages), files) || !program->WaitIdle(main))
                return false;
            if (!shown) {
                Click(FindControl(main, kToggleBatch));
                shown = true;
            }
            HWND addSet = WaitForChild(main, {kAddSet, {}, {}});
            if (!addSet || !Poll([&] { return ::IsWindowEnabled(addSet) != FALSE; }))
                return false;
            Click(addSet);
            if (!program->WaitIdle(main))
                return false;
        }
        return true;
    }

    // The batch started into out, its options' Start pressed; false after a failure. The
    // batch's box is up when it returns.
    bool StartBatch(const std::string& out)
    {
        HWND runBatch = WaitForChild(main, {kRunBatch, {}, {}});
        if (!runBatch || !Poll([&] { return ::IsWindowEnabled(runBatch) != FALSE; }))
            return false;
        // Run Batch runs the options dialog modally: posted, not waited for.
        ::PostMessageA(runBatch, BM_CLICK, 0, 0);
        HWND options = WaitForWindow(*program, "Batch Options");
        if (!options)
            return false;
        ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM)out.c_str());
        ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        return program->WaitFor(ProgressBoxWindow(kBatchBox), kStepTimeoutMs) != nullptr;
    }

    bool RunBatchOf(const std::vector<std::vector<std::string>>& sets, const std::string& out)
    {
        return AddSets(sets) && StartBatch(out);
    }

    // The Cancel of the box in front (a step's over the batch's), clicked as a user clicks it;
    // false when no box is up.
    bool ClickFrontCancel()
    {
        HWND front = nullptr;
        for (HWND hwnd : program->Windows())
            if (Matches(hwnd, ProgressBoxWindow()) && (!front || Title(hwnd) != kBatchBox))
                front = hwnd;
        HWND cancel = front ? ::GetDlgItem(front, IDCANCEL) : nullptr;
        if (!cancel)
            return false;
        SendLeftClick(CentreOf(cancel));
        return true;
    }

    // The batch's closing box ("Cancelled" or "Finished"), waited for; null when none came.
    HWND WaitForBatchEnd(DWORD timeoutMs = kStepTimeoutMs)
    {
        HWND end = nullptr;
        Poll(
            [&] {
                end = program->Find(MessageBoxWindow("Cancelled"));
                if (!end)
                    end = program->Find(MessageBoxWindow("Finished"));
                return end != nullptr || !program->Running();
            },
            timeoutMs);
        return end;
    }
};

}  // namespace programtest
