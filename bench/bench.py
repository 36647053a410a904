#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Marrowbay side by side with Chromium and with the floor (bench/floor.cpp) on the same pages.

Runs inside a private X display (bench/run starts it). Each round starts every contender once, in
the same order (program, chromium, floor, floor-gl, then any --variant), and for each run measures:
  start  launch to the Level I page's load event, by the page's own clock
         (performance.timeOrigin + the navigation entry's loadEventStart) against the launch time
  window launch to the window's first drawing, as the program's trace and the floor tell it
  memory 10 s after the load, summed over the whole process tree: private dirty memory and
         anonymous memory, which hold still whatever else runs on the machine, beside USS, PSS
         and RSS, which move with what other programs share
  cpu    CPU time of the tree over 30 s of play on a Level I page opened anew, in % of one
         core; in every contender the page draws the same random sequence (SAME_DRAWS); the X
         server's CPU over the same time beside it
  update the web process's updates to the window per second over the first 10 s of that play,
         counted by perf (the engine's only; bench/updates.py)
  damage the pixels per second the X server is asked to paint against those that change on
         the screen (X Damage, bench/damage_meter.cpp), over 10 s of play after the CPU
  instr  the web process's instructions per update with every creature held still (only the
         dog's picture moving), counted by callgrind after the rounds (bench/instructions.py)
  input  the time from a key press (XTEST) to its effect on the whole screen, read back from the
         X server, median of several presses with the creatures held still (bench/latency.py)
  hidden CPU of the tree with the window minimized, then fully covered by another window (the
         page's alerts are turned off first, so that its timers keep running all along)
  game   memory after a whole game: Level I -> Level II -> Level I (each level ended as its own script
         ends it, by going to the next page), then after 100 Start New Game (Ctrl+N in the
         program, the Level I page opened anew in the others)
A key press every second stands in for the player: it dismisses an alert when one is open (the
timer stands still behind an alert) and otherwise reaches the page like any key. The program and
the floor take page script through bench/page_driver.cpp, Chromium through its DevTools.
The cost of one tick is bench/tick.js run in the engine: in WebKitGTK through the floor (the same
library and page as the program), in Chromium on a Level I page opened anew at the end of each of
its runs.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

from contenders import Chromium, Floor, Program
from instructions import Counted, available
from measurements import one_run
from page_server import extract_pages, serve_pages
from report import log, log_run, print_report

# The windows' titles, for finding a window when its process does not name it.
TITLES = {"program": "Marrowbay", "floor": "Floor", "floor-gl": "Floor",
          "chromium": "Marrowbay game"}


def first_page_key(build_config):
    """The page the program opens on, as the build's framework/build_config.h gives it."""
    with open(build_config) as f:
        found = re.search(r"\bkFirstPageId = (\d+);", f.read())
    if not found:
        raise RuntimeError("%s: no kFirstPageId" % build_config)
    return found.group(1)


def parse_arguments(argv=None):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--program-args", default="/Embedding")
    parser.add_argument("--resources", required=True, help="the marrowbay-resources inspector")
    parser.add_argument("--floor", required=True)
    parser.add_argument("--driver", required=True, help="the page driver module (GTK_MODULES)")
    parser.add_argument("--build-config", required=True,
                        help="the build's generated framework/build_config.h")
    parser.add_argument("--damage", help="bench/damage_meter.cpp's program, for the pixels painted")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--out", required=True, help="folder for the chart and the raw figures")
    parser.add_argument("--variant", action="append", default=[],
                        help="NAME=PATH: another build of the program, run in every round too")
    parser.add_argument("--only", default="", help="comma-separated contenders to run")
    return parser.parse_args(argv)


def make_contenders(args, first_page, pages, url):
    """Every contender of a round, in the order they run, as --only leaves them."""
    program_args = args.program_args.split()
    driver = os.path.abspath(args.driver)
    contenders = [Program("program", args.program, program_args, driver, first_page),
                  Chromium(args.chromium, url, first_page),
                  # The floor is the engine's cheapest configuration, which the program uses too;
                  # the engine's default with accelerated compositing stands beside it.
                  Floor(args.floor, pages, driver, first_page, "floor", ["--plain"]),
                  Floor(args.floor, pages, driver, first_page, "floor-gl")]
    for variant in args.variant:
        name, _, path = variant.partition("=")
        contenders.append(Program(name, path, program_args, driver, first_page))
    if args.only:
        wanted = args.only.split(",")
        contenders = [c for c in contenders if c.name in wanted]
    return contenders


def warm_up(contenders):
    """One run of each, not counted: the caches that every player's machine has warm (fonts,
    GStreamer's plug-in registry, the page cache of the libraries) are filled."""
    log("warming up: " + " ".join(c.name for c in contenders))
    for c in contenders:
        try:
            c.start()
            time.sleep(2)
        finally:
            c.stop()


def run_rounds(contenders, runs, damage_meter):
    results = {c.name: [] for c in contenders}
    for round_no in range(1, runs + 1):
        for c in contenders:
            r = one_run(c, TITLES, damage_meter)
            results[c.name].append(r)
            log_run(round_no, c.name, r)
    return results


def tick_figures(contenders, runs):
    """The cost of one tick: the floor runs bench/tick.js on its own; Chromium ran it in its
    runs."""
    ticks = {}
    floor = next((c for c in contenders if c.name == "floor"), None)
    if floor:
        ticks["floor"] = [floor.run_tick() for _ in range(runs)]
    chromium = next((c for c in contenders if isinstance(c, Chromium)), None)
    if chromium:
        ticks["chromium"] = chromium.ticks
    return ticks


def instruction_figures(contenders, runs):
    """The web process's instructions per update, by callgrind, in the engine's contenders, in
    interleaved rounds; none where the count cannot be taken (the reason is said)."""
    counted = [c for c in contenders if isinstance(c, (Program, Floor)) and c.full]
    reason = available()
    if reason:
        log("no instruction counts: " + reason)
        return {}
    figures = {c.name: [] for c in counted}
    for round_no in range(1, runs + 1):
        for c in counted:
            with Counted(c) as run:
                figure = run.per_update()
            if figure:
                figures[c.name].append(figure)
            log("round %d %-10s %s instructions per update (callgrind)"
                % (round_no, c.name, "%.0f" % figure if figure else "no"))
    return figures


def main():
    args = parse_arguments()
    first_page = first_page_key(args.build_config)

    os.makedirs(args.out, exist_ok=True)
    # A window manager, as every player has: the windows come up maximized as they would.
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1)
    pages = tempfile.mkdtemp(prefix="marrowbay-pages-")
    extract_pages(args.resources, pages)
    server = serve_pages(pages)
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], first_page)

    contenders = make_contenders(args, first_page, pages, url)
    warm_up(contenders)
    results = run_rounds(contenders, args.runs, args.damage)
    ticks = tick_figures(contenders, args.runs)
    instructions = instruction_figures(contenders, args.runs)
    server.shutdown()
    shutil.rmtree(pages, ignore_errors=True)
    wm.terminate()

    with open(os.path.join(args.out, "runs.json"), "w") as f:
        json.dump({"runs": results, "ticks": ticks, "instructions": instructions}, f, indent=1)
    print_report(results, ticks, instructions, args.program, args.floor, args.out)


if __name__ == "__main__":
    main()
