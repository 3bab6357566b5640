// The gradient look without scheme tables: three colours follow the system scheme instead.
#include "toolkit/commandbars/paint/CXTPWhidbeyTheme.h"

#include "toolkit/common/CXTPColorManager.h"

// Adjusts the gradient look to the system scheme, once at construction and again on each refresh,
// by overwriting toolbar colours after the base refresh.
CXTPWhidbeyTheme::CXTPWhidbeyTheme()
{
    m_schemeSetting = 0;
    CXTPWhidbeyTheme::RefreshMetrics();
}

void CXTPWhidbeyTheme::RefreshMetrics()
{
    CXTPOffice2003Theme::RefreshMetrics();
    switch (CXTPColorManager::CurrentSystemTheme()) {
    case xtpSystemThemeBlue:
        // Blue replaces two colours; the light one stays as the base refresh left it.
        m_clrToolbarDark = RGB(199, 198, 176);
        m_clrToolbarShadow = RGB(146, 146, 118);
        break;
    case xtpSystemThemeSilver:
        m_clrToolbarDark = RGB(173, 172, 196);
        m_clrToolbarLight = RGB(245, 245, 252);
        m_clrToolbarShadow = RGB(124, 124, 148);
        break;
    default:
        break;
    }
}
