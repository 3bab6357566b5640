// The ghost-mask editor: the pair preview on which masks are painted, its tool panel at the
// right edge and the "Identify Ghosts" dialog. It holds the editor state the document owns.
#pragma once

#include "align/windows/CPreviewGhostWnd.h"
#include "align/GhostEditorRules.h"
#include "align/GhostEditorState.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CBlackListBox.h"
#include "ui/controls/CHeadStatic.h"

#include <memory>

class CAntiGhostDlg;

constexpr UINT kGhostEditorTemplate = 342;
constexpr UINT kGhostFindTemplate = 343;
constexpr UINT kGhostPanelTemplate = 344;
constexpr UINT_PTR kPairTourTimer = 1;
constexpr int kPreviewPanelGap = 10;

// The tool panel: zoom, tools, brush size, the pair list and Copy/Merge.
class CAntiGhostPanelDlg : public CBlackDlg {
public:
    CAntiGhostPanelDlg();
    BOOL CreatePanel(CAntiGhostDlg* owner);
    void SetToolButtons(int tool);
    void StartPairTour();
    BOOL OnInitDialog() override;
    // Part of the editor: neither Enter, Escape nor a close request hides it.
    void OnOK() override {}
    void OnCancel() override {}

    CAntiGhostDlg* Owner = nullptr;
    int SliderValue = 600;  // brush size x 10
    CBlackListBox PairList;
    const PairTour& Tour() const { return m_tour; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT, UINT, CScrollBar*) {}
    void OnTool(int tool);
    void OnPaint1() { OnTool(kToolPaint); }
    void OnErase() { OnTool(kToolErase); }
    void OnPan() { OnTool(kToolPan); }
    void OnFeather();
    void OnClear();
    void OnCopyMerge();
    void OnZoomIn();
    void OnZoomOut();
    void OnActual();
    void OnFit();
    void OnPairChanged();
    DECLARE_MESSAGE_MAP()

private:
    void SelectEntry(int entry);
    CHeadStatic m_heads[3];  // section captions
    PairTour m_tour;
};

// "Identify Ghosts": scope, threshold and mask shape of the detection.
class CAntiGhostFindDlg : public CBlackDlg {
public:
    explicit CAntiGhostFindDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    int ProcessAll = 1;
    int Scope = 150;
    int MaskShape = 100;
    int Threshold = 150;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnDefault();
    DECLARE_MESSAGE_MAP()

private:
    CHeadStatic m_heads[2];  // section captions
};

class CAntiGhostDlg : public CBlackDlg {
public:
    CAntiGhostDlg(CWnd* parent, GhostEditorState& state);
    ~CAntiGhostDlg() override;

    BOOL CreateOver(CWnd* parent, CWnd* placeholder);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The editor closes with its step or by Apply/Close only, never by a close request.
    void OnOK() override {}
    void OnCancel() override {}

    void SelectPair();
    void IdentifyGhosts();
    void CopyMergeMask();
    void PrepareMasks();
    void ZoomIn();
    void ZoomOut();
    void ZoomFit();
    void ZoomActualPixels();
    void BrushSizeChanged(int code);
    void Layout();

    CRect Placement{0, 0, 100, 100};
    GhostEditorState& State() { return m_state; }
    CPreviewGhostWnd& Preview() { return m_preview; }
    CAntiGhostPanelDlg& Panel() { return m_panel; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnHScroll(UINT, UINT, CScrollBar*) {}
    void OnVScroll(UINT, UINT, CScrollBar*) {}
    DECLARE_MESSAGE_MAP()

private:
    // The detection behind IdentifyGhosts; `closed` turns true when the editor is deleted among
    // the messages its question and its box answer, and the detection then touches nothing.
    void Detect(const bool& closed);
    void Recompose();
    int CurrentIndex() const;

    // A detection asks its values or runs: another would take the preview from under it.
    bool m_detecting = false;
    // Shared with a running detection, which the messages it answers may leave without editor.
    std::shared_ptr<bool> m_closed = std::make_shared<bool>(false);
    GhostEditorState& m_state;
    CStatic m_placeholder;
    CPreviewGhostWnd m_preview;
    CAntiGhostPanelDlg m_panel;
};
