// The HTML display control's window: page state per window, painting through an off-screen
// bitmap, vertical scrolling and link clicks.
#include "platform/htmlview/HtmlView.h"

#include "platform/htmlview/HtmlLayout.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <cstring>

// Runs the help page window. Each window owns one HtmlPage, reached through GWLP_USERDATA from
// WM_NCCREATE to WM_NCDESTROY. New text, from creation, a file or an append, is parsed into doc,
// and Relayout then rebuilds the boxes, the scroll bar and the picture. Painting and the mouse
// work from those boxes, which are in page coordinates: Paint subtracts page.scroll and hit tests
// add it. Fonts and images are created when first needed and kept in the page, which frees them.
static_assert(offsetof(HtmlLinkNotify, link) == 24 && offsetof(HtmlLinkNotify, result) == 32,
              "the link record is laid out for 64-bit Windows");

namespace {

constexpr COLORREF kHtmlText = RGB(0, 0, 0);
constexpr COLORREF kHtmlLinkColour = RGB(0, 0, 204);
constexpr COLORREF kHtmlBackground = RGB(255, 255, 255);
constexpr int kHtmlWheelStep = 40;

// Owns the fonts it hands out. A font must be out of every device context before the page goes,
// which is why Relayout and Paint select the old one back.
struct HtmlFonts {
    HFONT fonts[7][4] = {};  // heading level 0-6, style bits
    ~HtmlFonts()
    {
        for (auto& level : fonts)
            for (HFONT f : level)
                if (f)
                    DeleteObject(f);
    }
    HFONT Get(int heading, int style)
    {
        // The clamp and the mask keep both indexes inside the table, whatever the caller passes.
        heading = std::clamp(heading, 0, 6);
        HFONT& f = fonts[heading][style & 3];
        if (!f) {
            // Negative heights ask for the character height without internal leading. Level 1 gets
            // 20, body text 12.
            static const int kHeights[7] = {-12, -20, -17, -14, -13, -12, -11};
            const bool bold = heading > 0 || (style & kHtmlBold);
            f = CreateFontA(kHeights[heading], 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                            (style & kHtmlItalic) != 0, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "Tahoma");
        }
        return f;
    }
};

struct HtmlPage {
    // Kept whole because appended HTML is parsed again together with it, so a tag left open
    // earlier still applies to the new part.
    std::string source;
    std::string folder;  // of the loaded file, with its final backslash; empty for text
    HtmlDocument doc;
    HtmlLayout layout;
    int scroll = 0;
    // Link index under the last button press, -1 for none.
    int pressedLink = -1;
    HtmlFonts fonts;
    // Keyed by the source as the page writes it, so entries hold only for the current folder.
    std::map<std::string, HBITMAP> images;
    ~HtmlPage() { DropImages(); }
    void DropImages()
    {
        for (auto& [name, bitmap] : images)
            if (bitmap)
                DeleteObject(bitmap);
        images.clear();
    }
    HBITMAP Image(const std::string& src)
    {
        auto it = images.find(src);
        if (it != images.end())
            return it->second;
        // "C:\a.bmp" and "\\server\a.bmp" are used as they are; "img\a.bmp" gets the folder in
        // front.
        const bool absolute = src.size() > 1 && (src[1] == ':' || src[0] == '\\');
        const std::string path = absolute ? src : folder + src;
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        // A failed load is stored as null too, so a missing file is not tried again on each layout
        // and paint.
        images[src] = bitmap;
        return bitmap;
    }
};

// Borrows the device context and leaves its last font selected there; the caller has to restore
// the old one.
class GdiMeasure : public IHtmlMeasure {
public:
    GdiMeasure(HDC dc, HtmlPage& page) : m_dc(dc), m_page(page) {}
    int TextWidth(const char* text, int length, int style, int heading) override
    {
        Select(style, heading);
        SIZE size{};
        GetTextExtentPoint32A(m_dc, text, length, &size);
        return size.cx;
    }
    int LineHeight(int style, int heading) override
    {
        Select(style, heading);
        TEXTMETRICA tm{};
        GetTextMetricsA(m_dc, &tm);
        return tm.tmHeight + tm.tmExternalLeading + 1;
    }
    SIZE ImageSize(const std::string& source) override
    {
        BITMAP bm{};
        HBITMAP bitmap = m_page.Image(source);
        if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
            return SIZE{0, 0};
        return SIZE{bm.bmWidth, bm.bmHeight};
    }

private:
    void Select(int style, int heading) { SelectObject(m_dc, m_page.fonts.Get(heading, style)); }
    HDC m_dc;
    HtmlPage& m_page;
};

// Null until WM_NCCREATE has stored the page and again after WM_NCDESTROY, so message handlers
// test it.
HtmlPage* PageOf(HWND hwnd)
{
    return reinterpret_cast<HtmlPage*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

int ClientHeight(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

void UpdateScrollBar(HWND hwnd, HtmlPage& page)
{
    const int visible = ClientHeight(hwnd);
    // A page 500 high in a window of 200 can scroll to 300; one that fits is held at 0.
    page.scroll = std::clamp(page.scroll, 0, std::max(0, page.layout.height - visible));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys the bar instead of removing it, so the client width the text wraps
    // to does not depend on the page's length.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range includes its end, hence the -1: with 499 and a page of 200 the thumb stops at 499
    // - 200 + 1 = 300, the same limit as the clamp above.
    si.nMax = std::max(0, page.layout.height - 1);
    si.nPage = UINT(std::max(visible, 0));
    si.nPos = page.scroll;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void Relayout(HWND hwnd, HtmlPage& page)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    GdiMeasure measure(dc, page);
    page.layout = LayoutHtml(page.doc, rc.right - rc.left, measure);
    // The page still owns the selected font, so it must leave the context before that is released.
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    // Comes after the layout because the scroll limit depends on the new height.
    UpdateScrollBar(hwnd, page);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SetSource(HWND hwnd, HtmlPage& page, std::string source, std::string folder)
{
    page.source = std::move(source);
    // Must compare before page.folder is overwritten: the same relative name means another file in
    // another folder.
    if (folder != page.folder)
        page.DropImages();
    page.folder = std::move(folder);
    page.doc = ParseHtml(page.source);
    page.scroll = 0;
    // Comes last, since measuring images needs the new folder and the boxes need the new doc.
    Relayout(hwnd, page);
}

bool ReadWholeFile(const char* path, std::string& text)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // The limit of 64 MiB also keeps the size within the DWORD that ReadFile takes.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (64 << 20);
    if (ok) {
        text.resize(size_t(size.QuadPart));
        DWORD read = 0;
        // An empty file succeeds without a read; a short read counts as failure.
        ok = text.empty() ||
             (ReadFile(file, text.data(), DWORD(text.size()), &read, nullptr) && read == text.size());
    }
    CloseHandle(file);
    return ok;
}

BOOL LoadFile(HWND hwnd, HtmlPage& page, const char* path)
{
    std::string text;
    // The page is touched only after the whole file has been read, so a failed load leaves the old
    // one showing.
    if (!path || !ReadWholeFile(path, text))
        return FALSE;
    std::string p(path);
    const size_t slash = p.find_last_of("\\/");
    // "C:\help\a.htm" gives the folder "C:\help\"; a bare file name gives an empty one.
    SetSource(hwnd, page, std::move(text), slash == std::string::npos ? "" : p.substr(0, slash + 1));
    return TRUE;
}

void Paint(HWND hwnd, HtmlPage& page)
{
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int w = std::max(1L, rc.right), h = std::max(1L, rc.bottom);
    HDC dc = CreateCompatibleDC(target);
    // Made to match the window's context, not dc: a new memory context holds a monochrome bitmap
    // and would give a surface without colours.
    HBITMAP surface = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ oldBitmap = SelectObject(dc, surface);
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    HBRUSH back = CreateSolidBrush(kHtmlBackground);
    FillRect(dc, &rc, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    HDC imageDc = CreateCompatibleDC(target);
    for (const HtmlBox& box : page.layout.boxes) {
        RECT r = box.rect;
        OffsetRect(&r, 0, -page.scroll);
        // Boxes wholly above or below the window are skipped.
        if (r.bottom < 0 || r.top > h)
            continue;
        if (box.kind == HtmlRunKind::Image) {
            if (HBITMAP bitmap = page.Image(box.text)) {
                HGDIOBJ old = SelectObject(imageDc, bitmap);
                BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, imageDc, 0, 0, SRCCOPY);
                // A bitmap can be selected into only one context at a time and cannot be deleted
                // while selected, so it is released after each use.
                SelectObject(imageDc, old);
            }
            continue;
        }
        SelectObject(dc, page.fonts.Get(box.heading, box.style));
        SetTextColor(dc, box.link >= 0 ? kHtmlLinkColour : kHtmlText);
        ExtTextOutA(dc, r.left, r.top, ETO_CLIPPED, &rc, box.text.c_str(), UINT(box.text.size()),
                    nullptr);
        if (box.link >= 0) {
            // The underline is one pixel high: for a box ending at 40 it fills row 38.
            RECT line{r.left, r.bottom - 2, r.right, r.bottom - 1};
            HBRUSH brush = CreateSolidBrush(kHtmlLinkColour);
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
    }
    DeleteDC(imageDc);
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    // The font and the surface must be selected out first; DeleteObject fails on a bitmap that is
    // still selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(surface);
    DeleteDC(dc);
    EndPaint(hwnd, &ps);
}

// Takes any position, since UpdateScrollBar clamps it; SB_BOTTOM passes the full height and relies
// on that.
void ScrollTo(HWND hwnd, HtmlPage& page, int position)
{
    page.scroll = position;
    UpdateScrollBar(hwnd, page);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void OnVScroll(HWND hwnd, HtmlPage& page, int code)
{
    // A page step keeps 20 pixels of the old view: 280 in a window of 300. The minimum keeps tiny
    // windows moving.
    const int pageStep = std::max(20, ClientHeight(hwnd) - 20);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The thumb position is asked for here because the message carries only 16 bits of it, too few
    // for a long page.
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd, SB_VERT, &si);
    switch (code) {
    case SB_LINEUP: ScrollTo(hwnd, page, page.scroll - 16); break;
    case SB_LINEDOWN: ScrollTo(hwnd, page, page.scroll + 16); break;
    case SB_PAGEUP: ScrollTo(hwnd, page, page.scroll - pageStep); break;
    case SB_PAGEDOWN: ScrollTo(hwnd, page, page.scroll + pageStep); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(hwnd, page, si.nTrackPos); break;
    case SB_TOP: ScrollTo(hwnd, page, 0); break;
    case SB_BOTTOM: ScrollTo(hwnd, page, page.layout.height); break;
    default: break;
    }
}

bool IsShellLink(const std::string& link)
{
    auto starts = [&](const char* prefix) {
        return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, link.c_str(),
                              int(std::min(link.size(), strlen(prefix))), prefix,
                              int(strlen(prefix))) == CSTR_EQUAL;
    };
    return starts("http:") || starts("https:") || starts("mailto:");
}

// Tells the parent; unless it answers 0, opens web links through the shell and other links as
// pages beside the current file.
void ClickLink(HWND hwnd, HtmlPage& page, int index)
{
    // A copy, because the parent may load another page while it handles the notification, which
    // replaces doc.links under note.link.
    const std::string link = page.doc.links[size_t(index)];
    HtmlLinkNotify note{};
    note.hdr.hwndFrom = hwnd;
    note.hdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    note.hdr.code = kHtmlLinkClicked;
    note.link = link.c_str();
    // Preset, so a parent that leaves the record alone lets the link be followed. Only exactly 1
    // counts below.
    note.result = 1;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
    // The parent may also have destroyed the window, and the page with it, so this test comes
    // before page is used again.
    if (note.result != 1 || !IsWindow(hwnd))
        return;
    if (IsShellLink(link)) {
        ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, SW_SHOW);
        return;
    }
    // "a.htm#x" loads a.htm from its top; "#x" alone leaves nothing to load and is ignored.
    std::string file = link.substr(0, link.find('#'));
    if (file.empty())
        return;
    const bool absolute = file.size() > 1 && (file[1] == ':' || file[0] == '\\');
    LoadFile(hwnd, page, (absolute ? file : page.folder + file).c_str());
}

LRESULT CALLBACK HtmlViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HtmlPage* page = PageOf(hwnd);
    switch (msg) {
    case WM_NCCREATE: {
        auto* created = new (std::nothrow) HtmlPage;
        if (!created)
            return FALSE;
        // The local page was read before this and is still null here. The break goes on to
        // DefWindowProcA, which must also see this message.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        break;
    }
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (page)
            SetSource(hwnd, *page, cs->lpszName ? cs->lpszName : "", "");
        return 0;
    }
    case WM_NCDESTROY:
        // The last message a window gets. The pointer is cleared so that nothing finds the freed
        // page.
        delete page;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        break;
    case kHtmlLoadFile:
        return page ? LoadFile(hwnd, *page, reinterpret_cast<const char*>(lParam)) : FALSE;
    case kHtmlAddHtml:
        if (!page || !lParam)
            return FALSE;
        page->source += reinterpret_cast<const char*>(lParam);
        // Parses the old and new text as one. Unlike SetSource this keeps the scroll position,
        // which Relayout only clamps.
        page->doc = ParseHtml(page->source);
        Relayout(hwnd, *page);
        return TRUE;
    case WM_SIZE:
        if (page)
            Relayout(hwnd, *page);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done: Paint covers the whole client area from its surface, and
        // erasing first would flicker.
        return TRUE;
    case WM_PAINT:
        if (page) {
            Paint(hwnd, *page);
            return 0;
        }
        break;
    case WM_VSCROLL:
        if (page)
            OnVScroll(hwnd, *page, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The delta is signed, hence the cast: one notch up (120) scrolls back by 40, two notches
        // down (-240) forward by 80.
        if (page)
            ScrollTo(hwnd, *page, page->scroll - short(HIWORD(wParam)) / WHEEL_DELTA * kHtmlWheelStep);
        return 0;
    case WM_SETCURSOR:
        if (page && LOWORD(lParam) == HTCLIENT) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(hwnd, &pt);
            pt.y += page->scroll;
            SetCursor(LoadCursor(nullptr, HtmlLinkAt(page->layout, pt) >= 0 ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        if (page) {
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) + page->scroll};
            page->pressedLink = HtmlLinkAt(page->layout, pt);
        }
        return 0;
    case WM_LBUTTONUP:
        if (page) {
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) + page->scroll};
            const int link = HtmlLinkAt(page->layout, pt);
            const int pressed = page->pressedLink;
            // Cleared before ClickLink, which can replace the page or lead to its deletion.
            page->pressedLink = -1;
            // Counts as a click only when press and release hit the same link; different boxes of
            // one link will do.
            if (link >= 0 && link == pressed)
                ClickLink(hwnd, *page, link);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

BOOL HtmlViewInitialize(HINSTANCE instance)
{
    WNDCLASSA existing{};
    // A second call finds the class and succeeds, where registering the same name again would
    // fail.
    if (GetClassInfoA(instance, kHtmlViewClassName, &existing))
        return TRUE;
    WNDCLASSA wc{};
    // CS_GLOBALCLASS lets other modules in the process create the control by its class name.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = HtmlViewProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kHtmlViewClassName;
    return RegisterClassA(&wc) != 0;
}
