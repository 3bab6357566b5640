// Browser thumbnails: the loader's load-and-fit of 5472 x 3648 JPEGs into 228 x 158 cells, one
// thread; and a navigation at 1920 x 1080 until the last visible thumbnail is in, with the number
// of repaints the loader asked for. bench/browser.sh runs it beside vipsthumbnail, ImageMagick
// and gdk-pixbuf-thumbnailer on the same folder.
#include "browser/BrowserModel.h"
#include "browser/CThread.h"
#include "browser/ThumbnailCache.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kCellWidth = 238;   // (1920 - 10) / 8 columns
constexpr int kThumbWidth = 228, kThumbHeight = 158;

// The browser keeps backslashes; natively the image files are opened with slashes.
CString NativePath(CString path)
{
    path.Replace('\\', '/');
    return path;
}

std::string Folder()
{
    const char* dir = std::getenv("ZELIM_BENCH_THUMBS");
    return dir ? dir : "bench/out/browser-thumbs";
}

void BM_LoadAndFitFolder(benchmark::State& state)
{
    BrowserModel model(SystemFileSystem());
    model.Navigate(Folder().c_str());
    std::vector<CString> files;
    for (const BrowserItem& item : model.Items())
        if (!item.isFolder)
            files.push_back(NativePath(item.path));
    if (files.empty()) {
        state.SkipWithError("no pictures: run bench/browser.sh");
        return;
    }
    ImageFileThumbnailSource source;
    for (auto _ : state) {
        for (const CString& path : files) {
            CISImageEx scratch, thumb;
            if (LoadAndFit(source, path, kThumbWidth, kThumbHeight, scratch, thumb) !=
                ThumbnailResult::Loaded)
                state.SkipWithError("a picture did not load");
            benchmark::DoNotOptimize(thumb.GetPixels());
        }
    }
    state.counters["files"] = double(files.size());
    // Seconds per file (printed with an SI prefix: 120m is 120 ms).
    state.counters["per_file"] = benchmark::Counter(
        double(files.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadAndFitFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The browser's loader on its own thread, fed by a stand-in for painting.
class Loader : public CThread {
public:
    explicit Loader(ThumbnailCache& cache) : m_cache(cache) {}
    ~Loader() override
    {
        Stop();
        WaitUntilEnded();
    }
    void Run() override
    {
        CISImageEx scratch;
        while (!StopRequested()) {
            m_cache.LoadPass(m_source, kThumbWidth, kThumbHeight, m_stop, scratch,
                             [this] { repaints.fetch_add(1); });
            if (!StopRequested())
                WaitWithMessagePump(&m_thread, 100);
        }
    }
    std::atomic<int> repaints{0};

private:
    ThumbnailCache& m_cache;
    ImageFileThumbnailSource m_source;
};

void BM_NavigateToLastVisibleThumbnail(benchmark::State& state)
{
    const int width = 1920, height = 1080;
    int paints = 0;
    for (auto _ : state) {
        BrowserModel model(SystemFileSystem());
        model.UpdateColumns(width);
        model.Navigate(Folder().c_str());
        ThumbnailCache cache;
        // The paint: the file cells that overlap the client.
        auto paint = [&] {
            cache.ClearWanted();
            int visibleFiles = 0, loaded = 0;
            for (int i = 0; i < int(model.Items().size()); ++i) {
                const RECT cell = model.CellRect(i, width);
                if (cell.top >= height || model.Items()[size_t(i)].isFolder)
                    continue;
                ++visibleFiles;
                const CString path = NativePath(model.Items()[size_t(i)].path);
                if (!cache.WithSlot(path, [&](ThumbnailSlot& s) {
                        s.wanted = 1;
                        loaded += s.loaded;
                    }))
                    cache.Request(path);
            }
            return loaded == visibleFiles;
        };
        Loader loader(cache);
        paints = 1;
        paint();
        loader.Start();
        int seen = 0;
        for (;;) {
            const int now = loader.repaints.load();
            if (now != seen) {
                seen = now;
                ++paints;   // one paint per repaint request, as the window coalesces none
                if (paint())
                    break;
            }
        }
        loader.Stop();
    }
    state.counters["paints"] = paints;
    state.counters["cell_width"] = kCellWidth;
}
BENCHMARK(BM_NavigateToLastVisibleThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
