// A plain single-channel float image: scratch storage of the tone-mapping bodies.
#pragma once

struct FloatPlane {
    float* cells = nullptr;  // width x height, row-major; owned by whoever allocated them
    int width = 0;
    int height = 0;

    // Does not release cells already held: callers release first.
    void Allocate(int newWidth, int newHeight);
    void Release();
};
