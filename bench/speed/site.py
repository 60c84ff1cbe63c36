#!/usr/bin/env python3
"""kvsite on the generator's benchmark board against klvlist over the same
DIR files, in one run:

  * klvlist with a KLVLIST.CFG naming every DIR file of the board,
  * kvsite making the site from nothing (the site folder removed before
    each run, outside the timed part),
  * kvsite again on the unchanged board and site,
  * kvsite after every DIR file was touched (its time changed, its bytes
    not): every page is made again and compared, and none is written,

each several times, taking turns, and the peak memory of kvsite from
nothing. The board is generator.make_board's (142 MB in 100 DIR files by
default), counted once by kalvo30 first, as a nightly run leaves it.

Usage: site.py [--bin build/bin] [--megabytes 142] [--directories 100]
               [--runs 5] [FOLDER]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import generator
import harness

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def list_settings(board, dir_files):
    """A KLVLIST.CFG that lists `dir_files` (DOS paths) with headers off."""
    lines = [b"BBSNAME=Benchmark BBS", b"PAGEBRK=60", b"HEADERS=NO",
             b"OUTFILE=C:\\ALLFILES.TXT"] + [path.encode() for path in dir_files]
    with open(os.path.join(board, "KLVLIST.CFG"), "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")


def dir_files_of(board):
    paths = []
    with open(os.path.join(board, generator.CONFIG), "rb") as f:
        for line in f.read().decode("cp437").split("\r\n")[2:]:
            fields = line.split(",")
            if len(fields) >= 6 and not line.startswith(";"):
                paths.append(fields[1])
    return paths


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", nargs="?", default=tempfile.gettempdir())
    parser.add_argument("--bin", default=os.path.join(REPO, "build", "bin"))
    parser.add_argument("--megabytes", type=float, default=142)
    parser.add_argument("--directories", type=int, default=100)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    binary = lambda name: os.path.join(os.path.abspath(args.bin), name)
    work = tempfile.mkdtemp(prefix="kalvo-site-bench-", dir=args.folder)
    try:
        board = os.path.join(work, "board")
        generator.make_board(board, args.megabytes, args.directories)
        status, _, _ = harness.run([binary("kalvo30"), generator.CONFIG], board,
                                   stdout=os.path.join(work, "kalvo30.txt"))
        if status != 0:
            sys.exit("kalvo30 ended with status %d" % status)
        dir_files = dir_files_of(board)
        list_settings(board, dir_files)
        dir_files_host = [os.path.join(board, *path[3:].split("\\")) for path in dir_files]
        harness.warm(os.path.join(board, name) for name in os.listdir(board)
                     if os.path.isfile(os.path.join(board, name)))
        site = os.path.join(board, "site")
        klvlist, fresh, rerun, touched = [], [], [], []

        def timed(argv, report, runs, says=None):
            """One run into `runs`, checked for its status and, with `says`,
            for a text of its report."""
            status, wall, cpu = harness.run(argv, board, stdout=os.path.join(work, report))
            assert status == 0, "%s ended with status %d" % (argv[0], status)
            if says is not None:
                with open(os.path.join(work, report)) as f:
                    assert says[0] in f.read(), says[1]
            runs.append((wall, cpu))

        for _ in range(args.runs):
            timed([binary("klvlist"), "KLVLIST.CFG"], "klvlist.txt", klvlist)
            shutil.rmtree(site, ignore_errors=True)
            timed([binary("kvsite")], "kvsite.txt", fresh)
            timed([binary("kvsite")], "rerun.txt", rerun,
                  ("nothing changed", "the rerun found a change"))
            for path in dir_files_host:
                os.utime(path)
            timed([binary("kvsite")], "touched.txt", touched,
                  (" 0 files written", "a page was written after a touch"))
        shutil.rmtree(site, ignore_errors=True)
        peak = harness.peak_memory_kb([binary("kvsite")], board)
        with open(os.path.join(work, "kvsite.txt")) as f:
            report = f.read().strip()
        total = sum(os.path.getsize(os.path.join(board, "PCB", "DIRS", n))
                    for n in os.listdir(os.path.join(board, "PCB", "DIRS")))
        site_bytes = sum(os.path.getsize(os.path.join(folder, n))
                         for folder, _, names in os.walk(site) for n in names)
        list_s, fresh_s, rerun_s = (harness.median(runs, 0) for runs in (klvlist, fresh, rerun))
        print("kvsite: %d DIR files, %.1f MB; %s; site %.1f MB" % (
            len(dir_files), total / 1e6, report, site_bytes / 1e6))
        print("  %-36s %8.3f s wall %8.3f s cpu" % ("klvlist KLVLIST.CFG", list_s,
                                                    harness.median(klvlist, 1)))
        print("  %-36s %8.3f s wall %8.3f s cpu  %5.2fx klvlist" % (
            "kvsite from nothing", fresh_s, harness.median(fresh, 1), fresh_s / list_s))
        print("  %-36s %8.3f s wall %8.3f s cpu  %5.3fx from nothing" % (
            "kvsite on an unchanged board", rerun_s, harness.median(rerun, 1), rerun_s / fresh_s))
        touched_s = harness.median(touched, 0)
        print("  %-36s %8.3f s wall %8.3f s cpu  %5.3fx from nothing" % (
            "kvsite after a touch of every DIR file", touched_s, harness.median(touched, 1),
            touched_s / fresh_s))
        print("  peak memory of kvsite from nothing: %.1f MB" % (peak / 1024))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
