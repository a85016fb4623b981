# Reads the save files the game writes, for the scripts that check where the hero stands and what lies around it:
#   from save_file import read_save
#   save = read_save(path)            the header and every floor up to the hero's
#   save = read_save(path, floor=n)   the header and every floor up to floor n
# save.floor_index, save.hero_x, save.hero_y: where the hero stands; save.hero_at: the byte offset of those three
# little-endian int32 in save.data (a script that moves the hero writes them there).
# save.floors[i]: width, height, cells {(x, y): (letter, occupied)}, stairs {(x, y)}, and objects, a list of
# (kind, x, y, properties) with properties a dict of text pairs.
import struct


class Floor:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.cells = {}
        self.stairs = set()
        self.objects = []

    def letter(self, at):
        """The cell's letter, "#" outside the floor."""
        return self.cells.get(at, ("#", True))[0]

    def free(self, at):
        """Plain floor that nothing occupies, no object record names and no stairs stand on."""
        letter, occupied = self.cells.get(at, ("#", True))
        taken = any((x, y) == at for _, x, y, _ in self.objects)
        return letter == "." and not occupied and not taken and at not in self.stairs


class _Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def i32(self):
        value = struct.unpack_from("<i", self.data, self.pos)[0]
        self.pos += 4
        return value

    def text(self):
        n = self.i32()
        value = bytes(self.data[self.pos:self.pos + n]).decode("utf-8", "replace")
        self.pos += n
        return value

    def skip(self, n):
        self.pos += n

    def pairs(self):
        return dict((self.text(), self.text()) for _ in range(self.i32()))


class SaveFile:
    pass


def read_save(path, floor=None):
    data = bytearray(open(path, "rb").read())
    r = _Reader(data)
    save = SaveFile()
    save.data = data
    r.i32(); r.text(); r.text(); r.skip(4 * 5); r.skip(4)
    save.hero_at = r.pos
    save.floor_index, save.hero_x, save.hero_y = r.i32(), r.i32(), r.i32()
    last = save.floor_index if floor is None else floor
    r.skip(4)
    r.skip(4 * 7)
    for _ in range(r.i32()):
        r.skip(8)
    for _ in range(r.i32()):
        r.skip(4); r.skip(r.i32() * 16)
    for _ in range(r.i32()):
        r.text(); r.skip(r.i32() * 4 + 4)
    for _ in range(r.i32()):
        r.text()
    for _ in range(r.i32()):
        r.text(); r.skip(4)
    count = r.i32()
    if r.text() == "custom":
        for _ in range(6):
            r.text()
        for _ in range(r.i32()):
            r.skip(8); r.text()
        r.skip(4)
    save.floors = []
    for _ in range(min(count, last + 1)):
        _number, _, width, height, _ = r.i32(), r.i32(), r.i32(), r.i32(), r.i32()
        r.text(); r.skip(1)
        f = Floor(width, height)
        for y in range(height):
            for x in range(width):
                f.cells[(x, y)] = (chr(data[r.pos]), data[r.pos + 2] == ord("1"))
                r.skip(5)
        for _ in range(r.i32()):
            sx, sy = r.i32(), r.i32(); r.skip(16)
            f.stairs.add((sx, sy))
        if r.i32() == 1:
            for _ in range(width * height):
                flag = data[r.pos]
                r.skip(1)
                if flag == ord("1"):
                    r.skip(1)
        for _ in range(r.i32()):
            kind, ox, oy = struct.unpack_from("<bbb", data, r.pos)
            r.skip(3); r.text()
            f.objects.append((kind, ox, oy, r.pairs()))
        save.floors.append(f)
    if len(save.floors) <= last:
        raise SystemExit("floor %d is not in the save" % last)
    return save
