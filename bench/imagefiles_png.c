/* The peer for PNG in bench/imagefiles.sh: libpng alone, with its default settings.
 *   imagefiles_png read FILE.png          decode to memory
 *   imagefiles_png write IN.ppm OUT.png   encode an 8-bit RGB PPM
 *   imagefiles_png make OUT.ppm W H       the test picture: gradients with fine noise */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int make(const char* out, int w, int h)
{
    FILE* f = fopen(out, "wb");
    unsigned seed = 1;
    if (!f)
        return 1;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    unsigned char* row = malloc((size_t)w * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = (int)((seed >> 16) % 17) - 8;
            /* Integer arithmetic moves the red ramp from 32 to 221 across the row, and the noise
               of -8 to 8 widens that to 24 to 229. With w = 100, x = 50 and noise 8 the value is
               32 + 95 + 8 = 135. */
            int v = 32 + 190 * x / w + noise;
            row[3 * x] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            /* Halving truncates towards zero, so green gets noise of -4 to 4 and stays within 44
               to 211, which fits a byte without a clamp. */
            row[3 * x + 1] = (unsigned char)(48 + 160 * y / h + noise / 2);
            row[3 * x + 2] = (unsigned char)(64 + 96 * (x + y) / (w + h));
        }
        fwrite(row, 1, (size_t)w * 3, f);
    }
    free(row);
    return fclose(f) != 0;
}

static int readpng(const char* path)
{
    FILE* f = fopen(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    /* libpng reports a fatal error by jumping back to this setjmp, which then returns nonzero and
       ends the run with status 1. */
    if (!f || setjmp(png_jmpbuf(png)))
        return 1;
    png_init_io(png, f);
    png_read_info(png, info);
    /* Must come before png_read_update_info, which recomputes the row size: a 16-bit RGB row 100
       pixels wide then takes 300 bytes, not 600. */
    png_set_strip_16(png);
    png_read_update_info(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const size_t rowbytes = png_get_rowbytes(png, info);
    unsigned char* px = malloc(rowbytes * h);
    /* png_read_image wants a pointer to every row at once, because an interlaced picture is filled
       in over several passes. */
    png_bytep* rows = malloc(sizeof(png_bytep) * h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = px + rowbytes * y;
    png_read_image(png, rows);
    png_read_end(png, NULL);
    png_destroy_read_struct(&png, &info, NULL);
    fclose(f);
    free(rows);
    free(px);
    return 0;
}

static int writepng(const char* in, const char* out)
{
    FILE* f = fopen(in, "rb");
    int w, h, maxval;
    if (!f || fscanf(f, "P6 %d %d %d", &w, &h, &maxval) != 3)
        return 1;
    /* Skips the single whitespace byte after the maximum value; left in place, it would shift
       every sample by one byte. */
    fgetc(f);
    unsigned char* px = malloc((size_t)w * h * 3);
    if (fread(px, 1, (size_t)w * h * 3, f) != (size_t)w * h * 3)
        return 1;
    fclose(f);
    FILE* o = fopen(out, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    if (!o || setjmp(png_jmpbuf(png)))
        return 1;
    png_init_io(png, o);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, px + (size_t)w * 3 * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(px);
    /* Buffered bytes may reach the disk only at the close, so its failure counts as a failed
       write. */
    return fclose(o) != 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && !strcmp(argv[1], "read"))
        return readpng(argv[2]);
    if (argc == 4 && !strcmp(argv[1], "write"))
        return writepng(argv[2], argv[3]);
    if (argc == 5 && !strcmp(argv[1], "make"))
        return make(argv[2], atoi(argv[3]), atoi(argv[4]));
    fprintf(stderr, "usage: imagefiles_png read|write|make ...\n");
    return 2;
}
