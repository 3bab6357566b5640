// The rows of the toolkit's process-wide table as its builders name them, in table order, and
// the ones among them that register an exit routine.
#pragma once

#include <string>
#include <vector>

// The process-table test keeps the names from this list that were really built and compares them
// with the build log, so a built row that is missing here, misspelt or out of place fails that
// test. Rows that were not built may stay listed.
inline const std::vector<std::string>& XTPGlobalsTableOrder()
{
    // Built on the first call and shared by every caller, so the returned reference stays valid
    // between calls.
    static const std::vector<std::string> rows = {
        "drawing helpers",         // 1
        "multi-monitor table",     // 2
        "paint manager",           // 3
        "UxTheme table",           // 4
        "image manager",           // 5
        "bar classes",             // 6
        "menu sounds",             // 7
        "control classes",         // 8
        "hook manager",            // 9
        "input states",            // 10
        "popup control class",     // 11
        "empty text",              // 12
        "theme manager",           // 13
        "version record",          // 14
        "edit and custom classes", // 15
        "popup shadows",           // 16
        "shortcut manager",        // 17
        "resource manager",        // 18
        "sticker table",           // 19
        "recent colours",          // 20
        "classic shadows",         // 21
        "dialog bar class",        // 22
        "window map",              // 23
    };
    return rows;
}

// Must keep the relative order of the full table, because the test compares the built rows among
// these with the front of the pending exit list.
inline const std::vector<std::string>& XTPGlobalsRowsWithExit()
{
    static const std::vector<std::string> rows = {
        "drawing helpers", "paint manager",    "image manager",    "menu sounds",
        "hook manager",    "input states",     "empty text",       "theme manager",
        "popup shadows",   "shortcut manager", "resource manager", "recent colours",
        "classic shadows", "window map",
    };
    return rows;
}
