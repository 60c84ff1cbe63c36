#!/usr/bin/env python3
"""A manual page quotes its program's screens exactly.

Every screen text a page quotes (a line `.RB \\%\\(lq "TEXT" \\(rq`, its
blanks written `\\ ` so they are neither stretched nor broken, and \\% so
it is not hyphenated) must be what the program shows: the text with its
numbers, parentheses and DOS file names taken out leaves pieces, and each
piece must occur as it stands (spelling, case and blanks) in the program's
sources (its own folder, src/common and src/platform).

Usage: screen_quotes.py PAGE SRC_DIR
"""

import pathlib
import re
import sys

QUOTE = re.compile(r'^\.RB (?:\\%)?\\\(lq "(.*)" \\\(rq')
# The parts of a screen text that vary from run to run.
VARYING = re.compile(r'\d+|[()]|[A-Z]:\\[^\s()]*|[A-Z0-9$_]+\.[A-Z0-9$_]{1,3}')
ESCAPES = {"\\e": "\\", "\\-": "-", "\\ ": " ", "\\&": "", "\\%": ""}


def unescape(text):
    for escape, plain in ESCAPES.items():
        text = text.replace(escape, plain)
    return text


def program_sources(src, program):
    """The text of the sources the program is built from."""
    folders = [src / "common", src / "platform"]
    for listing in src.glob("*/CMakeLists.txt"):
        if re.search(rf"kalvo_program\(\s*\S+\s+{re.escape(program)}\b", listing.read_text()):
            folders.append(listing.parent)
    if len(folders) == 2:
        return None
    return "\n".join(path.read_text(errors="replace") for folder in folders
                     for path in folder.rglob("*") if path.suffix in (".cpp", ".h"))


def main():
    page, src = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    program = page.stem
    quotes = [unescape(m.group(1)) for line in page.read_text().splitlines()
              if (m := QUOTE.match(line))]
    if not quotes:
        print(f"{page.name}: quotes no screen text")
        return 0
    sources = program_sources(src, program)
    if sources is None:
        print(f"FAIL {page.name}: no program {program} in {src}")
        return 1
    failures = 0
    for quote in quotes:
        pieces = [p.strip() for p in VARYING.split(quote) if len(p.strip()) >= 4]
        missing = [p for p in pieces if p not in sources]
        if not pieces or missing:
            failures += 1
            print(f"FAIL {page.name}: \u201c{quote}\u201d is not what {program} shows: "
                  f"{missing or 'nothing of it is text'} not in its sources")
        else:
            print(f"ok   {page.name}: \u201c{quote}\u201d")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
