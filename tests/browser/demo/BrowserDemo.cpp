// Shows the image browser dialog over a folder of generated pictures, with checks, favourites
// and the path bar, or with --lists the three kinds of list; --screenshot FILE saves the window
// as a BMP and exits.
#include "tests/browser/BrowserWinSupport.h"
#include "tests/browser/ListHostSettings.h"
#include "browser/windows/CBrowserDlg.h"
#include "browser/windows/CMultipleSelector.h"
#include "browser/windows/CMultipleSelectorLayers.h"
#include "platform/fw/CWinApp.h"

#include <commctrl.h>
#include <cstdio>
#include <cstring>

namespace {

// The smallest host the dialog can run with. It claims an open document, counts the picks, and
// ends the program's message loop when the browser asks to be closed.
class DemoHost : public IBrowserHost {
public:
    bool HasDocument() override { return true; }
    void ClearBrowserPicks() override { picks = 0; }
    void AddBrowserPick(CISImageEx&, const CString&) override { ++picks; }
    void NotifyPanes(int, int, int) override {}
    void CloseBrowser() override { ::PostQuitMessage(0); }
    int picks = 0;
};

// Handles the waiting messages and then sleeps for up to 10 ms, once per round. New input ends the
// sleep early, so the number of rounds is an upper limit on the time and not a fixed delay.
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
    // The copy is made from the screen, so the client rectangle has to be moved from window to
    // screen coordinates first.
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    ::OffsetRect(&rc, origin.x, origin.y);
    // The device context of the whole screen includes the child windows, but also anything lying
    // over the window, so the window has to be visible and uncovered when this runs.
    HDC screen = ::GetDC(nullptr);
    CISImageEx picture;
    picture.FromDC(screen, rc);
    ::ReleaseDC(nullptr, screen);
    return picture.SaveFile(path, kFileTypeBmp) == kImageOk;
}

// The input-file rows, a preset grid and the layer list side by side.
int ShowLists(const char* shot)
{
    PictureFolder pictures;
    CWnd frame;
    // A popup without caption or border has a client area of the full 960 x 440, into which the
    // three places are laid out.
    frame.CreateEx(0, CWnd::DefaultClassName(), "Lists", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                   CRect(0, 0, 960, 440), nullptr, 0);
    // The places are never shown, as they lack WS_VISIBLE. They only mark the rectangles that
    // CreateInPlace is given.
    CWnd places[3];
    const CRect rects[3] = {CRect(10, 10, 310, 430), CRect(325, 10, 625, 430), CRect(640, 10, 950, 430)};
    for (int i = 0; i < 3; ++i)
        places[i].CreateEx(0, "STATIC", "", WS_CHILD, rects[i], &frame, 10 + i);
    // Writes a generated JPEG and loads it back, so the lists show pictures that went through the
    // real decoder. The seed is also the file name, and the callers use separate ranges from 0,
    // 20, 40 and 60 so that no file is overwritten.
    auto picture = [&](int seed, UINT w, UINT h, CISImageEx& img) {
        char name[16];
        std::snprintf(name, sizeof name, "s%d.jpg", seed);
        pictures.Jpeg(name, w, h, seed);
        img.LoadFile(pictures.Path(name), kFileTypeJpeg, 0);
    };
    CMultipleSelector files;
    // The settings are applied before the window is created, and the presets and layers below keep
    // the same order.
    UseInputFileSettings(files.m_list);
    files.CreateInPlace(&frame, &places[0]);
    const char* exposures[] = {"-2.00 EV|a", "0.00 EV|b", "+2.00 EV|c", "+4.00 EV|d", "-4.00 EV|e", "+1.00 EV|f", "-1.00 EV|g"};
    for (int i = 0; i < 7; ++i) {
        CISImageEx img;
        picture(i, 64, 42, img);
        char caption[32];
        // The caption is passed as the item's key as well, so the two agree.
        std::snprintf(caption, sizeof caption, "IMG_%04d.jpg", 4711 + i);
        files.AddItem(&img, caption, exposures[i], caption, i, FALSE);
    }
    files.SetCurSel(1);

    CMultipleSelector presets;
    presets.m_list.m_columns = 3;
    presets.m_list.m_frame = 1;
    presets.CreateInPlace(&frame, &places[1]);
    const char* names[] = {"Natural", "Vivid", "Dramatic", "Soft", "Grunge", "Night", "Sunset", "Mono", "Punchy", "Pastel", "Deep", "Clean"};
    for (int i = 0; i < 12; ++i) {
        CISImageEx img;
        picture(20 + i, 120, 80, img);
        presets.AddItem(&img, names[i], "", names[i], i, TRUE);
    }
    presets.SetCurSel(4);
    // The hover is set directly, so the picture shows it wherever the real pointer is.
    presets.m_list.m_hover = 7;

    CMultipleSelectorLayers layers;
    layers.m_clipIndent = 50;
    layers.m_layers.m_popOutSize = 1;
    layers.m_layers.m_typeAhead = 0;
    layers.m_layers.m_acceptDrops = 1;
    layers.CreateInPlace(&frame, &places[2]);
    const char* layerNames[] = {"Vignette", "Curves", "Mask", "Colour Balance", "Sharpen"};
    const char* badges[] = {"18.HUE", "", "", "3.MUL", "0.NOR"};
    const int marks[] = {0, 20, 2, 0, 0};
    for (int i = 0; i < 5; ++i) {
        CISImageEx img;
        picture(40 + i, 50, 30, img);
        layers.AddItem(&img, layerNames[i], "", "", 100 + i, FALSE);
        layers.SetItemBadge(i, badges[i]);
        layers.SetItemClipMark(i, marks[i]);
    }
    layers.SetItemVisible(3, FALSE);
    layers.SetCurSel(1);
    // An effect dragged in from the library hangs over row 3.
    CISImageEx preview;
    picture(60, 40, 24, preview);
    layers.SetDropPreview(preview, "Glow", "glow");
    // The drop state is also set by hand, as no drag is running. The pointer position 3 * 30 + 2 +
    // 10 = 102 is 10 px into row 3, with rows of 30 starting at y = 2.
    layers.m_layers.m_dropRow = 3;
    layers.m_layers.m_dropPointerY = 3 * 30 + 2 + 10;
    // Lets timers and first paints run before the full redraw, which then shows the settled state.
    Pump(30);
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(5);
    // Without a file name the window stays open until a quit message arrives. With one, the exit
    // code is 0 for a saved picture and 2 for a failed one.
    if (!shot) {
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        return 0;
    }
    const bool ok = SaveWindowBmp(frame.m_hWnd, shot);
    frame.DestroyWindow();
    return ok ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp app("ZELIM");
    app.SetRegistryKey("Kestrelvane");
    // A profile name of its own keeps the demo's settings apart from those stored under other
    // names.
    app.m_pszProfileName = "ZELIM6-browser-demo";
    // --screenshot counts only as the first argument with a file name behind it, while --lists may
    // stand anywhere. For both together the order is: --screenshot, the file, then --lists.
    const char* shot = argc > 2 && !std::strcmp(argv[1], "--screenshot") ? argv[2] : nullptr;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--lists"))
            return ShowLists(shot);

    PictureFolder pictures;
    pictures.Folder("Bracket set 1");
    pictures.Folder("Bracket set 2");
    pictures.Folder("Panorama");
    const UINT sizes[][2] = {{640, 426}, {426, 640}, {800, 533}, {640, 480}, {533, 800}};
    // Makes IMG_4711.jpg to IMG_4723.jpg in five sizes, upright and wide, so that the cells show
    // different fits. The camera file that follows takes the next number.
    for (int i = 0; i < 13; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", 4711 + i);
        pictures.Jpeg(name, sizes[i % 5][0], sizes[i % 5][1], i);
    }
    // The content is plain text, so no decoder can read it and the browser has a file without a
    // picture to show.
    pictures.File("IMG_4724.CR2", "a camera file the demo cannot decode");
    // The folder and the list position are stored before the dialog is created, so they are in
    // place by the time it reads its settings.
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
    // Declared before the dialog, so it is destroyed after it; the dialog keeps only a plain
    // pointer to the host.
    DemoHost host;
    CBrowserDlg dlg;
    dlg.m_host = &host;
    // The favourites go into the generated folder, so the demo does not touch a user's own list.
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
    // SendMessage returns only after the window has handled the click, so each check is done
    // before the next cell is worked out. The point lies 30 px inside the cell's corner.
    for (int index : {5, 7, 10}) {
        const CRect cell(browser.m_model.CellRect(index, client.Width()));
        const LPARAM at = MAKELPARAM(cell.left + 30, cell.top + 30);
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONUP, 0, at);
    }
    // The pointer rests over a fourth file.
    const CRect hot(browser.m_model.CellRect(8, client.Width()));
    ::SendMessageA(browser.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(hot.left + 30, hot.top + 30));
    // Waits until no wanted slot is still unloaded, for at most 300 turns. Empty and unwanted
    // slots count as done.
    for (int i = 0; i < 300; ++i) {
        Pump(2);
        bool loaded = true;
        for (int s = 0; s < browser.m_cache.SlotCount(); ++s) {
            const auto state = browser.m_cache.State(s);
            loaded = loaded && (state.path.IsEmpty() || !state.wanted || state.loaded);
        }
        // An untouched cache also looks finished, so the loop cannot end before i = 21, which
        // gives the requests time to be made.
        if (loaded && i > 20)
            break;
    }
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(5);
    if (shot) {
        const bool ok = SaveWindowBmp(frame.m_hWnd, shot);
        // The dialog is destroyed before the frame that contains it, while its parent windows
        // still exist.
        dlg.DestroyWindow();
        frame.DestroyWindow();
        return ok ? 0 : 2;
    }
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        // The dialog sees each message first, and one it has used must not be dispatched a second
        // time.
        if (!dlg.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}
