// CQuickBitmap8: a packed 1-byte buffer, resampled with the two-pass scaler.
#include "image/CQuickBitmap8.h"

#include "image/C2PassScale.h"
#include "platform/base/CException.h"

#include <cstring>
#include <memory>
#include <new>

CQuickBitmap8::~CQuickBitmap8() { Free(); }

void CQuickBitmap8::Free()
{
    delete[] m_data;
    m_data = nullptr;
    m_width = m_height = 0;
}

void CQuickBitmap8::Clear()
{
    if (m_data)
        std::memset(m_data, 0, size_t(m_width) * m_height);
}

void CQuickBitmap8::Create(int width, int height)
{
    if (m_data && width == m_width && height == m_height) {
        Clear();
        return;
    }
    Free();
    if (width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * size_t(height);
    m_data = new (std::nothrow) BYTE[bytes];
    if (!m_data)
        AfxThrowMemoryException();
    std::memset(m_data, 0, bytes);
    m_width = width;
    m_height = height;
}

void CQuickBitmap8::Copy(const CQuickBitmap8& src)
{
    if (!src.IsValid() || &src == this)
        return;
    Create(src.m_width, src.m_height);
    std::memcpy(m_data, src.m_data, size_t(m_width) * m_height);
}

void CQuickBitmap8::FromRGBGray(const BYTE* rgb, int width, int height)
{
    if (!rgb)
        return;
    Create(width, height);
    if (!IsValid())
        return;
    for (int i = 0; i < height; ++i) {
        const BYTE* s = rgb + size_t(height - 1 - i) * width * 3;
        BYTE* d = m_data + size_t(i) * width;
        for (int x = 0; x < width; ++x, s += 3)
            d[x] = BYTE((s[0] + s[1] + s[2]) / 3);
    }
}

void CQuickBitmap8::Resize(int newWidth, int newHeight)
{
    if (!IsValid() || (newWidth == m_width && newHeight == m_height) || newWidth <= 0 ||
        newHeight <= 0)
        return;
    std::unique_ptr<BYTE[]> scaled(new (std::nothrow) BYTE[size_t(newWidth) * newHeight]);
    if (!scaled)
        AfxThrowMemoryException();
    C2PassScale<CDataBYTE> scaler;
    if (!scaler.Scale(m_data, m_width, m_height, scaled.get(), newWidth, newHeight))
        AfxThrowMemoryException();
    Create(newWidth, newHeight);
    std::memcpy(m_data, scaled.get(), size_t(newWidth) * newHeight);
}
