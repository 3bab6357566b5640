// The command bars' cells of the toolkit's process-wide table. Reaching them through these
// accessors keeps the rows that build them in every program that uses them.
#pragma once

class CXTPKeyboardManager;
class CXTPMouseManager;
class CXTPPaintManager;

// The global paint manager reference.
CXTPPaintManager*& XTPPaintManagerCell();
// This thread's keyboard and mouse managers, made on its first use.
CXTPKeyboardManager* XTPKeyboardState();
CXTPMouseManager* XTPMouseState();
