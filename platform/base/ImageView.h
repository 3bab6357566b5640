// Non-owning view of pixel rows: how pixels travel between the engine's functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// stride is the signed distance in bytes from one row to the next, so a bottom-up buffer is
// viewed with its last row as `data` and a negative stride; Row(y) hides the flip.
template <typename T>
struct ImageViewOf {
    T* data = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    int channels = 0;

    T* Row(int y) const
    {
        using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(data) + stride * y);
    }
    bool Empty() const { return !data || width <= 0 || height <= 0; }
};

using ImageView = ImageViewOf<uint8_t>;
using ConstImageView = ImageViewOf<const uint8_t>;
