#!/usr/bin/env python3
"""kvview's web page in a real browser (headless Chromium).

Generates the example board's games menu with kalvo30 and its list with
klvlist, publishes both with kvview --html, and checks in the browser:
the colours of cells of the menu in a screenshot (the box, the BBS name,
the totals), the 80-column grid (a full line does not wrap, a longer one
does), blinking held still when the reader asks for reduced motion, and
the page's text against kvview's plain output.

Usage: browser_page_test.py BIN_DIR EXAMPLE_BOARD_DIR
Exits 77 (skipped) when no chromium is installed, or when
KALVO_SKIP_BROWSER=1 asks for that; under CI (CI=true) a missing browser
fails the test instead, so the check is never lost there unseen.
"""

import html.parser
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIPPED = 77
PAGE_BACKGROUND = (0x20, 0x28, 0x30)
ROW_HEIGHT = 19  # the page's line height in pixels
PALETTE = {
    "black": (0x00, 0x00, 0x00), "red": (0xAA, 0x00, 0x00), "blue": (0x00, 0x00, 0xAA),
    "green": (0x00, 0xAA, 0x00), "light red": (0xFF, 0x55, 0x55), "yellow": (0xFF, 0xFF, 0x55),
    "white": (0xFF, 0xFF, 0xFF),
}


def find_chromium():
    # The headless shell first: the smallest package that runs the test.
    for name in ("chromium-headless-shell", "chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def copy_board(board_source, work):
    """A copy of the example board in `work`, with its header folder and a
    DRIVES.CFG that maps C: onto the copy; returns the copy's folder."""
    board = os.path.join(work, "board")
    shutil.copytree(board_source, board)
    os.makedirs(os.path.join(board, "PCB", "HEADS"), exist_ok=True)
    with open(os.path.join(board, "DRIVES.CFG"), "w") as f:
        f.write(f"C:={board}\r\n")
    return board


def chromium_or_status():
    """The browser to run, or the status to end with when there is none:
    skipped, unless under CI, where a missing browser fails the test."""
    under_ci = os.environ.get("CI") == "true"
    if os.environ.get("KALVO_SKIP_BROWSER", "0") != "0" and not under_ci:
        print("SKIPPED: KALVO_SKIP_BROWSER is set")
        return None, SKIPPED
    chromium = find_chromium()
    if chromium is None:
        print("no chromium found; tools/ensure_deps.sh installs it (Debian package "
              "chromium-headless-shell)")
        return None, 1 if under_ci else SKIPPED
    return chromium, 0


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG kind"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


class Grid:
    """Where the cells of the first screen of the page lie in a screenshot."""

    def __init__(self, pixels):
        self.pixels = pixels
        column = 40
        self.top = next(y for y, row in enumerate(pixels) if row[column] != PAGE_BACKGROUND)
        row = pixels[self.top + ROW_HEIGHT // 2]
        inside = [x for x, pixel in enumerate(row) if pixel != PAGE_BACKGROUND]
        self.left = inside[0]
        # The screen is 80 characters and one pixel wide.
        self.cell_width = (inside[-1] + 1 - self.left - 1) / 80

    def cell(self, row, col):
        x0 = int(self.left + col * self.cell_width)
        x1 = int(self.left + (col + 1) * self.cell_width)
        y0 = self.top + row * ROW_HEIGHT
        return [self.pixels[y][x] for y in range(y0 + 1, y0 + ROW_HEIGHT - 1)
                for x in range(x0 + 1, x1 - 1)]


def near(pixel, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


failures = []


def check_cell(grid, row, col, foreground, background, what):
    pixels = grid.cell(row, col)
    """A cell mostly of its background with some pixels of its foreground;
    without a background: a cell filled with its foreground (a block)."""
    back = sum(near(p, PALETTE[background], 2) for p in pixels) if background else 0
    fore = sum(near(p, PALETTE[foreground]) for p in pixels) if foreground else 0
    if background is None:
        ok = fore >= len(pixels) * 0.9
    else:
        ok = back >= len(pixels) * 0.3 and (foreground is None or fore > 0)
    print(f"{'ok  ' if ok else 'FAIL'} {what}: row {row + 1} column {col + 1}: "
          f"{back} of {len(pixels)} pixels {background or '-'}, {fore} {foreground or '-'}")
    if not ok:
        failures.append(what)


def screenshot(chromium, page, png, work, *flags, width=900):
    subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--force-device-scale-factor=1", f"--window-size={width},700",
                    f"--user-data-dir={work}/profile", f"--screenshot={png}", *flags,
                    "file://" + page], check=True, capture_output=True, timeout=120)
    return read_png(png)


class BodyText(html.parser.HTMLParser):
    """The text of a page's body, as the DOM holds it."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.in_body, self.text = False, []

    def handle_starttag(self, tag, attrs):
        self.in_body = self.in_body or tag == "body"

    def handle_endtag(self, tag):
        if tag == "body":
            self.in_body = False

    def handle_data(self, data):
        if self.in_body:
            self.text.append(data)


def main():
    bin_dir, board_source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chromium, status = chromium_or_status()
    if chromium is None:
        return status
    work = tempfile.mkdtemp(prefix="kvview-browser-")
    try:
        board = copy_board(board_source, work)
        run = lambda *args: subprocess.run(args, cwd=board, check=True, capture_output=True,
                                           stdin=subprocess.DEVNULL, timeout=60)
        run(f"{bin_dir}/kalvo30", "CONF0000.CFG")  # every header file the list names
        run(f"{bin_dir}/kalvo30", "CONF0012.CFG/B")
        run(f"{bin_dir}/klvlist", "KLVLIST.CFG")
        menu, listing = "PCB/GEN/DIR0012", "C:\\PCB\\GEN\\ALLFILES.TXT"

        # The menu's cells in the screenshot.
        page = os.path.join(work, "menu.html")
        run(f"{bin_dir}/kvview", "--html", menu, "-o", page)
        plain = run(f"{bin_dir}/kvview", menu).stdout.decode("utf-8").split("\n")
        name_row = next(i for i, line in enumerate(plain) if "Kalvo Example BBS" in line)
        totals_row = next(i for i, line in enumerate(plain) if "  Totals " in line)
        grid = Grid(screenshot(chromium, page, os.path.join(work, "menu.png"), work))
        check_cell(grid, name_row, 0, "light red", "red", "box side")
        check_cell(grid, name_row, 2, None, "red", "inside the box")
        check_cell(grid, name_row, plain[name_row].index("Kalvo") + 0, "white", "red", "BBS name")
        check_cell(grid, totals_row, plain[totals_row].index("\u2502"), "light red", "black",
                   "totals box")
        check_cell(grid, totals_row, plain[totals_row].index("Totals"), "yellow", "black",
                   "totals text")

        # The grid: 80 columns fit a row, the 81st wraps; blinking stands
        # still for a reader who asked for less motion.
        grid_file = os.path.join(work, "GRID.TXT")
        with open(grid_file, "wb") as f:
            f.write(b"@X1F" + b" " * 80 + b"\r\n@X2F \r\n@X4F" + b" " * 81 + b"\r\n@XCE\xdb\r\n")
        page = os.path.join(work, "grid.html")
        run(f"{bin_dir}/kvview", "--html", grid_file, "-o", page)
        grid = Grid(screenshot(chromium, page, os.path.join(work, "grid.png"), work,
                               "--force-prefers-reduced-motion"))
        check_cell(grid, 0, 79, None, "blue", "an 80-column line fills its row")
        check_cell(grid, 1, 0, None, "green", "and the next line starts on the next row")
        check_cell(grid, 1, 1, None, "black", "after its one column")
        check_cell(grid, 2, 79, None, "red", "an 81-column line fills its row")
        check_cell(grid, 3, 0, None, "red", "and wraps its 81st column")
        check_cell(grid, 3, 1, None, "black", "to the next row")
        check_cell(grid, 4, 0, "yellow", None, "a blinking block held still")

        # A narrow window: the 80 columns shrink to fit it, so the page never
        # scrolls sideways (the screenshot would cut the row off).
        for width in (800, 500):
            pixels = screenshot(chromium, page, os.path.join(work, f"narrow{width}.png"), work,
                                width=width)
            top = next(y for y, row in enumerate(pixels) if row[40] != PAGE_BACKGROUND)
            row = pixels[top + 3]
            inside = [x for x, pixel in enumerate(row) if pixel != PAGE_BACKGROUND]
            fits = inside[-1] < width - 8 and near(row[inside[-1] - 1], PALETTE["blue"])
            print(f"{'ok  ' if fits else 'FAIL'} a {width}-pixel window holds the 80 columns: "
                  f"the first row ends at pixel {inside[-1]}")
            if not fits:
                failures.append(f"{width}-pixel window")

        # The page's text, as the browser holds it, is kvview's plain output.
        page = os.path.join(work, "board.html")
        run(f"{bin_dir}/kvview", "--html", "--title", "Kalvo Example BBS", menu, listing, "-o", page)
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                              f"--user-data-dir={work}/profile", "--dump-dom", "file://" + page],
                             check=True, capture_output=True, timeout=120).stdout.decode("utf-8")
        parser = BodyText()
        parser.feed(dom)
        text = "".join(parser.text)
        # A page break of the list is a rule across the page where the
        # plain output shows its glyph.
        expected = run(f"{bin_dir}/kvview", menu, listing).stdout.decode("utf-8")
        breaks = expected.count("\u2640")
        expected = expected.replace("\u2640", "")
        rules = dom.count('<hr class="page">')
        if rules != breaks or breaks == 0:
            print(f"FAIL {breaks} page breaks in the plain output, {rules} in the page")
            failures.append("page breaks")
        same = text == expected
        print(f"{'ok  ' if same else 'FAIL'} page text equals the plain output "
              f"({len(expected)} characters)")
        if not same:
            at = next((i for i, (a, b) in enumerate(zip(text, expected)) if a != b),
                      min(len(text), len(expected)))
            print(f"  first difference at {at}: {text[at:at + 40]!r} / {expected[at:at + 40]!r}")
            failures.append("page text")
        if "<title>Kalvo Example BBS</title>" not in dom:
            failures.append("title")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
