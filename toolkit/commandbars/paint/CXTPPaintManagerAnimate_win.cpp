// Popup animations: slide, unfold and fade of a finished popup image, and the rarely used
// items of an expanding menu growing into place.
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/paint/PaintManagerInternal.h"

#include <vector>

namespace {

// A 32-bit top-down section of w x h selected into its own memory DC.
class AnimationSurface {
public:
    // Either creation can fail, and the select runs only with both handles in hand, so a non-null
    // m_old later proves that bitmap and DC exist.
    AnimationSurface(HDC like, int w, int h)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the section top-down: the first row in m_bits is the top line of
        // the image.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap = ::CreateDIBSection(like, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc = ::CreateCompatibleDC(like);
        if (m_bitmap && m_dc)
            m_old = ::SelectObject(m_dc, m_bitmap);
    }
    // The old bitmap goes back into the DC first, because GDI does not delete a bitmap that is
    // still selected.
    ~AnimationSurface()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_dc)
            ::DeleteDC(m_dc);
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
    }
    // A copy would delete the same GDI handles a second time.
    AnimationSurface(const AnimationSurface&) = delete;
    AnimationSurface& operator=(const AnimationSurface&) = delete;

    BOOL IsValid() const { return m_old != nullptr && m_bits != nullptr; }
    HDC dc() const { return m_dc; }
    BYTE* bits() const { return static_cast<BYTE*>(m_bits); }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

}  // namespace

void CXTPPaintManager::AnimatePopup(CDC* target, CDC* source, CRect rc, int type)
{
    const int n = m_animationSteps;
    // Fewer than one step: no frames, and nothing divides by the count.
    if (n < 1)
        return;
    // Whole milliseconds per frame, the remainder dropped: 200 over 3 steps gives 66.
    const DWORD t = static_cast<DWORD>(m_animationTime / n);
    const int w = rc.Width(), h = rc.Height();
    switch (type) {
    case xtpAnimateSlide:
        for (int i = 1; i <= n; ++i) {
            const CRect part = XTPSlideFrameSource(i, n, rc);
            target->BitBlt(0, 0, part.Width(), part.Height(), source, part.left, part.top,
                           SRCCOPY);
            AnimationSleep(t);
        }
        break;
    case xtpAnimateUnfold:
        for (int i = 1; i <= n; ++i) {
            const CRect part = XTPUnfoldFrameSource(i, n, rc);
            target->BitBlt(0, 0, w, part.Height(), source, 0, part.top, SRCCOPY);
            AnimationSleep(t);
        }
        break;
    // The popup and what the target shows now are both copied before the first frame, so each
    // blend starts from the same background and not from the frame before.
    case xtpAnimateFade: {
        if (w <= 0 || h <= 0)
            return;
        AnimationSurface image(*target, w, h), screen(*target, w, h), blend(*target, w, h);
        if (!image.IsValid() || !screen.IsValid() || !blend.IsValid())
            return;
        ::BitBlt(image.dc(), 0, 0, w, h, *source, 0, 0, SRCCOPY);
        ::BitBlt(screen.dc(), 0, 0, w, h, *target, 0, 0, SRCCOPY);
        for (int k = 1; k <= XTPFadeFrameCount(n); ++k) {
            // Blending time counts towards the frame: with t at 20 and 8 ms spent, the sleep is
            // 12. A frame that takes t or longer skips the sleep, which also keeps the unsigned
            // difference from wrapping.
            const DWORD start = ::GetTickCount();
            XTPAlphaBlendPixels(blend.bits(), screen.bits(), w, h, image.bits(),
                                XTPFadeWeight(k, n));
            ::BitBlt(*target, rc.left, rc.top, w, h, blend.dc(), 0, 0, SRCCOPY);
            const DWORD spent = ::GetTickCount() - start;
            if (spent < t)
                AnimationSleep(t - spent);
        }
        break;
    }
    default:
        break;
    }
}

void CXTPPaintManager::AnimateExpanding(CXTPPopupBar* popup, CDC* target, CDC* source)
{
    const int n = m_animationSteps;
    if (n < 1 || !popup)
        return;
    const CRect client = XTPClientRect(popup);
    // Bands start at the top of each visible control whose rarely-used mark differs from the
    // previous visible one's.
    struct Band {
        int top;
        BOOL rarelyUsed;
    };
    // The first band starts at the client top as an ordinary one, so the border above the first
    // control keeps its height. Visible controls at 2 (ordinary), 24 and 46 (rarely used) and 68
    // (ordinary) give bands at 0, 24 and 68.
    std::vector<Band> bands{{0, FALSE}};
    CXTPControls* controls = popup->GetControls();
    BOOL previous = FALSE;
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        // Skipped before previous is updated, so an invisible control neither opens nor ends a
        // band.
        if (!control->IsVisible())
            continue;
        if (control->GetHiddenByUsage() != previous)
            bands.push_back({control->GetRect().top, control->GetHiddenByUsage()});
        previous = control->GetHiddenByUsage();
    }
    for (int i = 1; i <= n; ++i) {
        int y = 0;
        for (size_t b = 0; b < bands.size(); ++b) {
            const int top = bands[b].top;
            const int bottom = b + 1 < bands.size() ? bands[b + 1].top : client.bottom;
            const int height = bottom - top;
            const int shown =
                bands[b].rarelyUsed ? XTPExpandingBandHeight(height, i, n) : height;
            // The whole source band is squeezed into the height reached so far. y advances by the
            // same amount, which moves the bands below down as a rarely used one grows.
            if (height > 0 && shown > 0)
                target->StretchBlt(0, y, client.Width(), shown, source, 0, top, client.Width(),
                                   height, SRCCOPY);
            y += shown;
        }
        AnimationSleep(static_cast<DWORD>(m_animationTime / n));
    }
}
