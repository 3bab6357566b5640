// One theme-data handle and the UxTheme calls the toolkit makes through the process's table;
// without UxTheme every call answers E_FAIL or FALSE.
#pragma once

#include "WinTypes.h"

class CXTPWinThemeWrapper {
public:
    CXTPWinThemeWrapper() = default;
    virtual ~CXTPWinThemeWrapper() { CloseThemeData(); }
    CXTPWinThemeWrapper(const CXTPWinThemeWrapper&) = delete;
    CXTPWinThemeWrapper& operator=(const CXTPWinThemeWrapper&) = delete;

    // Closes any open handle first.
    void OpenThemeData(HWND window, LPCWSTR classList);
    void CloseThemeData();
    HRESULT DrawThemeBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip);
    HRESULT GetThemeColor(int part, int state, int property, COLORREF* colour);
    HRESULT GetCurrentThemeName(LPWSTR fileName, int fileChars, LPWSTR colourName, int colourChars,
                                LPWSTR sizeName, int sizeChars);
    // FALSE without a call whenever no theme data is open.
    BOOL IsAppThemed();
    BOOL IsThemeActive();
    // Themed, active, theme data open and common controls of version 6 or later.
    BOOL IsAppThemeReady();

    HANDLE GetThemeHandle() const { return m_theme; }

private:
    HANDLE m_theme = nullptr;
};
