/*
 * Shows one parameter list in three popup windows, each scrolled or highlighted differently.
 * CreateParameterDemo first writes the sample textures, then has MakeControl build each window
 * over that same folder, and last sets the states to be shown. Those states name items by index,
 * so they depend on the order in which FillEveryKind adds them. Two of the windows are drawn
 * twice, because their scroll offsets come from values that the first drawing works out.
 */
#include "tests/ui/demo/ParameterDemo.h"

#include "image/CISImageEx.h"
#include "ui/controls/CMultiControl.h"

#include <cstdio>
#include <string>

namespace {

// A few small gradient images in the temporary folder for the file list.
CString MakeTextures()
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // GetTempPath ends its result with a backslash, so the folder name is appended directly.
    std::string dir = std::string(temp) + "zelim-demo-textures";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    const char* names[] = {"Canvas", "Grain", "Marble", "Paper", "Stone 1"};
    for (int k = 0; k < 5; ++k) {
        CISImageEx image;
        // An image that cannot be created is left out, and the remaining ones are still written.
        if (image.Create(90, 60, 24) != kImageOk)
            continue;
        for (UINT y = 0; y < image.Height; ++y) {
            BYTE* row = image.GetPixels() + y * image.GetRowBytes();
            for (UINT x = 0; x < image.Width; ++x) {
                row[x * 3] = BYTE(60 + 35 * k + x);
                // A checkerboard of 8-pixel squares over a vertical ramp. The largest value is 90
                // + 2 * 59 + 30 = 238, which fits a byte.
                row[x * 3 + 1] = BYTE(90 + 2 * y + ((x / 8 + y / 8) % 2) * 30);
                row[x * 3 + 2] = BYTE(200 - 30 * k);
            }
        }
        const std::string path = dir + "\\" + names[k] + ".bmp";
        image.SaveFile(path.c_str(), kFileTypeBmp);
    }
    return dir.c_str();
}

// Fills the control with one item of every kind.
void FillEveryKind(CMultiControl* c)
{
    // The running index gives this list items 0 to 27. CreateParameterDemo refers to items 1, 2, 6
    // and 19, so an item inserted before one of these means changing the numbers there.
    int i = 0;
    c->SetItem(i++, "Effect", 1, 0, 1, kParamCaption, 0);
    c->SetItem(i++, "Strength", 64, 0, 100, kParamSlider, 0);
    c->SetItem(i++, "Balance", 35, -100, 100, kParamSlider, 0);
    c->SetItem(i++, "Hue", 200, 0, 360, kParamSlider, 20);
    c->SetItem(i++, "Hue shift", 60, -180, 180, kParamSlider, 40);
    c->SetItem(i++, "Compact", 0.3, 0, 1, kParamSlider, 10);
    c->SetItem(i++, "Gamma", 1.8, 0, 10, kParamGammaSlider, 0);
    c->SetItem(i++, "Radius", 25, 0, 100, kParamLogSlider, 0);
    c->SetItem(i++, "Enable detail", 1, 0, 1, kParamCheckBox, 0);
    c->SetItem(i++, "Keep colours", 0, 0, 1, kParamCheckBox, 0);
    // One string holds the names, parted by bars; three names go with the range 0 to 2.
    c->SetItem(i++, "Soft|Medium|Hard", 1, 0, 2, kParamOptionList, 0);
    c->SetItem(i++, "Left|Centre|Right", 2, 0, 2, kParamOptionRow, 0);
    // The value and the last argument are both colours here, and 0xFFFFFF is the largest value RGB
    // can give.
    c->SetItem(i++, "Tint", RGB(214, 120, 60), 0, 0xFFFFFF, kParamColor, RGB(255, 255, 255));
    c->SetItem(i++, "Linear|Smooth|Sharp", 1, 0, 2, kParamChoiceList, 1);
    c->SetItem(i++, "Arial", 1, 0, 1000, kParamFontChoice, 0);
    c->SetItem(i++, "Sunset", 0, 0, 1, kParamTextField, 0);
    c->SetItem(i++, "Copies", 3, 0, 10, kParamIntegerField, 0);
    c->SetItem(i++, "A note on the|settings above.", 0, 0, 1, kParamNote, 0);
    c->SetItem(i++, "Reset|Apply*", 0, 0, 2, kParamButtonRow, 0);
    c->SetItem(i++, "Centre", 0.4, 0, 1, kParamPointPad, 0.6);
    c->SetItem(i++, "Light", 0.25, 0, 1, kParamPoint, 0.75);
    c->SetItem(i++, "", 0.3, 0, 1, kParamSpherePad, 0.3);
    c->SetItem(i++, "", 0.7, 0, 1, kParamColorPad, 0.4);
    // Reads the folder from the control, so MakeControl must set it before the list is filled.
    c->SetItem(i++, (c->m_textureFolder + "\\Marble.bmp").GetString(), 0, 0, 0, kParamFileList, 3);
    c->SetItem(i++, "C:\\Textures\\overlay.png", 0, 0, 1, kParamFileChooser, 1);
    c->SetItem(i++, "Words wrap inside the text box when they reach its right edge.", 0, 0, 1, kParamTextBox, 0);
    c->SetItem(i++, "Read-only", 40, 0, 100, kParamSlider + kParamReadOnlyOffset, 0);
    c->SetItem(i++, "", 0, 0, 8, kParamSpacer, 0);
    c->SetItemCount(i);
}

// Gives back the control inside a new borderless host window, or null if the host cannot be
// created. The list is filled before Create, so the control has its items by the time its window
// exists.
CMultiControl* MakeControl(const RECT& rect, const CString& textures)
{
    auto* host = new CWnd;
    if (!host->CreateEx(0, CWnd::DefaultClassName(), "Parameters", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                        nullptr, 0))
        return nullptr;
    auto* c = new CMultiControl;
    c->SetItemCount(0);
    c->m_textureFolder = textures;
    c->m_thumbnailFolder = textures;
    c->m_rightClickMode = 1;
    FillEveryKind(c);
    RECT client;
    host->GetClientRect(&client);
    c->Create(client, host);
    return c;
}

}  // namespace

bool CreateParameterDemo(const RECT& top, const RECT& rest)
{
    const CString textures = MakeTextures();
    // Splits the remaining space into two columns with a gap of 6 pixels, 3 on each side of the
    // middle.
    const int half = (rest.left + rest.right) / 2;
    CMultiControl* c = MakeControl(top, textures);
    CMultiControl* pads = MakeControl(RECT{rest.left, rest.top, half - 3, rest.bottom}, textures);
    CMultiControl* end = MakeControl(RECT{half + 3, rest.top, rest.right, rest.bottom}, textures);
    if (!c || !pads || !end)
        return false;
    // A typed value on the first slider, the wheel highlight on the balance slider and the
    // right-click selection on the gamma slider.
    c->SetActiveItem(1);
    // Item 1 is the Strength slider, whose value is 64 as well, so the typed text agrees with it.
    c->m_typedItem = 1;
    c->m_typedText = "64";
    c->m_replaceOnKey = 1;
    c->m_wheelItem = 2;
    c->m_wheelTicks = 3;
    c->m_rightClickItem = 6;
    c->RedrawNow();
    // The others show the same list further down: the first paint finds how far each scrolls.
    pads->RedrawNow();
    // An item whose top is at 500 gives an offset of -498, which leaves it 2 pixels below the
    // upper edge.
    pads->m_scrollOffset = -(pads->Item(19).rect.top - 2);  // the open point pad at the top
    pads->RedrawNow();
    end->RedrawNow();
    end->m_scrollOffset = end->m_lowestScroll;
    end->m_firstVisibleFile = 1;
    end->RedrawNow();
    return true;
}
