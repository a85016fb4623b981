#!/usr/bin/env bash
# Remakes the README's screenshots in docs/screenshots/: builds the game as ./play.sh does (optimised, in build/,
# only what changed) and plays the whole-run end-to-end script on it, which writes the main screens halved to
# 640 x 360. Needs what the tests need (Xvfb, xdotool, ImageMagick), which scripts/install-deps.sh installs.
#
# scripts/make-screenshots.sh --all [folder]: every screen and window of the game instead, at 1280 x 720 and at
# 800 x 600, each whole, in <folder>/1280x720/ and <folder>/800x600/ (default folder: build/screenshots-all), and
# one contact sheet of them all, <folder>/contact-sheet.png, so that the whole game is seen on one page. Nothing of
# it is committed. The two sizes are played at once, each on an X server of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [[ "${1:-}" == --all ]]; then
    all=1
    out=$(realpath -m "${2:-build/screenshots-all}")
fi
./scripts/install-deps.sh
source scripts/build-settings.sh
configure_release_build
cmake --build "$RELEASE_BUILD_DIR" --target murkhollow -j "$(nproc)"

if ((all)); then
    rm -rf "$out"
    mkdir -p "$out"
    sizes=(1280x720 800x600)
    pids=()
    for size in "${sizes[@]}"; do
        E2E_SCREEN="${size}x24" SCREENSHOTS_OUT="$out/$size" \
            bash tests/e2e/every_screen.sh "$RELEASE_BUILD_DIR/app/murkhollow" . > "$out/$size.log" 2>&1 &
        pids+=($!)
    done
    failed=0
    for k in "${!sizes[@]}"; do
        if ! wait "${pids[$k]}"; then
            echo "the visit at ${sizes[$k]} failed; its output is in $out/${sizes[$k]}.log" >&2
            failed=1
        fi
    done
    # One labelled tile a screen, both sizes side by side in the order of the visit.
    font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    [[ -f "$font" ]] || font=GameResources/fonts/dejavusans.ttf
    tiles=()
    for size in "${sizes[@]}"; do
        for picture in "$out/$size"/*.png; do
            [[ -e "$picture" ]] && tiles+=("$picture")
        done
    done
    ((${#tiles[@]} > 0)) || { echo "no screenshots were taken" >&2; exit 1; }
    montage -font "$font" -pointsize 12 -fill white -background '#202020' \
        -label '%t (%wx%h)' "${tiles[@]}" -tile 6x -geometry 400x300+6+6 "$out/contact-sheet.png"
    echo "$out: $(ls "$out"/1280x720 | wc -l) screens at 1280 x 720, $(ls "$out"/800x600 | wc -l) at 800 x 600;" \
        "contact sheet $out/contact-sheet.png"
    exit "$failed"
fi

# Written aside first: a run that fails leaves the committed pictures as they were.
fresh=$(mktemp -d /tmp/murkhollow-screenshots-XXXXXX)
trap 'rm -rf "$fresh"' EXIT
SCREENSHOTS_OUT="$fresh" bash tests/e2e/whole_run.sh "$RELEASE_BUILD_DIR/app/murkhollow" .
rm -rf docs/screenshots
mkdir -p docs/screenshots
cp "$fresh"/*.png docs/screenshots/
echo "docs/screenshots: $(ls docs/screenshots | wc -l) screenshots"
