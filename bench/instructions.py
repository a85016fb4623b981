#!/usr/bin/env python3
"""Counts the instructions of both sides of the benchmarks' comparisons under callgrind and prints their ratio.

Each side of each sample is dumped apart by the benchmark itself (bench/Comparison.h, CountedSide), labelled
"<comparison> ours", "<comparison> peer" or "<comparison> peer_overhead" (work the peer does that ours does not have
to, such as libtcod clearing its whole map before each field of view: it is taken off the peer's count). For each
comparison it prints the median count of each side, ratio_instructions (our median over the peer's) and our costliest
sample over our median. Instruction counts do not depend on the machine's load, so they settle what the clock leaves
open.

    bench/instructions.py FloorGeneration            # every comparison whose benchmark matches the filter
    bench/instructions.py --iterations 5 'FieldOfView|PerMoveSearch|Database'

The drawing benchmarks are left to the clock: most of their work is the driver's, on other threads.
"""
import argparse
import collections
import os
import re
import statistics
import subprocess
import sys
import tempfile

SIDES = ("ours", "peer", "peer_overhead")


def read_dumps(folder):
    counts = collections.defaultdict(lambda: collections.defaultdict(list))
    for name in sorted(os.listdir(folder)):
        label = None
        total = None
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as dump:
            for line in dump:
                if line.startswith("desc: Trigger: Client Request: "):
                    label = line[len("desc: Trigger: Client Request: "):].strip()
                elif line.startswith("summary:") or line.startswith("totals:"):
                    total = int(line.split()[1])
        if label is None or total is None:
            continue
        comparison, _, side = label.rpartition(" ")
        if side in SIDES:
            counts[comparison][side].append(total)
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("filter", help="--benchmark_filter of the benchmarks to count")
    parser.add_argument("--binary", default="build/bench/murkhollow_bench")
    parser.add_argument("--iterations", type=int, default=3,
                        help="repetitions of the benchmarks that take MKH_BENCH_ITERATIONS (default 3)")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="murkhollow-callgrind-") as folder:
        environment = dict(os.environ, MKH_BENCH_ITERATIONS=str(args.iterations))
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(folder, "callgrind.out"),
                   args.binary, "--benchmark_filter=" + args.filter]
        run = subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            return run.returncode
        counts = read_dumps(folder)

    if not counts:
        print("no comparison matched " + args.filter)
        return 1
    print(f"{'comparison':36} {'ours':>14} {'peer':>14} {'ratio_instructions':>19} {'worst_over_median':>18}")
    for comparison in sorted(counts, key=lambda name: [int(part) if part.isdigit() else part
                                                       for part in re.split(r"(\d+)", name)]):
        sides = counts[comparison]
        ours = statistics.median(sides["ours"]) if sides["ours"] else 0
        peer = statistics.median(sides["peer"]) if sides["peer"] else 0
        if sides["peer_overhead"]:
            peer -= statistics.median(sides["peer_overhead"])
        ratio = ours / peer if peer > 0 else float("nan")
        worst = max(sides["ours"]) / ours if ours > 0 else float("nan")
        print(f"{comparison:36} {ours:14,.0f} {peer:14,.0f} {ratio:19.3f} {worst:18.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
