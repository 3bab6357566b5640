// The thumbnail cache: slots, the loader's pass over a fake codec, load-and-fit, the tiles,
// and the loader and the painting on two threads.
#include "browser/ThumbnailCache.h"

#include "tests/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <thread>

namespace {

// Serves images of a given size per path; a missing path fails. Optionally blocks inside Load
// until the test lets it go.
class FakeSource : public ThumbnailSource {
public:
    // Counts the call, notes the requested size and then answers from the sizes map. With block
    // set it first announces itself and waits, which holds the loader at a known point between
    // choosing a slot and storing the result.
    int Load(CISImageEx& image, const CString& path, int width, int height) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++calls[path.GetString()];
        hint = {width, height};
        if (block) {
            entered = true;
            m_changed.notify_all();
            // The wait gives up m_lock while it sleeps, otherwise Release could not take the lock
            // to clear block.
            m_changed.wait(lock, [&] { return !block; });
        }
        const auto it = sizes.find(path.GetString());
        if (it == sizes.end())
            return kImageEmpty;
        // A width of 0 stands for a file that decodes without error but holds no picture: the call
        // succeeds and the image is left freed.
        if (it->second.cx == 0) {
            image.Free();
            return kImageOk;
        }
        MakePattern(image, UINT(it->second.cx), UINT(it->second.cy));
        return kImageOk;
    }
    // Returns once a load is inside Load. The entered flag is not cleared again, so a source
    // serves one such meeting.
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return entered; });
    }
    // Changes block under the same lock the waiting load uses, so the wake-up cannot slip in
    // between its check and its sleep.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        block = false;
        m_changed.notify_all();
    }

    // The tests fill sizes and set block before they start a loader thread; after that the loader
    // reads them inside Load.
    std::map<std::string, SIZE> sizes;
    std::map<std::string, int> calls;
    SIZE hint{};
    bool block = false;
    bool entered = false;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// Searches the slots in order for a path and gives -1 when no slot holds it. Only valid for tests
// that do not care about the loader moving on between two State calls.
int FindSlot(const ThumbnailCache& cache, const char* path)
{
    for (int i = 0; i < cache.SlotCount(); ++i)
        if (cache.State(i).path == path)
            return i;
    return -1;
}

// Assumes three bytes per pixel and steps by the row size, since rows may be padded.
const BYTE* PixelAt(const CISImageEx& img, int x, int y)
{
    return img.GetPixels() + size_t(y) * img.GetRowBytes() + size_t(x) * 3;
}

void ExpectRgb(const CISImageEx& img, int x, int y, int r, int g, int b)
{
    const BYTE* p = PixelAt(img, x, y);
    EXPECT_EQ(r, p[0]) << x << "," << y;
    EXPECT_EQ(g, p[1]) << x << "," << y;
    EXPECT_EQ(b, p[2]) << x << "," << y;
}

// A stop flag that stays 0, for passes run to their end on the test's own thread.
std::atomic<BYTE> g_noStop{0};

}  // namespace

TEST(ThumbnailCacheTest, RequestsShareASlotPerPathAndWrapAroundTheRing)
{
    ThumbnailCache cache;
    cache.Request("a");
    cache.Request("a");
    EXPECT_EQ(0, FindSlot(cache, "a"));
    // "a" holds slot 0, so "1" to "199" fill slots 1 to 199. If the second request for "a" had
    // taken a slot of its own, each of them would sit one further on.
    for (int i = 1; i < kThumbnailSlotCount; ++i)
        cache.Request(CString(std::to_string(i).c_str()));
    EXPECT_EQ(kThumbnailSlotCount - 1, FindSlot(cache, "199"));
    cache.Request("next");   // the ring is full: slot 0 is taken from "a"
    EXPECT_EQ(0, FindSlot(cache, "next"));
    EXPECT_EQ(-1, FindSlot(cache, "a"));

    // Clearing the marks keeps paths and slots, so "5" is still in slot 5 and its request finds it
    // there. Slot 6 stays unmarked because nothing asked for it again.
    cache.ClearWanted();
    EXPECT_EQ(0, cache.State(5).wanted);
    cache.Request("5");   // an existing path is only marked wanted
    EXPECT_EQ(1, cache.State(5).wanted);
    EXPECT_EQ(0, cache.State(6).wanted);

    cache.Reset();
    for (int i = 0; i < kThumbnailSlotCount; ++i)
        ASSERT_TRUE(cache.State(i).path.IsEmpty());
}

TEST(ThumbnailCacheTest, FitKeepsAspectNeverEnlargesAndKeepsOnePixel)
{
    // w and h are the picture, tw and th the box, ew and eh the expected size. The tighter side
    // sets the scale and the other is rounded down: 1000 * 130 / 4000 = 32.5 gives 32. For 100000
    // x 2 the height would come to 0 and is raised to 1.
    struct Case {
        UINT w, h;
        int tw, th;
        LONG ew, eh;
    } cases[] = {
        {1, 1, 180, 130, 1, 1},           // copied, not enlarged
        {180, 130, 180, 130, 180, 130},   // exactly the box
        {4000, 1000, 180, 130, 180, 45},  // tw x 1000 / (4000 / tw)
        {4000, 1000, 130, 95, 130, 32},
        {1000, 4000, 180, 130, 32, 130},
        {100000, 2, 180, 130, 180, 1},    // at least one pixel high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                     std::to_string(c.tw) + "x" + std::to_string(c.th));
        const SIZE s = FitThumbnailSize(c.w, c.h, c.tw, c.th);
        EXPECT_EQ(c.ew, s.cx);
        EXPECT_EQ(c.eh, s.cy);
    }
    // The formula itself for a range of widths: 4000 x 1000 is tw wide, 1000 / (4000 / tw) high.
    for (int tw = 20; tw <= 300; ++tw) {
        // A box height of 1000 is never the tighter side here, since the fitted height is at most
        // 300 / 4 = 75, so the width alone sets the scale.
        const SIZE s = FitThumbnailSize(4000, 1000, tw, 1000);
        ASSERT_EQ(tw, s.cx) << tw;
        // The scale is built in float as the inverse of 4000 / tw and only then multiplied. Floats
        // can land just under a whole number and lose a pixel in the cast, so the test keeps this
        // exact order of steps.
        ASSERT_EQ(std::max(1, int(1000.0f * (1.0f / (4000.0f / float(tw))))), s.cy) << tw;
    }
}

TEST(ThumbnailCacheTest, LoaderFillsOnlyWantedSlotsAtThumbnailSize)
{
    FakeSource source;
    source.sizes = {{"big", SIZE{4000, 1000}}, {"small", SIZE{20, 10}}, {"unwanted", SIZE{5, 5}}};
    ThumbnailCache cache;
    cache.Request("unwanted");
    // This takes the mark off "unwanted" but leaves its slot in the ring; the two requests that
    // follow mark only their own slots.
    cache.ClearWanted();
    cache.Request("big");
    cache.Request("small");
    CISImageEx scratch;
    int repaints = 0;
    // The pass returns the number of pictures it stored and calls the function once for each of
    // them.
    EXPECT_EQ(2, cache.LoadPass(source, 180, 130, g_noStop, scratch, [&] { ++repaints; }));
    EXPECT_EQ(2, repaints);
    // The source is told the box size, so a decoder can choose a reduced scale before the picture
    // is fitted.
    EXPECT_EQ(180, source.hint.cx);
    EXPECT_EQ(130, source.hint.cy);
    const auto big = cache.State(FindSlot(cache, "big"));
    EXPECT_EQ(1, big.loaded);
    EXPECT_EQ(180u, big.width);
    EXPECT_EQ(45u, big.height);
    const auto small = cache.State(FindSlot(cache, "small"));
    EXPECT_EQ(20u, small.width);
    EXPECT_EQ(10u, small.height);
    EXPECT_EQ(0, cache.State(FindSlot(cache, "unwanted")).loaded);
    EXPECT_EQ(0, source.calls["unwanted"]);

    // The copy for a pick takes the cached picture without reading the file again.
    CISImageEx copy;
    EXPECT_TRUE(cache.CopyThumbnail("small", copy));
    EXPECT_EQ(20u, copy.Width);
    EXPECT_EQ(1, source.calls["small"]);
    // A slot that exists but was never loaded has no picture to copy, so the call reports false.
    EXPECT_FALSE(cache.CopyThumbnail("unwanted", copy));
}

// A failed load is stored as a tile of the full box size and counts as an answer. That keeps a
// broken file from being read again at each paint, until Reset drops the slot.
TEST(ThumbnailCacheTest, FailedFileGetsFailureTileAndOneTryPerRequest)
{
    FakeSource source;   // knows no file: every load fails
    ThumbnailCache cache;
    CISImageEx scratch;
    cache.Request("bad.jpg");
    cache.LoadPass(source, 40, 30, g_noStop, scratch, nullptr);
    cache.Request("bad.jpg");   // painted again: still the same request
    cache.LoadPass(source, 40, 30, g_noStop, scratch, nullptr);
    EXPECT_EQ(1, source.calls["bad.jpg"]);

    CISImageEx tile;
    ASSERT_TRUE(cache.CopyThumbnail("bad.jpg", tile));
    EXPECT_EQ(40u, tile.Width);
    EXPECT_EQ(30u, tile.Height);
    ExpectRgb(tile, 5, 29, 132, 139, 149);   // below the only diagonal, away from the text
    ExpectRgb(tile, 39, 0, 255, 0, 0);       // it runs from the top-right corner
    ExpectRgb(tile, 0, 29, 255, 0, 0);       // to the bottom-left one
    ExpectRgb(tile, 0, 0, 132, 139, 149);    // the other diagonal is not drawn

    cache.Reset();   // navigation: a new request tries again
    cache.Request("bad.jpg");
    cache.LoadPass(source, 40, 30, g_noStop, scratch, nullptr);
    EXPECT_EQ(2, source.calls["bad.jpg"]);
}

// Success with an empty image is a third outcome beside a picture and a failure, and it has a tile
// of its own, with a different ground and both diagonals.
TEST(ThumbnailCacheTest, ZeroSizeImageGetsGreyTileWithBothDiagonals)
{
    FakeSource source;
    source.sizes = {{"empty.png", SIZE{0, 0}}};
    ThumbnailCache cache;
    CISImageEx scratch;
    cache.Request("empty.png");
    cache.LoadPass(source, 40, 30, g_noStop, scratch, nullptr);
    CISImageEx tile;
    ASSERT_TRUE(cache.CopyThumbnail("empty.png", tile));
    ExpectRgb(tile, 0, 0, 255, 0, 0);
    ExpectRgb(tile, 39, 29, 255, 0, 0);
    ExpectRgb(tile, 39, 0, 255, 0, 0);
    // At x = 30 the diagonals pass near y = 7 and y = 22, so y = 15 shows the plain ground between
    // them.
    ExpectRgb(tile, 30, 15, 128, 128, 128);
}

// Changes the cache while a load is under way and checks that its result is thrown away. A stale
// picture stored here would show under the wrong request.
TEST(ThumbnailCacheTest, ResetOrReassignDuringALoadNeverStoresTheStaleResult)
{
    enum class Change { Reset, ResetAndRequestAgain, SlotTakenByRing, Stop };
    for (Change change : {Change::Reset, Change::ResetAndRequestAgain, Change::SlotTakenByRing,
                          Change::Stop}) {
        SCOPED_TRACE(int(change));
        FakeSource source;
        source.sizes = {{"a.jpg", SIZE{50, 40}}};
        // Set before the thread starts, so the very first load is sure to stop inside the source.
        source.block = true;
        ThumbnailCache cache;
        cache.Request("a.jpg");
        std::atomic<BYTE> stop{0};
        int stored = -1;
        std::thread loader([&] {
            CISImageEx scratch;
            stored = cache.LoadPass(source, 40, 30, stop, scratch, nullptr);
        });
        // From here the loader has chosen its slot and sits in Load. The calls below have to get
        // through while it waits, so the cache must not hold a lock across Load: Reset would wait
        // for the loader and the loader for Release.
        source.WaitEntered();
        switch (change) {
        case Change::Reset:
            cache.Reset();
            break;
        case Change::ResetAndRequestAgain:
            // The slot holds the same path again afterwards, so comparing paths alone could not
            // tell that the finished load belongs to the earlier request.
            cache.Reset();
            cache.Request("a.jpg");   // same path, new request: the old load is still stale
            break;
        case Change::SlotTakenByRing:
            // As many new paths as there are slots go once round the whole ring, so the slot of
            // "a.jpg" is certain to be taken over.
            for (int i = 0; i < kThumbnailSlotCount; ++i)
                cache.Request(CString(("o" + std::to_string(i)).c_str()));
            break;
        case Change::Stop:
            // The slot and its request stay valid in this case; the result is dropped only because
            // stop was set during the load.
            stop = 1;
            break;
        }
        source.Release();
        // The join comes before the checks because stored is a plain int written by the other
        // thread.
        loader.join();
        EXPECT_EQ(0, stored);
        const int slot = FindSlot(cache, "a.jpg");
        // After a plain Reset or a full turn of the ring the path has no slot. In the other two
        // cases the slot is there and must still be unloaded.
        if (slot >= 0) {
            EXPECT_EQ(0, cache.State(slot).loaded);
            EXPECT_EQ(0u, cache.State(slot).width);
        }
    }
}

// Runs a loader without pause against a paint loop that clears marks, requests, reads and resets,
// then checks each stored picture against its slot's path.
TEST(ThumbnailCacheTest, PaintingAndLoaderOnTwoThreads)
{
    FakeSource source;
    // There are more paths than slots, so the ring keeps taking slots over during the run. The
    // sizes lie on both sides of the 40 x 30 box, so some pictures are shrunk and others copied as
    // they are.
    for (int i = 0; i < 300; ++i)
        source.sizes["f" + std::to_string(i)] = SIZE{LONG(10 + i % 50), LONG(8 + i % 30)};
    ThumbnailCache cache;
    std::atomic<BYTE> stop{0};
    std::atomic<int> repaints{0};
    std::thread loader([&] {
        CISImageEx scratch;
        while (!stop)
            cache.LoadPass(source, 40, 30, stop, scratch, [&] { ++repaints; });
    });
    // The painting thread: clear, request the visible cells, read what is there; navigation
    // resets now and then.
    for (int frame = 0; frame < 300; ++frame) {
        cache.ClearWanted();
        for (int cell = 0; cell < 40; ++cell) {
            // Each frame moves on by 7 paths, like scrolling: frame 0 shows f0 to f39 and frame 1
            // shows f7 to f46, so most cells are found and a few are new.
            const CString path(("f" + std::to_string((frame * 7 + cell) % 300)).c_str());
            // The picture is looked at only inside the callback and no reference to the slot is
            // kept afterwards, because the loader or a later request may change it.
            const bool found = cache.WithSlot(path, [&](ThumbnailSlot& slot) {
                slot.wanted = 1;
                if (slot.loaded && !slot.thumbnail.IsEmpty()) {
                    EXPECT_LE(slot.thumbnail.Width, 40u);
                }
            });
            if (!found)
                cache.Request(path);
        }
        // Resets fall on frames 25, 75 and so on up to 275, so the last frames still request their
        // cells after the final reset.
        if (frame % 50 == 25)
            cache.Reset();
    }
    // The last paint's cells are loaded before long.
    const int before = repaints.load();
    const auto start = std::chrono::steady_clock::now();
    // Waits for one more stored picture, and the 10 seconds end the wait if none comes.
    while (repaints.load() == before &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = 1;
    loader.join();
    EXPECT_GT(repaints.load(), 0);
    // Every stored thumbnail is the fitted picture of its own slot's path.
    int checked = 0;
    // The loader has been joined, so slots and the sizes map can be read here without another
    // thread changing them.
    for (int i = 0; i < cache.SlotCount(); ++i) {
        const auto slot = cache.State(i);
        if (!slot.loaded)
            continue;
        const SIZE picture = source.sizes[slot.path.GetString()];
        const SIZE fitted = FitThumbnailSize(UINT(picture.cx), UINT(picture.cy), 40, 30);
        EXPECT_EQ(UINT(fitted.cx), slot.width) << slot.path.GetString();
        EXPECT_EQ(UINT(fitted.cy), slot.height) << slot.path.GetString();
        ++checked;
    }
    // Without this the loop above would also pass if no slot had been loaded at all.
    EXPECT_GT(checked, 0);
}

TEST(ThumbnailCacheTest, JpegFilesDecodedOnTwoThreadsAtOnceMatchOneThread)
{
    // The reduced-scale setting is per call: a small thumbnail on one thread and a large one on
    // the other never take each other's scale.
    BrowserTempFolder folder;
    CISImageEx picture;
    MakePattern(picture, 640, 480, 3);
    const std::string path = folder.Path("p.jpg");
    ASSERT_EQ(kImageOk, picture.SaveFile(path.c_str(), kFileTypeJpeg));
    ImageFileThumbnailSource source;
    // Each call brings its own scratch image, so the threads share only the source.
    auto load = [&](int tw, int th, CISImageEx& out) {
        CISImageEx scratch;
        return LoadAndFit(source, path.c_str(), tw, th, scratch, out);
    };
    CISImageEx smallRef, largeRef;
    // The references are made one after the other before any thread starts, so they show what each
    // size looks like undisturbed. 640 x 480 has the shape of both boxes, so the widths come out
    // as exactly 60 and 600.
    ASSERT_EQ(ThumbnailResult::Loaded, load(60, 45, smallRef));
    ASSERT_EQ(ThumbnailResult::Loaded, load(600, 450, largeRef));
    ASSERT_EQ(60u, smallRef.Width);
    ASSERT_EQ(600u, largeRef.Width);

    auto worker = [&](int tw, int th, const CISImageEx& ref, int& bad) {
        bad = 0;
        for (int i = 0; i < 20; ++i) {
            CISImageEx out;
            // The sizes are compared first because memcmp reads as many bytes as the reference
            // has; a smaller picture would be read past its end.
            const bool same = load(tw, th, out) == ThumbnailResult::Loaded &&
                              out.Width == ref.Width && out.Height == ref.Height &&
                              std::memcmp(out.GetPixels(), ref.GetPixels(),
                                          size_t(ref.GetRowBytes()) * ref.Height) == 0;
            bad += same ? 0 : 1;
        }
    };
    // Starting at -1 makes the final check fail if a worker never ran, since the worker itself
    // begins by setting 0.
    int badSmall = -1, badLarge = -1;
    // std::thread copies its arguments, so cref and ref are needed to pass the reference picture
    // and the counter themselves. Each thread has its own counter, which is read only after the
    // join.
    std::thread a(worker, 60, 45, std::cref(smallRef), std::ref(badSmall));
    std::thread b(worker, 600, 450, std::cref(largeRef), std::ref(badLarge));
    a.join();
    b.join();
    EXPECT_EQ(0, badSmall);
    EXPECT_EQ(0, badLarge);
}
