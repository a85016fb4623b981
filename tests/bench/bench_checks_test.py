#!/usr/bin/env python3
"""The benchmarks' checks: a run whose sides did not do the same work fails, and the JSON report is the only thing on
stdout. Run with the benchmark program; the drawing benchmarks need a display (DISPLAY)."""
import json
import os
import subprocess
import sys
import unittest

BENCH = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bench/murkhollow_bench"


def run_bench(benchmark_filter, **environment):
    """The benchmarks matching the filter, one repetition each where they take MKH_BENCH_ITERATIONS: their
    reports by name, after checking that stdout holds the JSON report and nothing else."""
    env = dict(os.environ, MKH_BENCH_ITERATIONS="1", **environment)
    run = subprocess.run([BENCH, "--benchmark_filter=" + benchmark_filter, "--benchmark_format=json"], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=900)
    if run.returncode != 0:
        raise AssertionError(f"the benchmarks exited with {run.returncode}: {run.stderr[-2000:]}")
    try:
        report = json.loads(run.stdout)
    except json.JSONDecodeError as error:
        raise AssertionError(f"stdout is not one JSON report ({error}); it begins: {run.stdout[:500]!r}")
    return {benchmark["name"].split("/iterations:")[0]: benchmark for benchmark in report["benchmarks"]}


class BenchChecksTest(unittest.TestCase):
    def test_a_peer_that_skips_its_drawing_fails_each_drawing_benchmark(self):
        results = run_bench("Linear/1000/|ParticleSystemDrawVsSDLRenderer/1000/|FloorFrameVsSDLRenderer_LightOff",
                            MKH_BENCH_PEER_SKIPS_DRAWING="1")
        self.assertEqual(3, len(results), sorted(results))
        for name, result in results.items():
            with self.subTest(name):
                self.assertTrue(result.get("error_occurred"), result)
                self.assertRegex(result.get("error_message", ""),
                                 r"^same_pixels 0\.\d{4} below 0\.999: the two sides drew different pictures")
                self.assertNotIn("ratio", result)

    def test_the_report_is_all_of_stdout_and_sides_that_do_the_same_work_pass_their_checks(self):
        # Every benchmark that once printed its own summary, and one drawing.
        results = run_bench("FloorGenerationVersusLibtcodBsp/60/|DatabaseLoadAll|_Game|Linear/1000/|"
                            "PerMoveSearch/size:60/|FieldOfView/shadow_casting/size:80/radius:8/")
        self.assertEqual(7, len(results), sorted(results))
        for name, result in results.items():
            with self.subTest(name):
                self.assertFalse(result.get("error_occurred"), result.get("error_message"))
                self.assertIn("ratio", result)


if __name__ == "__main__":
    unittest.main()
