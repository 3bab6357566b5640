// Dark scroll bar: the platform bar's data, our painting and our own mouse tracking.
#pragma once

#include "ui/controls/ScrollBarLayout.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CScrollBar.h"

#include <memory>

class CBlackScrollBar : public CScrollBar {
public:
    ~CBlackScrollBar() override;

    virtual BOOL GetScrollInfo(SCROLLINFO* info);
    virtual BOOL IsEnabled() { return IsWindowEnabled(); }
    virtual CWnd* GetParentWindow() { return GetParent(); }
    virtual void TimerHook() {}
    virtual RECT* GetControlRect(RECT* rc);
    virtual int CalcLayout(const RECT& client, ScrollBarLayout& layout, const SCROLLINFO& info);
    virtual void NotifyParent(int code, int position);
    virtual void RedrawBar() { Invalidate(FALSE); }

    struct Tracking {
        int inside = 0;
        RECT partRect{};
        int part = -1;  // 0 first arrow, 1 second arrow, 4 thumb
        UINT_PTR repeatTimer = 0;
        int dragOffset = 0;
        int lastThumbPixel = 0;
        int value = 0;
        int newValue = 0;
        HWND window = nullptr;
        int dragging = 0;
        ScrollBarLayout* layout = nullptr;
    };

    ScrollBarLayout m_layout;
    std::unique_ptr<Tracking> m_tracking;

private:
    // Expires when the bar is destroyed: code that ran the parent's notifications checks it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

protected:
    bool IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
    int Metric() const;
    int ThumbMetric() const;
    void MoveThumbTo(int a);
    void StartTracking(CPoint pt, bool shift);
    void RunTrackingLoop(HWND self, const std::weak_ptr<int>& alive);
    void DragMessage(UINT msg, CPoint pt);
    void ArrowMessage(UINT msg, CPoint pt);
    void RepeatTick();
    void EndTracking();
    void Paint(CDC& target);
    void DrawArrowButton(CDC& dc, const CRect& rc, bool enabled, bool first);

    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnEnable(BOOL enable);
    void OnContextMenu(CWnd* wnd, CPoint pt);
    void OnSetFocus(CWnd*) {}
    void OnMouseMove(UINT flags, CPoint pt);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    LRESULT OnSetScrollInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetScrollInfo(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

enum class ScrollArrow { Up, Down, Left, Right };
constexpr COLORREF kScrollArrowColor = RGB(64, 64, 64);
constexpr COLORREF kScrollArrowDisabledColor = RGB(70, 75, 100);
// The arrow of an arrow button: the symbol font's arrow character in the button's square glyph
// cell (Up, Down, Left, Right in that order are "5", "6", "3", "4").
void DrawScrollArrowGlyph(CDC& dc, const CRect& button, ScrollArrow direction, COLORREF color);
