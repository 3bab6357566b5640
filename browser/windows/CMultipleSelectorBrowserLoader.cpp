// The thumbnail browser's loader thread, its layout and icons, the picks' thumbnails and the
// large preview.
#include "browser/windows/CMultipleSelectorBrowser.h"

#include "browser/windows/BrowserDrawing.h"
#include "browser/SurfacePixels.h"

#include <algorithm>

namespace {

constexpr UINT kFallbackLoadingBitmap = 287;
// Taken off all four sides. Together with the minimum width below, it means that a client area
// narrower than 180 + 2 * 60 = 300 pixels opens no preview.
constexpr int kPreviewMargin = 60;
constexpr int kPreviewMinWidth = 180;
constexpr int kPreviewResizeMethod = 17;

// The names carry their own leading backslash. Files are decoded as PNG whatever their extension,
// including the .cme ones.
bool LoadIcon(CISImageEx& image, const char* name)
{
    const CString path = ProgramFolder() + name;
    return image.LoadFile(path, kFileTypePng, 0) == kImageOk;
}

}  // namespace

// The worker's loop: one pass over the cache, a pause, then another pass. The thumbnail size is
// read afresh each time, so a resize takes effect without restarting the thread. The pass also
// receives the stop flag, so it can end before it has gone through everything.
void CMultipleSelectorBrowser::Run()
{
    while (!StopRequested()) {
        m_cache.LoadPass(*m_source, m_thumbWidth.load(), m_thumbHeight.load(), m_stop, m_scratch,
                         [this] {
                             // Never touch the window from here: ask its own thread to repaint.
                             HWND target = m_repaintTarget.load();
                             if (target && !StopRequested())
                                 ::PostMessageA(target, kBrowserThumbnailReady, 0, 0);
                         });
        // Checked again so that a stop request during the pass does not cost one more wait.
        if (StopRequested())
            break;
        // The handle is this thread's own, which cannot end while it waits here, so the call
        // serves as a pause between polls.
        WaitWithMessagePump(&m_thread, kLoaderPollMs);
    }
}

void CMultipleSelectorBrowser::LoadFallbackLoadingIcon()
{
    // Tells DrawThumbnail that there is one still picture and no strip of frames. It is set before
    // loading, so it holds even if the resource is missing.
    m_loadingFrame = -1;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                       MAKEINTRESOURCEA(kFallbackLoadingBitmap),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The icon then stays empty, and cells that are still loading show just a dark box.
    if (!bitmap)
        return;
    if (m_loadingIcon.FromHBITMAP(bitmap) == kImageOk && m_loadingIcon.BitsPerPixel != 24)
        m_loadingIcon.ConvertTo24Bit();
    ::DeleteObject(bitmap);
    TintFallbackLoadingIcon(m_loadingIcon);
}

// The stars, the loading picture and the check overlay are loaded once and kept. The two folder
// icons are read again on each call, because they are scaled to the current thumbnail size and
// rescaling a scaled copy would lose quality.
void CMultipleSelectorBrowser::LoadIcons()
{
    if (m_star.IsEmpty())
        LoadIcon(m_star, "\\star1.cme");
    if (m_hotStar.IsEmpty())
        LoadIcon(m_hotStar, "\\star2.cme");
    if (m_loadingIcon.IsEmpty()) {
        if (LoadIcon(m_loadingIcon, "\\loading.png"))
            m_loadingFrame = 0;
        else
            LoadFallbackLoadingIcon();
    }
    // Loaded only once check-box mode is on, so switching the mode on later needs another
    // PrepareLayout to get the overlay.
    if (m_model.m_checkBoxMode && m_checkOverlay.IsEmpty()) {
        LoadIcon(m_checkOverlay, "\\checkbox.png");
        if (!m_checkOverlay.IsEmpty() && m_checkOverlay.BitsPerPixel != 24)
            m_checkOverlay.ConvertTo24Bit();
    }
    LoadIcon(m_folderIcon, "\\folder_b.cme");
    LoadIcon(m_folderUpIcon, "\\folder_c.cme");
    // Both icons are needed, and a zero width would break the division below.
    if (m_folderUpIcon.IsEmpty() || m_folderIcon.IsEmpty() || m_folderIcon.Width == 0)
        return;
    const double d = double(m_folderIcon.Height) / m_folderIcon.Width;
    const int tw = m_thumbWidth, th = m_thumbHeight;
    int iconW = tw, iconH = int(tw * d);
    // Fits to the width first and to the height if that is too tall. For thumbnails of 140 by 100,
    // an icon of 200 by 100 becomes 140 by 70, while one of 100 by 200 would be 280 high and so
    // becomes 50 by 100.
    if (iconH > th) {
        iconW = int(th / d);
        iconH = th;
    }
    if (iconW < 1 || iconH < 1)
        return;
    m_folderIcon.Resize(SIZE{iconW, iconH}, 0, 0);
    m_folderUpIcon.Resize(SIZE{iconW, iconH}, 0, 0);
}

// Can be called again after a layout change. The loader is started last and only if it is not
// running, so its first pass already sees the real thumbnail size.
void CMultipleSelectorBrowser::PrepareLayout()
{
    CRect rc;
    GetClientRect(&rc);
    // The model needs a non-zero column count by now. Ten pixels are kept for the scroll bar: 610
    // pixels in 4 columns give cells of 150.
    const int cell = (rc.Width() - 10) / m_model.m_columns;
    m_thumbWidth = cell - 10;
    m_thumbHeight = int(float(cell) * m_model.m_aspect) - 20;
    LoadIcons();
    if (!IsRunning())
        Start();
}

// Takes the cached thumbnail if there is one, and otherwise decodes the file on the calling
// thread. That path uses local images, since m_scratch belongs to the loader.
void CMultipleSelectorBrowser::GetThumbnailCopy(CISImageEx& destination, const CString& path)
{
    if (m_cache.CopyThumbnail(path, destination))
        return;
    CISImageEx scratch, fitted;
    const int tw = m_thumbWidth, th = m_thumbHeight;
    switch (LoadAndFit(*m_source, path, tw, th, scratch, fitted)) {
    case ThumbnailResult::Loaded:
        destination.TakeOver(fitted);
        break;
    case ThumbnailResult::ZeroSize:
        // A picture of zero size is replaced by a plain grey tile of the full thumbnail size.
        if (destination.CreateSize(SIZE{tw, th}, 24) == kImageOk)
            destination.Fill(RGB(128, 128, 128));
        break;
    case ThumbnailResult::Failed:
        break;   // the destination stays as it was
    }
}

// Closes an open preview whatever the index; otherwise opens one for an image. Folders, indexes
// out of range and names without a known image extension are ignored.
void CMultipleSelectorBrowser::TogglePreview(int index)
{
    if (!m_preview.IsEmpty()) {
        ClosePreview();
        return;
    }
    const auto& items = m_model.Items();
    if (index < 0 || index >= int(items.size()) || items[size_t(index)].isFolder)
        return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(kPreviewMargin, kPreviewMargin);
    if (area.Width() < kPreviewMinWidth)
        return;
    const CString path = items[size_t(index)].path;
    // Must come before LoadFile, which can then decode at a reduced size.
    m_preview.SetDecodeSizeHint(area.Width(), area.Height());
    const int point = path.ReverseFind('.');
    const int type = CISImageEx::GetFileTypeFromExtension(point >= 0 ? path.Mid(point) : CString());
    if (type == kFileTypeNone)
        return;
    if (m_preview.LoadFile(path, type, 0) != kImageOk) {
        // Leaves the preview empty after a failed load, because a non-empty one is what the other
        // handlers take as open.
        m_preview.Free();
        return;
    }
    // The caption gives the picture's full size where it is known, since the decoded size may be
    // smaller.
    m_previewCaption.Format("%s (%dx%d)", path.GetString(), m_preview.FullWidth ? m_preview.FullWidth : int(m_preview.Width),
                            m_preview.FullHeight ? m_preview.FullHeight : int(m_preview.Height));
    const int w = int(m_preview.Width), h = int(m_preview.Height);
    if (w > area.Width() || h > area.Height()) {
        // The larger ratio decides, so both sides fit. A picture of 1600 by 800 in an area of 800
        // by 600 has ratios 2 and 1.33, and is scaled by 1/2 to 800 by 400.
        float g = std::max(float(h) / float(area.Height()), float(w) / float(area.Width()));
        SIZE size{area.Width(), area.Height()};
        // The lower limit of 1 keeps a very long, thin picture from losing a side altogether.
        if (g > 0)
            size = SIZE{std::max(1, int((1.0f / g) * float(w))), std::max(1, int(float(h) * (1.0f / g)))};
        m_preview.Resize(size, kPreviewResizeMethod, 0);
    }
    Invalidate();
}
