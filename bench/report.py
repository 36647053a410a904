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


def log_run(round_no, name, r):
    """The figures of one run, as they come."""
    log("round %d %-10s start %6.0f ms  pss %6.1f MiB  rss %6.1f MiB  cpu %5.1f %%"
        % (round_no, name, r["start_ms"], r["pss_kib"] / 1024, r["rss_kib"] / 1024,
           r["cpu_pct"]))
    if "pss_cycle_kib" in r:
        log("        %-10s pss after I-II-I %6.1f MiB, after new games %6.1f MiB, "
            "cpu minimized %4.1f %%, covered %4.1f %%"
            % (name, r["pss_cycle_kib"] / 1024, r["pss_games_kib"] / 1024,
               r["cpu_minimized_pct"], r["cpu_covered_pct"]))
    if r.get("updates_per_s") is not None:
        log("        %-10s %.1f updates per second while playing" % (name, r["updates_per_s"]))
    if r.get("input_ms"):
        log("        %-10s key to screen %s ms" % (name, " ".join(
            "%.0f" % v for v in r["input_ms"])))
    log("        %-10s anonymous %s MiB" % (name, " / ".join(
        "%.1f" % (v / 1024) for v in r["anon_kib"])))


def print_report(results, ticks, program, floor, out):
    """The tables on standard output, the chart of the ratios in out, and the closing line."""
    # The table.
    def col(name, key):
        return [r[key] for r in results[name]]

    def input_ms(name):
        """Each run's median time from a key press to the screen."""
        return [statistics.median(r["input_ms"]) for r in results[name] if r.get("input_ms")]

    print()
    print("%-14s %-28s %-28s %-28s %-28s %-28s" % (
        "", "start-up to load", "PSS 10 s after load", "RSS 10 s after load",
        "CPU over 30 s of play", "key to screen (median)"))
    for name in results:
        print("%-14s %-28s %-28s %-28s %-28s %-28s" % (
            name, fmt(col(name, "start_ms"), "ms"),
            fmt(col(name, "pss_kib"), "MiB", 1 / 1024, 1),
            fmt(col(name, "rss_kib"), "MiB", 1 / 1024, 1),
            fmt(col(name, "cpu_pct"), "%", 1, 1),
            fmt(input_ms(name), "ms", 1, 1) if input_ms(name) else "-"))
    print()
    print("%-14s %-28s %-28s %-28s %-28s %-28s" % (
        "", "start-up to window", "PSS after I -> II -> I", "PSS after %d new games" % NEW_GAMES,
        "CPU minimized", "CPU covered"))
    for name in results:
        if "pss_cycle_kib" in results[name][0]:
            window = [v for v in col(name, "window_ms") if v is not None]
            print("%-14s %-28s %-28s %-28s %-28s %-28s" % (
                name, fmt(window, "ms") if window else "-",
                fmt(col(name, "pss_cycle_kib"), "MiB", 1 / 1024, 1),
                fmt(col(name, "pss_games_kib"), "MiB", 1 / 1024, 1),
                fmt(col(name, "cpu_minimized_pct"), "%", 1, 1),
                fmt(col(name, "cpu_covered_pct"), "%", 1, 1)))
    print()
    for name in results:
        counted = [r["updates_per_s"] for r in results[name] if r.get("updates_per_s") is not None]
        if counted:
            print("%-14s web process's updates while playing: %s" % (
                name, fmt(counted, "/s", 1, 1)))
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
        print("one tick, %-24s %s" % (engine, fmt(values, "ms", 1, 3)))
    program_size = os.path.getsize(program)
    print("program file   %.2f MiB (%d bytes); floor %.2f MiB" % (
        program_size / 2**20, program_size, os.path.getsize(floor) / 2**20))
    print()

    def med(name, key):
        return statistics.median(col(name, key))

    if "program" not in results or "chromium" not in results or "floor" not in results:
        return
    def input_ratio(other):
        # No figure where a contender's presses all went unseen.
        if not input_ms("program") or not input_ms(other):
            return float("nan")
        return statistics.median(input_ms("program")) / statistics.median(input_ms(other))

    rows = [
        ("start / chromium", med("program", "start_ms") / med("chromium", "start_ms"), 0.5),
        ("PSS / chromium", med("program", "pss_kib") / med("chromium", "pss_kib"), 0.55),
        ("CPU / chromium", med("program", "cpu_pct") / med("chromium", "cpu_pct"), 0.8),
        ("input / chromium", input_ratio("chromium"), 0),
        ("start / floor", med("program", "start_ms") / med("floor", "start_ms"), 0.9),
        ("PSS / floor", med("program", "pss_kib") / med("floor", "pss_kib"), 0.9),
        ("CPU / floor", med("program", "cpu_pct") / med("floor", "cpu_pct"), 0.9),
        ("input / floor", input_ratio("floor"), 0),
    ]
    print("%-18s %8s %8s" % ("ratio", "measured", "target"))
    for label, value, target in rows:
        mark = "" if target == 0 else ("  ok" if value <= target else "  MISSED")
        print("%-18s %7.2fx %7s%s" % (label, value, "%.2fx" % target if target else "-", mark))
    tick = statistics.median(ticks["floor"])
    print("%-18s %6.3f ms %6s%s" % ("one tick", tick, "1 ms", "  ok" if tick <= 1 else "  MISSED"))
    png = os.path.join(out, "ratios.png")
    chart(png, [row for row in rows if row[1] == row[1]])  # NaN, a missing figure, left out
    print("chart: %s" % png)
    print("start %.2fx pss %.2fx cpu %.2fx input %.2fx of chromium; start %.2fx pss %.2fx cpu %.2fx"
          " input %.2fx of floor; tick %.2f ms" % (tuple(r[1] for r in rows) + (tick,)))

