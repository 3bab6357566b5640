// The tone-mapping presets page: gamma, live update, and the presets' list, load, save and
// delete.
#include "frame/CPaneTonemap2Dlg.h"

#include "frame/CPaneTonemap1Dlg.h"
#include "frame/ToneMapPresetFiles.h"
#include "platform/userdata/CUserData.h"
#include "app/CZELIMDoc.h"
#include "effects/CLayer.h"
#include "image/CISImageEx.h"
#include "platform/base/CFile.h"
#include "platform/base/EngineServices.h"
#include "platform/base/NumberCasts.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/TimerRuns.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "ui/controls/CBlackEdit.h"
#include "ui/controls/CSimpleNameDlg.h"

namespace {

constexpr int kTm2Target = kPaneToneMap;
constexpr int kTm2RefreshCode = 5;
constexpr int kTm2DragCode = 5;
constexpr int kTm2DoneCode = 8;
constexpr int kTm2GammaMinimum = 40;
constexpr int kTm2GammaMaximum = 260;
constexpr int kTm2GammaOne = 100;
// A number typed into the gamma box renders once the typing pauses: a render for each key
// would hold the keys after it, and the box would show "1" while "1.4" is typed.
constexpr UINT_PTR kTm2GammaTypingTimer = 2;
constexpr UINT kTm2GammaTypingDelayMs = 500;
constexpr int kTm2PictureWidth = 53;
constexpr int kTm2PictureHeight = 34;
constexpr int kTm2PictureMethod = 1;
constexpr char kTm2Folder[] = "Tonemap";
constexpr char kTm2DefaultName[] = "new preset";

// The slider holds hundredths of the gamma. A gamma goes to the nearest position, so that the
// gamma of a position (whose hundredfold may lie just under it in binary) comes back to it.
int GammaSliderPosition(double gamma)
{
    return SaturateToInt(std::round(gamma * kTm2GammaOne));
}

double GammaOfSliderPosition(int position)
{
    return position / double(kTm2GammaOne);
}

CUserData& Tm2UserData()
{
    static CUserData data("ZELIM6", 100);
    return data;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPaneTonemap2Dlg, CBlackPaneDlg)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_TM_GAMMA_RESET, OnGammaReset)
    ON_CONTROL(EN_KILLFOCUS, IDC_TM_GAMMA_EDIT, OnGammaBoxKillFocus)
    ON_BN_CLICKED(IDC_TM_LIVE_UPDATE, OnLiveUpdate)
    ON_BN_CLICKED(IDC_TM_ADD, SavePreset)
    ON_BN_CLICKED(IDC_TM_DEL, DeletePreset)
END_MESSAGE_MAP()

CPaneTonemap2Dlg::CPaneTonemap2Dlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_TONEMAP2, parent) {}

void CPaneTonemap2Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TM_OPTIONS_HEAD, m_optionsCaption);
    DDX_Control(dx, IDC_TM_GAMMA_HEAD, m_gammaCaption);
    DDX_Control(dx, IDC_TM_PRESETS_HEAD, m_presetsCaption);
    DDX_Control(dx, IDC_TM_PLACEHOLDER, m_placeholder);
}

BOOL CPaneTonemap2Dlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    SetSliderRange(IDC_TM_GAMMA, kTm2GammaMinimum, kTm2GammaMaximum, kTm2GammaOne, 0);
    LinkSliderEditInverse(IDC_TM_GAMMA, IDC_TM_GAMMA_EDIT, 100.0, 0);
    SetSliderPos(IDC_TM_GAMMA, kTm2GammaOne);
    SetSliderDragMode(IDC_TM_GAMMA, TRUE, FALSE, 1.0f);
    SelectorListModel& list = m_presetList.m_list;
    list.m_columns = 3;
    list.m_aspect = 0.75f;
    list.m_popOutSize = 2;
    list.m_typeAhead = 1;
    list.m_frame = 1;
    list.m_flat = 0;
    list.m_dragEnabled = 0;
    m_presetList.SetSizeGrip(0);
    m_presetList.CreateInPlace(this, &m_placeholder);
    FillPresetList("");
    m_presetList.SetCurSel(-1);
    return TRUE;
}

BOOL CPaneTonemap2Dlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowVisible())
        return 0;
    CSelectorListBase::HandleWheelAt(&m_presetList, flags, delta, screenPoint);
    ForwardWheelToSlider(IDC_TM_GAMMA, flags, delta, screenPoint);
    return 1;
}

int CPaneTonemap2Dlg::OnPaneNotify(int target, int code, int)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kTm2Target || code != kTm2RefreshCode || !m_hWnd)
        return 0;
    SetSliderPos(IDC_TM_GAMMA, GammaSliderPosition(doc->ToneMapper.Gamma));
    m_gammaLeftAt = -1;
    UpdateLiveUpdateButton();
    return 0;
}

void CPaneTonemap2Dlg::UpdateLiveUpdateButton()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const BOOL on = doc->LiveUpdate != 0;
    SetButtonHighlight(IDC_TM_LIVE_UPDATE, on ? 1 : 0, on, FALSE);
}

CString CPaneTonemap2Dlg::PresetFolder()
{
    if (!m_folderOverride.IsEmpty())
        return m_folderOverride;
    return CUserData::RemoveTrailingBackslash(Tm2UserData().GetSubfolderPath(kTm2Folder));
}

void CPaneTonemap2Dlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (doc) {
        CToneMappingProc& toneMapper = doc->ToneMapper;
        const bool changed = TakeGammaFromSlider(toneMapper);
        const bool fromList = bar && bar->m_hWnd == m_presetList.m_hWnd;
        const HWND gammaBox = ::GetDlgItem(m_hWnd, IDC_TM_GAMMA_EDIT);
        // The box, as it ends, posts the number it shows once more: already applied when the
        // box was left, it is no new edit.
        const bool leftNumber = code == kTm2DoneCode && !fromList && !changed &&
                                m_gammaLeftAt >= 0 && m_gammaLeftAt == GetSliderPos(IDC_TM_GAMMA);
        m_gammaLeftAt = -1;
        if (code == kTm2DoneCode && fromList) {
            LoadPreset(m_presetList.GetCurSel());
        } else if (code == kTm2DoneCode && gammaBox && ::GetFocus() == gammaBox) {
            // A key that leaves the number as it was (the point of "1.") keeps the wait going.
            if (changed) {
                m_gammaTyped = true;
                KillTimer(kTm2GammaTypingTimer);
                SetTimer(kTm2GammaTypingTimer, kTm2GammaTypingDelayMs);
            }
        } else if (code == kTm2DoneCode && !leftNumber) {
            ApplyGamma();
        } else if (code == kTm2DragCode && doc->LiveUpdate != 0) {
            doc->RunToneMapping(kTargetLivePreview, 1);
        }
    }
    CBlackPaneDlg::OnHScroll(code, pos, bar);
}

bool CPaneTonemap2Dlg::TakeGammaFromSlider(CToneMappingProc& toneMapper)
{
    // The position shown for the gamma stands for it: writing it back would shift a gamma
    // between two hundredths (from a preset) on a press that moved nothing.
    const int position = GetSliderPos(IDC_TM_GAMMA);
    if (position < 0 || position == GammaSliderPosition(toneMapper.Gamma))
        return false;
    toneMapper.Gamma = GammaOfSliderPosition(position);
    return true;
}

void CPaneTonemap2Dlg::ApplyGamma()
{
    KillTimer(kTm2GammaTypingTimer);
    m_gammaTyped = false;
    if (CZELIMDoc* doc = GetActiveDoc()) {
        doc->RunToneMapping(kTargetPreview, 1);
        doc->ToneMapper.SaveSnapshot();
    }
}

// Leaving the box, by the focus or by a command, a step change or a close that comes before the
// typing pauses, must not leave the number unapplied: the project would close without asking,
// and the next step would be built from the old tone map.
bool CPaneTonemap2Dlg::FinishTypedGamma()
{
    if (auto* box = dynamic_cast<CBlackEdit*>(FindBlackControl(IDC_TM_GAMMA_EDIT)))
        box->FinishEntry();
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    // The box moves the slider at once but tells this page by a posted notice, which a command
    // sent from the keys may overtake.
    if (TakeGammaFromSlider(doc->ToneMapper))
        m_gammaTyped = true;
    if (!m_gammaTyped)
        return false;
    ApplyGamma();
    m_gammaLeftAt = GetSliderPos(IDC_TM_GAMMA);
    return true;
}

void CPaneTonemap2Dlg::OnGammaBoxKillFocus()
{
    FinishTypedGamma();
}

LRESULT CPaneTonemap2Dlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == AfxFinishEditMessage()) {
        const HWND box = ::GetDlgItem(m_hWnd, IDC_TM_GAMMA_EDIT);
        if (!box || ::GetFocus() != box)
            return 0;
        FinishTypedGamma();
        return 1;
    }
    return CBlackPaneDlg::WindowProc(msg, wParam, lParam);
}

void CPaneTonemap2Dlg::LoadPreset(int index)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || index < 0 || index >= int(m_presetPaths.size()) || m_presetPaths[index].IsEmpty())
        return;
    const CString& path = m_presetPaths[index];
    const PresetFileResult result = LoadToneMapPreset(path, doc->ToneMapper);
    if (result == PresetFileResult::kCannotOpen)
        return;
    if (result != PresetFileResult::kOk) {
        // The tone mapper keeps its state: nothing to render and nothing to undo.
        ShowEngineMessage("Cannot Read Preset\nThe preset '" + PresetDisplayName(path) +
                              "' cannot be read: the file is damaged.",
                          MB_OK);
        return;
    }
    doc->ToneMapper.SaveSnapshot();
    // The preset already loaded, chosen again, changes nothing.
    doc->MarkIfSettingsChanged();
    NotifyPanes(kTm2Target, kTm2RefreshCode, 0);
    KillTimer(kToneMapRenderTimer);
    SetTimer(kToneMapRenderTimer, kToneMapRenderDelayMs);
}

void CPaneTonemap2Dlg::SavePreset()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CSimpleNameDlg ask(this);
    ask.m_name = kTm2DefaultName;
    if (ask.DoModal() != IDOK)
        return;
    const CString name = ask.m_name;
    if (!IsValidPresetName(name)) {
        ShowEngineMessage("Invalid Preset Name\nA preset name cannot contain \\, / or : and "
                          "cannot be made of blanks and points only.",
                          MB_OK);
        return;
    }
    const CString folder = PresetFolder();
    const CString presetPath = folder + kPathSeparator + name + ".prs";
    const CString thumbnailPath = folder + kPathSeparator + name + ".png";
    const CString source = PresetThumbnailSource(
        Tm2UserData().GetProgramFolderPath(kTm2Folder), doc->ToneMapper.Method);
    if (FileExists(presetPath)) {
        const CString question = "Style already Exist\nDo you want to overwrite the existing "
                                 "style: '" + name + "' ?";
        if (ShowEngineMessage(question, MB_YESNO) != IDYES)
            return;
    }
    const PresetFileResult saved = SaveToneMapPreset(presetPath, doc->ToneMapper);
    if (saved != PresetFileResult::kOk) {
        ShowEngineMessage("Cannot Save Preset\nThe preset could not be written to " + presetPath,
                          MB_OK);
        return;
    }
    const PresetFileResult picture = WritePresetThumbnail(source, thumbnailPath);
    if (picture == PresetFileResult::kWriteFailed) {
        // A preset without its picture shows the folder's default one.
        RemoveFileQuietly(thumbnailPath);
        ShowEngineMessage("Cannot Save Preset Picture\nThe picture could not be written to " +
                              thumbnailPath,
                          MB_OK);
    }
    FillPresetList(presetPath);
}

void CPaneTonemap2Dlg::DeletePreset()
{
    if (!GetActiveDoc())
        return;
    const int index = m_presetList.GetCurSel();
    if (index < 0 || index >= int(m_presetPaths.size()) || m_presetPaths[index].IsEmpty())
        return;
    const CString path = m_presetPaths[index];
    const CString question = "Delete Style\nDo you want to delete the preset: '" +
                             PresetDisplayName(path) + "' ?";
    if (ShowEngineMessage(question, MB_YESNO) != IDYES)
        return;
    RemoveFileQuietly(PresetPicturePath(path));
    RemoveFileQuietly(path);
    FillPresetList("");
}

void CPaneTonemap2Dlg::FillPresetList(const char* nameToSelect)
{
    m_presetList.RemoveAll();
    const CString folder = PresetFolder();
    m_presetPaths.clear();
    int select = 0;
    const CString fallback = folder + kPathSeparator + "_default_.png";
    for (const CString& path : ListPresetFiles(folder)) {
        const int index = int(m_presetPaths.size());
        m_presetPaths.push_back(path);
        CISImageEx picture;
        const CString thumbnail = PresetPicturePath(path);
        if (FileExists(thumbnail))
            picture.LoadFile(thumbnail, kFileTypeJpeg, 0);
        else
            picture.LoadFile(fallback, kFileTypePng, 0);
        if (!picture.IsEmpty())
            picture.Resize(SIZE{kTm2PictureWidth, kTm2PictureHeight}, kTm2PictureMethod, 0);
        m_presetList.AddItem(picture.IsEmpty() ? nullptr : &picture, PresetDisplayName(path), "",
                             path, 0, FALSE);
        if (nameToSelect && path.CompareNoCase(nameToSelect) == 0)
            select = index;
    }
    m_presetList.SetCurSel(select);
    if (m_presetList.m_hWnd)
        m_presetList.Invalidate();
}

void CPaneTonemap2Dlg::OnGammaReset()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    doc->ToneMapper.Gamma = 1.0;
    SetSliderPos(IDC_TM_GAMMA, kTm2GammaOne);
    doc->RunToneMapping(kTargetPreview, 1);
}

void CPaneTonemap2Dlg::OnLiveUpdate()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    doc->LiveUpdate = doc->LiveUpdate == 0 ? 1 : 0;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Settings", "LiveUpdate", doc->LiveUpdate);
    UpdateLiveUpdateButton();
}

void CPaneTonemap2Dlg::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id == kToneMapRenderTimer && TimerMayStartRun(m_hWnd, id, kToneMapRenderDelayMs)) {
        if (CZELIMDoc* doc = GetActiveDoc()) {
            // A step left meanwhile drew its own picture from the settings.
            if (doc->Step == kStepToneMap)
                doc->RunToneMapping(kTargetPreview, 1);
            m_presetList.HideSelection();
        }
    } else if (id == kTm2GammaTypingTimer && TimerMayStartRun(m_hWnd, id, kTm2GammaTypingDelayMs)) {
        ApplyGamma();
    }
    CDialog::OnTimer(id);
}

void CPaneTonemap2Dlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    FitToneMapPageChild(*this, m_presetList);
}
