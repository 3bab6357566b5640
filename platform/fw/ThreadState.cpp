// The thread's current-message record and the framework's run-time class of windows.
#include "platform/fw/ThreadState.h"

#include "platform/fw/CWnd.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CurrentMessage& AfxCurrentMessage()
{
    thread_local CurrentMessage record{};
    return record;
}
