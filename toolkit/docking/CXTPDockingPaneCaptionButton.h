// The close and auto-hide buttons of a caption: where they were laid out, their hot and
// pressed state and the modal click tracking.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

#include <vector>

class CWnd;
class CXTPDockingPaneBase;

class CXTPDockingPaneCaptionButton {
public:
    CXTPDockingPaneCaptionButton(int id, CXTPDockingPaneBase* owner) : m_owner(owner), m_id(id) {}

    BOOL IsVisible();
    // Asks the owner to repaint.
    void Redraw();
    void SetRect(const RECT& rect);
    // TRUE when the button became hot.
    BOOL OnMouseMove(CPoint point);
    // Tracks the pressed button until release; TRUE when released over it.
    BOOL Click(CWnd* window, CPoint point, BOOL clientCoordinates = TRUE);

    CRect GetRect() const { return m_rect; }
    int GetID() const { return m_id; }
    CXTPDockingPaneBase* GetOwner() const { return m_owner; }
    BOOL IsPressed() const { return m_pressed; }
    BOOL IsHot() const { return m_hot; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    BOOL PtInRect(CPoint point) const { return m_rect.PtInRect(point); }

private:
    CRect m_rect;
    CXTPDockingPaneBase* m_owner;
    int m_id;
    BOOL m_pressed = FALSE;
    BOOL m_hot = FALSE;
    int m_state = 0;
};

// Owns its buttons: close first, auto-hide second.
class CXTPDockingPaneCaptionButtons {
public:
    CXTPDockingPaneCaptionButtons() = default;
    ~CXTPDockingPaneCaptionButtons();
    CXTPDockingPaneCaptionButtons(const CXTPDockingPaneCaptionButtons&) = delete;
    CXTPDockingPaneCaptionButtons& operator=(const CXTPDockingPaneCaptionButtons&) = delete;

    void Add(CXTPDockingPaneCaptionButton* button) { m_buttons.push_back(button); }
    int GetSize() const { return static_cast<int>(m_buttons.size()); }
    CXTPDockingPaneCaptionButton* GetAt(int index) const { return m_buttons[index]; }
    CXTPDockingPaneCaptionButton* FindButton(int id) const;
    // TRUE when any button changed its hot state.
    BOOL CheckForMouseOver(CPoint point);

private:
    std::vector<CXTPDockingPaneCaptionButton*> m_buttons;
};
