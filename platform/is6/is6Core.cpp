// The per-thread last error of the library.
#include "platform/is6/is6.h"

namespace {
thread_local UINT t_lastError = kIs6Ok;
}

UINT _is6_GetLastError() { return t_lastError; }

void _is6_SetLastError(UINT code) { t_lastError = code; }

void _is6_Initialize() { t_lastError = 0; }

void _is6_Exit() { t_lastError = 0; }
