"""The inserter's benchmark: kvinclud over every directory of the
generator's board against `cp -r` of its DIR files followed by a sync of
each copy (kvinclud writes each DIR file anew and makes it durable), and
kvinclud's peak memory. Both sides start from the same files: the DIR
files alone, the backups kvinclud kept beside them removed before each
round, so `cp -r` copies what kvinclud reads and no more.
"""
import os
import shutil
import sys

import harness


def bench(args, board, dir_files, bins):
    """kvinclud over every directory of the board against cp -r of its DIR
    files and a sync of each copy."""
    kvinclud = bins["kvinclud"]
    answers = b" 9999\r"  # all conferences
    dirs = os.path.join(board, "PCB", "DIRS")
    copy = os.path.join(board, "COPY")
    copies = [os.path.join(copy, os.path.basename(p)) for p in dir_files]
    harness.timed([kvinclud], board, input_bytes=answers)  # a first run warms the caches
    names = sorted(os.path.basename(p) for p in dir_files)
    copy_runs, insert_runs = [], []
    for _ in range(args.runs):
        shutil.rmtree(copy, ignore_errors=True)
        for name in os.listdir(dirs):
            if name not in names:
                os.remove(os.path.join(dirs, name))
        if sorted(os.listdir(dirs)) != names:
            sys.exit("kvinclud lost DIR files in %s" % dirs)
        copy_runs.append(harness.timed(["sh", "-c", 'cp -r "$0" "$1" && sync "$@"', dirs, copy]
                               + copies, board))
        insert_runs.append(harness.timed([kvinclud], board, input_bytes=answers))
    size = sum(os.path.getsize(p) for p in dir_files)
    print("kvinclud: %d DIR files, %.1f MB" % (len(dir_files), size / 1e6))
    harness.row("cp -r DIRS and a sync of each copy", copy_runs)
    harness.row("kvinclud, every directory", insert_runs, copy_runs)
    print("  peak memory of kvinclud: %.1f MB"
          % (harness.peak_memory_kb([kvinclud], board, input_bytes=answers) / 1024))
    shutil.rmtree(copy, ignore_errors=True)
