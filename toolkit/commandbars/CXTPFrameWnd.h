// The frame base of the program's main window: it owns the command-bar host and routes its
// keyboard pre-translation and its window messages through it.
#pragma once

#include "platform/fw/CFrameWnd.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/XTPCommandBarDefs.h"

// What a notification command's handler receives: where its result goes and the header.
struct XTPNotifyCommand {
    LRESULT* result;
    NMHDR* header;
};

class CXTPToolBar;

// The frame's side of the host, over any frame class.
class CXTPFrameWndHooks {
public:
    CXTPFrameWndHooks() = default;
    ~CXTPFrameWndHooks();
    CXTPFrameWndHooks(const CXTPFrameWndHooks&) = delete;
    CXTPFrameWndHooks& operator=(const CXTPFrameWndHooks&) = delete;

    // Makes the host (of the given class, or the host class) for the frame and its four dock
    // bars. FALSE when the host cannot be made or docking fails.
    BOOL InitCommandBars(CFrameWnd* frame, CRuntimeClass* hostClass = nullptr);
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    // Releases the host and its bars.
    void ReleaseCommandBars();

    // Typing keys stay with a focused toolkit edit box: TRUE means the message must go to the
    // edit without the frame's or the bars' pre-translation.
    static BOOL IsKeyForFocusedEdit(const MSG* msg);
    // The bars' part of pre-translation after the frame's own.
    BOOL PreTranslateBars(MSG* msg);
    // TRUE when the host consumed the message.
    BOOL FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Print preview: every bar of the host is told.
    void SetPreviewMode(BOOL preview);
    // A control's execute notification through the frame's command routing, as a notification
    // command (id and code from its header); the handler's result, 0 when none takes it.
    static LRESULT RouteExecuteNotify(CCmdTarget* frame, LPARAM lParam);

protected:
    CXTPCommandBars* m_pCommandBars = nullptr;  // counted
};

template <class TBase>
class CXTPFrameWndBase : public TBase, public CXTPFrameWndHooks {
public:
    BOOL InitCommandBars(CRuntimeClass* hostClass = nullptr)
    {
        return CXTPFrameWndHooks::InitCommandBars(this, hostClass);
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (IsKeyForFocusedEdit(msg))
            return FALSE;
        if (TBase::PreTranslateMessage(msg))
            return TRUE;
        // The bars are hidden while print preview runs.
        if (this->IsInPrintPreview())
            return FALSE;
        return PreTranslateBars(msg);
    }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (FilterMessage(message, wParam, lParam, result))
            return TRUE;
        if (message == UWM_CONTROL_EXECUTE) {
            const LRESULT answer = RouteExecuteNotify(this, lParam);
            if (result)
                *result = answer;
            return TRUE;
        }
        return TBase::OnWndMsg(message, wParam, lParam, result);
    }

    void OnSetPreviewMode(BOOL preview) override
    {
        SetPreviewMode(preview);
        TBase::OnSetPreviewMode(preview);
    }

protected:
    void PostNcDestroy() override
    {
        ReleaseCommandBars();
        TBase::PostNcDestroy();
    }
};

class CXTPFrameWnd : public CXTPFrameWndBase<CFrameWnd> {
    DECLARE_DYNCREATE(CXTPFrameWnd)

public:
    CXTPFrameWnd() = default;
};
