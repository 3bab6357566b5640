// width x height x channels 32-bit samples, zeroed on every Create.
#pragma once

#include <cstddef>

class CPlanarBitmap {
public:
    CPlanarBitmap();
    virtual ~CPlanarBitmap();
    CPlanarBitmap(const CPlanarBitmap&) = delete;
    CPlanarBitmap& operator=(const CPlanarBitmap&) = delete;

    // Reallocates when the shape changes, then sets every sample to all-zero bits. A size that
    // is not positive or whose byte count does not fit leaves the bitmap empty.
    void Create(int width, int height, int channels);

    float* GetData() const { return Samples; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetChannels() const { return Channels; }

private:
    void Release();

    float* Samples = nullptr;
    int Width = 0;
    int Height = 0;
    int Channels = 3;
};
