// A dark dialog as a docking pane's window: the command bars' font, a one-pixel inset and an
// outline in the toolkit's frame colour.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CDC.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/common/CXTPColorManager.h"

#include <utility>

// Wraps a dialog class so that its window fits a docking pane: it handles creation, frame size and
// frame painting itself and passes other messages to Dialog. The inset from WM_NCCALCSIZE and the
// outline from WM_NCPAINT belong together, since the outline is drawn in the border the inset
// frees.
template <class Dialog>
class CDockPaneWnd : public Dialog {
public:
    template <class... Args>
    explicit CDockPaneWnd(Args&&... args) : Dialog(std::forward<Args>(args)...)
    {
    }
    ~CDockPaneWnd() override = default;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_CREATE: {
            // The base creates its window content first; its -1 means creation failed and must
            // reach the caller.
            if (Dialog::WindowProc(msg, wParam, lParam) == -1)
                return -1;
            CXTPPaintManager* paint = CXTPPaintManager::Instance();
            HGDIOBJ font = paint ? paint->GetRegularFont()->GetSafeHandle()
                                 : ::GetStockObject(DEFAULT_GUI_FONT);
            ::SendMessageA(this->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            return 0;
        }
        case WM_NCCALCSIZE: {
            // In both forms of this message lParam points at a RECT first, so wParam need not be
            // checked. A 200 x 100 window gets a 198 x 98 client area.
            auto* rc = reinterpret_cast<RECT*>(lParam);
            ::InflateRect(rc, -1, -1);
            return 1;
        }
        case WM_NCPAINT: {
            HDC dc = ::GetWindowDC(this->m_hWnd);
            if (dc) {
                // A window DC has its origin at the window's corner, so the screen rectangle is
                // moved to (0, 0) before drawing.
                RECT rc;
                ::GetWindowRect(this->m_hWnd, &rc);
                ::OffsetRect(&rc, -rc.left, -rc.top);
                HBRUSH brush = ::CreateSolidBrush(CXTPColorManager::Instance()->GetColor(52));
                ::FrameRect(dc, &rc, brush);
                ::DeleteObject(brush);
                ::ReleaseDC(this->m_hWnd, dc);
            }
            return 1;
        }
        default:
            return Dialog::WindowProc(msg, wParam, lParam);
        }
    }
};
