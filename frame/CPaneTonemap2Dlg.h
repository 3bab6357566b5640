// The tone-mapping step's right page: the gamma, the live-update switch and the user's
// tone-mapping presets ("styles") with their thumbnails.
#pragma once

#include "browser/windows/CMultipleSelector.h"
#include "platform/base/CString.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CHeadStatic.h"

#include <vector>

class CScrollBar;

class CPaneTonemap2Dlg : public CBlackPaneDlg {
public:
    explicit CPaneTonemap2Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    void LoadPreset(int index);
    void SavePreset();
    void DeletePreset();
    void FillPresetList(const char* nameToSelect);
    void UpdateLiveUpdateButton();

    // The presets' folder; empty: the user data folder's "Tonemap".
    CString m_folderOverride;
    CMultipleSelector& PresetList() { return m_presetList; }
    const std::vector<CString>& PresetPaths() const { return m_presetPaths; }
    double m_gamma = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnGammaReset();
    void OnLiveUpdate();
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CString PresetFolder();

    CMultipleSelector m_presetList;
    std::vector<CString> m_presetPaths;
    CHeadStatic m_optionsCaption;
    CStatic m_placeholder;
    CHeadStatic m_gammaCaption;
    CHeadStatic m_presetsCaption;
};
