#!/usr/bin/env python3
"""Kills the programs that write board files at random moments and checks
what they leave: every file is its old or its new complete contents, the
backup of every DIR file the inserter replaced is whole, and a file the
upgrade converts or renames is there under its old or its new name, and
every page of the site kvsite makes is an older run's or a whole new one.

Each trial copies a generated board with many directories, runs one
program on it headless (standard input from a file, as under cron, the
answers of the interactive ones piped in) and sends SIGKILL to it and any
program it started after a random delay, seeded, so a failing trial can be
run again. The new contents are those of complete runs on other copies; a run
in another minute writes other times into its files, so a complete run is
made again whenever the minute changed.

Usage: tools/crash_test.py --bin BUILD/bin [--trials N] [--seed S]
                           [--dirs N] [--program NAME ...]
Exit status 0 when no trial found a fault other than the known ones below.
"""

import argparse
import fnmatch
import os
import random
import re
import signal
import sys
import tempfile
import time

# Boards, timed runs and kills are the benchmarks' own (bench/speed/harness.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "speed"))
import harness  # noqa: E402

# Files that may be cut short today (program, path pattern), each with the
# fault that does it. A cut file among these is counted, not failed; the
# line goes once the fault is fixed.
KNOWN_FAULTS = {
}


def known_fault(program, path):
    for (name, pattern), note in KNOWN_FAULTS.items():
        if name == program and fnmatch.fnmatchcase(path, pattern):
            return "%s: %s" % (pattern, note)
    return None

# How each program is run on the board: command line and standard input.
# kvconfig configures every conference (replacing CONF0001.CFG) and writes
# HEADS.BAT with /B; kvcolors saves over CONF0001.COL; klvupd3 takes all
# four steps, kvinclud's answers among them.
F10 = b"\0D"
PROGRAMS = {
    "kalvo30": (["kalvo30", "CONF0001.CFG/B"], b""),
    "kvinclud": (["kvinclud"], b" 9999\r"),
    "klvlist": (["klvlist", "KLVLIST.CFG"], b""),
    "kvconfig": (["kvconfig"], b"9999\rCrash Test BBS\r\rC:\\PCB\\HEADS\rY\rYY\r\rB\r\r"),
    "kvcolors": (["kvcolors"], F10 + b"1\rY\x1bY"),
    "klvupd3": (["klvupd3"], b"YYxYxY 9999\rxYx"),
    "kvsite": (["kvsite", "--out=site"], b""),
}

# Version-2 conferences of the upgrade's board.
V2_CONFERENCES = range(2, 32)

# What differs between two complete runs of kvconfig, blanked for the
# comparison: the time of day in HEADS.BAT goes to the second, and the
# listing CFG.LST names the disk's free bytes.
RUN_SPECIFIC = {
    "HEADS.BAT": re.compile(rb"(?<=CREATED BY KVCONFIG )[^\r]*"),
    "CFG.LST": re.compile(rb"[ 0-9,]+(?= bytes free)"),
    # kvsite: the time the site was made, and what its state file records
    # of each file (times and inodes).
    "site/index.html": re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"),
    "site/files.json": re.compile(rb"(?<=\"generated\":\")[^\"]*"),
    "site/.kvsite-state": re.compile(rb"(?s).*"),
}


def renamed(program, path):
    """The name the upgrade gives a file of version 2, or None."""
    if program != "klvupd3":
        return None
    m = re.fullmatch(r"(PCB/HEADS/KLV|CONF)(\d{3})(\.CFG|\.COL|\.\d{3})", path)
    return m and "%s0%s%s" % m.groups()

COLOURS = (b"Created by KVColor 12-01-2026 AT 20:15\r\nKALVO13\r\n"
           b"BOXTOP=@X19\r\nBBSNAME=@X1F\r\nBOXTITLES=@X1E\r\nDIRNUMBER=@X0E\r\n"
           b"DESCRIPTION=@X0B\r\nFILES=@X0A\r\nBYTES=@X0D\r\n;M=@X0F\r\n;S=@X0C\r\n"
           b"BOXBOTTOM=@X09\r\nTOTALS=@X0F\r\n")


def make_board(root, dirs, rng, program):
    """A board of `dirs` directories in conference 1, DIR files of a few
    lines to a few hundred KB (more than one write buffer), a list
    configuration naming them all, and the old list of an earlier run;
    and what `program` needs besides."""
    for folder in ("PCB/DIRS", "PCB/HEADS", "PCB/GEN"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    put = lambda rel, data: open(os.path.join(root, rel), "wb").write(data)
    harness.map_drive(root)
    put("KALVO.COL", COLOURS)
    config = [b"Crash Test BBS", b"C:\\PCB\\GEN\\DIR0001,C:\\PCB\\HEADS\\", b";HHeader text"]
    listing = [b"BBSNAME=Crash Test BBS", b"PAGEBRK=60", b"HEADERS=YES",
               b"OUTFILE=C:\\PCB\\GEN\\ALLFILES.TXT"]
    for number in range(1, dirs + 1):
        entries = rng.choice((3, 30, 300, 3000))
        lines = []
        for entry in range(entries):
            lines.append(b"FILE%04d.ZIP %8d  01-02-26  Entry %d of directory %d"
                         % (entry, rng.randrange(1, 10**7), entry, number))
            lines.append(b"                               | a description line")
        put("PCB/DIRS/DIR%d" % number, b"\r\n".join(lines) + b"\r\n")
        config.append(b"%d,C:\\PCB\\DIRS\\DIR%d,000000000000,0,0,Directory %d"
                      % (number, number, number))
        if number % 10 == 0:
            config.append(b";SSubtotal")
        listing.append(b"C:\\PCB\\DIRS\\DIR%d" % number)
    put("CONF0001.CFG", b"\r\n".join(config) + b"\r\n")
    put("KLVLIST.CFG", b"\r\n".join(listing) + b"\r\n")
    put("PCB/GEN/ALLFILES.TXT", b"The list of an earlier run\r\n" * 2000)
    if program == "kvconfig":
        make_cnames(root, dirs, put)
    elif program == "kvcolors":
        put("CONF0001.COL", COLOURS)
    elif program == "klvupd3":
        make_version2(root, put)


def make_cnames(root, dirs, put):
    """PCBoard's CNAMES with 40 conferences, conference 1 listing the
    board's directories, the others a few each; a HEADS.BAT and a CFG.LST
    of an earlier run."""
    os.makedirs(os.path.join(root, "PCB/MAIN"), exist_ok=True)
    os.makedirs(os.path.join(root, "PCB/LISTS"), exist_ok=True)
    blocks = []
    for conference in range(40):
        lines = [b""] * 33
        lines[0] = b"Conference %d" % conference
        lines[14] = b"C:\\PCB\\DIRS\\UP%d" % conference
        lines[29] = b"C:\\PCB\\GEN\\DIR%04d" % conference
        lines[30] = b"C:\\PCB\\LISTS\\DIR%d.LST" % conference
        blocks.append(b"\r\n".join(lines) + b"\r\n")
        count = dirs if conference == 1 else 3
        records = b"".join(b"C:\\PCB\\DIRS\\DIR%d" % n + b" " * (30 - len(b"C:\\PCB\\DIRS\\DIR%d" % n))
                           + b" " * 30 + (b"Directory %d" % n).ljust(35) + b" "
                           for n in range(1, count + 1))
        put("PCB/LISTS/DIR%d.LST" % conference, records)
    put("PCB/MAIN/CNAMES", b"".join(blocks))
    put("HEADS.BAT", b"@ECHO OFF\r\nKALVO30 CONF0001.CFG\r\n")
    put("CFG.LST", b" The listing of an earlier run\r\n")


def make_version2(root, put):
    """A board of version 2 beside conference 1: configuration files with
    DIR files of their own, HEADS.BAT, header files and colour files."""
    os.makedirs(os.path.join(root, "PCB/V2"), exist_ok=True)
    batch = [b"@echo off"]
    for conference in V2_CONFERENCES:
        lines = [b"Crash Test BBS", b"C:\\PCB\\GEN\\DIR%04d,C:\\PCB\\HEADS\\" % conference]
        for number in range(1, 5):
            put("PCB/V2/D%03d_%d" % (conference, number),
                b"FILE.ZIP          100  01-02-26  A file\r\n" * 50)
            lines.append(b"%d,C:\\PCB\\V2\\D%03d_%d,Directory %d" % (number, conference, number, number))
            put("PCB/HEADS/KLV%03d.%03d" % (conference, number), b"Header %d\r\n" % number)
        put("CONF%03d.CFG" % conference, b"\r\n".join(lines) + b"\r\n")
        put("CONF%03d.COL" % conference, COLOURS)
        batch.append(b"kalvo20 conf%03d.cfg/b" % conference)
    put("HEADS.BAT", b"\r\n".join(batch) + b"\r\n")


def snapshot(root):
    """Every file under `root` by its relative path."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, "rb") as f:
                data = f.read()
            if rel in RUN_SPECIFIC:
                data = RUN_SPECIFIC[rel].sub(b"#", data)
            files[rel] = data
    return files


def run(bin_dir, program, board, kill_after=None):
    """Runs `program` in `board`; returns its exit status (negative for a
    signal) and how long it ran. The kill reaches the programs it started
    too (klvupd3 runs kvinclud), as a power cut would."""
    command, stdin = PROGRAMS[program]
    status, wall, _ = harness.run([os.path.join(bin_dir, command[0])] + command[1:], board,
                                  input_bytes=stdin, kill_after=kill_after, sync=False)
    return status, wall


class Trials:
    def __init__(self, args, program, work):
        self.args, self.program, self.work = args, program, work
        self.rng = random.Random("%s/%s" % (args.seed, program))
        self.template = os.path.join(work, "template")
        make_board(self.template, args.dirs, random.Random(args.seed), program)
        if program == "kvsite":
            # An older site, each of whose pages the run replaces.
            harness.run([os.path.join(args.bin, "kvsite"), "--out=site", "--title=Older"],
                        self.template, sync=False)
        # The inserter's backups and work list, the generator's header
        # files: an earlier run's, so that the board has old ones to lose.
        self.old = snapshot(self.template)
        self.references = []
        self.reference_minute = None
        self.duration = float("inf")
        self.leftover_names = set()
        self.known_seen = {}
        self.results = {"trials": 0, "killed": 0, "failed": 0, "known": 0, "leftovers": 0}

    def copy(self, name):
        return harness.copy_board(self.template, os.path.join(self.work, name))

    def reference(self):
        """A complete run in this minute, unless there is one already."""
        minute = time.strftime("%Y%m%d%H%M")
        if minute == self.reference_minute:
            return
        board = self.copy("reference")
        status, seconds = run(self.args.bin, self.program, board)
        if status != 0:
            sys.exit("crash_test: %s ended with status %d on the board" % (self.program, status))
        self.duration = min(self.duration, seconds)
        new = snapshot(board)
        new.pop("DRIVES.CFG")
        self.references.append(new)
        self.reference_minute = minute

    def check(self, board, trial, delay):
        after = snapshot(board)
        after.pop("DRIVES.CFG")
        failures, known = [], []
        for path in sorted(set(self.old) | set(after)):
            if path == "DRIVES.CFG":
                continue
            allowed = [self.old.get(path)] + [new.get(path) for new in self.references]
            now = after.get(path)
            if now in allowed:
                continue
            if now is not None and all(path not in state for state in [self.old] + self.references):
                self.results["leftovers"] += 1  # a temporary file of the killed run
                # Named by their pattern: DNEW0001.### for every DNEW0001.nnn.
                self.leftover_names.add(re.sub(r"(?<=\.)\d+$", lambda m: "#" * len(m.group()),
                                               os.path.basename(path)))
                continue
            what = "missing" if now is None else "cut or garbled (%d bytes)" % len(now)
            note = known_fault(self.program, path)
            if note:
                self.known_seen[note] = True
            (known if note else failures).append("%s %s" % (path, what))
        # A file the upgrade converts or renames is there under one name.
        for path in self.old:
            new_name = renamed(self.program, path)
            if new_name and path not in after and new_name not in after:
                failures.append("%s and its new name %s both missing" % (path, new_name))
        # A DIR file the inserter replaced has its old contents in the backup.
        for path, data in after.items():
            name = os.path.basename(path)
            if self.program not in ("kvinclud", "klvupd3") or not name.startswith("DIR") \
                    or "/DIRS/" not in "/" + path:
                continue
            if data != self.old.get(path):
                backup = os.path.join(os.path.dirname(path), "DBKP0001.%03d" % int(name[3:]))
                if after.get(backup) != self.old[path]:
                    failures.append("%s replaced, its backup %s not whole" % (path, backup))
        if failures or known:
            tag = "FAULT" if failures else "known"
            print("crash_test: %s trial %d (seed %s, kill after %.3f s): %s: %s" % (
                self.program, trial, self.args.seed, delay, tag, "; ".join(failures + known)))
        return failures, known

    def run_all(self):
        self.reference()
        for trial in range(self.args.trials):
            board = self.copy("trial")
            delay = self.rng.uniform(0, self.duration * 1.1)
            status, _ = run(self.args.bin, self.program, board, kill_after=delay)
            self.reference()
            failures, known = self.check(board, trial, delay)
            self.results["trials"] += 1
            self.results["killed"] += status == -signal.SIGKILL
            self.results["failed"] += bool(failures)
            self.results["known"] += bool(known) and not failures
        self.results["duration"] = self.duration
        self.results["leftover_names"] = " ".join(sorted(self.leftover_names)) or "none"
        self.results["known_seen"] = sorted(self.known_seen)
        return self.results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="the folder of the built programs")
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--seed", default="1")
    parser.add_argument("--dirs", type=int, default=120)
    parser.add_argument("--program", nargs="*", default=list(PROGRAMS))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    faults = 0
    for program in args.program:
        with tempfile.TemporaryDirectory(prefix="kalvo-crash-") as work:
            r = Trials(args, program, work).run_all()
        print("crash_test: %s: %d trials, %d killed mid-run, %d with a fault, %d with a known "
              "fault only, %d temporary files left (%s; reference run %.2f s)" % (
                  program, r["trials"], r["killed"], r["failed"], r["known"], r["leftovers"],
                  r["leftover_names"], r["duration"]))
        for note in r["known_seen"]:
            print("crash_test: %s: known fault seen: %s" % (program, note))
        faults += r["failed"]
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
