"""What the benchmarks and the crash trials (tools/crash_test.py) share:
boards copied with their drive mapped onto the copy, runs of a program
timed (wall and processor time) or cut short, and a program's peak memory.
"""
import fcntl
import os
import pty
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time


def map_drive(board, letter="C"):
    """DRIVES.CFG of `board` maps `letter` onto the board itself, so the DOS
    paths inside its files lead into it wherever it lies."""
    with open(os.path.join(board, "DRIVES.CFG"), "wb") as f:
        f.write(("%s:=%s\r\n" % (letter, board)).encode())


def copy_board(template, board):
    """A fresh copy of the board `template` at `board` (an older copy there
    is removed), its drive mapped onto the copy; returns `board`."""
    shutil.rmtree(board, ignore_errors=True)
    shutil.copytree(template, board, symlinks=True)
    map_drive(board)
    return board


def warm(paths):
    """Reads the files into the page cache, so every timed run finds them
    there alike."""
    for path in paths:
        with open(path, "rb") as data:
            while data.read(1 << 20):
                pass


def _children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(argv, cwd, input_bytes=b"", stdout=None, kill_after=None, sync=True):
    """Runs `argv` in `cwd`, headless: standard input from a file holding
    `input_bytes` (as under cron), standard output into the file `stdout`
    with standard error (thrown away when None). With `sync`, nothing of an
    earlier run is left for the disk to write first: a run that began while
    the disk still wrote would wait for it, which times the order of the
    runs rather than the programs. After `kill_after` seconds the program
    and every program it started get SIGKILL, as in a power cut.

    Returns (exit status, negative for a signal; wall seconds; processor
    seconds of it and the programs it waited for)."""
    if sync:
        os.sync()
    with tempfile.TemporaryFile() as keys, \
            open(stdout or os.devnull, "wb") as out:
        keys.write(input_bytes)
        keys.seek(0)
        cpu_before = _children_cpu()
        start = time.perf_counter()
        process = subprocess.Popen(argv, cwd=cwd, stdin=keys, stdout=out,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        try:
            status = process.wait(timeout=kill_after)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            status = process.wait()
        wall = time.perf_counter() - start
        # No program of the group may still write when the board is looked at.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                break
            time.sleep(0.01)
        return status, wall, _children_cpu() - cpu_before


def timed(argv, cwd, input_bytes=b"", stdout=None):
    """One run that must succeed; returns (wall seconds, processor seconds)."""
    status, wall, cpu = run(argv, cwd, input_bytes, stdout)
    if status != 0:
        sys.exit("%s ended with status %d" % (" ".join(argv), status))
    return wall, cpu


def timed_in_pty(argv, cwd):
    """One run on a pseudo-terminal of 80 x 25, reading all it draws;
    returns (wall seconds, processor seconds, bytes drawn)."""
    os.sync()
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color")
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                            env=env, start_new_session=True)
    os.close(slave)
    drawn = 0
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        drawn += len(chunk)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    os.close(master)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s in a terminal ended with status %d" % (" ".join(argv), status))
    return wall, usage.ru_utime + usage.ru_stime, drawn


def peak_memory_kb(argv, cwd, input_bytes=b""):
    """Peak resident memory of one run in kB, measured by GNU time: a child
    forked from Python starts with Python's own pages, and its rusage
    counts them. NaN where /usr/bin/time is missing."""
    if not os.access("/usr/bin/time", os.X_OK):
        return float("nan")
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv, cwd=cwd,
                       input=input_bytes, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


def build_floor(source, binary):
    """Builds the floor program `source` (a C++ file beside this one) into
    `binary` unless it is there; returns its path, or None without a
    compiler."""
    if os.path.exists(binary):
        return binary
    for compiler in ("c++", "g++", "clang++"):
        try:
            if subprocess.call([compiler, "-std=c++20", "-O2", "-pthread", "-o", binary,
                                source]) == 0:
                return binary
        except OSError:
            pass
    return None


def median(runs, index=None):
    """The median of `runs`, or of the `index`th figure of each run."""
    values = sorted(runs if index is None else (run[index] for run in runs))
    return values[len(values) // 2]


def row(name, data, base=None):
    """A line of figures: the medians of wall and processor time, and their
    ratios to those of `base`, the standard tool."""
    wall, cpu = median(data, 0), median(data, 1)
    ratio = ""
    if base is not None:
        ratio = "%6.2fx wall %6.2fx cpu" % (wall / median(base, 0), cpu / median(base, 1))
    print("  %-40s %8.4f s wall %8.4f s cpu  %s" % (name, wall, cpu, ratio))
