// Sets a key's state as GetKeyState reports it to this thread, for the editors' window tests.
#pragma once

#include <windows.h>

namespace aligntest {

inline void SetKey(int key, bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

}  // namespace aligntest
