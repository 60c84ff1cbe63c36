#!/usr/bin/env python3
"""kvsite's pages in a real browser (headless Chromium).

Generates the example board's menus and header files with kalvo30,
publishes the board with kvsite, and has the browser, through a harness
page that loads the site's pages in a frame 360 pixels wide:
walk from index.html to the games conference, from its menu line to the
directory page and from there to an entry's anchor, by the links on the
pages; read the colours of the menu and of the header file as the browser
draws them and compare them with kvview's page of the same files; measure
that no page is wider than the window; and list every request the pages
made, which must all be files of the site.

Usage: site_in_browser_test.py BIN_DIR EXAMPLE_BOARD_DIR
Exits 77 (skipped) when no chromium is installed, or when
KALVO_SKIP_BROWSER=1 asks for that; under CI (CI=true) a missing browser
fails the test instead.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "viewer"))
from browser_page_test import chromium_or_status, copy_board  # noqa: E402

# The harness: the only page with a script, outside the site. It loads each
# page in the frame and records what the browser made of it.
HARNESS = """<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<iframe id="f" style="width:360px;height:640px;border:0"></iframe>
<pre id="result"></pre>
<script>
const frame = document.getElementById("f");
const result = {pages: [], resources: [], walk: []};
function load(url) {
  return new Promise(done => { frame.onload = () => done(frame.contentDocument); frame.src = url; });
}
function note(doc) {
  const root = doc.documentElement;
  result.pages.push({url: doc.URL, scroll: root.scrollWidth, width: root.clientWidth});
  for (const entry of frame.contentWindow.performance.getEntriesByType("resource"))
    result.resources.push(entry.name);
}
function colours(block) {
  return [...block.querySelectorAll(".screen span")].map(span => {
    const style = getComputedStyle(span);
    return [span.textContent, style.color, style.backgroundColor];
  });
}
async function main() {
  let doc = await load("SITE/index.html");
  note(doc);
  const conference = [...doc.querySelectorAll("a")].find(a => a.getAttribute("href") == "conf0012.html");
  result.walk.push(conference ? conference.href : null);
  doc = await load(conference.href);
  note(doc);
  result.menu = colours(doc.querySelector(".file"));
  const line = doc.querySelector("a.line");
  result.walk.push(line ? line.href : null);
  doc = await load(line.href);
  note(doc);
  result.header = colours(doc.querySelectorAll(".file")[0]);
  const entry = doc.querySelector(".file a[id]");
  result.walk.push(entry ? entry.id : null);
  // From another page, so the frame loads the page and goes to the anchor.
  const place = doc.URL + "#" + entry.id;
  await load("about:blank");
  doc = await load(place);
  const target = doc.querySelector(":target");
  result.target = target ? target.id : null;
  for (const page of ["new.html", "conf0000.html", "conf0012/dir0004-2.html"]) note(await load("SITE/" + page));
  doc = await load("KVMENU");
  result.kvview_menu = colours(doc);
  doc = await load("KVHEADER");
  result.kvview_header = colours(doc);
  document.getElementById("result").textContent = JSON.stringify(result);
}
main().catch(e => { document.getElementById("result").textContent = "ERROR " + e; });
</script></body></html>
"""


def main():
    bin_dir, board_source = sys.argv[1], sys.argv[2]
    chromium, status = chromium_or_status()
    if chromium is None:
        return status
    failures = []

    def check(ok, what):
        print(f"{'ok  ' if ok else 'FAIL'} {what}")
        if not ok:
            failures.append(what)

    work = tempfile.mkdtemp(prefix="kvsite-browser-")
    try:
        board = copy_board(board_source, work)
        # A directory of 1,500 entries of today, with descriptions of one
        # long word, so a split page and new.html are measured too.
        today = time.strftime("%m-%d-%y").encode()
        with open(os.path.join(board, "PCB", "GAMES", "DIR4"), "wb") as f:
            for i in range(1500):
                f.write(b"LONGNAME%04d %8d  %s  %s\r\n" % (i, i + 1, today, b"x" * 120))
        with open(os.path.join(board, "CONF0012.CFG"), "ab") as f:
            f.write(b"4,C:\\PCB\\GAMES\\DIR4,000000000000,0,0,Many files\r\n")
        run = lambda *args: subprocess.run(args, cwd=board, check=True, capture_output=True,
                                           stdin=subprocess.DEVNULL, timeout=60)
        run(f"{bin_dir}/kalvo30", "CONF0000.CFG")
        run(f"{bin_dir}/kalvo30", "CONF0012.CFG")
        run(f"{bin_dir}/kvsite", "--out=site")
        site = os.path.join(board, "site")
        kv_menu = os.path.join(work, "menu.html")
        kv_header = os.path.join(work, "header.html")
        run(f"{bin_dir}/kvview", "--html", "PCB/GEN/DIR0012", "-o", kv_menu)
        run(f"{bin_dir}/kvview", "--html", "PCB/HEADS/KLV0012.001", "-o", kv_header)
        harness = os.path.join(work, "harness.html")
        with open(harness, "w") as f:
            f.write(HARNESS.replace("SITE", "file://" + site).replace("KVMENU", "file://" + kv_menu)
                    .replace("KVHEADER", "file://" + kv_header))
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                              "--allow-file-access-from-files", "--virtual-time-budget=20000",
                              "--window-size=800,800", f"--user-data-dir={work}/profile",
                              "--dump-dom", "file://" + harness],
                             check=True, capture_output=True, timeout=120).stdout.decode("utf-8")
        found = re.search(r'<pre id="result">(.*?)</pre>', dom, re.S)
        text = found.group(1) if found else ""
        if not text.startswith("{"):
            print("FAIL the harness did not finish: " + text[:300])
            return 1
        result = json.loads(text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&"))

        walk = result["walk"]
        check(walk[0].endswith("/site/conf0012.html"), "index links to the games conference")
        check(walk[1].endswith("/site/conf0012/dir0001.html"),
              "its first menu line links to directory 1: " + str(walk[1]))
        check(walk[2] == "DOOM19S.ZIP" and result["target"] == walk[2],
              "the directory's first entry is an anchor the browser goes to: " + str(walk[2]))
        check(result["menu"] == result["kvview_menu"] and len(result["menu"]) > 20,
              f"the menu's {len(result['menu'])} coloured pieces are drawn as kvview draws them")
        check(result["header"] == result["kvview_header"] and len(result["header"]) > 5,
              f"the header's {len(result['header'])} coloured pieces are drawn as kvview draws them")
        for page in result["pages"]:
            check(page["scroll"] <= page["width"],
                  f"{page['url'].split('/site/')[-1]}: {page['scroll']} pixels wide in a "
                  f"{page['width']}-pixel window")
        outside = [r for r in result["resources"] if not r.startswith("file://" + site + "/")]
        check(not outside, f"{len(result['resources'])} requests, none outside the site: {outside}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
