// Window classes of the toolkit's own windows.
#pragma once

#include "WinTypes.h"

// Registers once a class with no class style, the arrow cursor and no background; returns name.
const char* XTPRegisterPlainClass(const char* name);
