// The batch options dialog: output folder, format, name suffix, EXIF texts and the run's
// choices.
#pragma once

#include "app/OutputServices.h"
#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CHeadStatic.h"

class CBatchOptionsDlg : public CBlackDlg {
public:
    // The four texts start from the registry; the check boxes and the format at their defaults.
    explicit CBatchOptionsDlg(CWnd* parent = nullptr);
    ~CBatchOptionsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BatchOptions Options() const;

    CHeadStatic FolderCaption;
    CHeadStatic OptionsCaption;
    CString OutputFolder;
    CString ExifDescription;
    CString ExifCopyright;
    CString FileNameSuffix;
    int AutoAlign = 1;
    int CopyExif = 1;
    int OverwriteExisting = 0;
    int OutputFormat = kBatchFormatJpeg;
    int LargeMisalignment = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBrowseFolder();
    DECLARE_MESSAGE_MAP()
};
