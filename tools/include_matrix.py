#!/usr/bin/env python3
"""Prints how many files of each game/ folder include a header of each other game/ folder.

The model folders (data, world, rules) must never include the face folders (gui, menus, play, screens); the
figures under "model -> face" show at a glance whether that holds. Run from the source folder:

    python3 tools/include_matrix.py            # the matrix, then the model -> face total
    python3 tools/include_matrix.py --list     # also every file of the model that includes a face header
"""
import os
import re
import sys

FOLDERS = ["data", "world", "rules", "gui", "menus", "play", "screens"]
MODEL = {"data", "world", "rules"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([a-z]+)/[^"]+"', re.MULTILINE)


def includes_by_file(root):
    """Maps each source file of game/<folder>/ to the set of game/ folders it includes from."""
    result = {}
    for folder in FOLDERS:
        base = os.path.join(root, "game", folder)
        for name in sorted(os.listdir(base)):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            result[(folder, name)] = {m for m in INCLUDE.findall(text) if m in FOLDERS and m != folder}
    return result


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = includes_by_file(root)
    # counts[a][b]: files of folder a that include at least one header of folder b
    counts = {a: {b: 0 for b in FOLDERS} for a in FOLDERS}
    for (folder, _), targets in files.items():
        for target in targets:
            counts[folder][target] += 1

    width = max(len(f) for f in FOLDERS) + 2
    print("files of ROW including a header of COLUMN".ljust(width))
    print("".ljust(width) + "".join(f.rjust(width) for f in FOLDERS))
    for a in FOLDERS:
        cells = ("-" if a == b else str(counts[a][b]) for b in FOLDERS)
        print(a.ljust(width) + "".join(c.rjust(width) for c in cells))

    tied = sum(1 for i, a in enumerate(FOLDERS) for b in FOLDERS[i + 1:] if counts[a][b] or counts[b][a])
    both = sum(1 for i, a in enumerate(FOLDERS) for b in FOLDERS[i + 1:] if counts[a][b] and counts[b][a])
    upward = sorted((folder, name) for (folder, name), targets in files.items()
                    if folder in MODEL and targets - MODEL)
    print()
    print(f"folder pairs tied: {tied}, both ways: {both}")
    print(f"model -> face: {len(upward)} files")
    if "--list" in sys.argv:
        for folder, name in upward:
            print(f"  game/{folder}/{name}: " + ", ".join(sorted(files[(folder, name)] - MODEL)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
