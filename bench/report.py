# SPDX-License-Identifier: MIT

"""The figures: the log lines during the runs, the tables, the ratios and their chart."""

import os
import statistics
import subprocess
import sys

from measurements import NEW_GAMES


def log(text):
    print(text, file=sys.stderr, flush=True)


def summary(values):
    return statistics.median(values), min(values), max(values)


def fmt(values, unit, scale=1.0, digits=0):
    med, lo, hi = (v * scale for v in summary(values))
    return "%.*f %s (%.*f-%.*f)" % (digits, med, unit, digits, lo, digits, hi)


def chart(path, rows):
    """A bar chart of the ratios, with the target of each beside it."""
    data = path + ".dat"
    with open(data, "w") as f:
        for label, value, target in rows:
            f.write('"%s" %.4f %.4f\n' % (label, value, target))
    script = """
set terminal pngcairo size 900,500 font "sans,11"
set output '%s'
set title "Marrowbay against Chromium and against the floor (lower is better)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set yrange [0:*]
set ylabel "ratio (program / other)"
set grid ytics
set xtics nomirror
set key top left
plot '%s' using 2:xtic(1) title "measured" lc rgb "#3060a0", \\
     '' using 3 title "target" lc rgb "#c0c0c0", \\
     '' using 0:2:(sprintf("%%.2f", $2)) with labels offset -1.8,0.7 notitle
""" % (path, data)
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    os.remove(data)


MIB = 1 / 1024
# The memory figures of each phase, as the runs keep them (KiB), and how the tables name them.
PHASES = (("load", "10 s after load"), ("cycle", "after I -> II -> I"),
          ("games", "after %d new games" % NEW_GAMES))
KINDS = (("dirty", "private dirty"), ("anon", "anonymous"), ("uss", "USS"), ("pss", "PSS"),
         ("rss", "RSS"))


def total_cpu(r):
    """The tree's CPU and the X server's, which draws what the tree sends it."""
    return r["cpu_pct"] + (r.get("x_cpu_pct") or 0.0)


def log_run(round_no, name, r):
    """The figures of one run, as they come."""
    memory = r["memory_kib"]
    log("round %d %-10s start %6.0f ms  private dirty %6.1f MiB  anonymous %6.1f MiB  "
        "pss %6.1f MiB  cpu %5.1f %% + X server %4.1f %%"
        % (round_no, name, r["start_ms"], memory["load"]["dirty"] * MIB,
           memory["load"]["anon"] * MIB, memory["load"]["pss"] * MIB, r["cpu_pct"],
           r.get("x_cpu_pct") or 0.0))
    for phase, label in PHASES[1:]:
        if phase in memory:
            log("        %-10s %s: private dirty %6.1f MiB  anonymous %6.1f MiB  pss %6.1f MiB"
                % (name, label, memory[phase]["dirty"] * MIB, memory[phase]["anon"] * MIB,
                   memory[phase]["pss"] * MIB))
    if "cpu_minimized_pct" in r:
        log("        %-10s cpu minimized %4.1f %%, covered %4.1f %%"
            % (name, r["cpu_minimized_pct"], r["cpu_covered_pct"]))
    if r.get("updates_per_s") is not None:
        log("        %-10s %.1f updates per second while playing" % (name, r["updates_per_s"]))
    if r.get("damage"):
        log("        %-10s painted %.2f Mpixel/s, changed %.2f Mpixel/s, %.0f rectangles/s"
            % (name, r["damage"]["painted"] / 1e6, r["damage"]["changed"] / 1e6,
               r["damage"]["rectangles"]))
    if r.get("input_ms"):
        log("        %-10s key to screen %s ms" % (name, " ".join(
            "%.0f" % v for v in r["input_ms"])))


def print_report(results, ticks, instructions, program, floor, out):
    """The tables on standard output, the chart of the ratios in out, and the closing line."""
    def col(name, key):
        return [r[key] for r in results[name]]

    def memory(name, phase, kind):
        return [r["memory_kib"][phase][kind] for r in results[name] if phase in r["memory_kib"]]

    def input_ms(name):
        """Each run's median time from a key press to the screen."""
        return [statistics.median(r["input_ms"]) for r in results[name] if r.get("input_ms")]

    def cpu(name):
        return [total_cpu(r) for r in results[name]]

    def x_cpu(name):
        return [r["x_cpu_pct"] for r in results[name] if r.get("x_cpu_pct") is not None]

    print()
    print("%-14s %-24s %-24s %-24s %-24s %-24s" % (
        "", "start-up to load", "start-up to window", "CPU over 30 s of play",
        "of it the X server", "key to screen (median)"))
    for name in results:
        window = [v for v in col(name, "window_ms") if v is not None]
        print("%-14s %-24s %-24s %-24s %-24s %-24s" % (
            name, fmt(col(name, "start_ms"), "ms"), fmt(window, "ms") if window else "-",
            fmt(cpu(name), "%", 1, 1), fmt(x_cpu(name), "%", 1, 1) if x_cpu(name) else "-",
            fmt(input_ms(name), "ms", 1, 1) if input_ms(name) else "-"))
    for phase, label in PHASES:
        print()
        print("%-14s %s" % ("", "   ".join("%-24s" % ("%s %s" % (kind, label))
                                          for _, kind in KINDS)))
        for name in results:
            if memory(name, phase, "dirty"):
                print("%-14s %s" % (name, "   ".join("%-24s" % fmt(
                    memory(name, phase, key), "MiB", MIB, 1) for key, _ in KINDS)))
    print()
    for name in results:
        if "cpu_minimized_pct" in results[name][0]:
            print("%-14s CPU minimized %s, covered %s" % (
                name, fmt(col(name, "cpu_minimized_pct"), "%", 1, 1),
                fmt(col(name, "cpu_covered_pct"), "%", 1, 1)))
    for name in results:
        counted = [r["updates_per_s"] for r in results[name] if r.get("updates_per_s") is not None]
        if counted:
            print("%-14s web process's updates while playing: %s" % (
                name, fmt(counted, "/s", 1, 1)))
    for name in results:
        damage = [r["damage"] for r in results[name] if r.get("damage")]
        if damage:
            print("%-14s pixels painted %s, changed %s (%.1fx painted of changed)" % (
                name, fmt([d["painted"] for d in damage], "M/s", 1e-6, 2),
                fmt([d["changed"] for d in damage], "M/s", 1e-6, 2),
                statistics.median(d["painted"] / max(d["changed"], 1.0) for d in damage)))
    print()
    for name in results:
        spent = {}
        for r in results[name]:
            for process, pct in r["cpu_by_process"].items():
                spent[process] = spent.get(process, 0.0) + pct / len(results[name])
        print("%-14s CPU by process (mean %%): %s" % (name, ", ".join(
            "%s %.1f" % item for item in sorted(spent.items(), key=lambda i: -i[1]))))
    print()
    for name, values in ticks.items():
        engine = "WebKitGTK (the floor)" if name == "floor" else "Chromium"
        if values:
            print("one tick, %-24s %s" % (engine, fmt(values, "ms", 1, 3)))
    for name, values in instructions.items():
        if values:
            print("%-14s web process's instructions per update, creatures still: %s" % (
                name, fmt(values, "k", 1e-3, 0)))
    program_size = os.path.getsize(program)
    print("program file   %.2f MiB (%d bytes); floor %.2f MiB" % (
        program_size / 2**20, program_size, os.path.getsize(floor) / 2**20))
    print()

    if "program" not in results:
        return

    def ratio(figures, other):
        """The program's median over the other's; NaN where either has no figure."""
        if other not in results or not figures("program") or not figures(other):
            return float("nan")
        return statistics.median(figures("program")) / statistics.median(figures(other))

    def start(name):
        return col(name, "start_ms")

    # Private memory: its dirty part, which holds still whatever else runs on the machine.
    def private_after_load(name):
        return memory(name, "load", "dirty")

    def private_after_games(name):
        return memory(name, "games", "dirty")

    rows = []
    for other, targets in (("chromium", (0.5, 0.55, 0, 0.8, 0)),
                           ("floor", (0.85, 0.9, 0.9, 0.9, 0))):
        rows += [("start / %s" % other, ratio(start, other), targets[0]),
                 ("private / %s" % other, ratio(private_after_load, other), targets[1]),
                 ("private game / %s" % other, ratio(private_after_games, other), targets[2]),
                 ("CPU / %s" % other, ratio(cpu, other), targets[3]),
                 ("input / %s" % other, ratio(input_ms, other), targets[4])]
    rows.append(("instructions / floor",
                 ratio(lambda name: instructions.get(name, []), "floor"), 0.75))
    print("%-22s %8s %8s" % ("ratio", "measured", "target"))
    for label, value, target in rows:
        mark = "" if target == 0 or value != value else ("  ok" if value <= target else "  MISSED")
        print("%-22s %7.2fx %7s%s" % (label, value, "%.2fx" % target if target else "-", mark))
    tick = statistics.median(ticks["floor"]) if ticks.get("floor") else float("nan")
    print("%-22s %6.3f ms %6s%s" % ("one tick", tick, "1 ms", "  ok" if tick <= 1 else "  MISSED"))
    png = os.path.join(out, "ratios.png")
    chart(png, [row for row in rows if row[1] == row[1]])  # NaN, a missing figure, left out
    print("chart: %s" % png)
    line = {label: value for label, value, _ in rows}
    print("start %.2fx uss %.2fx cpu %.2fx input %.2fx of chromium; start %.2fx uss %.2fx cpu %.2fx"
          " input %.2fx of floor; tick %.2f ms" % tuple(
              [line["%s / %s" % (kind, other)] for other in ("chromium", "floor")
               for kind in ("start", "private", "CPU", "input")] + [tick]))
