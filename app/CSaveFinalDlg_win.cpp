/*
 * Runs the save options dialog: the data exchange moves values between the controls and the public
 * fields, which the caller sets before and reads after. FileType steers the rest, since only type
 * 0 leaves the EXIF, resolution and overlay controls enabled. A click on a type radio passes
 * through OnCommand, which notes which one it was, to OnTypeClicked, which rereads the fields and
 * updates the controls. Choosing an overlay redraws the thumbnail from an untouched copy taken
 * when the dialog opened.
 */
#include "app/CSaveFinalDlg.h"

#include "app/OutputServices.h"
#include "app/RadioExchange.h"
#include "app/ThumbnailOverlay.h"
#include "platform/fw/DataValidation.h"
#include "resources/resource.h"

namespace {

constexpr int kOptionsCaptionId = 202;
constexpr int kThumbnailCaptionId = 1018;
constexpr int kPlaceholderId = 1006;
constexpr int kFirstTypeId = 178;
constexpr int kCopyTagsId = 143;
constexpr int kEnhancedId = 144;
constexpr int kCommentId = 1017;
constexpr int kDpiId = 149;
constexpr int kInputNameId = 1019;
constexpr int kCopyrightId = 1020;
constexpr int kDescriptionId = 1021;
constexpr int kOverlayListId = 1037;
constexpr int kOverlayCaptionId = 1160;
constexpr int kJpegOnlyIds[] = {kCopyTagsId, kEnhancedId, kInputNameId, kDpiId,
                                kDescriptionId, kCopyrightId, kCommentId};

}  // namespace

BEGIN_MESSAGE_MAP(CSaveFinalDlg, CBlackDlg)
    ON_BN_CLICKED(178, OnTypeClicked)
    ON_BN_CLICKED(179, OnTypeClicked)
    ON_BN_CLICKED(180, OnTypeClicked)
    ON_BN_CLICKED(181, OnTypeClicked)
    ON_CONTROL(CBN_SELCHANGE, 1037, OnOverlayChanged)
END_MESSAGE_MAP()

CSaveFinalDlg::CSaveFinalDlg(CWnd* parent) : CBlackDlg(IDD_SAVE_FINAL, parent) {}

CSaveFinalDlg::~CSaveFinalDlg() = default;

void CSaveFinalDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackDlg::DoDataExchange(dx);
    DDX_Control(dx, kPlaceholderId, PreviewPlaceholder);
    DDX_Control(dx, kOptionsCaptionId, OptionsCaption);
    DDX_Control(dx, kThumbnailCaptionId, ThumbnailCaption);
    // FileType is exchanged ahead of Dpi, so a newly clicked type is read before the resolution is
    // checked.
    ExchangeRadioGroup(dx, kFirstTypeId, kSaveFinalTypeCount, FileType);
    DDX_Check(dx, kCopyTagsId, CopyExifTags);
    DDX_Text(dx, kCommentId, UserComment);
    DDX_Check(dx, kEnhancedId, EnhancedSampling);
    DDX_Text(dx, kDpiId, Dpi);
    // The resolution is stored in 16 bits; 0 or less means nothing to a reader.
    if (!dx->m_failed)
        DDV_MinMaxInt(dx, kDpiId, Dpi, 1, kMaxDpi);
    DDX_Text(dx, kInputNameId, InputName);
    DDX_Text(dx, kCopyrightId, Copyright);
    DDX_Text(dx, kDescriptionId, Description);
    DDX_Control(dx, kOverlayListId, OverlayList);
    DDX_Control(dx, kOverlayCaptionId, OverlayCaption);
}

BOOL CSaveFinalDlg::OnInitDialog()
{
    // The base call comes first because the exchange it runs attaches PreviewPlaceholder,
    // OverlayList and the captions used below.
    CBlackDlg::OnInitDialog();
    Preview.CreateOver(this, &PreviewPlaceholder);
    PreviewPlaceholder.ShowWindow(SW_HIDE);
    if (Thumbnail && Thumbnail->IsValid()) {
        Preview.SetImage(Thumbnail, FALSE);
        // Copied before any overlay is applied; OnOverlayChanged needs this clean picture as its
        // source each time.
        ThumbnailOriginal.Copy(*Thumbnail);
    }
    FillOverlayList();
    OverlayList.SetCurSel(0);
    OverlayCaption.m_color = kOverlayCaptionColour;
    OverlayCaption.Invalidate();
    UpdateControls();
    return TRUE;
}

void CSaveFinalDlg::FillOverlayList()
{
    OverlayFolder = OverlayFolderPath();
    OverlayList.ResetContent();
    OverlayList.AddString("None");
    for (const CString& path : ListOverlayFiles(OverlayFolder)) {
        // Only the file name is listed; OnOverlayChanged puts OverlayFolder back in front of it.
        const int slash = path.ReverseFind('\\');
        OverlayList.AddString(slash >= 0 ? path.Mid(slash + 1) : path);
    }
}

void CSaveFinalDlg::UpdateControls()
{
    const BOOL jpeg = FileType == 0;
    for (int id : kJpegOnlyIds)
        EnableControl(id, jpeg);
    OverlayList.EnableWindow(jpeg);
}

BOOL CSaveFinalDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The click handlers take no arguments, so the radio's index is kept here while the base class
    // dispatches the message: id 180 gives 2, and a message that is no type click gives -1.
    m_clickedType = HIWORD(wParam) == BN_CLICKED && id >= kFirstTypeId &&
                            id < kFirstTypeId + kSaveFinalTypeCount
                        ? id - kFirstTypeId
                        : -1;
    const BOOL handled = CBlackDlg::OnCommand(wParam, lParam);
    m_clickedType = -1;
    return handled;
}

void CSaveFinalDlg::OnTypeClicked()
{
    // The four radios stand apart in the template, between the fields they govern: the clicked
    // one clears the others itself.
    if (m_clickedType >= 0)
        for (int i = 0; i < kSaveFinalTypeCount; ++i)
            ::SendMessageA(::GetDlgItem(m_hWnd, kFirstTypeId + i), BM_SETCHECK,
                           i == m_clickedType ? BST_CHECKED : BST_UNCHECKED, 0);
    UpdateData(TRUE);
    UpdateControls();
}

void CSaveFinalDlg::OnOverlayChanged()
{
    const int selection = OverlayList.GetCurSel();
    if (!Thumbnail || !Thumbnail->IsValid() || !ThumbnailOriginal.IsValid() || selection < 0)
        return;
    const CString entry = OverlayList.GetLBText(selection);
    // Starting from the original keeps overlays from piling up when several are tried in turn. The
    // result goes into the bitmap Thumbnail points to, which the preview then shows.
    ApplyThumbnailOverlay(*Thumbnail, ThumbnailOriginal, OverlayFolder + entry);
    Preview.SetImage(Thumbnail, FALSE);
}
