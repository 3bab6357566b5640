// The Files step's right page.
#include "frame/CPaneFiles2Dlg.h"

#include "frame/FilesPaneModel.h"
#include "frame/QuickPreview.h"
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "image/CISImageEx.h"
#include "platform/fw/CScrollBar.h"
#include "resources/resource.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Carries the RAW and resize choices between the controls and the active document, and shows a
// quick preview with its histogram. A notice with code 1 loads the document's values into the page
// and rebuilds the preview. A click or slider move goes the other way: the value is stored, the
// work that depends on it is marked outdated, and the main view is updated. The preview itself is
// rebuilt only by the notice.
BEGIN_MESSAGE_MAP(CPaneFiles2Dlg, CBlackPaneDlg)
    ON_BN_CLICKED(180, OnRawChoice)
    ON_BN_CLICKED(1108, OnRawChoice)
    ON_BN_CLICKED(181, OnRawChoice)
    ON_BN_CLICKED(182, OnRawChoice)
    ON_BN_CLICKED(143, OnEnableResize)
    ON_BN_CLICKED(1159, OnResizeOption)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace {

constexpr int kFiles2ResizeSlider = 1158;
constexpr int kFiles2ResizeMinimum = 10;
constexpr int kFiles2ResizeMaximum = 100;
constexpr int kFiles2HistogramTop = 255;
constexpr UINT kFiles2SliderTracking = 5;
constexpr UINT kFiles2SliderDone = 8;
// The order is the meaning: the index of a button is what is stored as the document's RawMode, so
// moving an entry would change what saved values select.
constexpr int kFiles2RawButtons[] = {180, 1108, 181, 182};
constexpr COLORREF kFiles2BestColor = RGB(125, 182, 134);
constexpr COLORREF kFiles2LegacyColor = RGB(165, 135, 140);

void UpdateViewsOfFiles2()
{
    if (IDocView* view = GetMainView())
        view->UpdateView();
}

}  // namespace

// The profile value serves until the first notice brings the document's own mode. Without a shell
// the choice stays 0.
CPaneFiles2Dlg::CPaneFiles2Dlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_FILES2, parent)
{
    if (IDocShell* shell = GetDocWindows().shell)
        RawChoice = shell->GetProfileInt("Settings", "RawProc2", 0);
    BuildQuickLevels(Levels);
}

void CPaneFiles2Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, 210, RawCaption);
    DDX_Control(dx, 1005, PreviewPlaceholder);
    DDX_Control(dx, 209, SimulatorCaption);
    DDX_Control(dx, 1006, HistogramPlaceholder);
    DDX_Control(dx, 211, BestCaption);
    DDX_Control(dx, 1007, LegacyCaption);
    DDX_Control(dx, 212, ResizeCaption);
    DDX_Control(dx, 1157, ResizeStatic);
    DDX_Check(dx, 143, ResizeEnabled);
    // The four buttons are not numbered in a row: each is checked by its place in the group.
    if (dx->m_bSaveAndValidate) {
        // If none of the four is checked, RawChoice keeps its former value.
        for (int i = 0; i < 4; ++i)
            if (::IsDlgButtonChecked(m_hWnd, kFiles2RawButtons[i]) == BST_CHECKED)
                RawChoice = i;
    } else {
        // Sets all four, so the old mark goes away; a value outside 0 to 3 leaves the whole group
        // unchecked.
        for (int i = 0; i < 4; ++i)
            ::CheckDlgButton(m_hWnd, kFiles2RawButtons[i], i == RawChoice ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CPaneFiles2Dlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    Preview.CreateOver(this, &PreviewPlaceholder);
    PreviewPlaceholder.ShowWindow(SW_HIDE);
    Histogram.Create(RectInClientOf(*this, HistogramPlaceholder), this);
    ShowEmptyHistogram();
    LegacyCaption.m_vertical = 1;
    LegacyCaption.m_sideText = "Legacy";
    LegacyCaption.m_color = kFiles2LegacyColor;
    BestCaption.m_color = kFiles2BestColor;
    // The slider works in whole percent from 10 to 100 and starts at 100, the unreduced size.
    SetSliderRange(kFiles2ResizeSlider, kFiles2ResizeMinimum, kFiles2ResizeMaximum, kFiles2ResizeMaximum, 0);
    SetSliderDragMode(kFiles2ResizeSlider, TRUE, FALSE, 1.0f);
    if (auto* row = dynamic_cast<CBlackButton*>(FindBlackControl(1159)))
        row->m_segmented = 1;
    UpdateResizeControls();
    return TRUE;
}

int CPaneFiles2Dlg::OnPaneNotify(int target, int code, int)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kPaneFilesRight || code != 1)
        return 0;
    // The slider takes no part in the data exchange and is set directly. The check box and RAW
    // buttons follow from the members through UpdateData(FALSE), which must therefore come after
    // both assignments.
    SetSliderPos(kFiles2ResizeSlider, doc->ResizePercent());
    ResizeEnabled = doc->InternalResize;
    RawChoice = doc->RawMode;
    RebuildQuickPreview();
    UpdateResizeText();
    UpdateResizeControls();
    UpdateData(FALSE);
    return 0;
}

// The four arrays are cleared as well as HistogramCounts, because ShowHistogram draws from the
// arrays.
void CPaneFiles2Dlg::ShowEmptyHistogram()
{
    HistogramCounts.Clear();
    std::fill(std::begin(Red), std::end(Red), 0);
    std::fill(std::begin(Green), std::end(Green), 0);
    std::fill(std::begin(Blue), std::end(Blue), 0);
    std::fill(std::begin(Brightest), std::end(Brightest), 0);
    ShowHistogram();
}

void CPaneFiles2Dlg::ShowHistogram()
{
    // Without a window the counts are kept, ready for a later call.
    if (!Histogram.m_hWnd)
        return;
    Histogram.SetHistogram(Red, Green, Blue, Brightest, kFiles2HistogramTop);
    Histogram.RenderHistogram();
    Histogram.Invalidate(FALSE);
}

// Without inputs the picture and histogram are emptied. Other failures leave the last picture and
// its curves standing, so the two still match.
void CPaneFiles2Dlg::RebuildQuickPreview()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CISImageEx picture;
    const QuickPreviewResult result = BuildQuickPreview(*doc, Levels, picture);
    if (result == QuickPreviewResult::NoInputs) {
        Preview.SetImageFromBuffer(nullptr, 0, 0, TRUE);
        Preview.Invalidate(FALSE);
        ShowEmptyHistogram();
        return;
    }
    if (result != QuickPreviewResult::Made || picture.IsEmpty())
        return;
    const int w = (int)picture.Width, h = (int)picture.Height;
    // The preview gets rows of exactly w * 3 bytes. With w = 5 that is 15 bytes; were the
    // picture's rows 16 bytes long, the last byte of each would be skipped. This needs a picture
    // of 3 bytes a pixel.
    std::vector<BYTE> packed((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        std::memcpy(packed.data() + (size_t)y * w * 3,
                    picture.GetPixels() + (size_t)picture.GetRowBytes() * y, (size_t)w * 3);
    Preview.SetImageFromBuffer(packed.data(), w, h, TRUE);
    CountPreviewHistogram(packed.data(), w, h, Red, Green, Blue, Brightest);
    ShowHistogram();
}

// Goes by ResizeEnabled, not the document, so the member must be up to date before the call.
void CPaneFiles2Dlg::UpdateResizeControls()
{
    SetSliderActive(kFiles2ResizeSlider, ResizeEnabled);
    ShowControl(1157, ResizeEnabled ? SW_SHOW : SW_HIDE);
    EnableControl(1159, ResizeEnabled);
}

void CPaneFiles2Dlg::UpdateResizeText()
{
    if (CZELIMDoc* doc = GetActiveDoc())
        SetControlText(1157, ResizeText(doc->ResizeFactor, doc->WorkWidth, doc->WorkHeight));
}

void CPaneFiles2Dlg::OnRawChoice()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Reads the buttons into RawChoice; it has to come before the mode is stored below.
    UpdateData(TRUE);
    // A new RAW mode changes the decoded inputs, so loading, the HDR merge and tone mapping are
    // all due again.
    doc->NeedReload = 1;
    doc->NeedNewHDR = 1;
    doc->NeedToneMap = 1;
    doc->RawMode = RawChoice;
    doc->SetModifiedFlag(TRUE);
    UpdateViewsOfFiles2();
}

void CPaneFiles2Dlg::OnEnableResize()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    UpdateData(TRUE);
    UpdateResizeControls();
    doc->InternalResize = ResizeEnabled;
    doc->SetModifiedFlag(TRUE);
    // The size text needs the work size. It is measured once, when it is still 0 and there are
    // inputs, and before UpdateResizeText reads it; the shell may be missing, which costs only the
    // wait cursor.
    if (ResizeEnabled && doc->WorkWidth == 0 && !doc->InputFiles.empty()) {
        IDocShell* shell = GetDocWindows().shell;
        if (shell)
            shell->BeginWaitCursor();
        MeasureWorkSize(*doc);
        if (shell)
            shell->EndWaitCursor();
    }
    // The text is made from the factor: it takes the slider's first.
    doc->ResizeFactor = GetSliderPos(kFiles2ResizeSlider) * 0.01;
    UpdateResizeText();
    MarkAllOutdated(*doc);
    UpdateViewsOfFiles2();
}

void CPaneFiles2Dlg::OnResizeOption()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    auto* row = dynamic_cast<CBlackButton*>(FindBlackControl(1159));
    // Stays -1 when the button row is not found, so no factor is changed.
    const int segment = row ? row->GetClickResult() : -1;
    MarkAllOutdated(*doc);
    if (segment >= 0 && segment <= 3) {
        // The segments 0 to 3 stand for 25, 50, 75 and 100 percent: segment 2 gives 25 * 3 = 75
        // and a factor of 0.75.
        const int percent = 25 * (segment + 1);
        doc->ResizeFactor = percent * 0.01;
        doc->SetModifiedFlag(TRUE);
        // Moves the thumb along, since OnEnableResize later takes the factor from the slider.
        SetSliderPos(kFiles2ResizeSlider, percent);
        UpdateResizeText();
    }
    UpdateViewsOfFiles2();
}

void CPaneFiles2Dlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    const bool fromSlider = bar && bar->m_hWnd && ::GetDlgCtrlID(bar->m_hWnd) == kFiles2ResizeSlider;
    // The percent the thumb shows is the one loaded, whichever way it got there: the keys report
    // their steps with codes of their own (0 to 3), not as tracking.
    const int percent = fromSlider ? GetSliderPos(kFiles2ResizeSlider) : 0;
    // Tracking is always taken over; other codes count only if the percent differs from the
    // document's. Releasing the thumb at a value already stored therefore does not mark the work
    // outdated again.
    if (doc && fromSlider && ResizeEnabled &&
        (code == kFiles2SliderTracking || percent != doc->ResizePercent())) {
        MarkAllOutdated(*doc);
        doc->ResizeFactor = percent * 0.01;
        doc->SetModifiedFlag(TRUE);
        UpdateResizeText();
    }
    // The views wait for the end of the drag; until then only the text follows the thumb.
    if (doc && fromSlider && code == kFiles2SliderDone)
        UpdateViewsOfFiles2();
    CBlackPaneDlg::OnHScroll(code, pos, bar);
}
