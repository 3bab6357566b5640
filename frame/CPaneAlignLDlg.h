// The Align step's left page: automatic alignment and the current image's offsets, angle and
// rotation centre, as a remote control of the open alignment editor.
#pragma once

#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackListBox.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CHeadStatic.h"

struct AlignEditorState;
class IAlignPaneEditor;

class CPaneAlignLDlg : public CBlackPaneDlg {
public:
    explicit CPaneAlignLDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    CHeadStatic AutoCaption;
    CStatic CentreText;
    CHeadStatic PairsCaption;
    CBlackListBox PairList;
    int MovementSearch = 1;
    int RotationSearch = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    double Angle = 0.0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOffsetXChange();
    void OnOffsetYChange();
    void OnAngleChange();
    void OnQuickAlign();
    void OnPreciseAlign();
    void OnQuickAlignAll();
    void OnPreciseAlignAll();
    void OnSetRotationCentre();
    void OnSearchOption();
    void OnResetX();
    void OnResetY();
    void OnResetAngle();
    void OnPairChanged();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The open editor's state and operations; false while no editor is open.
    bool Editor(AlignEditorState*& state, IAlignPaneEditor*& editor) const;
    void WriteValuesToEditor(AlignEditorState& state) const;
    void ShowCentre(const AlignEditorState& state);
    void MoveSlidersToEdits();
    void FinishReset(AlignEditorState& state, IAlignPaneEditor& editor);
    void ForwardWheel(UINT flags, short delta, CPoint screenPoint);
    void OffsetChanged(int editId, bool horizontal);
};
