// The toolkit's colour table: indices 1-27 are the system colours, 30-57 colours derived from
// them, four gradient pairs follow the visual-style scheme; values above 57 are literal colours.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"

// A light and a dark colour, each a standard value with an override (-1: none).
struct CXTPGradientColor {
    COLORREF standardLight = static_cast<COLORREF>(-1);
    COLORREF customLight = static_cast<COLORREF>(-1);
    COLORREF standardDark = static_cast<COLORREF>(-1);
    COLORREF customDark = static_cast<COLORREF>(-1);

    void SetStandardValues(COLORREF light, COLORREF dark)
    {
        standardLight = light;
        standardDark = dark;
    }
    void SetStandardValue(COLORREF colour) { SetStandardValues(colour, colour); }
    COLORREF GetLight() const
    {
        return customLight != static_cast<COLORREF>(-1) ? customLight : standardLight;
    }
    COLORREF GetDark() const
    {
        return customDark != static_cast<COLORREF>(-1) ? customDark : standardDark;
    }
};

// System colour scheme numbers.
enum XTPCurrentSystemTheme {
    xtpSystemThemeUnknown = 0,
    xtpSystemThemeBlue = 1,
    xtpSystemThemeOlive = 2,
    xtpSystemThemeSilver = 3
};

constexpr int kXTPColorCount = 58;
constexpr int kXTPLastColorIndex = 57;
// 4 and 5 ask the system for its scheme.
constexpr int kXTPDetectScheme = 4;

class CXTPColorManager : public CCmdTarget {
public:
    using SysColorSource = COLORREF (*)(int index);

    CXTPColorManager();

    // The process's manager, built (and its exit routine registered) on the first call.
    static CXTPColorManager* Instance();

    COLORREF GetColor(int index) const;
    void RefreshColors(BOOL onlyIfNotBuilt = FALSE);
    void RefreshSysColors();
    void SetDefaultColors();
    void RefreshGradientColors();

    int GetCurrentSystemTheme() const;
    static int CurrentSystemTheme() { return Instance()->GetCurrentSystemTheme(); }
    static int DetectSystemTheme();
    BOOL IsLunaColorsDisabled() const { return m_lunaColorsDisabled; }

    // Settings the system itself never changes; tests use them.
    void SetSystemColorSource(SysColorSource source) { m_sysColorSource = source; }
    void SetForcedScheme(int scheme) { m_forcedScheme = scheme; }
    void DisableLunaColors(BOOL disable) { m_lunaColorsDisabled = disable; }
    void SetCustomColor(int index, COLORREF colour);

    // Weights below 100 are percentages of first, from 100 on tenths of a percent.
    static COLORREF MixColors(COLORREF first, COLORREF second, int weight);

    // The contrast space: red x 195/255, green x 390/255, blue x 65/255.
    static double ScaledRed(COLORREF c) { return GetRValue(c) * 195.0 / 255.0; }
    static double ScaledGreen(COLORREF c) { return GetGValue(c) * 390.0 / 255.0; }
    static double ScaledBlue(COLORREF c) { return GetBValue(c) * 65.0 / 255.0; }
    static float ColorDistanceSquared(COLORREF a, COLORREF b);
    static float ColorDistance(COLORREF a, COLORREF b);
    static float ContrastThreshold(float brightness, float distance);
    static BOOL ColorsDiffer(COLORREF a, COLORREF b, BOOL useThreshold, float distance);
    static COLORREF LimitContrast(COLORREF a, COLORREF b, float distance);
    static COLORREF EnsureContrast(COLORREF a, COLORREF b, float distance);

    // The four gradient pairs the pane and bar themes read, numbered 0-3.
    CXTPGradientColor m_gradients[4];

private:
    void SetStandard(int index, COLORREF colour) { m_standard[index] = colour; }
    void MixRows();
    void ContrastRows();
    void TreeViewBorder();

    BOOL m_built = FALSE;
    BOOL m_lunaColorsDisabled = FALSE;
    COLORREF m_standard[kXTPColorCount] = {};
    COLORREF m_custom[kXTPColorCount];
    SysColorSource m_sysColorSource = nullptr;
    int m_forcedScheme = kXTPDetectScheme;
};

// Shorthand of the painters.
inline COLORREF GetXtremeColor(int index)
{
    return CXTPColorManager::Instance()->GetColor(index);
}
