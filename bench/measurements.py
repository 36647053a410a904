# SPDX-License-Identifier: MIT

"""One run of a contender and what is measured in it: start-up, memory, CPU and updates per second
over play, the time from a key press to the screen, CPU with the window hidden, memory after a whole game."""

import subprocess
import threading
import time

from latency import HOLD_STILL, input_to_screen_ms
from processes import (CLK_TCK, cpu_ticks, memory_kib, process_name, process_names, tree,
                       x_server_pid)
from updates import UpdateCount

SETTLE_S = 10.0
PLAY_S = 30.0
UPDATES_S = 10  # the web process's updates are counted over the first seconds of the play
HIDDEN_S = 20.0
DAMAGE_S = 10.0  # the pixels painted and changed, over the seconds after the CPU is measured
NEW_GAMES = 100


def window_of(pid_tree, title_hint=None):
    """The visible top-level window of the process tree, as xdotool names it."""
    for pid in pid_tree:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_hint or "."],
                         capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


class Player(threading.Thread):
    """Presses Return once a second on the contender's window until stopped; none while quiet
    is set."""

    def __init__(self, window):
        super().__init__(daemon=True)
        self.window = window
        self.halt = threading.Event()
        self.quiet = threading.Event()

    def run(self):
        if self.window:
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window],
                           capture_output=True, timeout=10)
        while not self.halt.wait(1.0):
            if self.quiet.is_set():
                continue
            subprocess.run(["xdotool", "key", "Return"], capture_output=True, timeout=10)


def cpu_over(root, seconds):
    """CPU of the tree over the next seconds, in % of one core, in all and by process name; the X
    server's (which draws what the tree sends it) is among the processes as "X server", and not
    in the tree's total."""
    x_server = x_server_pid()
    before, x_before, t0 = tree(root), cpu_ticks(x_server), time.monotonic()
    time.sleep(seconds)
    after, x_after, t1 = tree(root), cpu_ticks(x_server), time.monotonic()
    per_second = 100.0 / CLK_TCK / (t1 - t0)
    total = (sum(p["cpu"] for p in after.values()) - sum(p["cpu"] for p in before.values())) \
        * per_second
    by_process = {}
    for pid, p in after.items():
        name = process_name(pid)
        spent = (p["cpu"] - before.get(pid, {"cpu": 0})["cpu"]) * per_second
        by_process[name] = by_process.get(name, 0.0) + spent
    if x_server:
        by_process["X server"] = (x_after - x_before) * per_second
    return total, by_process


def damage_over(damage_meter, seconds):
    """The pixels per second painted on the screen and those of them that changed, or None."""
    if not damage_meter:
        return None
    out = subprocess.run([damage_meter, str(seconds)], capture_output=True, text=True,
                         timeout=seconds + 60).stdout.split()
    if len(out) != 6 or out[0] != "painted":
        return None
    return {"painted": float(out[1]), "changed": float(out[3]), "rectangles": float(out[5])}


def hidden_cpu(contender, root, window):
    """CPU with the window minimized, then with another window over all of it."""
    # Behind a hidden window no one answers an alert; without them the game runs all along.
    contender.run_script("window.alert = function () {};")
    time.sleep(2)  # an alert open before is dismissed by the player meanwhile
    subprocess.run(["xdotool", "windowminimize", "--sync", window], capture_output=True,
                   timeout=30)
    time.sleep(2)
    minimized, _ = cpu_over(root, HIDDEN_S)
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True,
                   timeout=30)
    cover = subprocess.Popen(["xmessage", "-name", "marrowbay-cover", "-geometry",
                              "1024x768+0+0", "covered"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname",
                                "marrowbay-cover"], capture_output=True, text=True,
                               timeout=30).stdout.split()
        for cover_window in found[-1:]:
            subprocess.run(["xdotool", "windowsize", cover_window, "100%", "100%",
                            "windowmove", cover_window, "0", "0", "windowraise", cover_window],
                           capture_output=True, timeout=30)
        time.sleep(2)
        covered, _ = cpu_over(root, HIDDEN_S)
    finally:
        cover.terminate()
        cover.wait()
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True,
                   timeout=30)
    return minimized, covered


def whole_game_memory(contender, root):
    """The memory after Level I -> Level II -> Level I, then after NEW_GAMES Start New Game."""
    contender.go_to("Level2.html")
    time.sleep(3)
    contender.go_to("Picture2.html")
    time.sleep(SETTLE_S)
    cycle = memory_kib(list(tree(root)))
    for _ in range(NEW_GAMES):
        contender.new_game()
    time.sleep(SETTLE_S)
    return cycle, memory_kib(list(tree(root)))


def key_to_screen(contender, player):
    """The input-to-screen times, with the player's own key presses held back meanwhile."""
    # Run while the player still dismisses any alert that would hold the script back.
    contender.run_script(HOLD_STILL)
    time.sleep(1.5)
    player.quiet.set()
    try:
        return input_to_screen_ms()
    finally:
        player.quiet.clear()


def one_run(contender, titles, damage_meter=None):
    try:
        return measure(contender, titles, damage_meter)
    finally:
        contender.stop()


def measure(contender, titles, damage_meter):
    launched, loaded = contender.start()
    start_ms = loaded - launched
    root = contender.proc.pid
    window = window_of(list(tree(root)), titles.get(contender.name))
    player = Player(window)
    player.start()
    time.sleep(max(0.0, loaded / 1000.0 + SETTLE_S - time.time()))
    pids = list(tree(root))
    memory = {"load": memory_kib(pids)}
    names = process_names(root)
    # The play starts on a Level I page opened anew, in every contender after the same draws.
    contender.new_game()
    time.sleep(2)
    updates = UpdateCount({pid: process_name(pid) for pid in tree(root)}, UPDATES_S)
    updates.start()
    cpu, by_process = cpu_over(root, PLAY_S)
    result = {"start_ms": start_ms, "window_ms": contender.shown and contender.shown - launched,
              "memory_kib": memory, "cpu_pct": cpu, "x_cpu_pct": by_process.get("X server"),
              "processes": names, "cpu_by_process": by_process,
              "updates_per_s": updates.per_second(),
              "damage": damage_over(damage_meter, DAMAGE_S)}
    if window:
        result["input_ms"] = key_to_screen(contender, player)
    if hasattr(contender, "before_stop"):
        contender.before_stop()
    if contender.full and window:
        memory["cycle"], memory["games"] = whole_game_memory(contender, root)
        result["cpu_minimized_pct"], result["cpu_covered_pct"] = \
            hidden_cpu(contender, root, window)
    player.halt.set()
    player.join()
    return result
