# SPDX-License-Identifier: MIT

"""How often the engine's web processes send the window a new picture while playing. Without
compositing each update goes through a new shared-memory file, so the kernel's memfd_create
tracepoint counts them (perf, from linux-perf); Chromium has no such count."""

import subprocess

WEB_PROCESS = "WebKitWebProces"  # the engine's web process, as /proc/PID/comm cuts its name


class UpdateCount:
    """Counts the web processes' memfd_create calls from start() over the seconds given."""

    def __init__(self, names, seconds):
        self.pids = [str(pid) for pid, name in names.items() if name.startswith(WEB_PROCESS)]
        self.seconds = seconds
        self.perf = None

    def start(self):
        if not self.pids:
            return
        try:
            self.perf = subprocess.Popen(
                ["perf", "stat", "-x,", "-e", "syscalls:sys_enter_memfd_create", "-p",
                 ",".join(self.pids), "--", "sleep", str(self.seconds)],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        except OSError:
            self.perf = None  # no perf on this machine: no figure

    def per_second(self):
        """Updates per second, or None where perf could not count them."""
        if self.perf is None:
            return None
        _, err = self.perf.communicate(timeout=self.seconds + 60)
        for line in err.splitlines():
            fields = line.split(",")
            if len(fields) > 2 and fields[2].startswith("syscalls:") and fields[0].isdigit():
                return int(fields[0]) / self.seconds
        return None
