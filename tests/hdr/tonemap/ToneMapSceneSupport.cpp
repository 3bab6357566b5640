// The tone-mapping tests' synthetic scene and small HDR images.
#include "tests/hdr/tonemap/ToneMapSceneSupport.h"

#include "hdr/Rgbe.h"

#include <cmath>
#include <cstdlib>

namespace {

// 0..1 texture from an integer hash: the same on every machine.
float Grain(int x, int y)
{
    // Unsigned overflow wraps by definition, so the products are the same everywhere. The low ten
    // bits give 1024 levels, with both 0 and 1 reachable.
    unsigned v = (unsigned)x * 73856093u ^ (unsigned)y * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return (float)(v & 1023u) / 1023.0f;
}

// Later blocks overwrite earlier ones, so their order is part of the picture: sky or ground, room,
// window, patches, ramp, then the black pixels.
void SceneColour(int x, int y, float c[3])
{
    const float horizon = 24;
    if (y < horizon) {  // sky, brighter toward the top, with a sun
        // Runs from 3 at y = 0 down to about 1.08 at y = 23, the last sky row.
        const float lift = 1 + 2 * (horizon - y) / horizon;
        c[0] = 0.4f * lift;
        c[1] = 0.6f * lift;
        c[2] = 1.2f * lift;
        const float dx = (float)x - 72, dy = (float)y - 10;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < 5) {
            c[0] = 60;
            c[1] = 55;
            c[2] = 45;
        } else if (d < 9) {  // halo
            // Falls from 1 at the sun's edge (d = 5) to 0 at d = 9, so the halo fades into the sky
            // without a step.
            const float t = (9 - d) / 4;
            c[0] += 8 * t;
            c[1] += 7 * t;
            c[2] += 5 * t;
        }
    } else {  // ground
        const float g = 0.05f + 0.15f * Grain(x, y);
        c[0] = g * 0.9f;
        c[1] = g * 1.1f;
        c[2] = g * 0.5f;
    }
    if (x >= 8 && x < 40 && y >= 28 && y < 56) {  // a dark room with a window
        // Swapped arguments give the room a different grain from the ground.
        const float g = 0.002f + 0.018f * Grain(y, x);
        c[0] = g;
        c[1] = g * 0.95f;
        c[2] = g * 0.8f;
        if (x >= 16 && x < 26 && y >= 34 && y < 44) {
            c[0] = 3.0f;
            c[1] = 3.2f;
            c[2] = 3.6f;
        }
    }
    static const float patches[6][3] = {
        {0.8f, 0.05f, 0.04f}, {0.06f, 0.7f, 0.08f}, {0.05f, 0.08f, 0.9f},
        {0.8f, 0.5f, 0.35f},  {0.3f, 0.5f, 0.9f},   {0.4f, 0.4f, 0.4f},
    };
    if (y >= 44 && y < 54 && x >= 50 && x < 86) {
        const float* p = patches[(x - 50) / 6];
        for (int k = 0; k < 3; ++k)
            c[k] = p[k];
    }
    if (y >= 58) {  // grey ramp, 1e-3 to 10: x 10^(4 x / width)
        // Repeated multiplication avoids pow, whose last bits vary between maths libraries. Column
        // 48 gives about 0.1; the last, 95, stops near 9.1.
        float v = 0.001f;
        for (int i = 0; i < x; ++i)
            v *= 1.1006942f;  // 10^(4 / 96)
        c[0] = c[1] = c[2] = v;
    }
    // Must follow the ramp, which also covers this row and would overwrite the black.
    if (y == kSceneHeight - 1 && x < 2)
        c[0] = c[1] = c[2] = 0;
}

}  // namespace

void MakeHdr(CHDRIFIle& hdr, int width, int height,
             const std::function<void(int x, int y, float rgb[3])>& colour)
{
    hdr.Create(width, height);
    BYTE* p = hdr.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            // Zeroed first, so a channel the callback leaves alone is encoded as 0.
            float c[3] = {0, 0, 0};
            colour(x, y, c);
            EncodeRgbe(c[0], c[1], c[2], p);
        }
}

void MakeToneMapScene(CHDRIFIle& hdr)
{
    MakeHdr(hdr, kSceneWidth, kSceneHeight, SceneColour);
}

std::vector<BYTE> MakeToneMapScenePhoto()
{
    std::vector<BYTE> rgb((size_t)kSceneWidth * kSceneHeight * 3);
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x) {
            float c[3];
            SceneColour(x, y, c);
            for (int k = 0; k < 3; ++k) {
                // v / (v + 1) squeezes any brightness below 1, so the cast cannot overflow: 0.25
                // gives v = 1 and byte 180, the sun's 60 gives 254.
                const float v = 4 * c[k];
                rgb[((size_t)y * kSceneWidth + x) * 3 + k] = (BYTE)(255 * std::sqrt(v / (v + 1)));
            }
        }
    return rgb;
}

std::string TestDataPath(const std::string& name)
{
    const char* dir = std::getenv("ZELIM_TEST_DATA");
    // An empty variable counts as unset; the fallback is relative to the working directory.
    return std::string(dir && *dir ? dir : "data") + "/" + name;
}

bool UpdatingGoldenFiles()
{
    const char* v = std::getenv("ZELIM_UPDATE_GOLDEN");
    // Unset, empty or anything starting with 0 means off.
    return v && *v && *v != '0';
}
