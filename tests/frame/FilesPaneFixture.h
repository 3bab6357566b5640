// A document with a recording frame and scripted message answers for the step-page tests.
#pragma once

#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Gives each test a fresh document whose frame notices and message boxes end up in plain vectors
// that the test can read. SetUp saves the two global pointers and then aims them at members of the
// fixture, and TearDown puts the saved ones back. A derived fixture that replaces either method
// therefore has to call the base version too.
class FilesPaneFrame : public IDocFrame {
public:
    CZELIMDoc* GetActiveDocument() override { return doc; }
    int NotifyPanes(int target, int code, int argument) override
    {
        notes.emplace_back(target, code, argument);
        return 0;
    }
    void ShowStep(int) override {}
    void SetContinueText(const char*) override {}
    void ShowHelpPage(const char* page, const char*, const char*, int) override
    {
        helpPages.emplace_back(page);
    }
    void BlinkStepBar() override {}
    RECT GetCurrentStepRect() override { return RECT{0, 0, 0, 0}; }

    CZELIMDoc* doc = nullptr;
    std::vector<std::tuple<int, int, int>> notes;
    std::vector<std::string> helpPages;
};

// Answers each message with the next scripted button (IDOK once they run out).
class FilesPaneAnswers : public IMessageSink {
public:
    int ShowMessage(const char* text, UINT type) override
    {
        shown.push_back({text, type});
        // front() on an empty deque is undefined, so the fallback answer has to be returned before
        // the queue is touched.
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    struct Shown {
        std::string text;
        UINT type;
    };
    std::deque<int> answers;
    std::vector<Shown> shown;
};

class FilesPaneFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousFrame = GetDocWindows().frame;
        m_previousMessages = Services().messages;
        doc = std::make_unique<CZELIMDoc>();
        frame.doc = doc.get();
        GetDocWindows().frame = &frame;
        Services().messages = &answers;
    }
    void TearDown() override
    {
        // The globals hold addresses of fixture members, so they must be reset before those
        // members are destroyed with the fixture.
        GetDocWindows().frame = m_previousFrame;
        Services().messages = m_previousMessages;
    }
    // A 24-bit thumbnail of one colour.
    static void FillThumb(CISImageEx& image, int width, int height, COLORREF color)
    {
        image.CreateSize(SIZE{width, height}, 24);
        image.Fill(color);
    }
    // Paths come back in document order, so comparing the vectors also checks the order of the
    // inputs.
    std::vector<std::string> InputPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& e : doc->InputFiles)
            paths.emplace_back(e->Path.GetString());
        return paths;
    }

    std::unique_ptr<CZELIMDoc> doc;
    FilesPaneFrame frame;
    FilesPaneAnswers answers;

private:
    IDocFrame* m_previousFrame = nullptr;
    IMessageSink* m_previousMessages = nullptr;
};
