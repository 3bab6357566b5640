// Opens the alignment editor (difference mode) or the ghost-mask editor (a painted mask) over a
// plain view window on three synthetic exposures. --align FILE or --ghost FILE saves the view
// as a BMP once painted and exits.
#include "tests/align/AlignEditorTestSupport.h"
#include "tests/align/AlignTestSupport.h"
#include "align/windows/CAlignDialog.h"
#include "align/windows/CAntiGhostDlg.h"
#include "platform/fw/CWinApp.h"
#include "tests/ui/demo/DemoPump.h"
#include "tests/ui/demo/DemoShot.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kViewW = 760;
constexpr int kViewH = 520;

// The window's client area from the screen as a bottom-up 24-bit BMP.
bool SaveWindowBmp(HWND hwnd, const char* path)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(300);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return SaveScreenBmp(rc, path);
}

// A plain view window the editors cover.
HWND CreateView()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "ZelimEditorsDemoView";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, "Editors", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                             0, 0, kViewW, kViewH, nullptr, nullptr, wc.hInstance, nullptr);
}

// A coloured scene: each channel its own gain, the exposures shifted against each other.
void Expose(aligntest::Record& r, const aligntest::Scene& scene, double gain, int dx, int dy)
{
    BYTE* p = r.Make8();
    for (int y = 0; y < r->Height; ++y)
        for (int x = 0; x < r->Width; ++x, p += 3) {
            const double v = scene.At(x * 0.9 + dx, y * 0.9 + dy);
            p[0] = aligntest::Expose(v, gain * 1.3);
            p[1] = aligntest::Expose(v * (0.8 + 0.4 * x / r->Width), gain);
            p[2] = aligntest::Expose(v * (1.2 - 0.5 * y / r->Height), gain * 0.9);
        }
}

int RunAlign(HWND view, const char* shot)
{
    aligntest::Scene scene(11);
    aligntest::Record a(900, 640, -1.0f, "C:\\shots\\dusk_-1.jpg");
    aligntest::Record b(900, 640, 0.0f, "C:\\shots\\dusk_0.jpg");
    aligntest::Record c(900, 640, 1.0f, "C:\\shots\\dusk_+1.jpg");
    Expose(a, scene, 0.6, 6, 3);
    Expose(b, scene, 1.0, 0, 0);
    Expose(c, scene, 1.6, -4, 2);
    CPtrArray list;
    aligntest::ListOf({&a, &b, &c}, list);
    AlignEditorState state;
    state.SourceImages = &list;
    aligntest::RecordingHost host;
    CWnd* parent = CWnd::FromHandle(view);
    CAlignDialog editor(parent, state, host);
    if (!editor.CreateOver(parent, parent))
        return 1;
    state.OffsetX = -2;  // partly aligned: the edges still show in the difference
    state.OffsetY = -1;
    state.CropX = 60;
    editor.SetRotationCentre();
    editor.JumpToCenter();
    state.OffsetX = -2;
    state.OffsetY = -1;
    editor.ShowDifference();
    if (shot)
        return SaveWindowBmp(view, shot) ? 0 : 2;
    PumpFor(INFINITE);
    return 0;
}

int RunGhost(HWND view, const char* shot)
{
    aligntest::Scene scene(5);
    aligntest::Record shots[3] = {{900, 640, -1.0f}, {900, 640, 0.0f}, {900, 640, 1.0f}};
    GhostEditorState state;
    for (int i = 0; i < 3; ++i) {
        Expose(shots[i], scene, 1.0, 0, 0);
        auto pair = std::make_unique<CISImageEx>();
        pair->Create(900, 640, 32);
        const BYTE* src = shots[i]->Rgb8;
        BYTE* dst = pair->GetPixels();
        for (int p = 0; p < 900 * 640; ++p, src += 3, dst += 4) {
            const int x = p % 900, y = p / 900;
            // Someone walked through: a dark figure in a different place in every exposure.
            const bool figure = x >= 250 + i * 150 && x < 310 + i * 150 && y >= 300 && y < 480;
            dst[0] = figure ? 30 : src[0];
            dst[1] = figure ? 25 : src[1];
            dst[2] = figure ? 40 : src[2];
            dst[3] = 0;
        }
        state.Pairs.push_back(std::move(pair));
    }
    state.ReferencePair = state.Pairs[1].get();
    CWnd* parent = CWnd::FromHandle(view);
    CAntiGhostDlg editor(parent, state);
    if (!editor.CreateOver(parent, parent))
        return 1;
    CPreviewGhostWnd& preview = editor.Preview();
    preview.SetBrushSize(40);
    // Paint over the figure with a few strokes, then hover the brush beside it.
    const GhostView& v = preview.View();
    auto toDisplay = [&](int x, int y) {
        return MAKELPARAM(int(x / v.Zoom) - v.ScrollX, int(y / v.Zoom) - v.ScrollY);
    };
    for (int row = 300; row <= 480; row += 30) {
        preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, toDisplay(240, row));
        preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, toDisplay(320, row));
        preview.SendMessage(WM_LBUTTONUP, 0, toDisplay(320, row));
    }
    preview.SendMessage(WM_MOUSEMOVE, 0, toDisplay(560, 250));
    if (shot)
        return SaveWindowBmp(view, shot) ? 0 : 2;
    PumpFor(INFINITE);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp app("ZELIM");
    const bool ghost = argc > 1 && !std::strcmp(argv[1], "--ghost");
    const char* shot = argc > 2 ? argv[2] : nullptr;
    HWND view = CreateView();
    return ghost ? RunGhost(view, shot) : RunAlign(view, shot);
}
