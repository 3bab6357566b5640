// Splits a row range over the machine's cores.
#pragma once

#include <functional>

// body(y0, y1) handles rows [y0, y1). Bands never share a row, and the split depends only on
// height, width and minPixels, never on the cores or timing, so a kernel that writes only its own rows gives
// the same bytes for any number of cores. Calls made from inside a band run on that thread.
// minPixels is the least work a band gets, in pixels of the given width.
void ParallelRows(int height, const std::function<void(int y0, int y1)>& body, int width = 1,
                  int minPixels = 16384);

// The same split, with the band index for per-band partial results (histograms, sums) that
// the caller merges in band order afterwards.
int ParallelBandCount(int height, int width = 1, int minPixels = 16384);
void ParallelRowsIndexed(int height, const std::function<void(int band, int y0, int y1)>& body,
                         int width = 1, int minPixels = 16384);

// Worker count used by ParallelRows; 1 forces serial execution (tests, benchmarks).
int ParallelThreadCount();
void SetParallelThreadCount(int threads);
