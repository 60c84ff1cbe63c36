#!/usr/bin/env python3
"""Writes a PCBoard board for the generator benchmark: one conference with
many directories, each a realistic DIR file (a filespec line, headings with
@X codes, entry lines, "|" continuation lines in column 32, "Uploaded by"
lines), and the conference configuration file that lists them.

Usage: make_board.py FOLDER [--megabytes 100] [--directories 200]
"""
import argparse
import os
import random

WORDS = ("archive utility game shareware registered door graphics sound "
         "driver modem terminal protocol editor viewer compiler library "
         "source update patch demo music module font printer virus scanner "
         "database spreadsheet calendar adventure arcade puzzle strategy "
         "simulation fast small new improved fixed version release").split()
EXTENSIONS = ("ZIP", "ARJ", "LZH", "EXE", "TXT", "GIF", "ZOO", "PAK")
UPLOADERS = ("Sysop", "John Smith", "Mary Jones", "Ren\u00e9 Dupr\u00e9",
             "Phil K.", "Anna M\u00fcller", "Bob")


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def dir_file_lines(rng, conference, number, target_bytes):
    lines = [
        "%%C:\\PCB\\HEADS\\KLV%04d.%03d" % (conference, number % 1000),
        "@X0E  \u2550\u2550\u2550 Directory %d: %s \u2550\u2550\u2550" % (number, words(rng, 3)),
        "@X07",
    ]
    size = sum(len(line) + 2 for line in lines)
    while size < target_bytes:
        if rng.random() < 0.03:
            block = ["", "@X0B  -- %s --" % words(rng, 4).upper(), ""]
        else:
            name = "%s%d.%s" % (rng.choice(WORDS)[:5].upper(), rng.randint(0, 999),
                                rng.choice(EXTENSIONS))
            date = "%02d-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28),
                                       rng.randint(88, 99))
            block = ["%-12s%9d  %s  %s" % (name, int(rng.expovariate(1 / 250000)), date,
                                           words(rng, 5))[:79]]
            for _ in range(rng.randint(0, 3)):
                block.append(" " * 31 + "| " + words(rng, 6)[:45])
            if rng.random() < 0.5:
                block.append(" " * 31 + "| Uploaded by: " + rng.choice(UPLOADERS))
        lines.extend(block)
        size += sum(len(line) + 2 for line in block)
    return lines


def write_lines(path, lines):
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp437"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--megabytes", type=float, default=100)
    parser.add_argument("--directories", type=int, default=200)
    args = parser.parse_args()
    rng = random.Random(1994)
    conference = 7
    os.makedirs(os.path.join(args.folder, "PCB", "DIRS"), exist_ok=True)
    os.makedirs(os.path.join(args.folder, "PCB", "HEADS"), exist_ok=True)
    os.makedirs(os.path.join(args.folder, "PCB", "GEN"), exist_ok=True)
    per_file = int(args.megabytes * 1e6 / args.directories)
    records = []
    for number in range(1, args.directories + 1):
        name = "DIR%d" % number
        write_lines(os.path.join(args.folder, "PCB", "DIRS", name),
                    dir_file_lines(rng, conference, number, per_file))
        records.append("%d,C:\\PCB\\DIRS\\%s,000000000000,0,0,%s" %
                       (number, name, words(rng, 3).title()))
        if number % 25 == 0:
            records.append(";S")
    write_lines(os.path.join(args.folder, "CONF%04d.CFG" % conference),
                ["Benchmark BBS", "C:\\PCB\\GEN\\DIR%04d,C:\\PCB\\HEADS\\" % conference]
                + records)
    with open(os.path.join(args.folder, "DRIVES.CFG"), "w") as out:
        out.write("C:=%s\n" % os.path.abspath(args.folder))


if __name__ == "__main__":
    main()
