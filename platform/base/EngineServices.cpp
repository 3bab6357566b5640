// The process-wide engine services.
#include "platform/base/EngineServices.h"

#include "platform/base/IMessageSink.h"

EngineServices& Services()
{
    static EngineServices services;
    return services;
}

int ShowEngineMessage(const char* text, unsigned type)
{
    IMessageSink* sink = Services().messages;
    // Without a sink even a Yes/No question returns IDOK, so a caller may get neither IDYES nor
    // IDNO.
    return sink ? sink->ShowMessage(text, type) : IDOK;
}
