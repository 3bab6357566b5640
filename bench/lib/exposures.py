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
