// The "Colors" dialog: a two-page sheet (a hexagon chart and a custom-colour page) with OK and
// Cancel in a column on the right above the hex text and the new and current swatches.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CEdit.h"
#include "platform/fw/CPropertySheet.h"
#include "platform/fw/CSpinButtonCtrl.h"
#include "platform/fw/CStatic.h"
#include "toolkit/common/CXTColorBase.h"
#include "toolkit/common/CXTColorHex.h"
#include "toolkit/common/CXTEdit.h"
#include "toolkit/common/CXTPDialogState.h"
#include "toolkit/common/CXTPWinThemeWrapper.h"

#include <vector>

// The pages keep a pointer to the dialog and the dialog keeps pointers to its pages, so one side
// needs this declaration.
class CXTColorDialog;

// Style bits of the dialog.
constexpr DWORD CPS_XT_SHOWHEXVALUE = 0x20;
// Read at each paint, whereas the hex bit must be set before the window is created, since the hex
// text is made during WM_CREATE.
constexpr DWORD CPS_XT_SHOW3DSELECTION = 0x40;

constexpr UINT XT_IDD_COLORSTANDARD = 9019;
constexpr UINT XT_IDD_COLORCUSTOM = 9020;
constexpr UINT XT_IDS_COLORS = 9109;
constexpr UINT XT_IDS_NEW = 9110;
constexpr UINT XT_IDS_CURRENT = 9111;
constexpr int XT_IDC_HEXEDIT = 101;

// A page drawn on the tab body's visual style, painting its adopted labels itself.
class CXTThemePropertyPage : public CPropertyPage, public CXTPDialogState {
public:
    CXTThemePropertyPage(CXTColorDialog* owner, UINT templateId, UINT captionId = 0);

    // Takes over a label's drawing by hiding its window and recording the handle. The page's
    // window and controls must exist, so call it after the base OnInitDialog.
    virtual void AdoptStatic(UINT id);
    virtual void DrawPage(CDC* dc);
    virtual void FillBackground(CDC* dc, const RECT& rect);
    virtual void DrawStaticTexts(CDC* dc);
    BOOL OnInitDialog() override;

    CXTColorDialog* GetOwnerDialog() const { return m_owner; }
    const std::vector<HWND>& GetAdoptedStatics() const { return m_statics; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Borrowed handles: the windows belong to the page's dialog, so each is checked with IsWindow
    // before it is drawn.
    std::vector<HWND> m_statics;
    // Not owned, and tested for null before the pages report or fetch a colour.
    CXTColorDialog* m_owner;
    CXTPWinThemeWrapper m_theme;
};

class CXTColorPageStandard : public CXTThemePropertyPage {
public:
    explicit CXTColorPageStandard(CXTColorDialog* owner);
    BOOL OnInitDialog() override;

    CXTColorHex m_hex;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Keeps the field, the bar, the six edits and the dialog's new colour in step, whichever of them
// the user changes.
class CXTColorPageCustom : public CXTThemePropertyPage {
public:
    explicit CXTColorPageCustom(CXTColorDialog* owner);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    CXTColorWnd m_field;
    CXTColorLum m_bar;
    // The three arrays share one index order: red, blue, green, hue, luminance, saturation.
    CStatic m_labels[6];
    CSpinButtonCtrl m_spins[6];
    CXTEdit m_edits[6];
    // All six run from 0 to 255, so hue, luminance and saturation must be divided by 255 before
    // they go to the field or bar, which use fractions.
    int m_red = 0, m_blue = 0, m_green = 0, m_hue = 0, m_luminance = 0, m_saturation = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Writes the six values; the fields' EN_CHANGE from that writing is not an edit.
    void WriteFields();
    // With withHsl FALSE, hue, luminance and saturation stay as the user typed them.
    void SetValuesFrom(COLORREF colour, BOOL withHsl);
    void OnPicked(COLORREF colour);
    void OnEditChange(UINT id);
    BOOL m_writing = FALSE;
};

class CXTColorDialog : public CPropertySheet, public CXTPDialogState {
public:
    CXTColorDialog(COLORREF newColour, COLORREF current, DWORD style = 0, CWnd* parent = nullptr);
    ~CXTColorDialog() override;

    void SetNewColor(COLORREF colour);
    COLORREF GetNewColor() const { return m_new; }
    COLORREF GetCurrentColor() const { return m_current; }
    virtual void RepositionControls();

    CXTColorPageStandard* GetStandardPage() const { return m_standard; }
    CXTColorPageCustom* GetCustomPage() const { return m_custom; }
    const CRect& GetNewRect() const { return m_newRect; }
    const CRect& GetCurrentRect() const { return m_currentRect; }

    DWORD m_style;
    // Has a window only when CPS_XT_SHOWHEXVALUE was set at creation, so check m_hWnd before use.
    CEdit m_hexEdit;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(CDC* dc);

    // Client coordinates computed by Paint and reused by SetNewColor to refill the swatch
    // directly.
    CRect m_newRect, m_currentRect;
    // m_new follows the picks; m_current keeps the constructor's value for comparison.
    COLORREF m_new, m_current;
    // Both pages are allocated in the constructor and deleted in the destructor.
    CXTColorPageStandard* m_standard;
    CXTColorPageCustom* m_custom;
};
