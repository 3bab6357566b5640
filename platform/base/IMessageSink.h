// How engine code shows a message: the program's message box, or a recorder in tests.
#pragma once

#include "WinTypes.h"

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // text: the first line is the heading, the rest the body. type: MB_ flags.
    // Returns the button pressed (IDOK, IDYES, ...).
    virtual int ShowMessage(const char* text, UINT type) = 0;
};
