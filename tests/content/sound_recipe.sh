#!/usr/bin/env bash
# Remakes the sound effects or the music from their recipes in tools/sound/ and compares the result with the
# committed files and bank byte for byte. The tools are needed only to remake sounds, so a machine without them,
# or with other versions than the ones the files were made with, skips (exit 77) instead of failing.
# Usage: sound_recipe.sh fx|music SOURCE_DIR
set -euo pipefail
KIND=$1
SOURCE=$2

skip() {
    echo "skipped: $*"
    exit 77
}

# The versions the committed files were made with; others may round differently.
needs() {
    local tool=$1 version=$2 reported
    command -v "$tool" >/dev/null || skip "$tool is not installed"
    reported=$("$tool" --version 2>&1 | head -1)
    [[ $reported == *"$version"* ]] || skip "the committed files were made with $tool $version, this is: $reported"
}

command -v python3 >/dev/null || skip "python3 is not installed"
case $KIND in
    fx)
        needs sox 14.4.2
        recipe=make_fx.py
        ;;
    music)
        needs sox 14.4.2
        needs fluidsynth 2.3.1
        needs oggenc 1.4.2
        [[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ]] || skip "the FluidR3 GM soundfont is not installed"
        recipe=make_music.py
        ;;
    *)
        echo "unknown kind: $KIND" >&2
        exit 2
        ;;
esac

OUT=$(mktemp -d /tmp/murkhollow-sound-recipe-XXXXXX)
trap 'rm -rf "$OUT"' EXIT
python3 "$SOURCE/tools/sound/$recipe" --out "$OUT" --jobs 2
# Every file of the kind's folder and its bank, both ways: nothing differs, nothing is missing or left over.
diff -r "$SOURCE/GameResources/sound/$KIND" "$OUT/$KIND"
cmp "$SOURCE/GameResources/sound/$KIND.soundbank" "$OUT/$KIND.soundbank"
echo "the $KIND recipe remakes the committed files"
