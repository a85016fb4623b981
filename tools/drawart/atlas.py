"""Packs pictures into one texture per sheet and writes the sheet and animation-bank files that name them."""

from canvas import Canvas


def _number(v):
    if float(v).is_integer():
        return str(int(v))
    return ("%.3f" % v).rstrip("0").rstrip(".")


class Sheet:
    """Areas in the order they are added; the texture is named like the sheet unless told otherwise.

    Pictures are packed on shelves left to right, top to bottom, each with `pad` pixels around it filled with
    copies of its own edge pixels, so that filtering at an area's border never reaches into its neighbour."""

    def __init__(self, name, texture=None, width=256, pad=2):
        self.name = name
        self.texture = texture or name
        self.width = width
        self.pad = pad
        self.areas = []  # (name, canvas, origin) or (name, alias_of, None)

    def add(self, name, canvas, origin=(0, 0)):
        self.areas.append((name, canvas, origin))

    def add_centred(self, name, canvas):
        self.add(name, canvas, (canvas.width / 2.0, canvas.height / 2.0))

    def _pack(self):
        placed = {}
        x = y = shelf = 0
        p = self.pad
        for name, canvas, origin in self.areas:
            w, h = canvas.width + 2 * p, canvas.height + 2 * p
            if w > self.width:
                raise ValueError("%s/%s is wider than its sheet" % (self.name, name))
            if x + w > self.width:
                x, y, shelf = 0, y + shelf, 0
            placed[name] = (x + p, y + p)
            x += w
            shelf = max(shelf, h)
        return placed, y + shelf

    def build(self):
        """Returns (png bytes, sheet text)."""
        placed, height = self._pack()
        height = (height + 3) // 4 * 4
        atlas = Canvas(self.width, height)
        for name, canvas, origin in self.areas:
            x, y = placed[name]
            self._blit_extruded(atlas, canvas, x, y)
        lines = ["<sheets>"]
        for index, (name, canvas, origin) in enumerate(self.areas):
            x, y = placed[name]
            element = "sheet" if index == 0 else "area"
            lines.append('  <%s name="%s" texture="%s" x="%d" y="%d" width="%d" height="%d" ox="%s" oy="%s"/>'
                         % (element, name, self.texture, x, y, canvas.width, canvas.height,
                            _number(origin[0]), _number(origin[1])))
        lines.append("</sheets>")
        return atlas.png(), "\n".join(lines) + "\n"

    def _blit_extruded(self, atlas, canvas, x, y):
        p = self.pad
        w, h = canvas.width, canvas.height
        for ty in range(y - p, y + h + p):
            sy = min(max(ty - y, 0), h - 1)
            for tx in range(x - p, x + w + p):
                sx = min(max(tx - x, 0), w - 1)
                i = ty * atlas.width + tx
                j = sy * w + sx
                atlas.r[i] = canvas.r[j]
                atlas.g[i] = canvas.g[j]
                atlas.b[i] = canvas.b[j]
                atlas.a[i] = canvas.a[j]


class AnimBank:
    def __init__(self):
        self.anims = []

    def add(self, name, sheet, frames, speed=100, loop=False, play_mode="play_once"):
        """frames: area names, or (area name, duration in ms) pairs."""
        self.anims.append((name, sheet, frames, speed, loop, play_mode))

    def text(self):
        lines = ["<anims>"]
        for name, sheet, frames, speed, loop, play_mode in self.anims:
            lines.append('  <anim name="%s" sprite_sheet="%s" speed="%s" play_mode="%s" loop="%s">'
                         % (name, sheet, _number(speed), play_mode, "true" if loop else "false"))
            for frame in frames:
                if isinstance(frame, tuple):
                    lines.append('    <frame duration="%s">%s</frame>' % (_number(frame[1]), frame[0]))
                else:
                    lines.append("    <frame>%s</frame>" % frame)
            lines.append("  </anim>")
        lines.append("</anims>")
        return "\n".join(lines) + "\n"
