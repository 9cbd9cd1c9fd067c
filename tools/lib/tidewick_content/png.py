"""PNG files through cairo (libpng): written without time stamps, so the same pixels always
give the same bytes; and read back to check that a file decodes."""

import io
import os

from .errors import require


def write(surface, path):
    """Writes a cairo image surface as PNG; the folder is created when missing."""
    buffer = io.BytesIO()
    surface.write_to_png(buffer)
    data = buffer.getvalue()
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    temp = path + ".tmp"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)


def surface_from_rgba(rgba):
    """A cairo ARGB32 surface from an H x W x 4 uint8 array of straight (not premultiplied) RGBA."""
    cairo = require("cairo")
    np = require("numpy")
    h, w, _ = rgba.shape
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surface.get_stride()
    a = rgba[:, :, 3].astype(np.uint32)
    premultiplied = [(rgba[:, :, k].astype(np.uint32) * a + 127) // 255 for k in range(3)]
    pixels = (a << 24) | (premultiplied[0] << 16) | (premultiplied[1] << 8) | premultiplied[2]
    buf = np.ndarray((h, stride // 4), dtype=np.uint32, buffer=surface.get_data())
    buf[:, :w] = pixels
    surface.mark_dirty()
    return surface


def rgba_from_surface(surface):
    """The straight RGBA pixels of a cairo ARGB32 surface as an H x W x 4 uint8 array."""
    np = require("numpy")
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    raw = np.ndarray((h, stride // 4), dtype=np.uint32, buffer=surface.get_data())[:, :w]
    a = (raw >> 24) & 255
    out = np.zeros((h, w, 4), dtype=np.uint8)
    safe = np.maximum(a, 1)
    for k, shift in enumerate((16, 8, 0)):
        c = (raw >> shift) & 255
        out[:, :, k] = np.where(a > 0, np.minimum((c * 255 + safe // 2) // safe, 255), 0)
    out[:, :, 3] = a
    return out


def read(path):
    """Decodes a PNG file into a cairo surface; raises an error when it does not decode."""
    cairo = require("cairo")
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        raise ValueError("not a PNG file")
    return cairo.ImageSurface.create_from_png(io.BytesIO(data))
