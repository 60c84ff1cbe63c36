#!/usr/bin/env python3
"""klvlist against cat of the same DIR files, in one run each.

Generates the data (make_list_data.py) when it is missing, warms the page cache,
then times `cat DIR... > CAT.TXT` and `klvlist KLVLIST.CFG` (headless, its
report to a file) several times each and reports the medians, their ratio,
and the peak memory of klvlist on the full data and on a tenth of it.

    listbuild.py [--klvlist build/bin/klvlist] [--data /tmp/klvlist-bench]
                 [--mb 110] [--dirs 400] [--runs 7]
"""
import argparse
import os
import subprocess
import sys

import harness

HERE = os.path.dirname(os.path.abspath(__file__))


def ensure_data(path, mb, dirs):
    if not os.path.exists(os.path.join(path, "KLVLIST.CFG")):
        subprocess.check_call([sys.executable, os.path.join(HERE, "make_list_data.py"), path,
                               "--mb", str(mb), "--dirs", str(dirs)])
    with open(os.path.join(path, "FILES.LST")) as f:
        return [line.strip() for line in f if line.strip()]


def copy_floor(path):
    """Builds copy_floor.cpp into `path`: the least a list builder does (read,
    find each line end, a heading every 60 lines, write, rename), to show
    how much of klvlist's time any such copy takes. None without a compiler."""
    return harness.build_floor(os.path.join(HERE, "copy_floor.cpp"),
                               os.path.join(path, "copy_floor"))


def measure(klvlist, path, mb, dirs, runs):
    """Medians of `runs` interleaved runs: the size of the DIR files, cat,
    klvlist, the copy floor (None without a compiler), and klvlist's peak
    memory."""
    names = ensure_data(path, mb, dirs)
    total = sum(os.path.getsize(os.path.join(path, n)) for n in names)
    subprocess.check_call(["cat"] + names, cwd=path, stdout=subprocess.DEVNULL)  # warm the cache
    floor = copy_floor(path)
    cat_times, list_times, floor_times = [], [], []
    for _ in range(runs):
        status, wall, _ = harness.run(["sh", "-c", 'exec cat "$@" > CAT.TXT', "cat"] + names,
                                      path, stdout=os.path.join(path, "cat.out"))
        assert status == 0
        cat_times.append(wall)
        status, wall, _ = harness.run([klvlist, "KLVLIST.CFG"], path,
                                      stdout=os.path.join(path, "report.txt"))
        if status != 0:
            sys.exit("klvlist ended with status %d; see %s/report.txt" % (status, path))
        list_times.append(wall)
        if floor is not None:
            status, wall, _ = harness.run([floor, "FLOOR.TXT"] + names, path,
                                          stdout=os.path.join(path, "floor.out"))
            assert status == 0
            floor_times.append(wall)
    peak = harness.peak_memory_kb([klvlist, "KLVLIST.CFG"], path)
    floor_s = harness.median(floor_times) if floor_times else None
    return (total, harness.median(cat_times), harness.median(list_times), floor_s, peak)


def bench(args, work, bins):
    """The list builder's part of run.py: a tree of four times as many DIR
    files as the generator's board."""
    data = os.path.join(work, "list")
    total, cat_s, list_s, floor_s, peak = measure(
        bins["klvlist"], data, args.megabytes, 4 * args.directories, args.runs)
    print("klvlist: %d DIR files, %.1f MB" % (4 * args.directories, total / 1e6))
    print("  %-40s %8.4f s wall" % ("cat of the DIR files into one file", cat_s))
    print("  %-40s %8.4f s wall  %6.2fx wall" % ("klvlist", list_s, list_s / cat_s))
    if floor_s is not None:
        print("  %-40s %8.4f s wall  %6.2fx wall" % ("copy floor (read, line ends, write)",
                                                      floor_s, floor_s / cat_s))
    print("  peak memory of klvlist: %.1f MB" % (peak / 1024))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--klvlist", default=os.path.join(HERE, "../../build/bin/klvlist"))
    parser.add_argument("--data", default="/tmp/klvlist-bench")
    parser.add_argument("--mb", type=float, default=110)
    parser.add_argument("--dirs", type=int, default=400)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    klvlist = os.path.abspath(args.klvlist)
    for label, path, mb in (("tenth", args.data + "-tenth", args.mb / 10),
                            ("full", args.data, args.mb)):
        total, cat_s, list_s, floor_s, peak = measure(klvlist, path, mb, args.dirs, args.runs)
        list_size = os.path.getsize(os.path.join(path, "LIST.TXT"))
        floor = "" if floor_s is None else ", copy floor %.3f s (%.2fx)" % (floor_s, floor_s / cat_s)
        print("%-5s %4d DIR files, %7.1f MB in, %7.1f MB list: cat %.3f s, klvlist %.3f s, "
              "ratio %.2f%s, klvlist peak memory %.1f MB"
              % (label, args.dirs, total / 1e6, list_size / 1e6, cat_s, list_s, list_s / cat_s,
                 floor, peak / 1024))


if __name__ == "__main__":
    main()
