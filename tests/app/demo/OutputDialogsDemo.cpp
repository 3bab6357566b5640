// Opens the save options dialog (an edit-guard overlay chosen) or the batch options dialog.
// --save FILE or --batch FILE saves the dialog as a BMP once painted and closes it.
#include "app/CBatchOptionsDlg.h"
#include "app/CSaveFinalDlg.h"
#include "app/OutputServices.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/fw/CWinApp.h"
#include "tests/ui/demo/DemoPump.h"
#include "tests/ui/demo/DemoShot.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* g_shot = nullptr;
int g_result = 3;

// Once the dialog is up: an optional step, a pause to paint, the picture, then Cancel.
void CALLBACK ShootTick(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = ::GetActiveWindow();
    if (!dialog || !::IsWindowVisible(dialog))
        return;
    ::KillTimer(nullptr, id);
    HWND list = ::GetDlgItem(dialog, 1037);
    if (list) {
        ::SendMessageA(list, CB_SETCURSEL, 1, 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1037, CBN_SELCHANGE), LPARAM(list));
    }
    PumpFor(400);
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    ::GetWindowRect(dialog, &rc);
    g_result = SaveScreenBmp(rc, g_shot) ? 0 : 2;
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// A dusk scene for the thumbnail.
void MakeThumbnail(CQuickBitmap& thumb)
{
    const int w = 160, h = 120;
    std::vector<BYTE> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &rgb[(size_t(y) * w + x) * 3];
            const double sky = 1.0 - double(y) / h;
            const bool hill = y > 80 - 18 * std::sin(x * 0.05);
            p[0] = BYTE(hill ? 40 + x / 8 : 230 * sky + 20);
            p[1] = BYTE(hill ? 70 : 140 * sky + 40);
            p[2] = BYTE(hill ? 35 : 90 + 120 * (1 - sky));
        }
    thumb.FromRGB(rgb.data(), w, h);
}

// A translucent diagonal band as the program's one edit-guard overlay.
void WriteGuardOverlay(const std::string& folder)
{
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::CreateDirectoryA((folder + "\\EXIFoverlay").c_str(), nullptr);
    CISImageEx guard;
    guard.Create(160, 120, 32);
    BYTE* p = guard.GetPixels();
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x, p += 4) {
            const bool band = std::abs((x - 80) - (y - 60) * 4 / 3) < 12;
            p[0] = 255;
            p[1] = 255;
            p[2] = 255;
            p[3] = band ? 150 : 0;
        }
    guard.SaveFile((folder + "\\EXIFoverlay\\Edit-Guard.png").c_str(), kFileTypePng32);
}

}  // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp app("ZELIM");
    const bool batch = argc > 1 && !std::strcmp(argv[1], "--batch");
    g_shot = argc > 2 ? argv[2] : nullptr;
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string program = std::string(temp) + "zelim-output-demo";
    GetOutputServices().programFolder = program.c_str();
    GetOutputServices().profile = nullptr;  // the defaults, whatever the registry holds
    if (g_shot)
        ::SetTimer(nullptr, 0, 300, ShootTick);
    if (batch) {
        CBatchOptionsDlg dialog;
        dialog.OutputFolder = "C:\\Photos\\HDR out";
        dialog.DoModal();
    } else {
        WriteGuardOverlay(program);
        CQuickBitmap thumb;
        MakeThumbnail(thumb);
        CSaveFinalDlg dialog;
        dialog.Thumbnail = &thumb;
        dialog.Dpi = 300;
        dialog.InputName = "IMG_0042.JPG";
        dialog.Copyright = "Me Copyright 2015";
        dialog.Description = "HDR Tone-Mapped with ZELIM6";
        dialog.DoModal();
    }
    return g_shot ? g_result : 0;
}
