// Shows the image browser dialog over a folder of generated pictures, with checks, favourites
// and the path bar; --screenshot FILE saves the window as a BMP and exits.
#include "../BrowserWinSupport.h"
#include "browser/windows/CBrowserDlg.h"
#include "platform/fw/CWinApp.h"

#include <commctrl.h>
#include <cstdio>
#include <cstring>

namespace {

class DemoHost : public IBrowserHost {
public:
    bool HasDocument() override { return true; }
    void ClearBrowserPicks() override { picks = 0; }
    void AddBrowserPick(CISImageEx&, const CString&) override { ++picks; }
    void NotifyPanes(int, int, int) override {}
    void CloseBrowser() override { ::PostQuitMessage(0); }
    int picks = 0;
};

void Pump(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The window's client area as the screen shows it (child windows included), as a BMP file.
bool SaveWindowBmp(HWND hwnd, const char* path)
{
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    ::OffsetRect(&rc, origin.x, origin.y);
    HDC screen = ::GetDC(nullptr);
    CISImageEx picture;
    picture.FromDC(screen, rc);
    ::ReleaseDC(nullptr, screen);
    return picture.SaveFile(path, kFileTypeBmp) == kImageOk;
}

}  // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp app("ZELIM");
    app.SetRegistryKey("Kestrelvane");
    app.m_pszProfileName = "ZELIM6-browser-demo";
    const char* shot = argc > 2 && !std::strcmp(argv[1], "--screenshot") ? argv[2] : nullptr;

    PictureFolder pictures;
    pictures.Folder("Bracket set 1");
    pictures.Folder("Bracket set 2");
    pictures.Folder("Panorama");
    const UINT sizes[][2] = {{640, 426}, {426, 640}, {800, 533}, {640, 480}, {533, 800}};
    for (int i = 0; i < 13; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", 4711 + i);
        pictures.Jpeg(name, sizes[i % 5][0], sizes[i % 5][1], i);
    }
    pictures.File("IMG_4724.CR2", "a camera file the demo cannot decode");
    app.WriteProfileString("browser", "init", pictures.Path());
    app.WriteProfileInt("browser", "offset", 0);
    app.WriteProfileInt("browser", "selected", -1);

    CWnd frame;
    frame.CreateEx(0, CWnd::DefaultClassName(), "Image browser",
                   WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_VISIBLE,
                   CRect(0, 0, 1200, 760), nullptr, 0);
    // The image view the dialog covers.
    CRect client;
    frame.GetClientRect(&client);
    CWnd view;
    view.CreateEx(0, CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client,
                  &frame, 1);
    DemoHost host;
    CBrowserDlg dlg;
    dlg.m_host = &host;
    dlg.m_browser.m_favourites.SetFile(pictures.Path("favourites.fav"));
    if (!CBrowserDlg::CreateOver(&dlg, &view, &view))
        return 1;
    CMultipleSelectorBrowser& browser = dlg.m_browser;
    browser.AddFavourite(pictures.Path("Bracket set 1\\"), POINT{0, 0});
    browser.AddFavourite(pictures.Path("Panorama\\"), POINT{0, 0});
    browser.AddFavourite(pictures.Path() + "\\", POINT{0, 0});
    browser.m_favourites.m_newTabCountdown = 0;
    Pump(20);
    // Check three files by clicks, as the user would.
    browser.GetClientRect(&client);
    for (int index : {5, 7, 10}) {
        const CRect cell(browser.m_model.CellRect(index, client.Width()));
        const LPARAM at = MAKELPARAM(cell.left + 30, cell.top + 30);
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONUP, 0, at);
    }
    // The pointer rests over a fourth file.
    const CRect hot(browser.m_model.CellRect(8, client.Width()));
    ::SendMessageA(browser.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(hot.left + 30, hot.top + 30));
    for (int i = 0; i < 300; ++i) {
        Pump(2);
        bool loaded = true;
        for (int s = 0; s < browser.m_cache.SlotCount(); ++s) {
            const auto state = browser.m_cache.State(s);
            loaded = loaded && (state.path.IsEmpty() || !state.wanted || state.loaded);
        }
        if (loaded && i > 20)
            break;
    }
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(5);
    if (shot) {
        const bool ok = SaveWindowBmp(frame.m_hWnd, shot);
        dlg.DestroyWindow();
        frame.DestroyWindow();
        return ok ? 0 : 2;
    }
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        if (!dlg.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}
