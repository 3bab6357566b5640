// A window's OLE drop target that only follows data dragged over it: the handlers see the
// point in the window's client coordinates; the answer is the drop effect offered.
#pragma once

#include <windows.h>
#include <ole2.h>

// Lets a window receive OLE drags through virtual handlers while a nested object carries the COM
// interface. The outer object holds the registered window and the embedded Target; Target points
// back to its owner and keeps the data object of the drag in progress. OLE calls Target, and
// Target calls the handlers.
class CWnd;

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    // Not copyable, since m_target points back at this very object and OLE may hold its address.
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* window);
    void Revoke();
    CWnd* GetWindow() const { return m_window; }
    // The interface OLE calls.
    IDropTarget* GetInterface() { return &m_target; }

    virtual DWORD OnDragEnter(CWnd* window, IDataObject* data, DWORD keyState, POINT point);
    virtual DWORD OnDragOver(CWnd* window, IDataObject* data, DWORD keyState, POINT point);
    virtual void OnDragLeave(CWnd*) {}
    // The FALSE returned here makes Target::Drop report that nothing was dropped.
    virtual BOOL OnDrop(CWnd*, IDataObject*, DWORD /*effect*/, POINT) { return FALSE; }

private:
    class Target : public IDropTarget {
    public:
        explicit Target(COleDropTarget* owner) : m_owner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        // The counts are constants: the target is a member of its owner, so releasing it must not
        // delete it.
        ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                            DWORD* effect) override;
        HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
        HRESULT STDMETHODCALLTYPE DragLeave() override;
        HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                       DWORD* effect) override;

    private:
        POINT ToClient(POINTL point) const;
        COleDropTarget* m_owner;
        IDataObject* m_data = nullptr;
    };

    Target m_target{this};
    // Not owned; set only by a successful Register and cleared by Revoke.
    CWnd* m_window = nullptr;
};
