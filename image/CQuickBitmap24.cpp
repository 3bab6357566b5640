// CQuickBitmap24: a packed 3-byte buffer, resampled with the two-pass scaler.
#include "image/CQuickBitmap24.h"

#include "image/C2PassScale.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>
#include <new>

CQuickBitmap24::~CQuickBitmap24() { Release(); }

void CQuickBitmap24::Release()
{
    delete[] m_data;
    m_data = nullptr;
    m_width = m_height = 0;
}

void CQuickBitmap24::Create(int width, int height)
{
    if (m_data && width == m_width && height == m_height) {
        std::memset(m_data, 0, size_t(width) * height * 3);
        return;
    }
    Release();
    if (width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * size_t(height) * 3;
    m_data = new (std::nothrow) BYTE[bytes];
    if (!m_data)
        AfxThrowMemoryException();
    std::memset(m_data, 0, bytes);
    m_width = width;
    m_height = height;
}

void CQuickBitmap24::Resize(int newWidth, int newHeight)
{
    if (!IsValid() || (newWidth == m_width && newHeight == m_height) || newWidth <= 0 ||
        newHeight <= 0)
        return;
    BYTE* scaled = new (std::nothrow) BYTE[size_t(newWidth) * size_t(newHeight) * 3];
    if (!scaled)
        AfxThrowMemoryException();
    C2PassScale<CDataRGB_UBYTE> scaler;
    if (!scaler.Scale(m_data, m_width, m_height, scaled, newWidth, newHeight)) {
        delete[] scaled;
        AfxThrowMemoryException();
    }
    delete[] m_data;
    m_data = scaled;
    m_width = newWidth;
    m_height = newHeight;
}

void CQuickBitmap24::CopyRect(const BYTE* src, int srcWidth, int srcHeight, int left, int top,
                              int right, int bottom, double scale)
{
    if (!src || srcWidth < 1 || srcHeight < 1 || src == m_data)
        return;
    left = std::clamp(std::max(left, 0), 0, srcWidth - 1);
    top = std::clamp(std::max(top, 0), 0, srcHeight - 1);
    right = std::clamp(std::max(right, 0), 0, srcWidth);
    bottom = std::clamp(std::max(bottom, 0), 0, srcHeight);
    const int width = std::max(right - left, 10);
    const int height = std::max(bottom - top, 10);
    Create(width, height);
    const int copyWidth = std::min(width, srcWidth - left);
    for (int i = 0; i < height && top + i < srcHeight; ++i)
        std::memcpy(m_data + size_t(i) * width * 3,
                    src + (size_t(top + i) * srcWidth + left) * 3, size_t(copyWidth) * 3);
    if (scale != 1.0)
        Resize(int(width * scale), int(height * scale));
}
