/* The peer for the 16-bit TIFF in bench/export.sh: libtiff writing the same samples.
 *   export_tiff IN.ppm OUT.tif [RUNS]   reads an 8-bit PPM, widens it to 16 bits (v x 257) and
 *                                       times only the writes; prints the best of RUNS in ms */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <tiffio.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int write_tiff(const char* out, const uint16_t* s, uint32_t w, uint32_t h)
{
    TIFF* tif = TIFFOpen(out, "w");
    if (!tif)
        return 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    const tmsize_t bytes = (tmsize_t)w * h * 6;
    const int ok = TIFFWriteEncodedStrip(tif, 0, (void*)s, bytes) == bytes;
    TIFFClose(tif);
    return !ok;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const int runs = argc > 3 ? atoi(argv[3]) : 5;
    FILE* f = fopen(argv[1], "rb");
    unsigned w = 0, h = 0, maxval = 0;
    if (!f || fscanf(f, "P6 %u %u %u", &w, &h, &maxval) != 3 || maxval != 255)
        return 1;
    fgetc(f);
    const size_t n = (size_t)w * h * 3;
    unsigned char* rgb = malloc(n);
    uint16_t* s = malloc(n * 2);
    if (!rgb || !s || fread(rgb, 1, n, f) != n)
        return 1;
    fclose(f);
    for (size_t i = 0; i < n; ++i)
        s[i] = (uint16_t)(rgb[i] * 257);
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const double t0 = now_ms();
        if (write_tiff(argv[2], s, w, h))
            return 1;
        const double t = now_ms() - t0;
        if (t < best)
            best = t;
    }
    printf("%.1f\n", best);
    free(rgb);
    free(s);
    return 0;
}
