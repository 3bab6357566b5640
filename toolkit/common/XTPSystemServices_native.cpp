// Native stand-ins: the classic standard colour set and a true-colour display.
#include "toolkit/common/XTPSystemServices.h"

namespace {

// Indices 0-27 (red, green, blue).
constexpr BYTE kClassic[28][3] = {
    {212, 208, 200}, {58, 110, 165},  {10, 36, 106},   {128, 128, 128}, {212, 208, 200},
    {255, 255, 255}, {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {255, 255, 255},
    {212, 208, 200}, {212, 208, 200}, {128, 128, 128}, {10, 36, 106},   {255, 255, 255},
    {212, 208, 200}, {128, 128, 128}, {128, 128, 128}, {0, 0, 0},       {212, 208, 200},
    {255, 255, 255}, {64, 64, 64},    {212, 208, 200}, {0, 0, 0},       {255, 255, 225},
    {181, 181, 181}, {0, 0, 128},     {166, 202, 240},
};

}  // namespace

// Looks the colour up in the fixed table, so results are the same on every machine: index 1 gives
// RGB(58, 110, 165). An index outside 0-27 gives 0, which is black.
COLORREF XTPSystemColor(int index)
{
    if (index < 0 || index >= 28)
        return 0;
    return RGB(kClassic[index][0], kClassic[index][1], kClassic[index][2]);
}

// The device context is ignored, so null gets the same answer.
int XTPSystemDisplayBitsPerPixel(HDC)
{
    return 32;
}
