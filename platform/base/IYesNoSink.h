// How engine code asks the user a yes/no question: the program's message box, or a scripted
// answer in tests.
#pragma once

class IYesNoSink {
public:
    virtual ~IYesNoSink() = default;
    // text: the first line is the heading, the rest the body. True when the user says Yes.
    virtual bool AskYesNo(const char* text) = 0;
};
