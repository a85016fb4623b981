#!/usr/bin/env python3
"""GameResources/THIRD-PARTY.md against the folder it describes: whoever passes the game on must pass on every
other author's notice with their work, so no bundled work of others may go unnamed, and no entry may name a file
that is gone."""
import fnmatch
import importlib
import json
import os
import re
import sys
import types
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
RESOURCES = os.path.join(SOURCE, "GameResources")
NOTICE = os.path.join(RESOURCES, "THIRD-PARTY.md")
TILE_ART_SECTION = "Tile art"
ENTRY = re.compile(r"^- `([^`]+)`\s*$")


def tile_art_files():
    """The paths the tile-art tool writes, named by the tool itself from its manifest. Naming needs none of the
    picture library the tool cuts with, so a stand-in takes its place where it is not installed."""
    sys.path.insert(0, os.path.join(SOURCE, "tools", "tileart"))
    try:
        importlib.import_module("PIL")
    except ImportError:
        stand_in = types.ModuleType("PIL")
        stand_in.Image = stand_in.ImageDraw = stand_in.ImageFont = None
        sys.modules["PIL"] = stand_in
    cut_tiles = importlib.import_module("cut_tiles")
    with open(os.path.join(SOURCE, "tools", "tileart", "manifest.json"), encoding="utf-8") as f:
        return set(cut_tiles.files_made(json.load(f)))


def entries(text):
    """{section heading: [patterns]} of the notice's list items."""
    found = {}
    section = ""
    for line in text.splitlines():
        if line.startswith("## "):
            section = line[3:].strip()
        match = ENTRY.match(line)
        if match:
            found.setdefault(section, []).append(match.group(1))
    return found


def bundled_files(root):
    """Every file under root, as paths relative to it with forward slashes."""
    paths = set()
    for folder, _, names in os.walk(root):
        for name in names:
            paths.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return paths


def matching(pattern, files):
    # fnmatch's * also crosses "/", which would let "dungeon/*" name a file of a sub-folder: matched part by part.
    parts = pattern.split("/")
    return {path for path in files
            if len(path.split("/")) == len(parts) and all(fnmatch.fnmatchcase(p, q) for p, q in zip(path.split("/"), parts))}


def works_of_others(files, tile_art):
    """The files that hold others' works: the cut tiles, the font faces, the music (the soundfont's samples) and
    the licence texts and notices."""
    others = set(tile_art)
    for path in files:
        name = path.rsplit("/", 1)[-1]
        if path.startswith("fonts/") and name.endswith((".ttf", ".otf")):
            others.add(path)
        elif path.startswith("sound/music/"):
            others.add(path)
        elif name.startswith("license") or name.endswith("_license.txt"):
            others.add(path)
    return others


class ThirdPartyNoticeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(NOTICE, encoding="utf-8") as f:
            cls.sections = entries(f.read())
        cls.files = bundled_files(RESOURCES)
        cls.tile_art = tile_art_files()

    def test_every_entry_names_files_that_exist(self):
        for section, patterns in self.sections.items():
            for pattern in patterns:
                with self.subTest(section=section, entry=pattern):
                    self.assertTrue(matching(pattern, self.files), "names no file in GameResources")

    def test_every_work_of_others_is_named(self):
        named = set()
        for patterns in self.sections.values():
            for pattern in patterns:
                named |= matching(pattern, self.files)
        unnamed = sorted(works_of_others(self.files, self.tile_art) - named)
        self.assertEqual(unnamed, [], "bundled works of others the notice does not name")

    def test_the_tile_art_entries_name_the_cut_tiles_and_nothing_else(self):
        self.assertIn(TILE_ART_SECTION, self.sections)
        named = set()
        for pattern in self.sections[TILE_ART_SECTION]:
            named |= matching(pattern, self.files)
        self.assertEqual(sorted(named - self.tile_art), [], "our own files listed as the tile art")
        self.assertEqual(sorted(self.tile_art - self.files), [], "cut tiles missing from GameResources")

    def test_the_project_licence_is_the_gpl_version_2_text(self):
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        self.assertIn("GNU GENERAL PUBLIC LICENSE\n                       Version 2, June 1991", licence)
        self.assertIn("END OF TERMS AND CONDITIONS", licence, "the whole text, not its head")

    def test_the_checks_catch_what_they_are_for(self):
        # Stand-in folders, so that the checks above cannot pass for want of anything to find.
        files = {"dungeon/tiles.png", "dungeon/tiles.sheet", "fonts/face.ttf", "sound/music/a.ogg", "gui/own.png",
                 "license-face.txt"}
        tile_art = {"dungeon/tiles.png", "dungeon/tiles.sheet"}
        self.assertEqual(works_of_others(files, tile_art),
                         {"dungeon/tiles.png", "dungeon/tiles.sheet", "fonts/face.ttf", "sound/music/a.ogg",
                          "license-face.txt"})
        cases = [
            ("dungeon/*", {"dungeon/tiles.png", "dungeon/tiles.sheet"}),
            ("dungeon/*.png", {"dungeon/tiles.png"}),
            ("*", {"license-face.txt"}),  # a star names no file of a sub-folder
            ("gui/gone.png", set()),
        ]
        for pattern, expected in cases:
            with self.subTest(pattern=pattern):
                self.assertEqual(matching(pattern, files), expected)
        notice = "intro\n- `not an entry` here\n## Tile art\n- `dungeon/*`\n## Fonts\n- `fonts/face.ttf`\n"
        self.assertEqual(entries(notice), {TILE_ART_SECTION: ["dungeon/*"], "Fonts": ["fonts/face.ttf"]})


if __name__ == "__main__":
    unittest.main()
