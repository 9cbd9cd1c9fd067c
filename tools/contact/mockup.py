"""Page mock-ups for reviewing the art before (and beside) the game: widgets placed by the
pages' own positions and drawn the way the widget kinds draw them (button frames, nine-part
frames, centred captions, wrapped labels, spinner arrows, scroll bars)."""

import os

from tidewick_content import preview
from tidewick_content.errors import require

np = require("numpy")


def stretch(rgba, w, h):
    """Bilinear resize of an RGBA array to w x h (premultiplied, so edges stay clean)."""
    w, h = max(int(w), 1), max(int(h), 1)
    src = rgba.astype(np.float32)
    a = src[:, :, 3:4] / 255.0
    pre = np.concatenate([src[:, :, :3] * a, src[:, :, 3:4]], axis=2)
    sh, sw = rgba.shape[:2]
    ys = (np.arange(h) + 0.5) * sh / h - 0.5
    xs = (np.arange(w) + 0.5) * sw / w - 0.5
    y0 = np.clip(np.floor(ys).astype(int), 0, sh - 1)
    x0 = np.clip(np.floor(xs).astype(int), 0, sw - 1)
    y1 = np.clip(y0 + 1, 0, sh - 1)
    x1 = np.clip(x0 + 1, 0, sw - 1)
    fy = np.clip(ys - y0, 0, 1)[:, None, None]
    fx = np.clip(xs - x0, 0, 1)[None, :, None]
    top = pre[y0][:, x0] * (1 - fx) + pre[y0][:, x1] * fx
    bottom = pre[y1][:, x0] * (1 - fx) + pre[y1][:, x1] * fx
    out = top * (1 - fy) + bottom * fy
    alpha = out[:, :, 3:4]
    colour = np.where(alpha > 0, out[:, :, :3] / np.maximum(alpha / 255.0, 1e-6), 0)
    return np.clip(np.concatenate([colour, alpha], axis=2) + 0.5, 0, 255).astype(np.uint8)


class Page:
    def __init__(self, game_dir, background=(40, 40, 40, 255)):
        self.game = game_dir
        self.canvas = preview.Canvas(1024, 768, background)
        self.images = {}
        self.fonts = [preview.BitmapFont(os.path.join(game_dir, "Font", n + ".font"))
                      for n in ("normal_eng", "big_eng", "medium_eng")]
        self.strings = {}
        path = os.path.join(game_dir, "eng.lang")
        if os.path.exists(path):
            from tidewick_content import strtable
            with open(path, "rb") as f:
                for number, text, _ in strtable.parse(f.read().decode("cp1252"), path, comments=False):
                    self.strings.setdefault(number, text)
        self.origin = (0, 0)

    def string(self, number):
        return self.strings.get(number, "<string not loaded>")

    def image(self, name):
        if name not in self.images:
            self.images[name] = preview.load_rgba(os.path.join(self.game, *name.split("\\")))
        return self.images[name]

    def at(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def picture(self, name, x, y, w=None, h=None, alpha=1.0):
        img = self.image(name)
        if w is not None:
            img = stretch(img, w, h)
        self.canvas.blit(img, *self.at(x, y), alpha=alpha)

    def frame9(self, name, x, y, w, h, c, d):
        img = self.image(name)
        W, H = img.shape[1], img.shape[0]
        X, Y = self.at(x, y)
        parts = [
            (0, 0, c, d, X, Y, c, d), (W - c, 0, c, d, X + w - c, Y, c, d),
            (0, H - d, c, d, X, Y + h - d, c, d), (W - c, H - d, c, d, X + w - c, Y + h - d, c, d),
            (c, 0, W - 2 * c, d, X + c, Y, w - 2 * c, d), (c, H - d, W - 2 * c, d, X + c, Y + h - d, w - 2 * c, d),
            (0, d, c, H - 2 * d, X, Y + d, c, h - 2 * d), (W - c, d, c, H - 2 * d, X + w - c, Y + d, c, h - 2 * d),
            (c, d, W - 2 * c, H - 2 * d, X + c, Y + d, w - 2 * c, h - 2 * d),
        ]
        for sx, sy, sw, sh, dx, dy, dw, dh in parts:
            piece = img[sy:sy + sh, sx:sx + sw]
            if (dw, dh) != (sw, sh):
                piece = stretch(piece, dw, dh)
            self.canvas.blit(piece, dx, dy)

    def frame_of(self, name, frames, index, rows=1, row=0):
        img = self.image(name)
        fw = img.shape[1] // frames
        fh = img.shape[0] // rows
        return img[row * fh:(row + 1) * fh, index * fw:(index + 1) * fw]

    def text(self, text, x, y, font=0, colour=(255, 255, 255, 255), wrap=None):
        f = self.fonts[font]
        if wrap:
            text = self.layout(text, font, wrap)
        f.draw(self.canvas, text, *self.at(x, y), colour)
        return f.measure(text)

    def layout(self, text, font, width):
        f = self.fonts[font]
        space = f.measure(" ")[0]
        lines, line, line_w = [], "", 0
        for para in text.split("\n"):
            for word in para.split():
                w = f.measure(word)[0]
                if line and line_w + space + w >= width:
                    lines.append(line)
                    line, line_w = word, w
                else:
                    line = (line + " " + word) if line else word
                    line_w += (space if line_w else 0) + w
            lines.append(line)
            line, line_w = "", 0
        return "\n".join(lines)

    def button(self, name, x, y, caption=None, font=0, colour=(255, 255, 255, 255), state=0, frames=4):
        img = self.frame_of(name, frames, state)
        self.canvas.blit(img, *self.at(x, y))
        if caption:
            f = self.fonts[font]
            lines = [ln for ln in caption.replace("\r", "\n").split("\n") if ln]
            total = sum(f.measure(ln)[1] for ln in lines)
            ty = y + (img.shape[0] - total) // 2
            for ln in lines:
                lw, lh = f.measure(ln)
                f.draw(self.canvas, ln, *self.at(x + (img.shape[1] - lw) // 2, ty), colour)
                ty += lh
        return img.shape[1], img.shape[0]

    def check(self, x, y, caption, checked=False, font=0, colour=(255, 255, 255, 255), hover=False):
        index = (1 if checked else 0) + (2 if hover else 0)
        img = self.frame_of("Resource\\check.pic", 5, index)
        self.canvas.blit(img, *self.at(x, y))
        if caption:
            f = self.fonts[font]
            line = f.measure("gH")[1]
            f.draw(self.canvas, caption, *self.at(x + img.shape[1] + 5, y + img.shape[0] // 2 - line // 2), colour)

    def vscroll(self, track, thumb, arrows, x, y, position=0.0):
        arrow_up = self.frame_of(arrows, 4, 0, 2, 0)
        arrow_down = self.frame_of(arrows, 4, 0, 2, 1)
        a = arrow_up.shape[0]
        t = self.image(track)
        th = self.frame_of(thumb, 2, 0)
        self.canvas.blit(arrow_up, *self.at(x, y))
        self.canvas.blit(t, *self.at(x, y + a))
        self.canvas.blit(arrow_down, *self.at(x, y + a + t.shape[0]))
        travel = t.shape[0] - th.shape[0]
        self.canvas.blit(th, *self.at(x + (t.shape[1] - th.shape[1]) // 2, y + a + int(travel * position)))

    def hscroll(self, track, thumb, arrows, x, y, position=0.0):
        left = self.frame_of(arrows, 4, 0, 2, 0)
        right = self.frame_of(arrows, 4, 0, 2, 1)
        a = left.shape[1]
        t = self.image(track)
        img = self.image(thumb)
        th = img[:img.shape[0] // 2]
        self.canvas.blit(left, *self.at(x, y))
        self.canvas.blit(t, *self.at(x + a, y))
        self.canvas.blit(right, *self.at(x + a + t.shape[1], y))
        travel = t.shape[1] - th.shape[1]
        self.canvas.blit(th, *self.at(x + a + int(travel * position), y + (t.shape[0] - th.shape[0]) // 2))

    def window(self, w, h):
        """Centres a dialog window of w x h and draws its PageBk frame."""
        self.origin = ((1024 - w) // 2, (768 - h) // 2)
        self.frame9("Resource\\PageBk.pic", 0, 0, w, h, 55, 55)

    def dim(self, alpha=0.45):
        self.canvas.fill(0, 0, 1024, 768, (0, 0, 0, int(255 * alpha)))

    def save(self, path):
        self.canvas.save(path)
