// Plain interleaved 3-byte-per-pixel buffer; rows in whatever order the caller stores them.
#pragma once

#include "WinTypes.h"

class CQuickBitmap24 {
public:
    CQuickBitmap24() = default;
    virtual ~CQuickBitmap24();
    CQuickBitmap24(const CQuickBitmap24&) = delete;
    CQuickBitmap24& operator=(const CQuickBitmap24&) = delete;

    // Zeroed samples; the same size keeps the buffer. Raises the memory exception on failure.
    void Create(int width, int height);
    void Resize(int newWidth, int newHeight);
    void CopyRect(const BYTE* src, int srcWidth, int srcHeight, int left, int top, int right,
                  int bottom, double scale);
    bool IsValid() const { return m_data && m_width > 0 && m_height > 0; }

    BYTE* GetData() const { return m_data; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    void Release();

    BYTE* m_data = nullptr;  // owned, width x height x 3
    int m_width = 0;
    int m_height = 0;
};
