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
class CToneMappingProc;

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
    // Applies a gamma typed into the box while the typing has not paused yet: rendered, kept
    // for undo and counted as an edit. False when none was waiting.
    bool FinishTypedGamma();

    // The presets' folder; empty: the user data folder's "Tonemap".
    CString m_folderOverride;
    CMultipleSelector& PresetList() { return m_presetList; }
    const std::vector<CString>& PresetPaths() const { return m_presetPaths; }
    double m_gamma = 0;

protected:
    // Answers the frame's request to end an entry in place before a command or a close.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnGammaReset();
    void OnGammaBoxKillFocus();
    void OnLiveUpdate();
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CString PresetFolder();
    // Takes the slider's position into the tone mapper; true when the gamma changed.
    bool TakeGammaFromSlider(CToneMappingProc& toneMapper);
    void ApplyGamma();

    CMultipleSelector m_presetList;
    std::vector<CString> m_presetPaths;
    CHeadStatic m_optionsCaption;
    CStatic m_placeholder;
    CHeadStatic m_gammaCaption;
    CHeadStatic m_presetsCaption;
    bool m_gammaTyped = false;  // a typed gamma waits for the typing to pause
    int m_gammaLeftAt = -1;     // the position a typed gamma was applied at as the box was left
};
