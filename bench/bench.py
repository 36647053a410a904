#!/usr/bin/env python3
"""Marrowbay side by side with Chromium and with the floor (bench/floor.cpp) on the same pages.

Runs inside a private X display (bench/run starts it). Each round starts every contender once, in
the same order (program, chromium, floor, floor-gl, then any --variant), and for each run measures:
  start  launch to the Level I page's load event, by the page's own clock
         (performance.timeOrigin + the navigation entry's loadEventStart) against the launch time
  window launch to the window's first drawing, as the program's trace and the floor tell it
  pss    PSS summed over the whole process tree (and RSS beside it), 10 s after the load
  cpu    CPU time of the tree over 30 s of play on a Level I page opened anew, in % of one
         core; in every contender the page draws the same random sequence (SAME_DRAWS)
  hidden CPU of the tree with the window minimized, then fully covered by another window (the
         page's alerts are turned off first, so that its timers keep running all along)
  game   PSS after a whole game: Level I -> Level II -> Level I (each level ended as its own script
         ends it, by going to the next page), then after 100 Start New Game (Ctrl+N in the
         program, the Level I page opened anew in the others)
A key press every second stands in for the player: it dismisses an alert when one is open (the
timer stands still behind an alert) and otherwise reaches the page like any key. The program and
the floor take page script through bench/page_driver.cpp, Chromium through its DevTools.
The cost of one tick is bench/tick.js run in the engine: in WebKitGTK through the floor (the same
library and page as the program), in Chromium at the end of each of its runs.
"""

import argparse
import http.server
import json
import os
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import queue
import re
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
CLK_TCK = os.sysconf("SC_CLK_TCK")
FIRST_PAGE = None  # the key of the Level I page, from the build (first_page_key)
SETTLE_S = 10.0
PLAY_S = 30.0
HIDDEN_S = 20.0
NEW_GAMES = 100
# Every contender's game draws the same random sequence from the start of each page, so that the
# play costs the same work in each (the script of bench/tick.js, without the rest).
SAME_DRAWS = """(function () {
    var seed = 12345;
    Math.random = function () {
        seed = (seed * 16807) % 2147483647;
        return (seed - 1) / 2147483646;
    };
})();"""


def log(text):
    print(text, file=sys.stderr, flush=True)


def first_page_key(build_config):
    """The page the program opens on, as the build's framework/build_config.h gives it."""
    with open(build_config) as f:
        found = re.search(r"\bkFirstPageId = (\d+);", f.read())
    if not found:
        raise RuntimeError("%s: no kFirstPageId" % build_config)
    return found.group(1)


# ---------------------------------------------------------------------------------------------
# The stored pages, extracted and served on 127.0.0.1


def extract_pages(tool, folder):
    keys = [line.split()[0] for line in subprocess.check_output([tool, "list"], text=True).splitlines()
            if line.strip()]
    for key in keys:
        with open(os.path.join(folder, key), "wb") as out:
            subprocess.run([tool, "cat", key], stdout=out, check=True)
    return keys


def content_type(head):
    if head.startswith(b"GIF8"):
        return "image/gif"
    if head.startswith(b"RIFF"):
        return "audio/wav"
    return "text/html"


class PageHandler(http.server.BaseHTTPRequestHandler):
    """Serves the folder's files by name without regard to case, with byte ranges for media."""

    files = {}  # lower-case name -> path

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        name = urllib.parse.unquote(self.path.split("?")[0]).rsplit("/", 1)[-1].lower()
        path = self.files.get(name)
        if path is None:
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        start, end, status = 0, len(data) - 1, 200
        wanted = self.headers.get("Range", "")
        if wanted.startswith("bytes="):
            first, _, last = wanted[6:].split(",")[0].partition("-")
            if first:
                start = int(first)
                end = min(int(last), end) if last else end
            elif last:
                start = max(0, len(data) - int(last))
            status = 206
        self.send_response(status)
        self.send_header("Content-Type", content_type(data[:4]))
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(end - start + 1))
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data[start:end + 1])


def serve_pages(folder):
    PageHandler.files = {name.lower(): os.path.join(folder, name) for name in os.listdir(folder)}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PageHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# ---------------------------------------------------------------------------------------------
# The process tree: every process descended from the launched one, or in its session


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


def _comm(pid):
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
    return [_comm(pid) for pid in sorted(tree(root))]


# ---------------------------------------------------------------------------------------------
# A tiny client of Chromium's DevTools protocol (one WebSocket, text frames only)


class DevTools:
    def __init__(self, ws_url):
        rest = ws_url.split("://", 1)[1]
        hostport, path = rest.split("/", 1)
        host, port = hostport.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=60)
        key = "bWFycm93YmF5YmVuY2g9PQ=="
        self.sock.sendall(("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n" % (path, hostport, key)).encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("DevTools refused the connection")
            reply += chunk
        self.buffer = reply.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0

    def close(self):
        self.sock.close()

    def _send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack(">H", self._read(2))[0]
            elif size == 127:
                size = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(size)
            opcode = first & 0x0F
            if opcode in (0x1, 0x0):
                message += payload
                if first & 0x80:
                    return json.loads(message)
            elif opcode == 0x8:
                raise RuntimeError("DevTools closed the connection")

    def call(self, method, **params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = self._receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(str(message["error"]))
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(str(result["exceptionDetails"]))
        return result["result"].get("value")


# Null until the page itself (not the blank page before it) has had its load event.
LOAD_EVENT_TIME = """new Promise(function (done) {
    if (location.protocol !== 'http:') { done(null); return; }
    function report() {
        var entry = performance.getEntriesByType('navigation')[0];
        if (!entry || entry.loadEventStart <= 0) { setTimeout(report, 20); return; }
        done((performance.timeOrigin + entry.loadEventStart).toFixed(1));
    }
    report();
})"""


# ---------------------------------------------------------------------------------------------
# The contenders


class Contender:
    """One way of showing the Level I page; start() launches it and returns the launch time."""

    # Whether the run goes on past the play to the hidden window and the whole game.
    full = True

    def __init__(self, name):
        self.name = name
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
        return self.go_to(FIRST_PAGE)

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
            if not any(os.path.exists("/proc/%d" % pid) and _alive(pid) for pid in members):
                break
            time.sleep(0.05)
        self.proc = None
        if self.driver:
            shutil.rmtree(os.path.dirname(self.driver), ignore_errors=True)
            self.driver = None

    def tick(self):
        return None


def _alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


class Program(Contender):
    def __init__(self, name, path, args, driver):
        super().__init__(name)
        self.path, self.args, self.module = path, args, driver
        self.window = None

    def start(self):
        env = self.driven_env(self.module, dict(os.environ, MARROWBAY_TRACE="1"))
        launched = self.launch([self.path] + self.args, env=env)
        return launched, self.wait_trace_loaded()

    def new_game(self):
        # The player's Start New Game. Held back while an alert is open (the player's key
        # presses dismiss it), so it is pressed again until the page loads anew.
        for _ in range(20):
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+n"], capture_output=True,
                           timeout=10)
            try:
                return self.wait_trace_loaded(timeout=3, page=FIRST_PAGE)
            except RuntimeError:
                continue
        raise RuntimeError("%s: Start New Game never loaded the page" % self.name)


class Floor(Contender):
    def __init__(self, path, pages, driver, name="floor", extra=()):
        super().__init__(name)
        self.path, self.pages, self.module, self.extra = path, pages, driver, list(extra)
        # The composited floor is a reference for the play only.
        self.full = "--plain" in self.extra

    def start(self):
        env = self.driven_env(self.module)
        launched = self.launch([self.path, self.pages, FIRST_PAGE] + self.extra, env=env)
        return launched, self.wait_trace_loaded()

    def run_tick(self):
        out = subprocess.run([self.path, self.pages, FIRST_PAGE, "--tick",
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

    def __init__(self, binary, url):
        super().__init__("chromium")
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
        # The tick, once the play is measured: the same script as in the floor. An alert that
        # came up after the last key press would hold the script back; it is dismissed first.
        try:
            self.devtools.call("Page.handleJavaScriptDialog", accept=True)
        except RuntimeError:
            pass  # no dialog open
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


# ---------------------------------------------------------------------------------------------
# One run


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
    """Presses Return once a second on the contender's window until stopped."""

    def __init__(self, window):
        super().__init__(daemon=True)
        self.window = window
        self.halt = threading.Event()

    def run(self):
        if self.window:
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window],
                           capture_output=True, timeout=10)
        while not self.halt.wait(1.0):
            subprocess.run(["xdotool", "key", "Return"], capture_output=True, timeout=10)


def cpu_over(root, seconds):
    """CPU of the tree over the next seconds, in % of one core, in all and by process name."""
    before, t0 = tree(root), time.monotonic()
    time.sleep(seconds)
    after, t1 = tree(root), time.monotonic()
    per_second = 100.0 / CLK_TCK / (t1 - t0)
    total = (sum(p["cpu"] for p in after.values()) - sum(p["cpu"] for p in before.values())) \
        * per_second
    by_process = {}
    for pid, p in after.items():
        name = _comm(pid)
        spent = (p["cpu"] - before.get(pid, {"cpu": 0})["cpu"]) * per_second
        by_process[name] = by_process.get(name, 0.0) + spent
    return total, by_process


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


def whole_game_pss(contender, root, private):
    """PSS after Level I -> Level II -> Level I, then after NEW_GAMES Start New Game."""
    contender.go_to("Level2.html")
    time.sleep(3)
    contender.go_to("Picture2.html")
    time.sleep(SETTLE_S)
    cycle, _ = memory_kib(list(tree(root)), private)
    for _ in range(NEW_GAMES):
        contender.new_game()
    time.sleep(SETTLE_S)
    games, _ = memory_kib(list(tree(root)), private)
    return cycle, games


def one_run(contender, titles):
    try:
        return measure(contender, titles)
    finally:
        contender.stop()


def measure(contender, titles):
    launched, loaded = contender.start()
    start_ms = loaded - launched
    root = contender.proc.pid
    window = window_of(list(tree(root)), titles.get(contender.name))
    player = Player(window)
    player.start()
    time.sleep(max(0.0, loaded / 1000.0 + SETTLE_S - time.time()))
    pids = list(tree(root))
    private = []
    pss, rss = memory_kib(pids, private)
    names = process_names(root)
    # The play starts on a Level I page opened anew, in every contender after the same draws.
    contender.new_game()
    time.sleep(2)
    cpu, by_process = cpu_over(root, PLAY_S)
    result = {"start_ms": start_ms, "window_ms": contender.shown and contender.shown - launched,
              "pss_kib": pss, "rss_kib": rss, "cpu_pct": cpu,
              "processes": names, "cpu_by_process": by_process}
    if hasattr(contender, "before_stop"):
        contender.before_stop()
    if contender.full and window:
        result["pss_cycle_kib"], result["pss_games_kib"] = \
            whole_game_pss(contender, root, private)
        result["cpu_minimized_pct"], result["cpu_covered_pct"] = \
            hidden_cpu(contender, root, window)
    player.halt.set()
    player.join()
    result["anon_kib"] = private  # after load, and after the whole game where measured
    return result


# ---------------------------------------------------------------------------------------------
# Figures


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


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--program-args", default="/Embedding")
    parser.add_argument("--resources", required=True, help="the marrowbay-resources inspector")
    parser.add_argument("--floor", required=True)
    parser.add_argument("--driver", required=True, help="the page driver module (GTK_MODULES)")
    parser.add_argument("--build-config", required=True,
                        help="the build's generated framework/build_config.h")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--out", required=True, help="folder for the chart and the raw figures")
    parser.add_argument("--variant", action="append", default=[],
                        help="NAME=PATH: another build of the program, run in every round too")
    parser.add_argument("--only", default="", help="comma-separated contenders to run")
    args = parser.parse_args()
    global FIRST_PAGE
    FIRST_PAGE = first_page_key(args.build_config)

    os.makedirs(args.out, exist_ok=True)
    # A window manager, as every player has: the windows come up maximized as they would.
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1)
    pages = tempfile.mkdtemp(prefix="marrowbay-pages-")
    extract_pages(args.resources, pages)
    server = serve_pages(pages)
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], FIRST_PAGE)

    program_args = args.program_args.split()
    driver = os.path.abspath(args.driver)
    contenders = [Program("program", args.program, program_args, driver),
                  Chromium(args.chromium, url),
                  # The floor is the engine's cheapest configuration, which the program uses too;
                  # the engine's default with accelerated compositing stands beside it.
                  Floor(args.floor, pages, driver, "floor", ["--plain"]),
                  Floor(args.floor, pages, driver, "floor-gl")]
    for variant in args.variant:
        name, _, path = variant.partition("=")
        contenders.append(Program(name, path, program_args, driver))
    if args.only:
        wanted = args.only.split(",")
        contenders = [c for c in contenders if c.name in wanted]
    titles = {"program": "Marrowbay", "floor": "Floor", "floor-gl": "Floor",
              "chromium": "Marrowbay game"}

    # One run of each first, not counted: the caches that every player's machine has warm
    # (fonts, GStreamer's plug-in registry, the page cache of the libraries) are filled.
    log("warming up: " + " ".join(c.name for c in contenders))
    for c in contenders:
        try:
            c.start()
            time.sleep(2)
        finally:
            c.stop()

    results = {c.name: [] for c in contenders}
    for round_no in range(1, args.runs + 1):
        for c in contenders:
            r = one_run(c, titles)
            results[c.name].append(r)
            log("round %d %-10s start %6.0f ms  pss %6.1f MiB  rss %6.1f MiB  cpu %5.1f %%"
                % (round_no, c.name, r["start_ms"], r["pss_kib"] / 1024, r["rss_kib"] / 1024,
                   r["cpu_pct"]))
            if "pss_cycle_kib" in r:
                log("        %-10s pss after I-II-I %6.1f MiB, after new games %6.1f MiB, "
                    "cpu minimized %4.1f %%, covered %4.1f %%"
                    % (c.name, r["pss_cycle_kib"] / 1024, r["pss_games_kib"] / 1024,
                       r["cpu_minimized_pct"], r["cpu_covered_pct"]))
            log("        %-10s anonymous %s MiB" % (c.name, " / ".join(
                "%.1f" % (v / 1024) for v in r["anon_kib"])))

    ticks = {}
    floor = next((c for c in contenders if c.name == "floor"), None)
    if floor:
        ticks["floor"] = [floor.run_tick() for _ in range(args.runs)]
    chromium = next((c for c in contenders if isinstance(c, Chromium)), None)
    if chromium:
        ticks["chromium"] = chromium.ticks
    server.shutdown()
    shutil.rmtree(pages, ignore_errors=True)
    wm.terminate()

    with open(os.path.join(args.out, "runs.json"), "w") as f:
        json.dump({"runs": results, "ticks": ticks}, f, indent=1)

    # The table.
    def col(name, key):
        return [r[key] for r in results[name]]

    print()
    print("%-14s %-28s %-28s %-28s %-28s" % ("", "start-up to load", "PSS 10 s after load",
                                              "RSS 10 s after load", "CPU over 30 s of play"))
    for name in results:
        print("%-14s %-28s %-28s %-28s %-28s" % (
            name, fmt(col(name, "start_ms"), "ms"),
            fmt(col(name, "pss_kib"), "MiB", 1 / 1024, 1),
            fmt(col(name, "rss_kib"), "MiB", 1 / 1024, 1),
            fmt(col(name, "cpu_pct"), "%", 1, 1)))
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
    program_size = os.path.getsize(args.program)
    print("program file   %.2f MiB (%d bytes); floor %.2f MiB" % (
        program_size / 2**20, program_size, os.path.getsize(args.floor) / 2**20))
    print()

    def med(name, key):
        return statistics.median(col(name, key))

    if "program" not in results or "chromium" not in results or "floor" not in results:
        return
    rows = [
        ("start / chromium", med("program", "start_ms") / med("chromium", "start_ms"), 0.5),
        ("PSS / chromium", med("program", "pss_kib") / med("chromium", "pss_kib"), 0.55),
        ("CPU / chromium", med("program", "cpu_pct") / med("chromium", "cpu_pct"), 0.8),
        ("start / floor", med("program", "start_ms") / med("floor", "start_ms"), 0.9),
        ("PSS / floor", med("program", "pss_kib") / med("floor", "pss_kib"), 0.9),
        ("CPU / floor", med("program", "cpu_pct") / med("floor", "cpu_pct"), 1.0),
    ]
    print("%-18s %8s %8s" % ("ratio", "measured", "target"))
    for label, value, target in rows:
        mark = "" if target == 0 else ("  ok" if value <= target else "  MISSED")
        print("%-18s %7.2fx %7s%s" % (label, value, "%.2fx" % target if target else "-", mark))
    tick = statistics.median(ticks["floor"])
    print("%-18s %6.3f ms %6s%s" % ("one tick", tick, "1 ms", "  ok" if tick <= 1 else "  MISSED"))
    png = os.path.join(args.out, "ratios.png")
    chart(png, rows)
    print("chart: %s" % png)
    print("start %.2fx pss %.2fx cpu %.2fx of chromium; start %.2fx pss %.2fx cpu %.2fx of floor;"
          " tick %.2f ms" % (tuple(r[1] for r in rows) + (tick,)))


if __name__ == "__main__":
    main()
