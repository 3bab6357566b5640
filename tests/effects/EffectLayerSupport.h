// Test helpers for the built-in effect layers: the shared fixture, layers by type, level
// comparisons and golden images.
#pragma once

#include "effects/CLayerMaster.h"
#include "tests/effects/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The golden fixture: 24 x 16 with hundredths; a colour ramp across, a grey ramp down the
// lower rows, black and white corners.
inline void MakeFixture(CQuickBitmap& bitmap, int width = 24, int height = 16)
{
    MakeBitmap(bitmap, width, height, [&](int x, int y) -> Rgb {
        if (x == 0 && y == 0)
            return {0, 0, 0};
        if (x == width - 1 && y == 0)
            return {255, 255, 255};
        const double u = double(x) / (width - 1), v = double(y) / (height - 1);
        if (y >= height * 3 / 4)
            return {u * 255, u * 255, u * 255};
        return {30 + 200 * u + 0.37, 220 - 180 * v + 0.5, 60 + 150 * u * v + 0.83};
    });
}

// A built-in layer by type, as the factory makes it.
inline std::unique_ptr<CLayer> MakeLayer(int type)
{
    CLayerMaster stack;
    return std::unique_ptr<CLayer>(stack.CreateLayer(type));
}

template <class T>
std::unique_ptr<T> MakeTyped(int type)
{
    std::unique_ptr<CLayer> layer = MakeLayer(type);
    return std::unique_ptr<T>(dynamic_cast<T*>(layer.release()));
}

// Largest channel difference in levels.
inline double MaxLevelDifference(const CQuickBitmap& a, const CQuickBitmap& b)
{
    double most = 0;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

inline void CopyBitmap(CQuickBitmap& dst, const CQuickBitmap& src)
{
    dst.EnableFraction(src.Fraction ? TRUE : FALSE);
    dst.Copy(src);
}

inline std::string EffectsDataPath(const std::string& name)
{
    const char* dir = std::getenv("ZELIM_TEST_DATA");
    return std::string(dir && *dir ? dir : "data") + "/effects/" + name;
}

// 8-bit R, G, B of a bitmap, top row first.
inline std::vector<BYTE> BitmapBytes(const CQuickBitmap& bitmap)
{
    std::vector<BYTE> rgb(size_t(bitmap.Width) * bitmap.Height * 3);
    bitmap.ToRGB(rgb.data(), bitmap.Width, bitmap.Height);
    return rgb;
}

inline bool WriteGolden(const std::string& path, int width, int height, const std::vector<BYTE>& rgb)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && ok;
}

inline bool ReadGolden(const std::string& path, int& width, int& height, std::vector<BYTE>& rgb)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    int maxValue = 0;
    const bool header = std::fscanf(f, "P6 %d %d %d", &width, &height, &maxValue) == 3 &&
                        std::fgetc(f) != EOF && width > 0 && height > 0 && width < 4096 &&
                        height < 4096 && maxValue == 255;
    if (header) {
        rgb.resize(size_t(width) * height * 3);
        const bool ok = std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
        std::fclose(f);
        return ok;
    }
    std::fclose(f);
    return false;
}

inline bool UpdatingEffectGoldens()
{
    const char* v = std::getenv("ZELIM_UPDATE_GOLDEN");
    return v && *v && *v != '0';
}

// Compares the bitmap's bytes with the stored reference: every byte within mostLevels, and
// at most looseShare of the bytes off at all (the run-time libraries' maths may round a
// value the other way).
inline void ExpectMatchesGolden(const CQuickBitmap& bitmap, const std::string& name,
                                int mostLevels, double looseShare)
{
    const std::vector<BYTE> actual = BitmapBytes(bitmap);
    const std::string path = EffectsDataPath(name + ".ppm");
    if (UpdatingEffectGoldens()) {
        ASSERT_TRUE(WriteGolden(path, bitmap.Width, bitmap.Height, actual)) << path;
    }
    int w = 0, h = 0;
    std::vector<BYTE> expected;
    ASSERT_TRUE(ReadGolden(path, w, h, expected)) << path;
    ASSERT_EQ(w, bitmap.Width);
    ASSERT_EQ(h, bitmap.Height);
    size_t off = 0;
    int most = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        const int d = std::abs(int(actual[i]) - int(expected[i]));
        off += d != 0;
        most = std::max(most, d);
    }
    EXPECT_LE(most, mostLevels) << name;
    EXPECT_LE(double(off), looseShare * double(actual.size())) << name;
}
