# SPDX-License-Identifier: MIT

"""The process tree of a contender: every process descended from the launched one, or in its
session, with its CPU time and memory from /proc."""

import os

CLK_TCK = os.sysconf("SC_CLK_TCK")


def all_processes():
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                text = f.read()
        except OSError:
            continue
        # Fields after the command name, which is in parentheses and may hold spaces.
        fields = text[text.rfind(")") + 2:].split()
        table[int(entry)] = {"ppid": int(fields[1]), "sid": int(fields[3]),
                             "cpu": sum(int(x) for x in fields[11:15])}  # utime stime cutime cstime
    return table


def tree(root):
    table = all_processes()
    members = {pid for pid, p in table.items() if p["sid"] == root}
    members.add(root)
    grew = True
    while grew:
        grew = False
        for pid, p in table.items():
            if pid not in members and p["ppid"] in members:
                members.add(pid)
                grew = True
    return {pid: table[pid] for pid in members if pid in table}


# The memory figures of a tree, from each process's smaps_rollup, in KiB: PSS and RSS, which
# depend on what other programs on the machine share with it; USS (Private_Clean +
# Private_Dirty), whose clean part still does (a library's pages that no other program maps count
# as private); and the parts that hold still: the private dirty pages (heaps, caches, relocated
# library data) and the anonymous ones.
MEMORY_FIELDS = {"Pss:": ("pss",), "Rss:": ("rss",), "Private_Clean:": ("uss",),
                 "Private_Dirty:": ("uss", "dirty"), "Anonymous:": ("anon",)}


def memory_kib(pids):
    """The memory figures summed over the processes, as a dict of pss, rss, uss, dirty and
    anon."""
    totals = {name: 0 for names in MEMORY_FIELDS.values() for name in names}
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    for name in MEMORY_FIELDS.get(line.split(" ", 1)[0], ()):
                        totals[name] += int(line.split()[1])
        except OSError:
            pass
    return totals


def x_server_pid():
    """The X server that bench/run started (tests/xvfb-session.sh starts it beside the command it
    runs, which leads to this one), or None: its CPU is part of what a contender's drawing costs."""
    table = all_processes()
    ancestor = os.getpid()
    while ancestor in table and ancestor > 1:
        for pid, p in table.items():
            if p["ppid"] == ancestor and process_name(pid) in ("Xvfb", "Xorg"):
                return pid
        ancestor = table[ancestor]["ppid"]
    return None


def cpu_ticks(pid):
    """The CPU time the process spent so far (utime + stime), in clock ticks; 0 when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            text = f.read()
    except (OSError, TypeError):
        return 0
    fields = text[text.rfind(")") + 2:].split()
    return int(fields[11]) + int(fields[12])


def process_name(pid):
    """The process's name; Chromium's processes by their --type (renderer, gpu-process ...)."""
    try:
        with open("/proc/%d/comm" % pid) as f:
            name = f.read().strip()
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            args = f.read().decode(errors="replace").split("\0")
    except OSError:
        return "?"
    kind = next((a[7:] for a in args if a.startswith("--type=")), None)
    return "%s:%s" % (name, kind) if kind else name


def process_names(root):
    return [process_name(pid) for pid in sorted(tree(root))]


def alive(pid):
    """Whether the process is there and not a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False
