// The windows the engine may report through, installed by the application at start-up.
#pragma once

class IProgressDialogFactory;
class IMessageSink;

struct EngineServices {
    IProgressDialogFactory* progressDialogs = nullptr;  // null: runs show no dialog
    IMessageSink* messages = nullptr;                   // null: messages are dropped
};

// The process-wide set; set once on the interface thread before any engine work.
EngineServices& Services();

// Shows a message through the installed sink; IDOK when none is installed.
int ShowEngineMessage(const char* text, unsigned type = 0);
