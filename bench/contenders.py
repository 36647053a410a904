# SPDX-License-Identifier: MIT

"""The contenders: each a way of showing the Level I page (the program, Chromium, the floor), that
is started, driven through a page script and stopped."""

import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.request

from devtools import LOAD_EVENT_TIME, DevTools
from processes import alive, tree

HERE = os.path.dirname(os.path.abspath(__file__))
# Every contender's game draws the same random sequence from the start of each page, so that the
# play costs the same work in each (the script of bench/tick.js, without the rest).
SAME_DRAWS = """(function () {
    var seed = 12345;
    Math.random = function () {
        seed = (seed * 16807) % 2147483647;
        return (seed - 1) / 2147483646;
    };
})();"""


class Contender:
    """One way of showing the Level I page; start() launches it and returns the launch time."""

    # Whether the run goes on past the play to the hidden window and the whole game.
    full = True

    def __init__(self, name, first_page):
        self.name = name
        self.first_page = first_page  # the key of the Level I page, as the build gives it
        self.proc = None
        self.lines = None
        self.shown = None  # when the window was first drawn, as the contender tells it
        self.driver = None  # the named pipe that bench/page_driver.cpp reads

    def launch(self, argv, env=None, stdout=subprocess.PIPE):
        launched = time.time() * 1000.0
        self.proc = subprocess.Popen(argv, env=env, stdout=stdout, stderr=subprocess.DEVNULL,
                                     stdin=subprocess.DEVNULL, start_new_session=True, text=True)
        self.shown = None
        if stdout == subprocess.PIPE:
            self.lines = queue.Queue()

            def read(stream, lines):
                for line in stream:
                    lines.put(line)
                lines.put(None)

            threading.Thread(target=read, args=(self.proc.stdout, self.lines),
                             daemon=True).start()
        return launched

    def driven_env(self, driver, env=None):
        """The environment that loads the page driver, with a fresh pipe for it."""
        folder = tempfile.mkdtemp(prefix="marrowbay-driver-")
        self.driver = os.path.join(folder, "commands")
        os.mkfifo(self.driver)
        return dict(env or os.environ, GTK_MODULES=driver, MARROWBAY_BENCH_DRIVER=self.driver,
                    MARROWBAY_BENCH_PAGE_SCRIPT=SAME_DRAWS)

    def wait_trace_loaded(self, timeout=60, page=None):
        """The page's load time from the next "loaded" line (of the page named, if given)."""
        deadline = time.time() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.01, deadline - time.time()))
            except queue.Empty:
                line = None
            if line is None:
                raise RuntimeError("%s: no load event seen" % self.name)
            fields = line.split()
            if fields[0] == "shown" and self.shown is None:
                self.shown = float(fields[1])
            if fields[0] == "loaded" and (page is None or
                                          fields[-1].lower().endswith("/" + page.lower())):
                return float(fields[1])

    def run_script(self, script):
        # O_NONBLOCK: a program that has gone fails the write rather than hanging the bench.
        fd = os.open(self.driver, os.O_WRONLY | os.O_NONBLOCK)
        try:
            os.write(fd, (script.replace("\n", " ") + "\n").encode())
        finally:
            os.close(fd)

    def go_to(self, page):
        """The page's own way to end a level: it sends the top frame to the next page."""
        self.run_script('top.location.href = "%s";' % page)
        return self.wait_trace_loaded(page=page)

    def new_game(self):
        return self.go_to(self.first_page)

    def stop(self):
        if self.proc is None:
            return
        members = list(tree(self.proc.pid))
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in members:
                try:
                    os.kill(pid, sig)
                except OSError:
                    pass
            try:
                self.proc.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                continue
        # Wait for the rest of the tree, so the next run starts on a quiet machine.
        for _ in range(100):
            if not any(os.path.exists("/proc/%d" % pid) and alive(pid) for pid in members):
                break
            time.sleep(0.05)
        self.proc = None
        if self.driver:
            shutil.rmtree(os.path.dirname(self.driver), ignore_errors=True)
            self.driver = None

    def tick(self):
        return None


class Program(Contender):
    def __init__(self, name, path, args, driver, first_page):
        super().__init__(name, first_page)
        self.path, self.args, self.module = path, args, driver
        self.window = None

    def start(self, prefix=(), env=None, timeout=60):
        """Launches it (after the prefix, a command that runs the rest) and waits for the page."""
        env = self.driven_env(self.module, dict(env or os.environ, MARROWBAY_TRACE="1"))
        launched = self.launch(list(prefix) + [self.path] + self.args, env=env)
        return launched, self.wait_trace_loaded(timeout)

    def new_game(self):
        # The player's Start New Game. Held back while an alert is open (the player's key
        # presses dismiss it), so it is pressed again until the page loads anew.
        for _ in range(20):
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+n"], capture_output=True,
                           timeout=10)
            try:
                return self.wait_trace_loaded(timeout=3, page=self.first_page)
            except RuntimeError:
                continue
        raise RuntimeError("%s: Start New Game never loaded the page" % self.name)


class Floor(Contender):
    def __init__(self, path, pages, driver, first_page, name="floor", extra=()):
        super().__init__(name, first_page)
        self.path, self.pages, self.module, self.extra = path, pages, driver, list(extra)
        # The composited floor is a reference for the play only.
        self.full = "--plain" in self.extra

    def start(self, prefix=(), env=None, timeout=60):
        env = self.driven_env(self.module, env)
        launched = self.launch(list(prefix) + [self.path, self.pages, self.first_page] +
                               self.extra, env=env)
        return launched, self.wait_trace_loaded(timeout)

    def run_tick(self):
        out = subprocess.run([self.path, self.pages, self.first_page, "--tick",
                              os.path.join(HERE, "tick.js")], capture_output=True, text=True,
                             timeout=120, start_new_session=True).stdout
        for line in out.splitlines():
            if line.startswith("tick "):
                return float(line.split()[1])
        raise RuntimeError("floor: no tick figure")


class Chromium(Contender):
    FLAGS = ["--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-quic",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-breakpad", "--password-store=basic", "--start-maximized",
             # Plays the page's music as the program does (no click comes to allow it).
             "--autoplay-policy=no-user-gesture-required",
             "--remote-debugging-port=0"]

    def __init__(self, binary, url, first_page):
        super().__init__("chromium", first_page)
        self.binary, self.url = binary, url
        self.profile = None
        self.devtools = None
        self.ticks = []

    def start(self):
        self.profile = tempfile.mkdtemp(prefix="marrowbay-chromium-")
        argv = [self.binary, "--user-data-dir=" + self.profile, "--app=" + self.url] + self.FLAGS
        if os.geteuid() == 0:
            argv.append("--no-sandbox")
        launched = self.launch(argv, stdout=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    port = f.read().split()
                if port:
                    break
            time.sleep(0.05)
        else:
            raise RuntimeError("chromium: no DevTools port")
        page = None
        while time.time() < deadline and page is None:
            try:
                with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port[0]) as r:
                    targets = json.load(r)
                page = next((t for t in targets if t.get("type") == "page"), None)
            except OSError:
                pass
            if page is None:
                time.sleep(0.05)
        if page is None:
            raise RuntimeError("chromium: no page")
        self.devtools = DevTools(page["webSocketDebuggerUrl"])
        self.devtools.call("Page.enable")
        # From the next page on; the play is measured on a page opened anew (see measure).
        self.devtools.call("Page.addScriptToEvaluateOnNewDocument", source=SAME_DRAWS)
        while time.time() < deadline:
            try:
                loaded = self.devtools.evaluate(LOAD_EVENT_TIME)
            except RuntimeError:
                loaded = None  # the page replaced the document it was asked in; ask again
            if loaded is not None:
                return launched, float(loaded)
            time.sleep(0.05)
        raise RuntimeError("chromium: no load event seen")

    def run_script(self, script):
        self.devtools.evaluate(script)

    def go_to(self, page):
        # The page that was showing is known by its time origin; a load after it is the new one.
        before = self.devtools.evaluate("performance.timeOrigin")
        self.run_script('top.location.href = "%s";' % page)
        check = ("performance.timeOrigin > %r && location.pathname.toLowerCase() == %r && %s"
                 % (before, "/" + page.lower(), LOAD_EVENT_TIME))
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                loaded = self.devtools.evaluate(check)
            except RuntimeError:
                loaded = None  # asked while the document was being replaced
            if loaded:
                return float(loaded)
            time.sleep(0.05)
        raise RuntimeError("chromium: %s never loaded" % page)

    def before_stop(self):
        # The tick, once the play is measured: the same script as in the floor, on a Level I page
        # opened anew as the floor's is (the key presses before it held the creatures still, and
        # randmove with them). An alert that came up after the last key press would hold the
        # page back; it is dismissed first.
        try:
            self.devtools.call("Page.handleJavaScriptDialog", accept=True)
        except RuntimeError:
            pass  # no dialog open
        self.new_game()
        with open(os.path.join(HERE, "tick.js")) as f:
            self.ticks.append(float(self.devtools.evaluate(f.read()).split()[0]))

    def stop(self):
        if self.devtools:
            self.devtools.close()
            self.devtools = None
        super().stop()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None
