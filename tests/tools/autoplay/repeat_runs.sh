#!/bin/bash
# The headless player on a few seeds of every class on Easy, twice: both runs must write whole figures (every class,
# a run a seed each, survival per floor between 0 and 1, floors reached never more than the runs) and the very same
# figures, since a seed plays the same game whatever else runs. Played once, only the first holds.
# usage: repeat_runs.sh <murkhollow_autoplay> <jobs> [seeds, 1-5 by default] [times played, 2 by default]
#            [classes, all by default, or a list such as wizard,warrior]
set -euo pipefail
PLAYER=$1
JOBS=${2:-2}
SEEDS=${3:-1-5}
PASSES=${4:-2}
CLASSES=${5:-all}
case $SEEDS in
    *-*) RUNS=$(( ${SEEDS#*-} - ${SEEDS%-*} + 1 )) ;;
    *) RUNS=1 ;;
esac
WORK=$(mktemp -d /tmp/murkhollow-autoplay-test-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

for pass in $(seq "$PASSES"); do
    if ! "$PLAYER" --seeds "$SEEDS" --class "$CLASSES" --difficulty easy --jobs "$JOBS" --quiet --out "$WORK/figures$pass.json" \
        >"$WORK/table$pass.txt" 2>"$WORK/errors$pass.txt"; then
        echo "FAIL: pass $pass exited with an error:" >&2
        tail -20 "$WORK/errors$pass.txt" >&2
        exit 1
    fi
done

python3 - "$WORK/figures1.json" "$RUNS" "$CLASSES" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    data = json.load(f)
runs = int(sys.argv[2])
expected = ["assassin", "shaman", "tombstepper", "warrior", "wizard"]
if sys.argv[3] != "all":
    expected = sorted(sys.argv[3].split(","))
figures = data["figures"]
classes = sorted(entry["class"] for entry in figures)
assert classes == expected, classes
for entry in figures:
    name = entry["class"]
    assert entry["difficulty"] == "easy", entry
    assert entry["runs"] == runs, (name, entry["runs"])
    floors = entry["floors"]
    assert floors and floors[0]["reached"] == runs, (name, floors)
    deaths = sum(floor["deaths"] for floor in floors)
    assert deaths + entry["victories"] == runs, (name, deaths, entry["victories"])
    for before, after in zip(floors, floors[1:]):
        assert after["reached"] == before["reached"] - before["deaths"], (name, before, after)
    for floor in floors:
        assert 0.0 <= floor["survival"] <= 1.0, floor
        assert sum(floor["killers"].values()) == floor["deaths"], floor
    shares = entry["damage_share"].values()
    assert all(0.0 <= share <= 1.0 for share in shares), entry
    assert not shares or abs(sum(shares) - 1.0) < 0.01, entry
PY

if ((PASSES < 2)); then
    echo "PASS: $RUNS seed(s) of $CLASSES, whole figures"
    exit 0
fi
if ! cmp -s "$WORK/figures1.json" "$WORK/figures2.json"; then
    echo "FAIL: the same seeds gave different figures:" >&2
    diff "$WORK/figures1.json" "$WORK/figures2.json" >&2 || true
    exit 1
fi
if ! cmp -s "$WORK/table1.txt" "$WORK/table2.txt"; then
    echo "FAIL: the same seeds printed different tables" >&2
    exit 1
fi
echo "PASS: $RUNS seed(s) of $CLASSES twice, whole and equal figures"
