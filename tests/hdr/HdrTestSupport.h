// Fixtures shared by the HDR tests: a message recorder, a scripted progress sink, temp paths.
#pragma once

#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "platform/base/IProgressSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Records the engine's messages while it lives.
class MessageRecorder : public IMessageSink {
public:
    // The slot is read into m_previous before it is overwritten, and the destructor writes it
    // back. Nested recorders therefore have to end in the reverse order of their creation, as
    // block scope gives.
    MessageRecorder() : m_previous(Services().messages) { Services().messages = this; }
    ~MessageRecorder() override { Services().messages = m_previous; }
    int ShowMessage(const char* text, UINT) override
    {
        messages.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> messages;

private:
    IMessageSink* m_previous;
};

class RecordingProgress : public IProgressSink {
public:
    void SetRange(int lower, int upper) override { ranges.push_back({lower, upper}); }
    int SetPos(int position) override
    {
        positions.push_back(position);
        return 0;
    }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    // The count rises before it is compared, so polls are numbered from 1 and just the poll equal
    // to cancelAtPoll reports Cancel. The default of -1 is not reached by counting up from 0.
    BOOL CheckCancelButton() override { return ++polls == cancelAtPoll; }

    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
    int polls = 0;
    int cancelAtPoll = -1;  // poll number that reports Cancel
};

inline std::string TempPath(const std::string& name)
{
    return testing::TempDir() + "zelim_hdr_" + name;
}

// A file that cannot be opened gives an empty vector, just as an empty file does, so a test that
// cares must check for it separately.
inline std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

// ASSERT_NE needs a function returning void and leaves only this one: after a failed open the test
// is marked as failed, but the caller runs on.
inline void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
