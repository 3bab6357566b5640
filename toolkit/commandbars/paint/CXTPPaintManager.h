// The one object through which the command bars draw: bar fonts, a colour table with overrides,
// a few metrics and the drawing operations (in this order) that every theme replaces.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/fw/CGdiObject.h"
#include "toolkit/commandbars/paint/XTPPaintRules.h"

class CDC;
class CWnd;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;
class CXTPImageManagerIcon;
class CXTPPopupBar;

// Theme numbers of the factory; a theme installed by SetCustomTheme is 5.
enum XTPPaintTheme {
    xtpThemeOffice2000 = 0,
    xtpThemeOfficeXP = 1,
    xtpThemeOffice2003 = 2,
    xtpThemeNativeWinXP = 3,
    xtpThemeWhidbey = 4,
    xtpThemeCustom = 5
};

// Kinds of DrawSpecialControl.
enum XTPSpecialControl {
    xtpButtonExpandToolbar = 0,
    xtpButtonExpandMenu = 1,
    xtpButtonHideFloating = 2,
    xtpButtonExpandFloating = 3,
    xtpButtonCustomize = 4
};

// Popup animation types that AnimatePopup draws.
enum XTPAnimationType { xtpAnimateSlide = 2, xtpAnimateUnfold = 3, xtpAnimateFade = 4 };

// One status-bar pane as the painter reads it.
struct XTPStatusPaneInfo {
    CRect rect;  // in the bar's client coordinates
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    CString text;
};
constexpr UINT kXTPPaneNoBorders = 0x100;
constexpr UINT kXTPPaneDisabled = 0x04000000;
constexpr UINT kXTPPaneStretch = 0x08000000;
constexpr DWORD kXTPStatusSizeGrip = 0x100;

// What a status bar window offers its painter.
class IXTPStatusBarPanes {
public:
    virtual ~IXTPStatusBarPanes() = default;
    virtual int GetPaneCount() const = 0;
    virtual BOOL GetPaneForPaint(int index, XTPStatusPaneInfo& pane) const = 0;
};

// What an edit or combo-box control offers its painter (the controls implement it).
class IXTPEditPaintSource {
public:
    virtual ~IXTPEditPaintSource() = default;
    // The field's width.
    virtual int GetWidth() const = 0;
    // Outside popups the label shows only when asked.
    virtual BOOL GetShowLabel() const = 0;
    virtual int GetLabelWidth() const = 0;
    // Stores the width and marks the control changed.
    virtual void SetLabelWidth(int width) = 0;
    // The child edit window, or null; without one the painter draws the text.
    virtual HWND GetEditWindow() const = 0;
    virtual CString GetEditText() const = 0;
    // Combo boxes: the list is open; the drop button's width.
    virtual BOOL GetDroppedState() const { return FALSE; }
    virtual int GetDropButtonWidth() const { return 0; }
    virtual void SetDropButtonWidth(int) {}
};

class CXTPPaintManager : public CCmdTarget {
public:
    CXTPPaintManager();
    ~CXTPPaintManager() override;

    // The global instance and the theme factory.
    static CXTPPaintManager* SetTheme(int theme);
    static void SetCustomTheme(CXTPPaintManager* theme);
    static void ReleaseInstance();
    static CXTPPaintManager* CreateTheme(int theme);
    // Null until the first SetTheme or SetCustomTheme.
    static CXTPPaintManager* Instance();

    COLORREF GetColor(int index) const;
    void SetColors(int count, const UINT* indices, const COLORREF* colours);
    // Tests and the application's theme override single entries (-1 removes the override).
    void SetCustomColor(int index, COLORREF colour);

    // Drawing helpers of the themes.
    void Triangle(CDC* dc, CPoint p1, CPoint p2, CPoint p3, COLORREF colour);
    void DrawFramedRect(CDC* dc, const CRect& rc, int frame, int fill);
    void Draw3dRect(CDC* dc, const CRect& rc, int topLeft, int bottomRight);
    void Line(CDC* dc, CPoint p1, CPoint p2);
    void Line(CDC* dc, int x1, int y1, int x2, int y2, int colour);
    void GradientFill(CDC* dc, const CRect& rc, COLORREF colour1, COLORREF colour2,
                      BOOL horizontal);
    void DrawCheckMark(CDC* dc, const CRect& rc, COLORREF colour, BOOL rightToLeft);
    static CString StripMnemonics(const CString& text) { return XTPStripMnemonics(text); }
    static CString MirrorCaption(const CString& text) { return XTPMirrorCaption(text); }
    CSize DrawControlText(CDC* dc, const CString& text, CRect rc, BOOL draw, BOOL vertical,
                          BOOL centre, BOOL arrow, BOOL embossed);
    static void AlphaBlendPixels(BYTE* dest, const BYTE* source1, int width, int height,
                                 const BYTE* source2, BYTE weight)
    {
        XTPAlphaBlendPixels(dest, source1, width, height, source2, weight);
    }

    // Fonts and metrics.
    void SetFonts(const LOGFONTA* font, BOOL useSystemFont);
    CFont* GetRegularFont() { return &m_fontRegular; }
    CFont* GetRegularBoldFont() { return &m_fontRegularBold; }
    CFont* GetIconFont() { return &m_fontIcon; }
    CFont* GetIconBoldFont() { return &m_fontIconBold; }
    CFont* GetSmCaptionFont() { return &m_fontSmCaption; }
    CFont* GetSymbolFont() { return &m_fontSymbol; }
    int GetControlHeight() const { return m_controlHeight; }
    int GetThemeNumber() const { return m_themeNumber; }
    COLORREF GetShadowColor() const { return m_shadowColor; }
    COLORREF GetTextColor() const { return m_textColor; }

    // Slots, in the order of the contract; the themes replace them.
    virtual CSize DrawControlPopupParent(CDC* dc, CXTPControl* control, BOOL draw) = 0;
    virtual CSize DrawControlToolBarParent(CDC* dc, CXTPControl* control, BOOL draw);
    virtual void DrawSplitButtonFrame(CDC* dc, CXTPControl* control, CRect rc);
    virtual CSize DrawControlComboBox(CDC* dc, CXTPControl* control, BOOL draw) = 0;
    virtual CSize DrawControlEdit(CDC* dc, CXTPControl* control, BOOL draw) = 0;
    virtual CSize DrawListBoxControl(CDC* dc, CXTPControl* control, CRect rc, BOOL selected,
                                     BOOL draw, CXTPCommandBars* host) = 0;
    virtual void FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar) = 0;
    // The bar type is the dark theme's; the themes here ignore it.
    virtual void DrawControlState(CDC* dc, CRect rc, BOOL enabled, int selected, int pressed,
                                  BOOL checked, BOOL popped, int barPosition, int barType) = 0;
    virtual void DrawControlEntry(CDC* dc, CXTPControl* control);
    virtual void DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled,
                               BOOL checked, BOOL popped, BOOL buttonFace, int barPosition) = 0;
    virtual CSize DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) = 0;
    virtual CSize DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control,
                                          BOOL draw) = 0;
    virtual void AdjustExcludeRect(CRect& rc, CXTPControl* control, BOOL vertical) = 0;
    virtual void DrawStatusBarPane(CDC* dc, CWnd* statusBar, int index);
    virtual void DrawStatusBarGripper(CDC* dc, CRect rc);
    virtual void FillDockBar(CDC* dc, CWnd* dockBar);
    virtual void FillStatusBar(CDC* dc, CWnd* statusBar);
    virtual void RefreshMetrics();
    virtual BOOL IsFlatStyle() { return FALSE; }
    virtual CSize DrawSpecialControl(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                                     BOOL draw, void* extra);
    virtual CRect GetCommandBarBorders(CXTPCommandBar* bar);
    virtual CSize DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw) = 0;
    virtual void DrawImage(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon,
                           int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped,
                           BOOL toolbar) = 0;
    virtual CSize DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw) = 0;
    virtual int GetThemeFamily() = 0;
    virtual CFont* GetCommandBarFont(CXTPCommandBar* bar, BOOL bold);
    virtual void AnimatePopup(CDC* target, CDC* source, CRect rc, int type);
    virtual void AnimateExpanding(CXTPPopupBar* popup, CDC* target, CDC* source);
    virtual void DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL lastPane);

    // The size or drawing of a control on its bar, chosen by its type and its bar's type.
    CSize DrawControl(CDC* dc, CXTPControl* control, BOOL draw);

    // Settings of the host's options.
    BOOL m_useFadedIcons = FALSE;
    BOOL m_useDisabledIcons = FALSE;
    BOOL m_iconsWithShadow = FALSE;
    int m_animationSteps = 10;
    int m_animationTime = 100;
    // Which colour scheme the gradient themes follow (0-3 fixed, 4 detected, 5 the colour
    // manager's).
    int m_schemeSetting = 5;

protected:
    void RefreshFonts();
    // The text in colour 20 one pixel right and down; the DC's colour stays.
    void DrawEmbossCopy(CDC* dc, const CString& text, CRect rc, UINT format);
    // A hot icon: raised one pixel over its shadow with IconsWithShadow, else in place.
    void DrawHotIcon(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon);
    // The field of an edit or combo-box row of a list, framed; returns the combo's drop button
    // (empty for an edit).
    CRect DrawListField(CDC* dc, CXTPControl* control, const CRect& rc, int column,
                        const CString& caption, int frame);
    // The drop-down glyph of the symbol font, one pixel right and down in the button.
    void DrawDropGlyph(CDC* dc, CRect button, COLORREF colour);
    // A list row's icon, caption (from column + textOffset), popup arrow and split line; returns
    // the caption as shown.
    CString DrawListRow(CDC* dc, CXTPControl* control, const CRect& rc, int column,
                        BOOL selected, int textColour, int textOffset, CXTPCommandBars* host);
    // The icon size of a host's lists: its toolbar icon size, 16 x 16 without a host.
    static CSize ListIconSize(CXTPCommandBars* host);
    // An edit or combo box's size; the label in a popup is the caption plus popupExtra. Stores
    // a changed label width and a combo's drop-button width in the control.
    CSize MeasureEditField(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit,
                           int popupExtra);
    // A combo box's text when it has no edit window.
    void DrawEditText(CDC* dc, IXTPEditPaintSource* edit, const CRect& field,
                      const CRect& button);
    // Sleeps between animation frames; tests put a recorder in place.
    static void AnimationSleep(DWORD ms);

    COLORREF m_shadowColor = 0;
    COLORREF m_textColor = 0;
    CFont m_fontRegular;
    CFont m_fontRegularBold;
    CFont m_fontVert;
    CFont m_fontVertBold;
    CFont m_fontSmCaption;
    CFont m_fontIcon;
    CFont m_fontSymbol;
    CFont m_fontIconBold;
    int m_controlHeight = 0;
    BOOL m_tahomaSeen = FALSE;
    BOOL m_useSystemFont = TRUE;
    int m_themeNumber = 0;
    COLORREF m_standard[kXTPPaintColorCount];
    COLORREF m_custom[kXTPPaintColorCount];

    friend struct XTPPaintManagerTestAccess;
};

// Sleep between animation frames: the system's Sleep unless a test put its own (null: the
// system's again); returns the one it replaces.
using XTPAnimationSleeper = void (*)(DWORD ms);
XTPAnimationSleeper XTPSetAnimationSleeper(XTPAnimationSleeper sleeper);

// The 340-byte non-client metrics of the system.
BOOL GetNonClientMetrics(NONCLIENTMETRICSA* metrics);

// A glyph of the Marlett symbol font, 8 points as at 96 dots per inch whatever the device, centred
// in rc on one line over a transparent background, in the device's text colour.
void XTPDrawMarlettGlyph(CDC* dc, const CRect& rc, const char* glyph);

// The process's paint manager (null before the first SetTheme).
inline CXTPPaintManager* XTPPaintManager()
{
    return CXTPPaintManager::Instance();
}
