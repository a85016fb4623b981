# Pixel comparisons of two screenshots of the 1280-pixel-wide window, for the scripts' Python:
#   from pictures import Changes
#   changes = Changes(before, after)   any file ImageMagick reads
#   changes.at(x, y)                   whether the pixel changed (by more than 30 over its three channels)
#   changes.share(x0, y0, x1, y1)      the share in percent of the box's pixels that changed, every second one read
import subprocess

WIDTH = 1280


def pixels(path):
    return subprocess.run(["convert", path, "-auto-orient", "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout


class Changes:
    def __init__(self, before, after):
        self.a, self.b = pixels(before), pixels(after)

    def at(self, x, y):
        i = (y * WIDTH + x) * 3
        return sum(abs(self.a[i + k] - self.b[i + k]) for k in range(3)) > 30

    def share(self, x0, y0, x1, y1):
        hits = sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if self.at(x, y))
        return 100 * hits // (((x1 - x0 + 1) // 2) * ((y1 - y0 + 1) // 2))
