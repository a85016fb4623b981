"""A small software canvas: shapes described by signed distance (negative inside), filled with a colour or a
gradient, anti-aliased over one pixel, composited with "over". Pixels are kept premultiplied in floats and
rounded to bytes only when the picture is written, so the same drawing code always gives the same bytes."""

import math

from pngwrite import encode_png


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def mix(a, b, t):
    """Channel-wise blend of two colour tuples."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


# Shapes: (distance function, bounding box (x0, y0, x1, y1) in pixels).

def circle(cx, cy, r):
    def d(x, y):
        return math.hypot(x - cx, y - cy) - r
    return d, (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    # Distance in the space scaled to a unit circle, brought back by the smaller radius: exact enough for art.
    k = min(rx, ry)

    def d(x, y):
        return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k
    return d, (cx - rx, cy - ry, cx + rx, cy + ry)


def rrect(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - r, (y1 - y0) * 0.5 - r

    def d(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return d, (x0, y0, x1, y1)


def segment(ax, ay, bx, by, width):
    """A stroke of the given width with round caps."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9
    h = width * 0.5

    def d(x, y):
        t = clamp01(((x - ax) * dx + (y - ay) * dy) / length2)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - h
    return d, (min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            ax, ay = points[j]
            bx, by = points[i]
            ex, ey = bx - ax, by - ay
            length2 = ex * ex + ey * ey or 1e-9
            t = clamp01(((x - ax) * ex + (y - ay) * ey) / length2)
            dist = math.hypot(x - ax - ex * t, y - ay - ey * t)
            if dist < best:
                best = dist
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
            j = i
        return -best if inside else best
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def star(cx, cy, outer, inner, points, rotation=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = rotation + i * math.pi / points
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return polygon(pts)


def regular(cx, cy, r, sides, rotation=-math.pi / 2):
    return polygon([(cx + math.cos(rotation + i * 2 * math.pi / sides) * r,
                     cy + math.sin(rotation + i * 2 * math.pi / sides) * r) for i in range(sides)])


def union(*shapes):
    fs = [s[0] for s in shapes]

    def d(x, y):
        return min(f(x, y) for f in fs)
    return d, (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
               max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))


def subtract(a, b):
    fa, fb = a[0], b[0]

    def d(x, y):
        return max(fa(x, y), -fb(x, y))
    return d, a[1]


def intersect(a, b):
    fa, fb = a[0], b[0]

    def d(x, y):
        return max(fa(x, y), fb(x, y))
    return d, (max(a[1][0], b[1][0]), max(a[1][1], b[1][1]), min(a[1][2], b[1][2]), min(a[1][3], b[1][3]))


def outline(shape, width):
    """A band of the given width centred on the shape's edge."""
    f = shape[0]
    h = width * 0.5

    def d(x, y):
        return abs(f(x, y)) - h
    b = shape[1]
    return d, (b[0] - h, b[1] - h, b[2] + h, b[3] + h)


def grow(shape, amount):
    f = shape[0]

    def d(x, y):
        return f(x, y) - amount
    b = shape[1]
    return d, (b[0] - amount, b[1] - amount, b[2] + amount, b[3] + amount)


# Paints: a colour tuple (r, g, b, a), 0..255, or a function of the pixel centre returning one.

def linear(x0, y0, x1, y1, c0, c1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def paint(x, y):
        return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / length2))
    return paint


def radial(cx, cy, r, c0, c1):
    def paint(x, y):
        return mix(c0, c1, clamp01(math.hypot(x - cx, y - cy) / r))
    return paint


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        n = width * height
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def _blend(self, i, c, cover):
        sa = c[3] / 255.0 * cover
        if sa <= 0.0:
            return
        keep = 1.0 - sa
        self.r[i] = c[0] / 255.0 * sa + self.r[i] * keep
        self.g[i] = c[1] / 255.0 * sa + self.g[i] * keep
        self.b[i] = c[2] / 255.0 * sa + self.b[i] * keep
        self.a[i] = sa + self.a[i] * keep

    def fill(self, shape, paint, soft=1.0):
        """Covers the shape; `soft` is the width in pixels of the anti-aliased edge."""
        f, (bx0, by0, bx1, by1) = shape
        x0 = max(0, int(math.floor(bx0 - soft)))
        y0 = max(0, int(math.floor(by0 - soft)))
        x1 = min(self.width, int(math.ceil(bx1 + soft)) + 1)
        y1 = min(self.height, int(math.ceil(by1 + soft)) + 1)
        constant = not callable(paint)
        inv = 1.0 / soft
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.width
            for x in range(x0, x1):
                px = x + 0.5
                cover = 0.5 - f(px, py) * inv
                if cover <= 0.0:
                    continue
                if cover > 1.0:
                    cover = 1.0
                self._blend(row + x, paint if constant else paint(px, py), cover)

    def field(self, function):
        """Sets every pixel from function(x, y) -> (r, g, b, a) at the pixel centre, replacing what was there."""
        for y in range(self.height):
            for x in range(self.width):
                c = function(x + 0.5, y + 0.5)
                i = y * self.width + x
                a = c[3] / 255.0
                self.r[i] = c[0] / 255.0 * a
                self.g[i] = c[1] / 255.0 * a
                self.b[i] = c[2] / 255.0 * a
                self.a[i] = a

    def blit(self, source, dx, dy):
        """Copies `source` with its top-left at (dx, dy), replacing the pixels it covers."""
        for y in range(source.height):
            ty = y + dy
            if ty < 0 or ty >= self.height:
                continue
            for x in range(source.width):
                tx = x + dx
                if tx < 0 or tx >= self.width:
                    continue
                i = ty * self.width + tx
                j = y * source.width + x
                self.r[i] = source.r[j]
                self.g[i] = source.g[j]
                self.b[i] = source.b[j]
                self.a[i] = source.a[j]

    def rgba_bytes(self):
        out = bytearray(self.width * self.height * 4)
        for i in range(self.width * self.height):
            a = self.a[i]
            k = i * 4
            if a <= 0.0:
                continue
            inv = 1.0 / a
            out[k] = int(round(clamp01(self.r[i] * inv) * 255.0))
            out[k + 1] = int(round(clamp01(self.g[i] * inv) * 255.0))
            out[k + 2] = int(round(clamp01(self.b[i] * inv) * 255.0))
            out[k + 3] = int(round(clamp01(a) * 255.0))
        return bytes(out)

    def png(self):
        return encode_png(self.width, self.height, self.rgba_bytes())
