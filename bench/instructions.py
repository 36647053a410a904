# SPDX-License-Identifier: MIT

"""Instructions per update of the engine's web process, counted by callgrind: unlike times they
hold still on a busy machine. The engine has no switch to start its web process under another
program, so in a mount namespace of its own (root only) the contender sees a small script in the
web process's place that starts the real one under valgrind; the sandbox is off for the count
(bubblewrap would run valgrind's helpers in a namespace where they are not), which is the same
for every contender. With every creature held still only the dog's picture moves: the count is
taken over some seconds of that and divided by the updates counted meanwhile (bench/updates.py).
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from latency import HOLD_STILL
from processes import process_name, tree
from updates import WEB_PROCESS, UpdateCount

WEB_PROCESS_FILE = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess"
COUNT_S = 10
# The wrapper that stands in for the web process; REAL and OUT are filled in.
WRAPPER = """#!/bin/sh
exec valgrind --tool=callgrind --instr-atstart=no --smc-check=all-non-file \\
    --callgrind-out-file=%(out)s/callgrind.%%p %(real)s "$@"
"""
# Run as the contender's launcher: the web process's file replaced in this namespace only.
NAMESPACE = """set -e
mount --make-rprivate /
mount --bind "$WEB_PROCESS_FILE" "$REAL"
mount --bind "$WRAPPER" "$WEB_PROCESS_FILE"
exec "$@"
"""


def available():
    """Why the count cannot be taken here, or None."""
    if os.geteuid() != 0:
        return "counting instructions needs root (a mount namespace)"
    for tool in ("valgrind", "callgrind_control", "unshare", "perf"):
        if not shutil.which(tool):
            return "%s is not installed" % tool
    if not os.path.exists(WEB_PROCESS_FILE):
        return "no web process at " + WEB_PROCESS_FILE
    return None


class Counted:
    """A contender started with its web process under callgrind."""

    def __init__(self, contender):
        self.contender = contender
        self.folder = tempfile.mkdtemp(prefix="marrowbay-callgrind-")
        self.real = os.path.join(self.folder, "real-web-process")
        open(self.real, "w").close()
        self.wrapper = os.path.join(self.folder, "web-process")
        with open(self.wrapper, "w") as f:
            f.write(WRAPPER % {"out": self.folder, "real": self.real})
        os.chmod(self.wrapper, 0o755)

    def __enter__(self):
        env = dict(os.environ, WEB_PROCESS_FILE=WEB_PROCESS_FILE, REAL=self.real,
                   WRAPPER=self.wrapper, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS="1")
        prefix = ["unshare", "--mount", "sh", "-c", NAMESPACE, "namespace"]
        self.contender.start(prefix=prefix, env=env, timeout=600)
        return self

    def __exit__(self, *exc):
        self.contender.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def web_process(self):
        for pid in tree(self.contender.proc.pid):
            if process_name(pid).startswith(WEB_PROCESS) or self._valgrind_of_web(pid):
                return pid
        return None

    def _valgrind_of_web(self, pid):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                return self.real.encode() in f.read()
        except OSError:
            return False

    def per_update(self, seconds=COUNT_S):
        """Instructions of the web process per update over the seconds, with the creatures held
        still; None where nothing was counted."""
        self.contender.run_script(HOLD_STILL)
        time.sleep(5)  # valgrind's web process takes a while to run the script and settle
        pid = self.web_process()
        if pid is None:
            return None
        for command in (["-z"], ["-i", "on"]):
            subprocess.run(["callgrind_control"] + command + [str(pid)], capture_output=True,
                           timeout=120)
        updates = UpdateCount({pid: WEB_PROCESS}, seconds)
        updates.start()
        per_second = updates.per_second()
        # Dumped while still counting: turning the count off dumps too, and resets it.
        for dump in glob.glob(os.path.join(self.folder, "callgrind.%d*" % pid)):
            os.remove(dump)
        subprocess.run(["callgrind_control", "-d", str(pid)], capture_output=True, timeout=120)
        subprocess.run(["callgrind_control", "-i", "off", str(pid)], capture_output=True,
                       timeout=120)
        total = 0
        for dump in sorted(glob.glob(os.path.join(self.folder, "callgrind.%d.*" % pid)))[:1]:
            with open(dump) as f:
                found = re.search(r"^(?:summary|totals): (\d+)", f.read(), re.M)
            total += int(found.group(1)) if found else 0
        if not per_second or not total:
            print("callgrind: %s instructions, %s updates per second" % (total, per_second),
                  file=sys.stderr)
            return None
        return total / (per_second * seconds)
