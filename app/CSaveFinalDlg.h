// The save options dialog: output kind, EXIF texts and resolution, and an edit-guard overlay
// previewed on the EXIF thumbnail.
#pragma once

#include "align/windows/CPreviewWnd.h"
#include "image/CQuickBitmap.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackComboBox.h"
#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CHeadStatic.h"

constexpr int kMaxDpi = 65535;
constexpr COLORREF kOverlayCaptionColour = RGB(196, 133, 139);

class CSaveFinalDlg : public CBlackDlg {
public:
    explicit CSaveFinalDlg(CWnd* parent = nullptr);
    ~CSaveFinalDlg() override;

    BOOL OnInitDialog() override;
    void FillOverlayList();
    void UpdateControls();

    CQuickBitmap* Thumbnail = nullptr;
    CQuickBitmap ThumbnailOriginal;
    CPreviewWnd Preview;
    CString OverlayFolder;
    CStatic PreviewPlaceholder;
    CHeadStatic OptionsCaption;
    CHeadStatic ThumbnailCaption;
    int FileType = 0;
    int CopyExifTags = 1;
    CString UserComment;
    int EnhancedSampling = 1;
    int Dpi = 0;
    CString InputName;
    CString Copyright;
    CString Description;
    CBlackComboBox OverlayList;
    CHeadStatic OverlayCaption;

private:
    int m_clickedType = -1;  // the radio of the click being handled

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTypeClicked();
    void OnOverlayChanged();
    DECLARE_MESSAGE_MAP()
};
