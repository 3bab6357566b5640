// Owns the docking panes of one frame (the site): the live layout, the pane theme and the
// pane icons. A hidden child window of the site; it tells the site of pane events with
// DockingNotifyMessage.
#pragma once

#include "platform/fw/CWnd.h"
#include "toolkit/docking/XTPDockingPaneDefines.h"
#include "toolkit/docking/XTPSplitterArithmetic.h"

#include <functional>

class CXTPDockingPaneLayout;
class CXTPDockingPanePaintManager;
class CXTPImageManager;
class CXTPImageManagerIcon;
class CXTPDockingPaneBase;
class CXTPDockingPane;
class CXTPDockingPaneContext;

class CXTPDockingPaneManager : public CWnd {
public:
    CXTPDockingPaneManager();
    ~CXTPDockingPaneManager() override;

    virtual CXTPDockingPaneLayout* CreateLayout();
    // The only factory of layout objects; null for a type outside 0-5.
    virtual CXTPDockingPaneBase* OnCreatePane(int type, CXTPDockingPaneLayout* layout);

    BOOL InstallDockingPanes(CWnd* site);
    CXTPDockingPane* CreatePane(int id, const RECT& rect, int direction,
                                CXTPDockingPaneBase* neighbour = nullptr);
    CXTPDockingPane* FindPane(int id) const;
    void ShowPane(CXTPDockingPane* pane);
    void ShowPane(int id) { ShowPane(FindPane(id)); }
    void ClosePane(CXTPDockingPane* pane);
    void ClosePane(int id) { ClosePane(FindPane(id)); }
    BOOL IsPaneClosed(CXTPDockingPane* pane) const;
    void DockPane(CXTPDockingPaneBase* object, int direction,
                  CXTPDockingPaneBase* neighbour = nullptr);
    void RedockPane(CXTPDockingPaneBase* object, int direction, CXTPDockingPaneBase* neighbour);
    void AttachToContainer(CXTPDockingPaneBase* object, CXTPDockingPaneBase* target,
                           BOOL recordHolders = TRUE);
    void FloatPane(CXTPDockingPaneBase* object, const RECT& screenRect);
    void ToggleDocking(CXTPDockingPaneBase* object);
    BOOL TogglePaneDocking(CXTPDockingPane* pane, CXTPDockingPaneBase* target);
    void ToggleAutoHide(CXTPDockingPaneBase* object);
    CXTPDockingPaneBase* GetPaneHolder(CXTPDockingPane* pane, BOOL floating) const;
    void RecordPaneHolders();
    void GetDockingRect(CRect& out, CXTPDockingPaneBase* object, int direction,
                        CXTPDockingPaneBase* neighbour) const;
    int NotifyAction(int action, CXTPDockingPane* pane, CXTPDockingPaneBase* container = nullptr,
                     int direction = 0);
    LRESULT NotifySite(WPARAM code, LPARAM lParam) const;
    XTPSplitterTotals ComputeSplitterLengths(CXTPDockingPaneBaseList& children, const RECT& area,
                                             BOOL horizontal, BOOL setSizes) const;
    void UpdateFocusStates();

    void GetLayout(CXTPDockingPaneLayout* layout) const;
    void SetLayout(const CXTPDockingPaneLayout* layout);
    void DetachAllPanes();
    CXTPDockingPaneLayout* GetCurrentLayout() const { return m_layout; }

    void SetTheme(int theme);
    void SetCustomTheme(CXTPDockingPanePaintManager* theme);
    CXTPDockingPanePaintManager* GetPaintManager() const { return m_paintManager; }
    int GetCurrentTheme() const;
    void SetThemedFloatingFrames(BOOL themed);
    BOOL IsThemedFloatingFrames() const { return m_themedFloatingFrames; }
    void RedrawPanes();
    CXTPImageManagerIcon* GetPaneIcon(int id, int width) const;
    CXTPImageManager* GetImageManager() const { return m_imageManager; }

    CWnd* GetSite() const { return m_site; }
    BOOL IsLayoutRTL() const;
    int MirrorDirection(int direction) const;
    // Marks a docking site (the frame when none) for a layout pass at its next idle time.
    void DelayRecalcSite(CWnd* site = nullptr);
    // Lays a docking site (the frame when none) out at once.
    void RecalcSiteNow(CWnd* site = nullptr);
    // How the frame lays itself out: at once (TRUE) or at its next idle time (FALSE).
    void SetSiteRecalc(std::function<void(BOOL now)> recalc) { m_siteRecalc = std::move(recalc); }
    int GetRecalcRequests() const { return m_recalcRequests; }

    int GetSplitterMinimum() const { return m_splitterMinimum; }
    BOOL IsCloseGroup() const { return m_closeGroup; }
    void SetCloseGroup(BOOL set) { m_closeGroup = set; }
    BOOL IsHideGroup() const { return m_hideGroup; }
    void SetHideGroup(BOOL set) { m_hideGroup = set; }
    BOOL IsClientHidden() const { return m_hideClient; }
    void HideClient(BOOL hide) { m_hideClient = hide; }
    BOOL IsSplitterTracker() const { return m_splitterTracker; }
    void UseSplitterTracker(BOOL set) { m_splitterTracker = set; }
    BOOL IsSplittersLocked() const { return m_lockSplitters; }
    void LockSplitters(BOOL lock) { m_lockSplitters = lock; }
    BOOL IsTranslucentDrag() const { return m_translucentDrag; }
    void SetTranslucentDrag(BOOL set) { m_translucentDrag = set; }
    BOOL IsStickers() const { return m_stickers; }
    void SetStickers(BOOL set) { m_stickers = set; }
    int GetDefaultPaneOptions() const { return m_defaultPaneOptions; }
    void SetDefaultPaneOptions(int options) { m_defaultPaneOptions = options; }
    const CString& GetFloatingFrameCaption() const { return m_floatingCaption; }
    void SetFloatingFrameCaption(const char* caption) { m_floatingCaption = caption; }
    BOOL IsAttachInProgress() const { return m_attachInProgress; }
    CXTPDockingPaneContext* GetDockingContext() const { return m_context; }
    // The layout pass of the site's bar layout: panes around the rest, the view's rectangle
    // written back into the record.
    void RecalcLayout(XTPSizeParentParams* params);

protected:
    LRESULT OnSizeParentMessage(WPARAM, LPARAM lParam);
    LRESULT OnIdleUpdateMessage(WPARAM, LPARAM);
    LRESULT OnSysColorChangeMessage(WPARAM, LPARAM);
    LRESULT OnSettingChangeMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ReleasePaintManager();
    // A container replaced by a fresh one holding its panes; a pane taken out of its container.
    CXTPDockingPaneBase* TakeOut(CXTPDockingPaneBase* object);

    int m_splitterMinimum = 22;
    BOOL m_closeGroup = FALSE;
    BOOL m_hideGroup = TRUE;
    CWnd* m_site = nullptr;
    CXTPDockingPaneLayout* m_layout = nullptr;
    CXTPDockingPanePaintManager* m_paintManager = nullptr;
    CXTPImageManager* m_imageManager = nullptr;
    BOOL m_hideClient = FALSE;
    BOOL m_splitterTracker = TRUE;
    BOOL m_lockSplitters = FALSE;
    BOOL m_translucentDrag = FALSE;
    BOOL m_stickers = FALSE;
    BOOL m_themedFloatingFrames = FALSE;
    int m_defaultPaneOptions = 0;
    CString m_floatingCaption;
    BOOL m_attachInProgress = FALSE;
    BOOL m_oleInitialized = FALSE;
    int m_recalcRequests = 0;
    CXTPDockingPaneContext* m_context = nullptr;
    std::function<void(BOOL)> m_siteRecalc;
};
