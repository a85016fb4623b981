# Pixel counts of a screenshot, for screen_checks.sh and region_checks.sh:
#   pixels.py <picture> <kind> <x0> <y0> <x1> <y1> [<x0> <y0> <x1> <y1>...]   one count per box, on one line
#   pixels.py <picture> --table                  for each line "<kind> <x0> <y0> <x1> <y1>" of stdin, its count
# A box runs from (x0, y0) up to (x1, y1) excluded. The kinds are those screen_checks.sh's pixel_counts lists, and
# "colours": the number of distinct colours in the box.
#
# The picture is decoded once, however many boxes are counted. Each kind is a test of a pixel's three channels; the
# counts are made with bytes.translate and big-integer masks, which run in C: a loop over the pixels in Python took
# most of a second a box of the whole screen, and a script counts a few dozen.
import struct
import subprocess
import sys
import zlib


def plain_png(path):
    """The width, height and RGB bytes of a PNG as the scripts' driver writes its grabs (8-bit RGB, not interlaced,
    every row unfiltered); None for any other file, which ImageMagick then decodes."""
    with open(path, "rb") as file:
        png = file.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, header, compressed = 8, None, []
    while at + 8 <= len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None or header[2:] != (8, 2, 0, 0, 0):
        return None
    width, height = header[:2]
    row = width * 3 + 1
    try:
        rows = zlib.decompress(b"".join(compressed))
    except zlib.error:
        return None
    if len(rows) != row * height or any(rows[y * row] for y in range(height)):
        return None
    return width, height, b"".join(rows[y * row + 1:(y + 1) * row] for y in range(height))


def decode(path):
    """The picture's width, height and RGB bytes, rows top down (the game writes its TGA screenshots bottom-up)."""
    plain = plain_png(path)
    if plain is not None:
        return plain
    ppm = subprocess.run(["convert", path, "-auto-orient", "-depth", "8", "ppm:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    # P6 <width> <height> <maxval>, each after white space, then one white space character and the samples.
    fields, at = [], 2
    while len(fields) < 3:
        while ppm[at:at + 1].isspace():
            at += 1
        end = at
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(int(ppm[at:end]))
        at = end
    width, height, _ = fields
    return width, height, ppm[at + 1:at + 1 + width * height * 3]


def table(test):
    """A translation table mapping each channel value to 1 where the test holds, else 0."""
    return bytes(1 if test(value) else 0 for value in range(256))


def between(low, high):
    return table(lambda value: low <= value <= high)


def exactly(wanted):
    return table(lambda value: value == wanted)


EVERY = table(lambda value: True)


class Box:
    """The three channels of a box, each as bytes, one a pixel."""

    def __init__(self, width, height, data, x0, y0, x1, y1):
        x0, x1 = max(0, min(x0, width)), max(0, min(x1, width))
        y0, y1 = max(0, min(y0, height)), max(0, min(y1, height))
        rows = [data[(y * width + x0) * 3:(y * width + x1) * 3] for y in range(y0, y1)] if x1 > x0 else []
        joined = b"".join(rows)
        self.channels = (joined[0::3], joined[1::3], joined[2::3])
        self.size = len(joined) // 3

    def matching(self, red, green, blue):
        """How many pixels have each channel in the values its table marks."""
        mask = -1
        for channel, marks in zip(self.channels, (red, green, blue)):
            if marks is not EVERY:
                mask &= int.from_bytes(channel.translate(marks), "little")
        return self.size if mask == -1 else mask.bit_count()

    def colours(self):
        return len(set(zip(*self.channels)))


def count(box, kind):
    if kind == "lit":  # a channel above 40
        dark = table(lambda value: value <= 40)
        return box.size - box.matching(dark, dark, dark)
    if kind == "bright":  # a channel above 120
        dull = table(lambda value: value <= 120)
        return box.size - box.matching(dull, dull, dull)
    if kind == "red":  # the death sentence's red
        return box.matching(table(lambda r: r >= 170), table(lambda g: g < 80), table(lambda b: b < 80))
    if kind == "veil":  # the dark grey of the run's end overlays
        near = between(42, 62)
        return box.matching(near, near, near)
    if kind == "gold":  # the interface frames' gold: red 170 up, green 130 to 210, blue 140 down, red 60 over blue
        red, green = table(lambda r: r >= 170), between(130, 210)
        found = box.matching(red, green, between(0, 110))
        for blue in range(111, 141):
            found += box.matching(table(lambda r: r >= blue + 60), green, exactly(blue))
        return found
    if kind == "white":  # every channel above 200
        high = table(lambda value: value > 200)
        return box.matching(high, high, high)
    if kind == "grey":  # the mid grey of locked feats: red 95 to 150, green and blue within 12 of it
        return sum(box.matching(exactly(red), between(red - 12, red + 12), between(red - 12, red + 12))
                   for red in range(95, 151))
    if kind == "dim":  # every channel below 200: anything but a bright glow
        low = table(lambda value: value < 200)
        return box.matching(low, low, low)
    if kind == "colours":
        return box.colours()
    sys.exit(f"pixels.py: unknown kind '{kind}'")


def main():
    width, height, data = decode(sys.argv[1])
    if sys.argv[2:] == ["--table"]:
        for line in sys.stdin:
            kind, *corners = line.split()
            print(count(Box(width, height, data, *map(int, corners)), kind))
        return
    kind, corners = sys.argv[2], list(map(int, sys.argv[3:]))
    print(" ".join(str(count(Box(width, height, data, *corners[k:k + 4]), kind)) for k in range(0, len(corners), 4)))


main()
