#!/usr/bin/env python3
"""Writes a PCBoard file tree for the list builder benchmark.

Hundreds of DIR files (entry lines, "|" continuation lines, "Uploaded by"
lines, a filespec line naming a header file at the top of most of them),
the header files with @X colour codes, and KLVLIST.CFG naming them all.

    make_data.py OUT_DIR [--mb 110] [--dirs 400] [--seed 1]
"""
import argparse
import os
import random

WORDS = ("utility archive game shareware update driver graphics editor text "
         "modem terminal database spreadsheet viewer compression font sound "
         "music network printer virus scanner backup menu door bbs ansi vga "
         "collection patch demo tool library source windows dos os/2").split()
NAMES = ("Jo Smith", "Al Brown", "Sysop", "Pat Green", "Lee Chan", "Kim Olsen")


def description(rng, width):
    words = []
    length = 0
    while True:
        word = rng.choice(WORDS)
        if length + len(word) + 1 > width:
            break
        words.append(word)
        length += len(word) + 1
    return " ".join(words).capitalize()


def entry(rng, number):
    """One file entry: the entry line and its continuation lines."""
    name = "F%05d%s" % (number % 100000, rng.choice((".ZIP", ".ARJ", ".LZH", ".EXE", ".TXT")))
    size = rng.randint(1000, 9999999)
    date = "%02d-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(88, 99))
    lines = ["%-12s %8d  %s  %s" % (name, size, date, description(rng, 45))]
    for _ in range(rng.choice((0, 1, 1, 2, 3, 4))):
        lines.append(" " * 31 + "| " + description(rng, 45))
    if rng.random() < 0.6:
        lines.append(" " * 31 + "| Uploaded by: " + rng.choice(NAMES))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("--mb", type=float, default=110)
    parser.add_argument("--dirs", type=int, default=400)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(os.path.join(args.out_dir, "DIRS"), exist_ok=True)
    os.makedirs(os.path.join(args.out_dir, "HDR"), exist_ok=True)
    per_dir = int(args.mb * 1024 * 1024 / args.dirs)
    names = []
    number = 0
    for d in range(1, args.dirs + 1):
        dir_name = "DIRS/DIR%d" % d
        lines = []
        if d % 10 != 0:  # most directories carry a header
            header = "HDR/KLV0000.%03d" % (d % 1000)
            filespec = "HDR\\KLV0000.%03d" % (d % 1000)
            lines.append("%" + filespec)
            with open(os.path.join(args.out_dir, header), "wb") as f:
                f.write(("@CLS@\r\n@X1F  Directory %d  @X07\r\n\r\n@X0E%s@X07\r\n"
                         % (d, description(rng, 60))).encode("cp437"))
        size = 0
        while size < per_dir:
            number += 1
            for line in entry(rng, number):
                lines.append(line)
                size += len(line) + 2
        with open(os.path.join(args.out_dir, dir_name), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("cp437"))
        names.append(dir_name)
    with open(os.path.join(args.out_dir, "KLVLIST.CFG"), "wb") as f:
        settings = ["BBSNAME=The Benchmark BBS", "PAGEBRK=60", "HEADERS=YES", "UPBYREC=YES",
                    "OUTFILE=LIST.TXT"]
        f.write(("\r\n".join(settings + names) + "\r\n").encode("cp437"))
    with open(os.path.join(args.out_dir, "FILES.LST"), "w") as f:
        f.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
