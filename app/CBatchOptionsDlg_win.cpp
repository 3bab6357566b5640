/*
 * Lets the user edit the settings of a batch run and hands them out as a BatchOptions. The public
 * members are the working copy: the constructor fills the texts from the stored options,
 * DoDataExchange moves values between members and controls, and Options packs them up. OnOK closes
 * the dialog only when AcceptBatchOptions agrees, so the members have to be refreshed from the
 * controls before Options is called.
 */
#include "app/CBatchOptionsDlg.h"

#include "app/RadioExchange.h"
#include "resources/resource.h"
#include "ui/controls/CPathDialog.h"

namespace {

constexpr int kBatchFolderCaptionId = 202;
constexpr int kBatchOptionsCaptionId = 203;
constexpr int kBatchFolderId = 1017;
constexpr int kBatchDescriptionId = 1021;
constexpr int kBatchCopyrightId = 1020;
constexpr int kBatchSuffixId = 1022;
constexpr int kBatchAutoAlignId = 143;
constexpr int kBatchCopyExifId = 144;
constexpr int kBatchOverwriteId = 145;
constexpr int kBatchLargeId = 146;
constexpr int kBatchFirstFormatId = 178;
constexpr int kBatchFormatCount = 2;
constexpr int kBatchBrowseId = 1163;

}  // namespace

BEGIN_MESSAGE_MAP(CBatchOptionsDlg, CBlackDlg)
    ON_COMMAND(1163, OnBrowseFolder)
END_MESSAGE_MAP()

CBatchOptionsDlg::CBatchOptionsDlg(CWnd* parent) : CBlackDlg(IDD_BATCH_OPTIONS, parent)
{
    // Only the four texts are taken over; the other stored choices are ignored and the members
    // keep their defaults from the class.
    const BatchOptions stored = LoadBatchOptions();
    OutputFolder = stored.OutputFolder;
    ExifDescription = stored.ExifDescription;
    ExifCopyright = stored.ExifCopyright;
    FileNameSuffix = stored.FileNameSuffix;
}

CBatchOptionsDlg::~CBatchOptionsDlg() = default;

void CBatchOptionsDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackDlg::DoDataExchange(dx);
    DDX_Control(dx, kBatchFolderCaptionId, FolderCaption);
    DDX_Control(dx, kBatchOptionsCaptionId, OptionsCaption);
    DDX_Text(dx, kBatchFolderId, OutputFolder);
    DDX_Text(dx, kBatchDescriptionId, ExifDescription);
    DDX_Text(dx, kBatchCopyrightId, ExifCopyright);
    DDX_Text(dx, kBatchSuffixId, FileNameSuffix);
    DDX_Check(dx, kBatchAutoAlignId, AutoAlign);
    DDX_Check(dx, kBatchCopyExifId, CopyExif);
    DDX_Check(dx, kBatchOverwriteId, OverwriteExisting);
    DDX_Check(dx, kBatchLargeId, LargeMisalignment);
    // The format is a group of two radio buttons starting at 178, exchanged as one index.
    ExchangeRadioGroup(dx, kBatchFirstFormatId, kBatchFormatCount, OutputFormat);
}

BOOL CBatchOptionsDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    return TRUE;
}

BatchOptions CBatchOptionsDlg::Options() const
{
    BatchOptions options;
    options.OutputFolder = OutputFolder;
    options.ExifDescription = ExifDescription;
    options.ExifCopyright = ExifCopyright;
    options.FileNameSuffix = FileNameSuffix;
    options.AutoAlign = AutoAlign;
    options.CopyExif = CopyExif;
    options.OverwriteExisting = OverwriteExisting;
    // A negative index, as when no radio button is chosen, becomes JPEG, so a run gets no negative
    // format.
    options.OutputFormat = OutputFormat < 0 ? kBatchFormatJpeg : OutputFormat;
    options.LargeMisalignment = LargeMisalignment;
    return options;
}

void CBatchOptionsDlg::OnOK()
{
    // Brings the typed values into the members that Options reads; if the exchange fails, the
    // dialog stays open.
    if (!UpdateData(TRUE))
        return;
    if (AcceptBatchOptions(Options())) {
        EndDialog(IDOK);
        return;
    }
    // Every refusal is about the folder: its field takes the correction, its text selected.
    if (HWND folder = ::GetDlgItem(m_hWnd, kBatchFolderId))
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(folder), TRUE);
}

void CBatchOptionsDlg::OnBrowseFolder()
{
    // Saves what has been typed so far, because the UpdateData(FALSE) below rewrites all the
    // controls from the members.
    UpdateData(TRUE);
    // The picker starts from the last browsed folder, not from the text in the field.
    const CString start = OutputProfileString("Batch", "TempOut", "");
    CPathDialog picker("Select Directory", "Output Folder", start.IsEmpty() ? nullptr : (const char*)start, m_hWnd);
    if (picker.DoModal() != IDOK)
        return;
    OutputFolder = picker.GetPathName();
    // Stored at once, so the choice is remembered for the next browse even if the dialog is
    // cancelled.
    WriteOutputProfileString("Batch", "TempOut", OutputFolder);
    UpdateData(FALSE);
}
