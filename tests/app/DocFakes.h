// Recording stand-ins for the frame, view and shell the document talks to, and a fixture that
// installs them (or leaves any of them out) around each test.
#pragma once

#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/IProgressStrip.h"
#include "platform/base/WorkOnStack.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using Notification = std::tuple<int, int, int>;

// Calls from the document are appended to public fields in the order they came, and queries are
// answered from public fields that a test sets beforehand.
class FakeFrame : public IDocFrame {
public:
    CZELIMDoc* GetActiveDocument() override { return doc; }
    // The same answer goes back whatever the target, code or argument, so a test sets it before
    // the call it wants to steer.
    int NotifyPanes(int target, int code, int argument) override
    {
        notifications.emplace_back(target, code, argument);
        return answer;
    }
    void ShowStep(int step) override { steps.push_back(step); }
    void SetContinueText(const char* text) override { continueText = text; }
    // Only the page is kept; the other two strings and the number are dropped.
    void ShowHelpPage(const char* page, const char*, const char*, int) override
    {
        helpPages.emplace_back(page);
    }
    void BlinkStepBar() override { ++blinks; }
    RECT GetCurrentStepRect() override { return stepRect; }

    // Not owned. MakeDoc points it at the newest document, whose owner is the test.
    CZELIMDoc* doc = nullptr;
    int answer = 1;
    std::vector<Notification> notifications;
    std::vector<int> steps;
    std::string continueText;
    std::vector<std::string> helpPages;
    int blinks = 0;
    // Left, top, right, bottom: 101 wide and 40 high, starting at x = 100.
    RECT stepRect{100, 0, 201, 40};
};

class FakeStrip : public IProgressStrip {
public:
    void SetPercent(int percent) override { last = percent; }
    void SetStatusText(const char*) override {}
    // -1 means that no percent has been set, which a real 0 would not show.
    int last = -1;
};

class FakeView : public IDocView {
public:
    void ShowNotice(const char* text) override { notices.emplace_back(text); }
    void ClearBrowserChecks() override { ++browserClears; }
    // Also clears browserOpen, so a later IsBrowserOpen gives the answer that a real close would
    // lead to.
    void CloseHostedWindows() override
    {
        ++hostedCloses;
        browserOpen = false;
    }
    bool IsBrowserOpen() override { return browserOpen; }
    void ResetZoom() override { ++zoomResets; }
    void FitZoom() override { ++zoomFits; }
    void StartPointerAnimation(int fromX, int fromY, int toX, int toY) override
    {
        // Replaced at each call, so only the last animation is kept; the vector is empty until the
        // first one.
        pointer = {fromX, fromY, toX, toY};
    }
    void StartTimer(int id, int ms) override { timers.emplace_back(id, ms); }
    void ShowAlignEditor() override
    {
        ++alignShown;
        // Calling an empty std::function throws, hence the test. The counter is raised first, so
        // the callback already sees its own call counted.
        if (onAlignEditor)
            onAlignEditor();
    }
    // Runs inside ShowAlignEditor, which lets a test act before the document gets control back.
    std::function<void()> onAlignEditor;
    void RunOpeningAlignment() override
    {
        ++openingAlignments;
        if (onOpeningAlignment)
            onOpeningAlignment();
    }
    std::function<void()> onOpeningAlignment;
    void ShowGhostEditor() override { ++ghostShown; }
    void CloseGhostEditor() override { ++ghostClosed; }
    SIZE GetClientSize() override { return client; }
    void ShowProgressStrip(bool show) override { strips.push_back(show); }
    // The same strip comes back whether or not it was last shown; it lives inside the view and is
    // not the caller's to delete.
    IProgressStrip* GetProgressStrip() override { return &strip; }
    void Invalidate() override { ++invalidates; }
    void RedrawNow() override { ++redraws; }
    void UpdateScrollBars() override { ++scrollUpdates; }
    void UpdateView() override { ++updates; }
    void GetVisibleImageArea(RECT& rc, double& z) override
    {
        rc = area;
        z = zoom;
    }
    double GetZoom() override { return zoom; }
    POINT GetScrollOffset() override { return scroll; }
    void SetFocus() override { ++focus; }

    // The last notice that was not a clearing one.
    std::string LastNotice() const
    {
        // Searches from the newest backwards: after "Saved" and then "", the result is "Saved".
        // With no text at all it is an empty string.
        for (auto it = notices.rbegin(); it != notices.rend(); ++it)
            if (!it->empty())
                return *it;
        return {};
    }

    std::vector<std::string> notices;
    int browserClears = 0, hostedCloses = 0, zoomResets = 0, zoomFits = 0, alignShown = 0;
    int openingAlignments = 0;
    int ghostShown = 0, ghostClosed = 0, invalidates = 0, redraws = 0, scrollUpdates = 0;
    int updates = 0, focus = 0;
    bool browserOpen = false;
    std::vector<int> pointer;
    std::vector<std::pair<int, int>> timers;
    std::vector<bool> strips;
    FakeStrip strip;
    SIZE client{1000, 700};
    RECT area{0, 0, 0, 0};
    double zoom = 1.0;
    POINT scroll{0, 0};
};

// Plays the message loop and the profile store from memory: queue feeds PeekMessage, and
// dispatched messages are recorded rather than sent to a window.
class FakeShell : public IDocShell {
public:
    // Depth returns to 0 once each begin has had its end, while waits only grows, so a test can
    // tell "balanced" from "never shown".
    void BeginWaitCursor() override
    {
        ++waitDepth;
        ++waits;
    }
    void EndWaitCursor() override { --waitDepth; }
    // An empty queue returns false and leaves msg untouched, which is what ends a loop that pumps
    // until nothing is left.
    bool PeekMessage(ShellMessage& msg) override
    {
        if (queue.empty())
            return false;
        msg.message = queue.front();
        // Must be read before the pop: three queued messages get wParam 3, 2 and 1.
        msg.wParam = WPARAM(queue.size());  // tells the messages of one kind apart
        queue.pop_front();
        return true;
    }
    void PostQuitMessage(int code) override { quitCodes.push_back(code); }
    bool PreTranslateMessage(ShellMessage& msg) override { return msg.message == consumed; }
    void TranslateAndDispatch(ShellMessage& msg) override
    {
        dispatched.push_back(msg.message);
        // Sampled before onDispatch runs, so the callback cannot alter it; entry i belongs to
        // dispatched[i].
        pumpingSeen.push_back(IsWorkOnStack());
        if (onDispatch)
            onDispatch(msg.message);
    }
    void OnIdle(int count) override { idles.push_back(count); }
    void Beep(int frequency, int ms) override { beeps.emplace_back(frequency, ms); }
    bool PlaySoundFile(const char* path) override
    {
        sounds.emplace_back(path);
        return soundPlays;
    }
    // On failure the outputs are left as they were. A test that fills logo also sets logoWidth and
    // logoHeight to match, as nothing here checks them against the data.
    bool LoadBitmapRgb(int id, std::vector<BYTE>& rgb, int& width, int& height) override
    {
        if (id != kLogoBitmapId || logo.empty())
            return false;
        rgb = logo;
        width = logoWidth;
        height = logoHeight;
        return true;
    }
    int GetProfileInt(const char* section, const char* key, int def) override
    {
        // Entries are keyed by section, one backslash and key, so a test filling the map must use
        // that form. Numbers and strings live in separate maps: a value written by
        // WriteProfileString is not seen here.
        auto it = profile.find(std::string(section) + "\\" + key);
        return it == profile.end() ? def : it->second;
    }
    CString GetProfileString(const char* section, const char* key, const char* def) override
    {
        auto it = profileStrings.find(std::string(section) + "\\" + key);
        return it == profileStrings.end() ? CString(def) : CString(it->second.c_str());
    }
    void WriteProfileString(const char* section, const char* key, const char* value) override
    {
        profileStrings[std::string(section) + "\\" + key] = value;
    }
    void AddToRecentFileList(const char* path) override { recentFiles.emplace_back(path); }
    void ReloadMenuBar(int menuId) override { menuReloads.push_back(menuId); }
    HWND GetMainWindow() override { return mainWindow; }

    int waitDepth = 0, waits = 0;
    std::deque<UINT> queue;
    // The one message that PreTranslateMessage claims as handled. The default matches nothing
    // unless a test queues 0xFFFF.
    UINT consumed = 0xFFFF;
    std::vector<int> quitCodes;
    std::vector<UINT> dispatched;
    std::vector<bool> pumpingSeen;  // IsWorkOnStack() in each dispatch
    std::function<void(UINT)> onDispatch;
    std::vector<int> idles;
    std::vector<std::pair<int, int>> beeps;
    std::vector<std::string> sounds;
    bool soundPlays = true;
    std::vector<BYTE> logo;
    int logoWidth = 0, logoHeight = 0;
    std::map<std::string, int> profile;
    std::map<std::string, std::string> profileStrings;
    std::vector<std::string> recentFiles;
    std::vector<int> menuReloads;
    HWND mainWindow = nullptr;
};

// Answers questions with a scripted button and records them.
class FakeQuestions : public IMessageSink {
public:
    // The button flags are ignored, so the scripted answer comes back even if the question did not
    // offer that button.
    int ShowMessage(const char* text, UINT) override
    {
        texts.emplace_back(text);
        return answer;
    }
    std::vector<std::string> texts;
    int answer = IDYES;
};

// What the open boxes share: how many are up, the looks at Cancel and a press at the n-th look.
struct FakeBoxes {
    int open = 0;
    // Counted over all boxes together, not per box, and never reset here; a test zeroes it before
    // a run it wants to measure.
    int looks = 0;
    // Counted from 1 and matched once: with 3, looks 1 and 2 return false, look 3 returns true and
    // look 4 false again.
    int cancelAtLook = 0;  // 0: never pressed
    // Called after open has been lowered, so the closing box is no longer counted.
    std::function<void()> onClose;
    std::function<void()> onLook;  // at each look, before Cancel is read
};

class FakeProgress : public IProgressSink {
public:
    // Without a timeline the box writes to its own, so the setters need no null check. m_timeline
    // may then point into this object, and the destructor lowers the shared count, so a box must
    // not be copied.
    explicit FakeProgress(std::vector<std::string>* log,
                          std::vector<std::string>* timeline = nullptr,
                          FakeBoxes* boxes = nullptr)
        : m_log(log), m_timeline(timeline ? timeline : &m_ownTimeline), m_boxes(boxes)
    {
        if (m_boxes)
            ++m_boxes->open;
    }
    ~FakeProgress() override
    {
        if (!m_boxes)
            return;
        --m_boxes->open;
        if (m_boxes->onClose)
            m_boxes->onClose();
    }
    // Goes to the timeline only, as positions do; a status goes to both lists and a file name to
    // the log only.
    void SetRange(int, int) override { m_timeline->push_back("range"); }
    int SetPos(int position) override
    {
        m_timeline->push_back("pos " + std::to_string(position));
        return 0;
    }
    void SetStatus(const char* text) override
    {
        m_log->push_back(std::string("status ") + text);
        m_timeline->push_back(std::string("status ") + text);
    }
    void SetFileName(const char* text) override { m_log->push_back(std::string("label ") + text); }
    BOOL CheckCancelButton() override
    {
        // Runs before the look is counted, so a callback can press Cancel at this very look by
        // setting cancelAtLook to looks + 1.
        if (m_boxes && m_boxes->onLook)
            m_boxes->onLook();
        // The count is raised before the comparison, so with looks starting at 0 the first look is
        // 1 and a cancelAtLook of 0 is not met.
        return m_boxes && ++m_boxes->looks == m_boxes->cancelAtLook;
    }

private:
    std::vector<std::string>* m_log;
    std::vector<std::string> m_ownTimeline;
    std::vector<std::string>* m_timeline;
    FakeBoxes* m_boxes;
};

class FakeProgressDialogs : public IProgressDialogFactory {
public:
    // The caller owns the box, but the box writes into this factory's lists and counters, so the
    // factory must outlive it.
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND) override
    {
        log.push_back(std::string("open ") + caption);
        return std::make_unique<FakeProgress>(&log, &timeline, &boxes);
    }
    std::vector<std::string> log;
    // Texts and positions in the order they were set.
    std::vector<std::string> timeline;
    FakeBoxes boxes;
};

// Installs the fakes; withFrame, withView and withShell leave any of them out.
class DocFixture : public testing::Test {
protected:
    // Can be called again inside a test to take a window away: each call sets all three pointers
    // afresh and does not clear what the fakes have recorded.
    void Install(bool withFrame = true, bool withView = true, bool withShell = true)
    {
        DocWindows& w = GetDocWindows();
        w.frame = withFrame ? &frame : nullptr;
        w.view = withView ? &view : nullptr;
        w.shell = withShell ? &shell : nullptr;
        // Emptied first, so that only the two hooks set below are present.
        w.hooks = DocOutputHooks{};
        // Writes no file; a nonzero effects value is recorded as "final", zero as "tonemapped".
        w.hooks.SaveFinalImage = [this](CZELIMDoc&, int effects) {
            saves.push_back(effects ? "final" : "tonemapped");
        };
        w.hooks.SaveHDR = [this](CZELIMDoc&) { saves.push_back("hdr"); };
        Services().messages = &questions;
        Services().progressDialogs = &progress;
    }
    void SetUp() override { Install(); }
    // The globals point at members of this fixture, and GoogleTest builds a new fixture for each
    // test, so they must be cleared before it is destroyed.
    void TearDown() override
    {
        GetDocWindows() = DocWindows{};
        Services().messages = nullptr;
        Services().progressDialogs = nullptr;
    }
    // A document made after the fakes are in place, known to the frame.
    std::unique_ptr<CZELIMDoc> MakeDoc()
    {
        auto doc = std::make_unique<CZELIMDoc>();
        frame.doc = doc.get();
        return doc;
    }
    // Needs all three values to match; order and repeats do not matter.
    bool Notified(int target, int code, int argument) const
    {
        for (const auto& n : frame.notifications)
            if (n == Notification{target, code, argument})
                return true;
        return false;
    }

    // As base-class members these are destroyed after the members of a derived fixture, such as a
    // document it holds.
    FakeFrame frame;
    FakeView view;
    FakeShell shell;
    FakeQuestions questions;
    FakeProgressDialogs progress;
    std::vector<std::string> saves;
};

// Working images made in the test: width x height RGB with a chosen grey, EV, reference flag.
SourceImage* AddTestImage(CZELIMDoc& doc, int width, int height, BYTE grey, float ev,
                          int reference = 0, const char* name = "C:\\in\\a.jpg");
// A temp path unique per test process.
std::string DocTempPath(const std::string& name);
// A 24-bit RGB file written through the image model; rgb is width x height x 3.
bool WriteTestImage(const std::string& path, int width, int height, const std::vector<BYTE>& rgb,
                    int fileType);
// A smooth gradient scene scaled by gain (an exposure of the same scene).
std::vector<BYTE> SceneRgb(int width, int height, double gain);
