// One dockable pane: id, title, icon, options and the application window it shows. The pane
// never owns its content window; it shows, hides, moves and re-parents it.
#pragma once

#include "platform/base/CCmdTarget.h"
#include "platform/base/CString.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"

// A pane is a command target and a node of the docking layout at once, tied to its application
// window by a bare handle. Its closed state is not stored but follows from the parent container,
// so whoever sets or clears the parent also opens or closes the pane.
class CXTPImageManagerIcon;

class CXTPDockingPane : public CCmdTarget, public CXTPDockingPaneBase {
public:
    explicit CXTPDockingPane(CXTPDockingPaneLayout* layout);
    ~CXTPDockingPane() override;

    virtual COLORREF GetTabColor();
    virtual void Copy(CXTPDockingPane* source);

    void SetID(int id);
    int GetID() const { return m_id; }
    int GetIconID() const { return m_iconId; }
    void SetIconID(int id) { m_iconId = id; }
    void SetTitle(const char* title) { m_title = title; }
    const CString& GetRawTitle() const { return m_title; }
    CString GetTitle() const;
    CString GetTabCaption() const;
    int GetOptions() const;
    // The flags stored in this pane and nothing else.
    int GetOwnOptions() const { return m_options; }
    void SetOptions(int options) { m_options = options; }
    CXTPImageManagerIcon* GetIcon(int width = 16) const;
    // Tells only that a handle is stored; the window itself is not asked.
    BOOL IsValid() const { return m_content != nullptr; }
    HWND GetHwnd() const { return m_content; }
    void Attach(CWnd* window);
    void Attach(HWND window);
    void Detach();
    void ShowContent(BOOL show);
    void SetFocus();
    BOOL IsFocus() const;
    BOOL IsSelected() const;
    BOOL IsClosed() const { return m_parentContainer == nullptr; }
    void Close();
    void Hide();
    void SetDefaultRect(const RECT& rect);
    CWnd* GetContainerSite() const;
    // The size setters only store their limit; they start no new layout.
    void SetMinTrackSize(SIZE size) { m_minTrack = size; }
    void SetMaxTrackSize(SIZE size) { m_maxTrack = size; }

    void GetMinMaxInfo(XTPMinMax& info) const override;
    void OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params) override;
    void UpdateFocusState() override;
    void SetParentContainer(CXTPDockingPaneBase* container) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;

private:
    // Null while no content is attached, which is what IsValid tests.
    HWND m_content = nullptr;
    int m_id = 0;
    int m_iconId = -1;
    CString m_title;
    int m_options = 0;
    CSize m_minTrack{0, 0};
    // Together with the zero minimum, this leaves a new pane practically unrestricted until a
    // limit is set.
    CSize m_maxTrack{kXTPMaxTrackSize, kXTPMaxTrackSize};
};
