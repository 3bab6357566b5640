// Plain 1-byte-per-pixel buffer: masks and grey maps.
#pragma once

#include "WinTypes.h"

class CQuickBitmap8 {
public:
    CQuickBitmap8() = default;
    virtual ~CQuickBitmap8();
    CQuickBitmap8(const CQuickBitmap8&) = delete;
    CQuickBitmap8& operator=(const CQuickBitmap8&) = delete;

    void Free();
    void Clear();
    // Zeroed samples; the same size keeps the buffer; a size not above 0 leaves it empty.
    // Raises the memory exception on failure.
    void Create(int width, int height);
    bool IsValid() const { return m_data && m_width > 0 && m_height > 0; }
    void Copy(const CQuickBitmap8& src);
    // Grey of a 3-byte buffer, rows turned over: (b0 + b1 + b2) / 3.
    void FromRGBGray(const BYTE* rgb, int width, int height);
    void Resize(int newWidth, int newHeight);

    BYTE* GetData() const { return m_data; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    BYTE* m_data = nullptr;  // owned, width x height
    int m_width = 0;
    int m_height = 0;
};
