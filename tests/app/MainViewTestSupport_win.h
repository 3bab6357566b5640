// The main view in its stand-in frame, made from the real document template for interface tests,
// with a frame interface that records the pane notifications.
#pragma once

#include "app/CStandInFrame.h"
#include "app/CZELIMDoc.h"
#include "app/CZELIMDocCommands.h"
#include "app/CZELIMView.h"
#include "platform/fw/CDocTemplate.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackPaneDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

class RecordingDocFrame : public IDocFrame {
public:
    CZELIMDoc* GetActiveDocument() override { return doc; }
    int NotifyPanes(int target, int code, int argument) override
    {
        notes.emplace_back(target, code, argument);
        return 0;
    }
    void ShowStep(int) override {}
    void SetContinueText(const char*) override {}
    void ShowHelpPage(const char*, const char*, const char*, int) override {}
    void BlinkStepBar() override {}
    RECT GetCurrentStepRect() override { return RECT{100, 0, 200, 25}; }
    int Count(int target, int code, int argument) const
    {
        int n = 0;
        for (const auto& note : notes)
            n += note == std::make_tuple(target, code, argument);
        return n;
    }
    CZELIMDoc* doc = nullptr;
    std::vector<std::tuple<int, int, int>> notes;
};

// Passes the pane notifications on to the step pages a test shows, as the main frame does.
class PageRoutingFrame : public RecordingDocFrame {
public:
    int NotifyPanes(int target, int code, int argument) override
    {
        RecordingDocFrame::NotifyPanes(target, code, argument);
        for (CBlackPaneDlg* page : pages)
            if (page && page->m_hWnd)
                page->OnPaneNotify(target, code, argument);
        return 0;
    }
    std::vector<CBlackPaneDlg*> pages;
};

class MainViewFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sends a key through the frame's accelerators as the message loop would.
    bool PressKey(UINT message, WPARAM key, bool control);
    void SendCommand(UINT id);

    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CZELIMDocCommands docCommands;
    CStandInFrame* frame = nullptr;
    CZELIMView* view = nullptr;
    CZELIMDoc* doc = nullptr;
    RecordingDocFrame recorder;
    MessageSinkRecorder messages;
};
