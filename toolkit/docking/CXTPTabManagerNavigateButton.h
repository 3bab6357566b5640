// A scroll or close button at the trailing end of a tab strip, with its press loop.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"

class CDC;
class CXTPTabManager;

class CXTPTabManagerNavigateButton {
public:
    CXTPTabManagerNavigateButton(CXTPTabManager* manager, int id, int displayMode);
    virtual ~CXTPTabManagerNavigateButton() = default;
    CXTPTabManagerNavigateButton(const CXTPTabManagerNavigateButton&) = delete;
    CXTPTabManagerNavigateButton& operator=(const CXTPTabManagerNavigateButton&) = delete;

    // Takes the button's place off the trailing end of rect, or empties the button's rectangle.
    virtual void AdjustRect(CRect& rect);
    virtual void DrawGlyph(CDC* dc, CRect rect) = 0;
    // tick: TRUE every scroll period while held, FALSE once on the final click.
    virtual void OnExecute(BOOL tick);

    // Arrows in automatic mode: shown only when the items need scrolling.
    void AdjustArrowRect(CRect& rect);
    // Always-shown buttons take their extent off the length left to the items.
    void AdjustWidth(int& available);
    void PerformClick(HWND window, CPoint point);
    void PerformMouseMove(HWND window, CPoint point);
    void Draw(CDC* dc);

    int GetId() const { return m_id; }
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    CSize GetSize() const { return m_size; }
    CRect GetRect() const { return m_rect; }
    BOOL IsEnabled() const { return m_enabled; }
    void SetEnabled(BOOL enabled) { m_enabled = enabled; }
    BOOL IsPressed() const { return m_pressed; }
    BOOL IsHot() const { return m_hot; }
    CXTPTabManager* GetTabManager() const { return m_manager; }

protected:
    int m_id;
    int m_displayMode;
    CSize m_size{14, 15};
    CXTPTabManager* m_manager;
    CRect m_rect;
    BOOL m_enabled = TRUE;
    BOOL m_pressed = FALSE;
    BOOL m_hot = FALSE;
};

// How the press loop waits for the next message; tests replace it to watch the waits.
using XTPTabMessageWaitProc = DWORD (*)(DWORD timeoutMs);
XTPTabMessageWaitProc XTPSetTabMessageWait(XTPTabMessageWaitProc proc);
