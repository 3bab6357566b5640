// A recording UxTheme table for tests: answers from fields the test sets and logs each call.
#pragma once

#include "toolkit/common/XTPUxThemeApi.h"

#include <string>
#include <vector>

struct FakeUxTheme {
    std::string fileName;  // current visual-style file ("" fails the name query)
    std::string schemeName;
    BOOL appThemed = TRUE;
    BOOL themeActive = TRUE;
    COLORREF themeColor = 0;
    HRESULT colorResult = S_OK;
    std::vector<std::string> calls;
    int nextHandle = 1;
    std::vector<std::string> missing;  // functions the module lacks
    // Calls (by their log name: "open", "draw", "lookup", ...) that throw a framework
    // exception by pointer; each one freed adds to deletedExceptions.
    std::vector<std::string> throwing;
    int deletedExceptions = 0;

    // Puts the fake in place for the test's life; version is the common-controls version.
    explicit FakeUxTheme(DWORD version = 0x00060000);
    ~FakeUxTheme();
    FakeUxTheme(const FakeUxTheme&) = delete;
    FakeUxTheme& operator=(const FakeUxTheme&) = delete;

    XTPUxThemeApi api;

private:
    XTPUxThemeApi* m_previous;
};

// Puts a table without UxTheme in place for the test's life.
struct MissingUxTheme {
    MissingUxTheme();
    ~MissingUxTheme();
    XTPUxThemeApi api;
    XTPUxThemeApi* previous;
};
