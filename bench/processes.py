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


def memory_kib(pids, private=None):
    """PSS and RSS summed over the processes; the anonymous part (heaps, caches), which unlike PSS
    does not depend on what other programs on the machine share, is added to the list given."""
    pss = rss = anon = 0
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1])
                    elif line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Anonymous:"):
                        anon += int(line.split()[1])
        except OSError:
            pass
    if private is not None:
        private.append(anon)
    return pss, rss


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
