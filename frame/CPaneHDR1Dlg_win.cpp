// The weighting page: the preset list, the curve editor's display of the chosen shape or curve,
// and the document's weighting choice kept in step with both.
#include "frame/CPaneHDR1Dlg.h"

#include "frame/PaneCurveTables.h"
#include "frame/ToneMapPresetFiles.h"
#include "platform/userdata/CUserData.h"
#include "app/CZELIMDoc.h"
#include "image/CISImageEx.h"
#include "platform/base/EngineServices.h"
#include "platform/base/CFile.h"
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CScrollBar.h"
#include "resources/resource.h"

#include <cctype>

namespace {

// Lets the user pick or edit the weighting curve and keeps the document's choice equal to what the
// page shows. The first three rows are fixed shapes, stored in the document by number. The
// over-exposure row and the user profiles are loaded into the editor and stored as a custom curve,
// point by point. A choice or an edit arrives through OnHScroll, which updates the document and
// then has the HDR preview computed again. A refresh notification runs the other way, from the
// document to the page.
constexpr int kHdr1Target = kPaneHDR;
constexpr int kHdr1RefreshCode = 5;
constexpr int kHdr1ChosenCode = 8;
constexpr COLORREF kHdr1CurveColor = RGB(174, 124, 65);
constexpr double kHdr1InitialTension = 0.1;
constexpr int kHdr1RowHeight = 50;
constexpr float kHdr1Aspect = 0.9f;
constexpr int kHdr1EmptyPictureSize = 100;
constexpr char kHdr1HelpPage[] = "weighting.htm";
constexpr char kHdr1SingleFileNotice[] = "This has no effect on a HDR from a single file";
constexpr char kHdr1DeleteQuestion[] =
    "Delete Preset?\nDelete selected user weighting function?";
constexpr char kHdr1ProfileFolder[] = "Profile";
constexpr char kHdr1OverExposureFile[] = "overexposure.def";
constexpr char kHdr1UserSubtitle[] = "User Preset";

struct Hdr1BuiltInRow {
    const char* caption;
    const char* subtitle;
    const char* picture;
};
// The order is fixed: a row's position is its list index. The first three go to the document as
// its preset number, the fourth must stay at kRowOverExposure, and user profiles start at 4.
constexpr Hdr1BuiltInRow kHdr1BuiltInRows[] = {
    {"Tri-Linear", "Good for Smoother output. Partially hides misalignment", "triangle.jpg"},
    {"Gaussian Peak", "Good for Sharper output but require better alignment", "gaussian.jpg"},
    {"Flat", "Equally weighted across most of the dynamic range", "hat.jpg"},
    {"Over-Exposure Fix", "Fixes light inversion in severely over-exposed areas", "overexpo.jpg"},
};

// Created at the first call and shared by the page from then on.
CUserData& Hdr1UserData()
{
    static CUserData data("ZELIM6", 100);
    return data;
}

// The list picture: the file's contents decide its type; a missing one is an empty square.
void Hdr1LoadPicture(const CString& path, CISImageEx& picture)
{
    if (picture.LoadFile(path, kFileTypeNone, 0) != kImageOk || picture.IsEmpty())
        picture.Create(kHdr1EmptyPictureSize, kHdr1EmptyPictureSize, 24);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPaneHDR1Dlg, CBlackPaneDlg)
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_HDR_ADD_PRESET, OnAddToPreset)
    ON_BN_CLICKED(IDC_HDR_REMOVE_PRESET, OnRemovePreset)
END_MESSAGE_MAP()

CPaneHDR1Dlg::CPaneHDR1Dlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_HDR1, parent) {}

void CPaneHDR1Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_HDR_CURVE_HEAD, m_curveCaption);
    DDX_Control(dx, IDC_HDR_PRESETS_HEAD, m_presetsCaption);
    DDX_Control(dx, IDC_HDR_GRADIENT, m_gradientPlace);
    DDX_Control(dx, IDC_HDR_EDITOR, m_editorPlace);
    DDX_Control(dx, IDC_HDR_PRESET_LIST, m_listPlace);
}

BOOL CPaneHDR1Dlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    m_gradient.SetColors(RGB(0, 0, 0), RGB(255, 255, 255), 1);
    m_gradient.CreateInPlace(this, &m_gradientPlace);
    m_editor.Model().FillColor = kHdr1CurveColor;
    m_editor.Model().BackdropColor = kHdr1CurveColor;
    m_editor.CreateInPlace(this, &m_editorPlace);
    m_editor.RemoveAllPoints();
    // The starting curve is a triangle that rises from 0 at the left edge to 1 in the middle and
    // falls back to 0 at the right edge.
    m_editor.AddPoint(0.0, 0.0);
    m_editor.AddPoint(0.5, 1.0);
    m_editor.AddPoint(1.0, 0.0);
    m_editor.Recalculate();
    m_editor.Model().Tension = kHdr1InitialTension;

    SelectorListModel& list = m_presetList.m_list;
    list.m_columns = 1;
    list.m_fixedRows = 1;
    list.m_fixedRowHeight = kHdr1RowHeight;
    list.m_aspect = kHdr1Aspect;
    list.m_twoLine = 1;
    list.m_frame = 1;
    list.m_popOutSize = 0;
    list.m_typeAhead = 0;
    list.m_flat = 0;
    list.m_dragEnabled = 0;
    m_presetList.SetSizeGrip(0);
    m_presetList.CreateInPlace(this, &m_listPlace);
    FillPresetList();
    return TRUE;
}

BOOL CPaneHDR1Dlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowVisible())
        return 0;
    CSelectorListBase::HandleWheelAt(&m_presetList, flags, delta, screenPoint);
    return 1;
}

int CPaneHDR1Dlg::OnPaneNotify(int target, int code, int)
{
    CZELIMDoc* doc = GetActiveDoc();
    // Only a refresh meant for this page is handled, and only once its window exists.
    if (!doc || target != kHdr1Target || code != kHdr1RefreshCode || !m_hWnd)
        return 0;
    // For a built-in shape the preset number is the row, and ApplyPreset works from that
    // selection. For a custom curve ShowDocumentCurve sets the selection itself, so this one does
    // not last.
    m_presetList.SetCurSel(doc->WeightingPreset);
    if (doc->WeightingPreset == kWeightCustom)
        ShowDocumentCurve();
    else
        ApplyPreset();
    return 0;
}

// Rebuilds the list from the built-in table and the wpr files found on disk, so it shows saved and
// deleted profiles once it is called again. The selection is kept by row number, not by name.
void CPaneHDR1Dlg::FillPresetList()
{
    const int remembered = m_presetList.GetCurSel();
    m_presetList.RemoveAll();
    const CString pictures = Hdr1UserData().GetProgramFolderPath(kHdr1ProfileFolder);
    int value = 0;
    for (const Hdr1BuiltInRow& row : kHdr1BuiltInRows) {
        CISImageEx picture;
        Hdr1LoadPicture(pictures + kPathSeparator + row.picture, picture);
        m_presetList.AddItem(&picture, row.caption, row.subtitle, "", value++, TRUE);
    }
    CStringArray profiles;
    Hdr1UserData().ListSubfolderFiles(kHdr1ProfileFolder, "wpr", profiles);
    CISImageEx userPicture;
    Hdr1LoadPicture(pictures + kPathSeparator + "curves.jpg", userPicture);
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) {
        const CString caption = PresetDisplayName(profiles[i]);
        // The listed file name goes in as the row's key, from which ApplyPreset loads the curve
        // and OnRemovePreset deletes the file. Values run on from the built-in rows, so the first
        // profile gets 4.
        m_presetList.AddItem(&userPicture, caption, kHdr1UserSubtitle, profiles[i], value++, TRUE);
    }
    m_presetList.SetCurSel(remembered);
    m_presetList.Invalidate();
}

// Brings the editor, the two preset buttons and the document in line with the selected row. With
// no row selected it changes nothing, which leaves a custom curve from the project as it is.
void CPaneHDR1Dlg::ApplyPreset()
{
    CZELIMDoc* doc = GetActiveDoc();
    const int index = m_presetList.GetCurSel();
    if (!doc || index < 0)
        return;
    ProfileCurveModel& model = m_editor.Model();
    // Rows 0 to 2 show a backdrop in place of an editable curve. Only their number is stored; the
    // document's WeightingCurve keeps its earlier points.
    if (index < kRowOverExposure) {
        WeightingBackdrop(index, model.Backdrop);
        m_editor.SetDrawOptions(0, 0, 1, 0);
        m_editor.SetViewMode(1);
        doc->WeightingPreset = index;
        EnableControl(IDC_HDR_ADD_PRESET, FALSE);
        EnableControl(IDC_HDR_REMOVE_PRESET, FALSE);
        return;
    }
    m_editor.SetDrawOptions(0, 0, 0, 0);
    m_editor.SetViewMode(0);
    // The over-exposure row and each user profile are stored under this same value. The document
    // thus holds the curve but not the row it came from, which is why a later refresh goes through
    // ShowDocumentCurve.
    doc->WeightingPreset = kWeightCustom;
    EnableControl(IDC_HDR_ADD_PRESET, TRUE);
    if (index == kRowOverExposure) {
        EnableControl(IDC_HDR_REMOVE_PRESET, FALSE);
        const CString folder = Hdr1UserData().GetProgramFolderPath(kHdr1ProfileFolder);
        m_editor.LoadFromFile(folder + kPathSeparator + kHdr1OverExposureFile);
    } else {
        EnableControl(IDC_HDR_REMOVE_PRESET, TRUE);
        m_editor.LoadFromFile(m_presetList.GetItemKey(index));
    }
    m_editor.Invalidate();
    // Has to follow the load, since it copies whatever points the editor's model holds at that
    // moment.
    CopyCurveToDocument();
}

void CPaneHDR1Dlg::CopyCurveToDocument()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CopyEditorCurve(m_editor.Model(), doc->WeightingCurve);
}

void CPaneHDR1Dlg::ShowDocumentCurve()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const CSplineCurve& curve = doc->WeightingCurve;
    // A curve with fewer than three points, such as an empty one, is not shown. The over-exposure
    // row is selected in its place, and ApplyPreset then writes that curve into the document.
    if (curve.GetPointCount() < 3) {
        m_presetList.SetCurSel(kRowOverExposure);
        ApplyPreset();
        return;
    }
    // No row stands for a curve that came with the document, so none is selected.
    m_presetList.SetCurSel(-1);
    m_editor.SetDrawOptions(0, 0, 0, 0);
    m_editor.SetViewMode(0);
    m_editor.Model().Tension = curve.GetTension();
    m_editor.RemoveAllPoints();
    // The old points are removed first and the curve is recalculated once, after the last point is
    // in.
    for (int i = 0; i < curve.GetPointCount(); ++i)
        m_editor.AddPoint(curve.GetPointX(i), curve.GetPointY(i));
    m_editor.Recalculate();
    m_editor.Invalidate();
}

// Handles a choice in the preset list and an edit in the curve editor, told apart by the sender's
// window handle. In both cases the document is updated first, then the old HDR result is
// invalidated, then the preview is computed.
void CPaneHDR1Dlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    HWND from = bar ? bar->m_hWnd : nullptr;
    if (doc && code == kHdr1ChosenCode && from && from == m_presetList.m_hWnd) {
        doc->ShowHelpPage(kHdr1HelpPage, "", "", 0);
        // After the choice reaches the document: only a different one changes the project.
        ApplyPreset();
        doc->InvalidateHDR();
        doc->ComputeHDRPreview();
        if (doc->SourceImages.GetSize() == 1)
            doc->ShowViewMessage(kHdr1SingleFileNotice);
    } else if (doc && code == kHdr1ChosenCode && from && from == m_editor.m_hWnd) {
        // While a built-in shape is active the editor's points are not the document's weighting,
        // so they are not copied.
        if (doc->WeightingPreset == kWeightCustom)
            CopyCurveToDocument();
        doc->InvalidateHDR();
        doc->ComputeHDRPreview();
    }
    CBlackPaneDlg::OnHScroll(code, pos, bar);
}

void CPaneHDR1Dlg::OnAddToPreset()
{
    if (!GetActiveDoc())
        return;
    const CString folder = Hdr1UserData().GetUserFilePath(kHdr1ProfileFolder);
    CFileDialog dialog(FALSE, "*.wpr", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Profile data (*.wpr)|*.wpr||", this);
    dialog.m_ofn.lpstrTitle = "Save Profile";
    // The dialog structure keeps only a pointer to the text, so folder has to live until DoModal
    // has returned.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    // Only .wpr files are listed: a name typed without it gets it.
    if (path.GetLength() < 4 || CString(path.Right(4)).MakeLower() != ".wpr")
        path += ".wpr";
    // Saves the editor's current points, edits included, not the profile file they were loaded
    // from. On failure the list is left as it was.
    if (SaveProfileFile(m_editor.Model(), path) != PresetFileResult::kOk) {
        ShowEngineMessage("Cannot Save Profile\nThe weighting profile could not be written to " +
                              path,
                          MB_OK);
        return;
    }
    FillPresetList();
}

void CPaneHDR1Dlg::OnRemovePreset()
{
    CZELIMDoc* doc = GetActiveDoc();
    const int index = m_presetList.GetCurSel();
    // Rows up to 3 are built in and have no file of the user's to delete. The same test covers -1,
    // when no row is selected.
    if (!doc || index <= kRowOverExposure)
        return;
    if (ShowEngineMessage(kHdr1DeleteQuestion, MB_YESNO) != IDYES)
        return;
    // The key is the profile's file, so it is read before FillPresetList empties the rows.
    RemoveFileQuietly(m_presetList.GetItemKey(index));
    FillPresetList();
    // The deleted profile's row is gone or belongs to another one now, so the first built-in shape
    // takes over and ApplyPreset stores it in the document. The preview is computed after that,
    // with the new weighting.
    m_presetList.SetCurSel(0);
    ApplyPreset();
    doc->InvalidateHDR();
    doc->ComputeHDRPreview();
}

void CPaneHDR1Dlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
}

void CPaneHDR1Dlg::OnTimer(UINT_PTR id)
{
    // Stops the timer at its first tick, as it would otherwise go on repeating.
    KillTimer(id);
}
