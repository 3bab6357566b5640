// The recording UxTheme table.
#include "tests/toolkit/FakeUxTheme.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>

namespace {

// Stands in for the UxTheme functions with plain functions that answer from the live FakeUxTheme,
// reached through g_fake because they receive no object of their own. The constructor installs a
// table whose lookup hands these functions out by name. Each one goes through Log first, which
// records the call and may throw, and then reads its answer from the fake's fields. Destruction
// puts the previous table back and sets g_fake to null, so only one fake may live at a time.
FakeUxTheme* g_fake = nullptr;

HANDLE Handle(int n)
{
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(n));
}

// Keeps the low byte of each character, which is enough for ASCII class lists; a null text gives
// an empty string.
std::string Narrow(LPCWSTR text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

void Copy(const std::string& from, LPWSTR to, int chars)
{
    if (!to || chars <= 0)
        return;
    // One place is kept for the terminator: with chars 4, "theme" is cut to "the".
    int n = std::min<int>(static_cast<int>(from.size()), chars - 1);
    for (int i = 0; i < n; ++i)
        to[i] = static_cast<WCHAR>(from[i]);
    to[n] = 0;
}

class CountedThemeException : public CException {
public:
    explicit CountedThemeException(int* deleted) : m_deleted(deleted) {}
    // Counting in the destructor lets a test see that whoever caught the pointer also deleted it.
    ~CountedThemeException() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Logs the call; throws when the test asked this call to fail.
void Log(const std::string& kind, const std::string& detail = {})
{
    // Recorded before the throw, so a call that fails still appears in the log.
    g_fake->calls.push_back(detail.empty() ? kind : kind + " " + detail);
    const auto& throwing = g_fake->throwing;
    if (std::find(throwing.begin(), throwing.end(), kind) != throwing.end())
        throw new CountedThemeException(&g_fake->deletedExceptions);
}

HANDLE FakeOpen(HWND, LPCWSTR classList)
{
    Log("open", Narrow(classList));
    // Handles count up from nextHandle, so by default the first open is closed as "close 1".
    return Handle(g_fake->nextHandle++);
}
HRESULT FakeClose(HANDLE theme)
{
    Log("close", std::to_string(reinterpret_cast<INT_PTR>(theme)));
    return S_OK;
}
HRESULT FakeDraw(HANDLE theme, HDC, int part, int state, const RECT*, const RECT*)
{
    Log("draw", std::to_string(part) + "," + std::to_string(state));
    return S_OK;
}
HRESULT FakeColor(HANDLE theme, int part, int state, int property, COLORREF* colour)
{
    Log("color", std::to_string(reinterpret_cast<INT_PTR>(theme)) + " " + std::to_string(property));
    // On a failing result the caller's colour is left untouched.
    if (SUCCEEDED(g_fake->colorResult))
        *colour = g_fake->themeColor;
    return g_fake->colorResult;
}
HRESULT FakeName(LPWSTR file, int fileChars, LPWSTR scheme, int schemeChars, LPWSTR, int)
{
    Log("name");
    if (g_fake->fileName.empty())
        return E_FAIL;
    Copy(g_fake->fileName, file, fileChars);
    Copy(g_fake->schemeName, scheme, schemeChars);
    return S_OK;
}
BOOL FakeAppThemed()
{
    Log("appThemed");
    return g_fake->appThemed;
}
BOOL FakeThemeActive()
{
    Log("themeActive");
    return g_fake->themeActive;
}

void* FakeLookup(HMODULE, const char* name)
{
    Log("lookup", name);
    if (std::find(g_fake->missing.begin(), g_fake->missing.end(), name) != g_fake->missing.end())
        return nullptr;
    struct Entry {
        const char* name;
        void* fn;
    };
    const Entry entries[] = {
        {"OpenThemeData", reinterpret_cast<void*>(FakeOpen)},
        {"CloseThemeData", reinterpret_cast<void*>(FakeClose)},
        {"DrawThemeBackground", reinterpret_cast<void*>(FakeDraw)},
        {"GetThemeColor", reinterpret_cast<void*>(FakeColor)},
        {"GetCurrentThemeName", reinterpret_cast<void*>(FakeName)},
        {"IsAppThemed", reinterpret_cast<void*>(FakeAppThemed)},
        {"IsThemeActive", reinterpret_cast<void*>(FakeThemeActive)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0)
            return e.fn;
    return nullptr;
}

}  // namespace

FakeUxTheme::FakeUxTheme(DWORD version)
{
    api.module = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x1000));
    api.lookup = FakeLookup;
    api.comCtlVersion = version;
    // Set before the table goes in, and cleared only after it is taken out, because every function
    // reached through the table dereferences g_fake.
    g_fake = this;
    m_previous = XTPSetUxThemeApi(&api);
}

FakeUxTheme::~FakeUxTheme()
{
    XTPSetUxThemeApi(m_previous);
    g_fake = nullptr;
}

MissingUxTheme::MissingUxTheme()
{
    previous = XTPSetUxThemeApi(&api);
}

MissingUxTheme::~MissingUxTheme()
{
    XTPSetUxThemeApi(previous);
}
