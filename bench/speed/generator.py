"""The generator's benchmark: kalvo30 CONFnnnn.CFG/F and /F/M (headless)
against `wc -l` over the same DIR files, with the scan threads the machine
gives it and with one thread held to one core (against `wc -l` on the same
core); an unchanged rerun against the forced run; the forced run in a
pseudo-terminal against the headless one; and the peak memory of /F on
boards of several sizes. The board is made by make_board.py.
"""
import glob
import os
import shutil
import subprocess
import sys

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIG = "CONF0007.CFG"
# As kalvo30 counts its scan threads: the cores it may run on, at most 8.
SCAN_THREADS = min(len(os.sched_getaffinity(0)), 8)


def make_board(folder, megabytes, directories):
    subprocess.run([sys.executable, os.path.join(HERE, "make_board.py"), folder,
                    "--megabytes", str(megabytes), "--directories", str(directories)],
                   check=True)
    dir_files = sorted(glob.glob(os.path.join(folder, "PCB", "DIRS", "DIR*")))
    harness.warm(dir_files)  # into the page cache, as wc and kalvo30 both find them
    return dir_files



def bench(args, work, bins):
    """Makes the big board in `work`; returns it and its DIR files."""
    kalvo30 = bins["kalvo30"]
    big = os.path.join(work, "big")
    dir_files = make_board(big, args.megabytes, args.directories)
    size = sum(os.path.getsize(p) for p in dir_files)
    lines = int(subprocess.run(["wc", "-l"] + dir_files, capture_output=True, text=True)
                .stdout.splitlines()[-1].split()[0])
    print("kalvo30: %d DIR files, %.1f MB, %d lines; %d scan threads (and 1 held to one core)"
          % (len(dir_files), size / 1e6, lines, SCAN_THREADS))
    # The one-thread runs and their wc -l share one core: the last one this
    # process may use, as the first is the likelier to take the machine's
    # interrupts.
    one_core = ["taskset", "-c", str(max(os.sched_getaffinity(0)))]
    wc, forced, menu_only, forced_1, menu_only_1, in_pty, unchanged = [], [], [], [], [], [], []
    wc_1 = []
    harness.timed([kalvo30, CONFIG + "/F"], big)  # a first run warms the caches
    for _ in range(args.runs):
        wc.append(harness.timed(["wc", "-l"] + dir_files, big))
        forced.append(harness.timed([kalvo30, CONFIG + "/F"], big))
        menu_only.append(harness.timed([kalvo30, CONFIG + "/F/M"], big))
        wc_1.append(harness.timed(one_core + ["wc", "-l"] + dir_files, big))
        forced_1.append(harness.timed(one_core + [kalvo30, CONFIG + "/F"], big))
        menu_only_1.append(harness.timed(one_core + [kalvo30, CONFIG + "/F/M"], big))
        in_pty.append(harness.timed_in_pty([kalvo30, CONFIG + "/F"], big))
        harness.timed([kalvo30, CONFIG], big)  # stores the stamps the rerun compares
        unchanged.append(harness.timed([kalvo30, CONFIG], big))
    harness.row("wc -l over the DIR files", wc)
    harness.row("kalvo30 /F, %d threads" % SCAN_THREADS, forced, wc)
    harness.row("kalvo30 /F/M, %d threads" % SCAN_THREADS, menu_only, wc)
    harness.row("wc -l on that one core", wc_1)
    harness.row("kalvo30 /F, 1 thread on 1 core", forced_1, wc_1)
    harness.row("kalvo30 /F/M, 1 thread on 1 core", menu_only_1, wc_1)
    harness.row("kalvo30 unchanged rerun (vs /F)", unchanged, forced)
    harness.row("kalvo30 /F in a pseudo-terminal (vs /F)", in_pty, forced)
    print("  terminal output of one run: %d bytes" % in_pty[0][2])
    peaks = []
    for megabytes in args.peak_megabytes:
        if megabytes == args.megabytes:
            folder = big
        else:
            folder = os.path.join(work, "peak%g" % megabytes)
            make_board(folder, megabytes, args.directories)
        peaks.append("%.1f MB on %g MB" % (harness.peak_memory_kb([kalvo30, CONFIG + "/F"], folder) / 1024,
                                           megabytes))
        if folder != big:
            shutil.rmtree(folder)
    print("  peak memory of /F: " + ", ".join(peaks))
    return big, dir_files
