#!/usr/bin/env python3
"""Counts the instructions of both sides of the benchmarks' comparisons under callgrind and prints their ratio.

What it counts: every instruction the process executes in user space between the start and the end of one side's
block (bench/Comparison.h, CountedSide, zeroes callgrind's counters and dumps them), labelled "<comparison> ours",
"<comparison> peer" or "<comparison> peer_overhead" (work the peer does that ours does not have to, such as libtcod
clearing its whole map before each field of view or its grids before each path search: it is taken off the peer's
count). The kernel's work is not counted: a system call counts its few instructions of entry, not the copying it
does, nor the wait on the disk. So the save and load comparisons ("Save", "Save/fsync", "Load"), whose peer is a raw
write or read, cannot be compared in instructions: their peer counts a few hundred. For them the script counts
ours in instructions as for the others, then runs their benchmarks once more outside callgrind and prints the
benchmark's own ratio in place of ratio_instructions, marked "(cpu)": by the thread's CPU time, the kernel's part
included ("Save", "Load"; `ratio`), and "(wall)" by the wall clock for the save with fsync ("Save/fsync";
`ratio_fsync`). That run takes the benchmarks' usual repetitions, not --iterations.

The drawings are counted too, the driver's work included: Mesa's llvmpipe rasterises on the CPU, and with
LP_NUM_THREADS=0 it does so on the benchmark's own thread, inside the blocks; the first block of a side also
holds the driver's compiling of its shaders (under 0.5 million instructions). Run them with one repetition: under
callgrind a frame costs a second or more.

For each comparison it prints the median count of each side, ratio_instructions (our median over the peer's, net
of its overhead) and our costliest sample over our median. Instruction counts do not depend on the machine's load,
so they settle what the clock leaves open. A benchmark whose checks failed (its sides did not do the same work,
bench/Comparison.h, require) is listed with its message after the table, and the script then exits with 1.

    bench/instructions.py FloorGeneration            # every comparison whose benchmark matches the filter
    bench/instructions.py --iterations 5 'FieldOfView|PerMoveSearch|Database'
    bench/instructions.py '_Game'                      # the save and load: ours counted, the ratios timed
    DISPLAY=:99 LP_NUM_THREADS=0 bench/instructions.py --iterations 1 'FloorFrame'
"""
import argparse
import collections
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

SIDES = ("ours", "peer", "peer_overhead")
# Comparisons whose peer's work is the kernel's: the benchmark that makes each, and its counter and clock.
KERNEL_PEERS = {"Save": ("BM_Save_Game", "ratio", "cpu"), "Save/fsync": ("BM_Save_Game", "ratio_fsync", "wall"),
                "Load": ("BM_Load_Game", "ratio", "cpu")}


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


def timed_ratios(binary, names):
    """The kernel-peer comparisons' ratios from one run of their benchmarks outside callgrind, by comparison."""
    benchmarks = sorted({KERNEL_PEERS[name][0] for name in names})
    if not benchmarks:
        return {}
    with tempfile.TemporaryDirectory(prefix="murkhollow-timed-") as folder:
        report = os.path.join(folder, "report.json")
        run = subprocess.run([binary, "--benchmark_filter=^(" + "|".join(benchmarks) + ")/",
                              "--benchmark_out=" + report, "--benchmark_out_format=json"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            return {}
        with open(report, encoding="utf-8") as file:
            results = json.load(file)["benchmarks"]
    ratios = {}
    for name in names:
        benchmark, counter, clock = KERNEL_PEERS[name]
        for result in results:
            if result["name"].split("/")[0] == benchmark and counter in result:
                ratios[name] = (result[counter], clock)
    return ratios


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("filter", help="--benchmark_filter of the benchmarks to count")
    parser.add_argument("--binary", default="build/bench/murkhollow_bench")
    parser.add_argument("--iterations", type=int, default=3,
                        help="repetitions of the benchmarks that take MKH_BENCH_ITERATIONS (default 3)")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="murkhollow-callgrind-") as folder:
        environment = dict(os.environ, MKH_BENCH_ITERATIONS=str(args.iterations))
        report = os.path.join(folder, "report.json")
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(folder, "callgrind.out"),
                   args.binary, "--benchmark_filter=" + args.filter, "--benchmark_out=" + report,
                   "--benchmark_out_format=json"]
        run = subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            return run.returncode
        counts = read_dumps(folder)
        with open(report, encoding="utf-8") as file:
            failures = [(benchmark["name"], benchmark.get("error_message", ""))
                        for benchmark in json.load(file)["benchmarks"] if benchmark.get("error_occurred")]

    if not counts and not failures:
        print("no comparison matched " + args.filter)
        return 1
    timed = timed_ratios(args.binary, [name for name in counts if name in KERNEL_PEERS])
    if counts:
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
        shown = f"{ratio:19.3f}"
        if comparison in KERNEL_PEERS:
            value, clock = timed.get(comparison, (float("nan"), KERNEL_PEERS[comparison][2]))
            shown = f"{value:.3f} ({clock})".rjust(19)
        print(f"{comparison:36} {ours:14,.0f} {peer:14,.0f} {shown} {worst:18.3f}")
    for name, message in failures:
        print(f"FAILED {name}: {message}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
