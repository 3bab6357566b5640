// The windows the engine may report through, installed by the application at start-up.
#pragma once

class IProgressDialogFactory;
class IMessageSink;

// The application's wait cursor; begins and ends nest.
class IWaitCursor {
public:
    virtual ~IWaitCursor() = default;
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

struct EngineServices {
    IProgressDialogFactory* progressDialogs = nullptr;  // null: runs show no dialog
    IMessageSink* messages = nullptr;                   // null: messages are dropped
    IWaitCursor* waitCursor = nullptr;                  // null: no cursor is shown
};

// The process-wide set; set once on the interface thread before any engine work.
EngineServices& Services();

// Shows a message through the installed sink; IDOK when none is installed.
int ShowEngineMessage(const char* text, unsigned type = 0);

// The installed wait cursor for a scope; nothing when none is installed.
class ScopedEngineWait {
public:
    ScopedEngineWait() : m_cursor(Services().waitCursor)
    {
        if (m_cursor)
            m_cursor->BeginWait();
    }
    ~ScopedEngineWait()
    {
        if (m_cursor)
            m_cursor->EndWait();
    }
    ScopedEngineWait(const ScopedEngineWait&) = delete;
    ScopedEngineWait& operator=(const ScopedEngineWait&) = delete;

private:
    IWaitCursor* m_cursor;
};
