"""Helpers of the bench scene renderers: the pixel grid and a bracket of 8-bit exposures."""
import numpy as np
import cv2


def grid(W, H):
    """Pixel coordinates x, y and their 0-1 fractions u, v, all float32 H x W."""
    y, x = np.mgrid[0:H, 0:W].astype(np.float32)
    return x, y, x / W, y / H


def write_bracket(scene, out, prefix, tiff_params=()):
    """-2, 0 and +2 EV of a radiance scene as sRGB-like 8-bit raw RGB and BGR TIFF files."""
    for name, ev in (("m2", -2), ("0", 0), ("p2", 2)):
        img = np.clip(scene * (0.25 * 2.0 ** ev), 0, 1) ** (1 / 2.2)
        rgb = (img * 255 + 0.5).astype(np.uint8)
        rgb.tofile(f"{out}/{prefix}-{name}.rgb")
        cv2.imwrite(f"{out}/{prefix}-{name}.tif", rgb[..., ::-1], list(tiff_params))


def hdr_scene(W, H):
    """Radiance over about 14 stops: sky gradient, a sun, a shaded textured ground, a lit
    window; float32 H x W x 3."""
    x, y, u, v = grid(W, H)
    rng = np.random.default_rng(11)
    sky = (2.0 + 6.0 * (1 - v))[..., None] * np.array([0.65, 0.8, 1.0], np.float32)
    ground = (0.02 + 0.3 * (0.5 + 0.5 * np.sin(x * 0.043) * np.cos(y * 0.027)))[..., None] \
        * np.array([0.9, 0.7, 0.45], np.float32)
    scene = np.where((v < 0.5 + 0.06 * np.sin(u * 7))[..., None], sky, ground)
    scene += np.exp(-((u - 0.75) ** 2 + (v - 0.18) ** 2) / 0.0004)[..., None] * 80
    scene += ((abs(u - 0.25) < 0.05) & (abs(v - 0.8) < 0.07))[..., None] \
        * np.array([3.0, 2.4, 1.5])
    return (scene * (1 + 0.06 * rng.standard_normal((H, W, 1)))).astype(np.float32)


def write_hdr_bracket(out, W, H):
    """The hdr scene's bracket as bench/out/hdr-*.rgb and uncompressed hdr-*.tif (so the
    peers' loading costs about what reading our raw buffers does)."""
    write_bracket(hdr_scene(W, H), out, "hdr", [cv2.IMWRITE_TIFF_COMPRESSION, 1])


def write_shifted_jpeg_bracket(out, W, H, shifts, margin=32):
    """The hdr scene's -2, 0 and +2 EV as quality-95 JPEGs $out/shift-{m2,0,p2}.jpg of W x H,
    each showing the scene at (x + dx, y + dy) for its (dx, dy) in shifts: the alignment
    offset that brings it onto the 0 EV exposure is (dx, dy)."""
    scene = hdr_scene(W + 2 * margin, H + 2 * margin)
    for name, ev in (("m2", -2), ("0", 0), ("p2", 2)):
        dx, dy = shifts[name]
        crop = scene[margin + dy:margin + dy + H, margin + dx:margin + dx + W]
        img = np.clip(crop * (0.25 * 2.0 ** ev), 0, 1) ** (1 / 2.2)
        bgr = (img[..., ::-1] * 255 + 0.5).astype(np.uint8)
        cv2.imwrite(f"{out}/shift-{name}.jpg", bgr, [cv2.IMWRITE_JPEG_QUALITY, 95])
