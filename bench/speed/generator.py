"""The generator's benchmark: kalvo30 CONFnnnn.CFG/F and /F/M (headless)
against the floors of a scan over the same DIR files (a plain read and a
read-and-count with as many threads, `wc -l`), with the scan threads the
machine gives it and with one thread held to one core (against the floors
on the same core); an unchanged rerun against the forced run and against
the open-lock-stat floor of its DIR files (open_floor.cpp); the forced run
in a pseudo-terminal against the headless one; the peak memory of /F on
boards of several sizes; and, with --scaling, the forced run over many
directories and over large DIR files. The boards are made by make_board.py.

A forced run rewrites a header file only when its text changed, and the
text carries the time to the minute: the first /F of a minute rewrites
every header and the next ones write none. So each /F is timed both ways,
and each run is checked for what it did: a steady run (every header
current) must write no header, a rewrite run (every header made stale
before it, outside the timed part) must write every one.
"""
import collections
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
# The one-thread runs and their floors share one core: the last one this
# process may use, as the first is the likelier to take the machine's
# interrupts.
ONE_CORE = ["taskset", "-c", str(max(os.sched_getaffinity(0)))]


def make_board(folder, megabytes, directories):
    subprocess.run([sys.executable, os.path.join(HERE, "make_board.py"), folder,
                    "--megabytes", str(megabytes), "--directories", str(directories)],
                   check=True)
    dir_files = sorted(glob.glob(os.path.join(folder, "PCB", "DIRS", "DIR*")))
    harness.warm(dir_files)  # into the page cache, as wc and kalvo30 both find them
    return dir_files


def header_state(board):
    """Each header file of the board by name, with what a rewrite changes:
    a header is replaced by a rename, so its inode is new."""
    heads = os.path.join(board, "PCB", "HEADS")
    state = {}
    for name in os.listdir(heads):
        info = os.stat(os.path.join(heads, name))
        state[name] = (info.st_ino, info.st_mtime_ns)
    return state


def headers_rewritten(before, board):
    after = header_state(board)
    return sum(1 for name, state in after.items() if before.get(name) != state)


def shared_header_count(directories):
    """How many header names more than one of directories 1 to
    `directories` use: a header's extension is the directory number's
    last three digits."""
    users = collections.Counter(n % 1000 for n in range(1, directories + 1))
    return sum(1 for count in users.values() if count > 1)


def make_headers_stale(board):
    """Changes one byte of every header file in place, so the next forced
    run finds none that already holds its text and rewrites them all. Its
    size stays, as when only the minute in it changed."""
    heads = os.path.join(board, "PCB", "HEADS")
    for name in os.listdir(heads):
        with open(os.path.join(heads, name), "r+b") as header:
            data = header.read()
            if data:
                middle = len(data) // 2
                header.seek(middle)
                header.write(bytes([data[middle] ^ 1]))


class Forced:
    """The timed forced runs of one kind on one board, each checked for the
    header files it wrote."""

    def __init__(self, argv, board, shared_headers=0):
        """`shared_headers`: the header files that more than one directory
        writes (past 999 directories, 1 and 1001 share KLVcccc.001). Each
        run writes those again, one directory's text over the other's, so
        a steady run may write that many and no more."""
        self.argv, self.board = argv, board
        self.shared_headers = shared_headers
        self.steady, self.rewrite = [], []
        self.steady_retried = 0
        self.rewrite_short = 0

    def time_steady(self, tries=3):
        """A run with every header current. One that still wrote headers
        (the minute turned since the last run) is run again: it has just
        made them current."""
        for _ in range(tries):
            before = header_state(self.board)
            figures = harness.timed(self.argv, self.board)
            if headers_rewritten(before, self.board) <= self.shared_headers:
                self.steady.append(figures)
                return
            self.steady_retried += 1
        sys.exit("%s wrote header files in %d runs in a row" % (" ".join(self.argv), tries))

    def time_rewrite(self):
        """A run with every header stale, made so before the timing."""
        make_headers_stale(self.board)
        before = header_state(self.board)
        figures = harness.timed(self.argv, self.board)
        if headers_rewritten(before, self.board) < len(before):
            self.rewrite_short += 1
        self.rewrite.append(figures)

    def notes(self):
        notes = []
        if self.steady_retried:
            notes.append("%d steady runs rewrote headers (a new minute) and were run again"
                         % self.steady_retried)
        if self.rewrite_short:
            notes.append("%d rewrite runs left headers unwritten" % self.rewrite_short)
        return notes


class Floors:
    """The physical floors of a scan over `dir_files`: a plain read and a
    read-and-count with `threads` threads (read_floor.cpp), and `wc -l`."""

    def __init__(self, work, dir_files, threads, prefix=()):
        self.binary = harness.build_floor(os.path.join(HERE, "read_floor.cpp"),
                                          os.path.join(work, "read_floor"))
        self.dir_files, self.threads, self.prefix = dir_files, threads, list(prefix)
        self.read, self.count, self.wc = [], [], []

    def time(self, cwd):
        self.wc.append(harness.timed(self.prefix + ["wc", "-l"] + self.dir_files, cwd))
        if self.binary:
            for mode, runs in (("read", self.read), ("count", self.count)):
                runs.append(harness.timed(self.prefix + [self.binary, mode, str(self.threads)]
                                          + self.dir_files, cwd))

    def rows(self, where):
        if self.read:
            harness.row("plain read, %s" % where, self.read)
            harness.row("read-and-count, %s" % where, self.count)
        harness.row("wc -l (one thread)" + (" on that core" if self.prefix else ""), self.wc)

    def summary(self, name, runs):
        """`name`'s median wall time over each floor's."""
        wall = harness.median(runs, 0)
        parts = ["%.2fx wc -l" % (wall / harness.median(self.wc, 0))]
        if self.read:
            parts.insert(0, "%.2fx read-and-count" % (wall / harness.median(self.count, 0)))
            parts.insert(0, "%.2fx plain read" % (wall / harness.median(self.read, 0)))
        return "%s: %s" % (name, ", ".join(parts))


def describe(dir_files):
    size = sum(os.path.getsize(p) for p in dir_files)
    lines = int(subprocess.run(["wc", "-l"] + dir_files, capture_output=True, text=True)
                .stdout.splitlines()[-1].split()[0])
    return "%d DIR file%s, %.1f MB, %d lines" % (len(dir_files), "s" * (len(dir_files) != 1),
                                                 size / 1e6, lines)


def bench(args, work, bins, summary):
    """Makes the big board in `work`; returns it and its DIR files. Adds the
    lines of the summary to `summary`."""
    kalvo30 = bins["kalvo30"]
    big = os.path.join(work, "big")
    dir_files = make_board(big, args.megabytes, args.directories)
    print("kalvo30: %s; %d scan threads (and 1 held to one core)"
          % (describe(dir_files), SCAN_THREADS))
    floors = Floors(work, dir_files, SCAN_THREADS)
    floors_1 = Floors(work, dir_files, 1, ONE_CORE)
    forced = Forced([kalvo30, CONFIG + "/F"], big)
    forced_1 = Forced(ONE_CORE + [kalvo30, CONFIG + "/F"], big)
    menu_only, menu_only_1, in_pty, unchanged, open_floor = [], [], [], [], []
    opener = harness.build_floor(os.path.join(HERE, "open_floor.cpp"),
                                 os.path.join(work, "open_floor"))
    harness.timed([kalvo30, CONFIG + "/F"], big)  # a first run warms the caches
    for _ in range(args.runs):
        floors.time(big)
        forced.time_rewrite()
        forced.time_steady()
        menu_only.append(harness.timed([kalvo30, CONFIG + "/F/M"], big))
        floors_1.time(big)
        forced_1.time_rewrite()
        forced_1.time_steady()
        menu_only_1.append(harness.timed(ONE_CORE + [kalvo30, CONFIG + "/F/M"], big))
        in_pty.append(harness.timed_in_pty([kalvo30, CONFIG + "/F"], big))
        harness.timed([kalvo30, CONFIG], big)  # stores the stamps the rerun compares
        unchanged.append(harness.timed([kalvo30, CONFIG], big))
        if opener:
            open_floor.append(harness.timed([opener] + dir_files, big))
    threads = "%d threads" % SCAN_THREADS
    floors.rows(threads)
    harness.row("kalvo30 /F steady, %s" % threads, forced.steady, floors.wc)
    harness.row("kalvo30 /F rewrite, %s" % threads, forced.rewrite, floors.wc)
    harness.row("kalvo30 /F/M, %s" % threads, menu_only, floors.wc)
    floors_1.rows("1 thread on 1 core")
    harness.row("kalvo30 /F steady, 1 thread on 1 core", forced_1.steady, floors_1.wc)
    harness.row("kalvo30 /F rewrite, 1 thread on 1 core", forced_1.rewrite, floors_1.wc)
    harness.row("kalvo30 /F/M, 1 thread on 1 core", menu_only_1, floors_1.wc)
    harness.row("kalvo30 unchanged rerun (vs /F steady)", unchanged, forced.steady)
    if open_floor:
        harness.row("open, lock, stat, close each DIR file", open_floor)
        harness.row("kalvo30 unchanged rerun (vs that floor)", unchanged, open_floor)
    harness.row("kalvo30 /F in a terminal (vs /F steady)", in_pty, forced.steady)
    print("  terminal output of one run: %d bytes" % in_pty[0][2])
    for note in forced.notes() + forced_1.notes():
        print("  note: " + note)
    summary.append(floors.summary("kalvo30 /F steady, %s" % threads, forced.steady))
    summary.append(floors.summary("kalvo30 /F rewrite, %s" % threads, forced.rewrite))
    summary.append(floors_1.summary("kalvo30 /F steady, 1 thread", forced_1.steady))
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
