// The document fixture with the scripted output services installed around each test.
#pragma once

#include "tests/app/DocFakes.h"
#include "tests/app/OutputFakes.h"
#include "platform/base/WriteProgress.h"
#include "platform/fw/CFileDialog.h"

// The document fixture with the output services installed around each test.
class OutputFixture : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        OutputServices& services = GetOutputServices();
        m_saved = services;
        services.dialogs = &dialogs;
        services.profile = &profile;
        services.programFolder = "";
        // The writers look at the box at every report: how often does not hang on the speed.
        m_lookInterval = WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        WriteProgress::SetLookInterval(m_lookInterval);
        GetOutputServices() = m_saved;
        DocFixture::TearDown();
    }
    FakeOutputDialogs dialogs;
    FakeOutputProfile profile;
    // Every file dialog answers with chosenPath, or is cancelled while it is empty.
    std::string chosenPath;
    FileDialogScript fileDialogs{[this](const FileDialogRequest&) {
        return chosenPath.empty() ? FileDialogAnswer::Cancel()
                                  : FileDialogAnswer::Ok(chosenPath.c_str());
    }};

private:
    OutputServices m_saved;
    std::chrono::milliseconds m_lookInterval{};
};
