// Test helpers for the layer tests: small bitmaps of known levels and a test-only layer type.
#pragma once

#include "effects/CLayer.h"
#include "effects/CLayerMaster.h"
#include "image/CQuickBitmap.h"
#include "platform/base/ParallelRows.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

struct Rgb {
    double r, g, b;
};

// A bitmap with a hundredths plane, each pixel given by f(x, y).
inline void MakeBitmap(CQuickBitmap& bitmap, int width, int height,
                       const std::function<Rgb(int, int)>& f)
{
    bitmap.EnableFraction(TRUE);
    bitmap.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = f(x, y);
            bitmap.SetPixel(x, y, c.r, c.g, c.b);
        }
}

inline void MakeRandomBitmap(CQuickBitmap& bitmap, int width, int height, uint32_t seed,
                             bool hundredths = true)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 25599);
    bitmap.EnableFraction(hundredths ? TRUE : FALSE);
    bitmap.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, level(random) * 0.01, level(random) * 0.01, level(random) * 0.01);
}

inline Rgb PixelAt(const CQuickBitmap& bitmap, int x, int y)
{
    Rgb c{};
    bitmap.GetPixel(x, y, c.r, c.g, c.b);
    return c;
}

// Same bytes and hundredths.
inline bool SamePixels(const CQuickBitmap& a, const CQuickBitmap& b)
{
    if (a.Width != b.Width || a.Height != b.Height)
        return false;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                return false;
        }
    return true;
}

// The test-only layer type: fills its image with the colour of parameter 0 (0x00BBGGRR);
// parameter 1 set makes it a source layer.
constexpr int kTestSolidType = 2;

class TestSolidLayer : public CLayer {
public:
    TestSolidLayer()
    {
        Name = "Test Solid";
        Key = "testsolid";
        AddParameter(0, "Colour", 0, 0, 0xFFFFFF, kParamColor, 0);
        CreateTable();
    }
    int Apply(CQuickBitmap& bitmap, double scale) override
    {
        ++applied;
        lastScale = scale;
        const int c = int(GetParamValue(0));
        // A row at a time over the cores, each row as slow as asked.
        ParallelRows(bitmap.Height, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                std::this_thread::sleep_for(slowRow);
                for (int x = 0; x < bitmap.Width; ++x)
                    bitmap.SetPixel(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
        }, bitmap.Width, 1);
        return 1;
    }
    std::chrono::milliseconds slowRow{0};
    int applied = 0;
    double lastScale = -1;
};

// Puts the test-only class in place of a built-in type for the life of a test.
class TestLayerTypeScope {
public:
    TestLayerTypeScope() : m_builtIn(RegisteredLayerClass(kTestSolidType))
    {
        RegisterLayerClass(kTestSolidType, []() -> CLayer* { return new TestSolidLayer; });
    }
    ~TestLayerTypeScope() { RegisterLayerClass(kTestSolidType, m_builtIn); }

private:
    LayerCreator m_builtIn;
};

inline TestSolidLayer* AddSolid(CLayerMaster& stack, COLORREF colour, int blend = kBlendNormal,
                                int opacity = 100)
{
    auto* layer = static_cast<TestSolidLayer*>(stack.AddLayer(kTestSolidType, -1, ""));
    layer->SetParamValue(0, colour);
    layer->Blend = blend;
    layer->Opacity = opacity;
    return layer;
}
