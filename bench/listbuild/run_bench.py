#!/usr/bin/env python3
"""klvlist against cat of the same DIR files, in one run each.

Generates the data (make_data.py) when it is missing, warms the page cache,
then times `cat DIR... > CAT.TXT` and `klvlist KLVLIST.CFG` (headless, its
report to a file) several times each and reports the medians, their ratio,
and the peak memory of klvlist on the full data and on a tenth of it.

    run_bench.py [--klvlist build/bin/klvlist] [--data /tmp/klvlist-bench]
                 [--mb 110] [--dirs 400] [--runs 7]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(argv, cwd, stdout_path):
    """Runs argv; returns (wall seconds, exit status). Every run starts with
    nothing left to write out: each one writes a file of the data's size, and
    a run that began while the disk still wrote an earlier run's file would
    wait for it when that file's place is taken (a truncate or a rename over
    it frees blocks under writeback), which times the order of the runs
    rather than the programs."""
    os.sync()
    with open(stdout_path, "wb") as out, open(os.devnull, "rb") as devnull:
        start = time.perf_counter()
        status = subprocess.call(argv, cwd=cwd, stdin=devnull, stdout=out, stderr=subprocess.STDOUT)
        return time.perf_counter() - start, status


def peak_memory_kib(argv, cwd):
    """Peak resident memory of one run, measured by GNU time (the rusage of
    a child forked from Python would count Python's own pages)."""
    if not os.path.exists("/usr/bin/time"):
        return float("nan")
    report = os.path.join(cwd, "time.out")
    with open(os.devnull, "rb") as devnull, open(os.devnull, "wb") as null:
        subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report] + argv, cwd=cwd,
                        stdin=devnull, stdout=null, stderr=null)
    with open(report) as f:
        return float(f.read().split()[-1])


def ensure_data(path, mb, dirs):
    if not os.path.exists(os.path.join(path, "KLVLIST.CFG")):
        subprocess.check_call([sys.executable, os.path.join(HERE, "make_data.py"), path,
                               "--mb", str(mb), "--dirs", str(dirs)])
    with open(os.path.join(path, "FILES.LST")) as f:
        return [line.strip() for line in f if line.strip()]


def copy_floor(path):
    """Builds copy_floor.cpp into `path`: the least a list builder does (read,
    find each line end, a heading every 60 lines, write, rename), to show
    how much of klvlist's time any such copy takes. None without a compiler."""
    binary = os.path.join(path, "copy_floor")
    source = os.path.join(HERE, "copy_floor.cpp")
    if not os.path.exists(binary):
        for compiler in ("c++", "g++", "clang++"):
            try:
                if subprocess.call([compiler, "-O2", "-o", binary, source]) == 0:
                    break
            except OSError:
                pass
        else:
            return None
    return binary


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
        wall, status = timed(["sh", "-c", 'exec cat "$@" > CAT.TXT', "cat"] + names, path,
                             os.path.join(path, "cat.out"))
        assert status == 0
        cat_times.append(wall)
        wall, status = timed([klvlist, "KLVLIST.CFG"], path, os.path.join(path, "report.txt"))
        if status != 0:
            sys.exit("klvlist ended with status %d; see %s/report.txt" % (status, path))
        list_times.append(wall)
        if floor is not None:
            wall, status = timed([floor, "FLOOR.TXT"] + names, path, os.path.join(path, "floor.out"))
            assert status == 0
            floor_times.append(wall)
    peak = peak_memory_kib([klvlist, "KLVLIST.CFG"], path)
    floor_s = statistics.median(floor_times) if floor_times else None
    return (total, statistics.median(cat_times), statistics.median(list_times), floor_s, peak)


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
