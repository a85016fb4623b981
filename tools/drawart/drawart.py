#!/usr/bin/env python3
"""Draws the interface and effect pictures of GameResources from code and writes them with their sprite sheets
and animation banks.

    python3 tools/drawart/drawart.py OUTPUT_FOLDER     (GameResources to remake the committed files)

Same code, same bytes: nothing depends on the time, the machine or a random seed."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import controllers  # noqa: E402
import effects  # noqa: E402
import frontend  # noqa: E402
import gui  # noqa: E402
import heroselect  # noqa: E402
import intro  # noqa: E402
import mainmenu  # noqa: E402
import tutorial  # noqa: E402


class Output:
    def __init__(self, root):
        self.root = root
        self.written = []

    def _write(self, relative, data):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.written.append(relative)

    def text(self, relative, text):
        self._write(relative, text.encode("utf-8"))

    def texture(self, relative, canvas):
        self._write(relative, canvas.png())

    def sheet(self, folder, sheet):
        """The sheet's texture and its .sheet file in `folder`."""
        png, text = sheet.build()
        self._write("%s/%s.png" % (folder, sheet.texture), png)
        self.text("%s/%s.sheet" % (folder, sheet.name), text)

    def sheet_text_only(self, folder, sheet):
        """Only the .sheet file, for a sheet that names pictures of a texture written by another."""
        png, text = sheet.build()
        self.text("%s/%s.sheet" % (folder, sheet.name), text)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: drawart.py OUTPUT_FOLDER\n")
        return 2
    out = Output(argv[1])
    effects.build(out)
    gui.build(out)
    controllers.build(out)
    intro.build(out)
    frontend.build(out)
    heroselect.build(out)
    mainmenu.build(out)
    tutorial.build(out)
    for relative in out.written:
        print(relative)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
