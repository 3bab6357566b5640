// Shows a dark dialog with every control; --screenshot FILE saves its window as a BMP and exits.
#include "platform/fw/CListBox.h"
#include "platform/fw/CWinApp.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CBlackGradient.h"
#include "ui/controls/CBlackListBox.h"
#include "ui/controls/CBlackScrollBar.h"
#include "ui/controls/CMacProgressCtrl.h"
#include "ui/controls/CThreadProgressWnd.h"
#include "tests/ui/demo/KitDemo.h"
#include "tests/ui/demo/ParameterDemo.h"
#include "tests/ui/demo/DemoPump.h"

#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds a dialog from resource 900, gives its controls sample states, and places two further
// groups of demo windows around it. The dialog sits at the screen origin, and the other rectangles
// are derived from its measured size, so it must be created and moved first. With a screenshot
// path, main pumps messages until the picture settles, writes it and exits; otherwise it runs a
// message loop until the dialog is gone. The capture relies on the progress strip that
// OnInitDialog creates last and sets to 40 percent.
class CDemoDlg : public CBlackDlg {
public:
    CDemoDlg() : CBlackDlg(900) {}
    BOOL OnInitDialog() override
    {
        CBlackDlg::OnInitDialog();
        SetSliderRange(1001, -60, 60, -30, 0);
        AddSliderTick(1001, 0, TRUE);
        for (int t = -60; t <= 60; t += 20)
            AddSliderTick(1001, t, FALSE);
        LinkSliderEditInverse(1001, 1002, 10, 0);
        SetSliderPos(1001, -30);
        SetSliderRange(1003, 0, 100, 50, 0);
        SetSliderDragMode(1003, TRUE, FALSE, 1.0f);
        SetButtonHighlight(1004, 2, TRUE, FALSE);
        // The cast gives null for a missing control as well as for one of another type, and the
        // setting is then skipped.
        if (auto* seg = dynamic_cast<CBlackButton*>(FindBlackControl(1005)))
            seg->m_segmented = 1;
        ::SendDlgItemMessageA(m_hWnd, 1007, BM_SETCHECK, 1, 0);
        ::SendDlgItemMessageA(m_hWnd, 1009, BM_SETCHECK, 1, 0);
        m_list.SubclassDlgItem(1010, this);
        for (const char* s : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
            m_list.AddString(s);
        m_list.SetCurSel(1);
        m_gradient.SetColors(RGB(0, 0, 0), RGB(255, 255, 255), TRUE);
        m_gradient.CreateInPlace(this, GetDlgItem(1011));
        CRect bar;
        GetDlgItem(1012)->GetWindowRect(&bar);
        // GetWindowRect answers in screen coordinates, while a child window is placed in its
        // parent's client coordinates.
        ScreenToClient(&bar);
        m_scroll.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, bar, this, 0);
        // Range 0 to 100, page 25, position 30. With that page a Win32 scroll bar reaches at most
        // 100 - 25 + 1 = 76, so 30 is kept as given.
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 25, 30, 0};
        m_scroll.SetScrollInfo(&si, TRUE);
        m_bar.SubclassDlgItem(1013, this);
        m_bar.SetRange(0, 100);
        m_bar.SetPos(60);
        CRect client;
        GetClientRect(&client);
        m_strip.Create(CRect(8, 0, client.right - 8, client.bottom - 40), this);
        m_strip.ShowBar(SW_SHOW);
        m_strip.SetPercent(40);
        return TRUE;
    }
    // Members, not locals of OnInitDialog: the windows stay attached to these objects after it
    // returns.
    CBlackListBox m_list;
    CBlackGradient m_gradient;
    CBlackScrollBar m_scroll;
    CMacProgressCtrl m_bar;
    CThreadProgressWnd m_strip;
};

// A screen rectangle as the screen shows it (24-bit, bottom-up rows), so that child and popup
// windows are in the picture too.
std::vector<BYTE> CaptureFromScreen(const RECT& rc, BITMAPINFOHEADER& header)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A positive height means bottom-up rows, the order a BMP file stores, so the pixels can be
    // written out unchanged.
    header = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    BITMAPINFO bi{};
    bi.bmiHeader = header;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem, dib);
    const POINT origin{rc.left, rc.top};
    HDC src = ::GetDC(nullptr);
    ::BitBlt(mem, 0, 0, w, h, src, origin.x, origin.y, SRCCOPY);
    ::ReleaseDC(nullptr, src);
    ::GdiFlush();
    // Rows are padded to a multiple of 4 bytes: a width of 1126 needs 3378 bytes and takes 3380.
    const DWORD stride = (w * 3 + 3) & ~3u;
    // The bits belong to the DIB section, so they are copied out before DeleteObject frees them.
    // The flush above makes sure that the blit has reached that memory.
    std::vector<BYTE> pixels(static_cast<const BYTE*>(bits), static_cast<const BYTE*>(bits) + stride * h);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(dib);
    return pixels;
}

// Reads one pixel of a capture. The point counts from the top left while the rows are stored
// bottom-up, so y = 0 is the last row in memory; the bytes of a pixel are blue, green, red. The
// point must lie inside the picture, since nothing here checks it.
COLORREF PixelAt(const std::vector<BYTE>& pixels, const BITMAPINFOHEADER& header, POINT p)
{
    const DWORD stride = (header.biWidth * 3 + 3) & ~3u;
    const BYTE* px = &pixels[(header.biHeight - 1 - p.y) * stride + p.x * 3];
    return RGB(px[2], px[1], px[0]);
}

// Pumps until the screen shows every window painted: the last child made, the progress strip,
// shows its filled part, and two captures in a row are the same. Then saves the capture of the
// screen rectangle.
bool SavePaintedDialogBmp(HWND hwnd, const RECT& area, const CThreadProgressWnd& strip, const char* path)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT bar;
    ::GetWindowRect(strip.m_hWnd, &bar);
    // Two pixels in from the strip's left end, at half its height, converted from screen to
    // picture coordinates. At 40 percent this spot belongs to the filled part.
    const POINT filled{bar.left + 2 - area.left, (bar.top + bar.bottom) / 2 - area.top};
    BITMAPINFOHEADER header{};
    std::vector<BYTE> last;
    std::vector<BYTE> now;
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpFor(100);
        now = CaptureFromScreen(area, header);
        const bool stripShown = PixelAt(now, header, filled) == kStripFilledColor;
        // On the first pass the previous capture is empty and cannot match, so a settled picture
        // takes at least two captures. After 10 seconds the latest capture is saved as it is. The
        // unsigned subtraction stays right when the tick count wraps.
        if ((stripShown && now == last) || ::GetTickCount() - start > 10000)
            break;
        last = now;
    }
    const DWORD size = static_cast<DWORD>(now.size());
    // The pixels start right after both headers, at byte 14 + 40 = 54.
    BITMAPFILEHEADER fh{0x4D42, (DWORD)(sizeof fh + sizeof header + size), 0, 0, (DWORD)(sizeof fh + sizeof header)};
    FILE* f = std::fopen(path, "wb");
    bool ok = f && std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(now.data(), size, 1, f) == 1;
    if (f)
        std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp app("ZELIM");
    const char* shot = argc > 2 && !std::strcmp(argv[1], "--screenshot") ? argv[2] : nullptr;
    CDemoDlg dlg;
    if (!dlg.Create(900, nullptr))
        return 1;
    // The captured area starts at (0, 0), so the dialog has to be moved there before its rectangle
    // is read for the layout.
    dlg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    // The rest of the kit in a second window under the dialog; the picture spans both.
    RECT dialog;
    dlg.GetWindowRect(&dialog);
    const RECT kit{0, dialog.bottom + 4, 820, dialog.bottom + 4 + 450};
    if (!CreateKitDemo(kit))
        return 1;
    // The parameter control with every kind of item to the right of both, and the end of its
    // list beside the dialog.
    const RECT parameters{826, 0, 1126, kit.bottom};
    if (!CreateParameterDemo(parameters, RECT{dialog.right + 6, 0, 820, dialog.bottom}))
        return 1;
    RECT area{0, 0, parameters.right, kit.bottom};
    // Exit code 2 means that the picture could not be written; 1 means that a window could not be
    // made.
    if (shot)
        return SavePaintedDialogBmp(dlg.m_hWnd, area, dlg.m_strip, shot) ? 0 : 2;
    MSG msg;
    while (::IsWindow(dlg.m_hWnd) && ::GetMessageA(&msg, nullptr, 0, 0)) {
        // IsDialogMessage handles Tab and the other dialog keys and dispatches what it takes, so
        // such a message must not be dispatched again.
        if (!::IsDialogMessageA(dlg.m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}
