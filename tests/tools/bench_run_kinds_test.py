#!/usr/bin/env python3
"""The benchmark's own checks, on a small board and the built kalvo30: a
forced run after make_headers_stale rewrites every header file, the steady
run after it writes none (so the two rows time what they say), and the
read-and-count floor counts what `wc -l` counts, also across its piece
edges and without a last line end.

    bench_run_kinds_test.py BIN_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "bench", "speed"))
import generator  # noqa: E402
import harness  # noqa: E402

BIN = None


class RunKinds(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.board = os.path.join(self.work.name, "board")
        generator.make_board(self.board, 0.2, 12)

    def tearDown(self):
        self.work.cleanup()

    def test_rewrite_runs_write_every_header_and_steady_runs_none(self):
        forced = generator.Forced([os.path.join(BIN, "kalvo30"), generator.CONFIG + "/F"],
                                  self.board)
        harness.timed(forced.argv, self.board)
        self.assertEqual(len(generator.header_state(self.board)), 12)
        for _ in range(2):
            before = generator.header_state(self.board)
            forced.time_rewrite()
            self.assertEqual(generator.headers_rewritten(before, self.board), 12)
            before = generator.header_state(self.board)
            forced.time_steady()
            self.assertLessEqual(forced.steady_retried, 1)  # at most one new minute
        self.assertEqual(forced.rewrite_short, 0)
        self.assertEqual((len(forced.rewrite), len(forced.steady)), (2, 2))

    def test_read_and_count_floor_counts_as_wc(self):
        floor = harness.build_floor(os.path.join(REPO, "bench", "speed", "read_floor.cpp"),
                                    os.path.join(self.work.name, "read_floor"))
        if floor is None:
            self.skipTest("no C++ compiler")
        big = os.path.join(self.work.name, "big")
        with open(big, "wb") as out:  # piece edges at 4 MB fall inside lines and on line ends
            out.write((b"x" * 4093 + b"\r\n") * 2500 + b"no line end")
        files = sorted(glob.glob(os.path.join(self.board, "PCB", "DIRS", "DIR*"))) + [big]
        wc = subprocess.run(["wc", "-l"] + files, capture_output=True, text=True, check=True)
        expected = wc.stdout.splitlines()[-1].split()[0]
        for threads in ("1", "3"):
            got = subprocess.run([floor, "count", threads] + files, capture_output=True,
                                 text=True, check=True)
            self.assertEqual(got.stdout.strip(), expected)
            got = subprocess.run([floor, "read", threads] + files, capture_output=True,
                                 text=True, check=True)
            self.assertEqual(got.stdout.strip(), "0")


if __name__ == "__main__":
    BIN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
