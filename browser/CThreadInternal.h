// Shared by the thread base's portable file and its per-build halves.
#pragma once

#include "browser/CThread.h"

void SystemBeep(DWORD frequency, DWORD milliseconds);

struct CThreadAccess {
    static void Body(CThread* self);
};
