# SPDX-License-Identifier: MIT

"""The stored pages, taken out of the program with marrowbay-resources and served on 127.0.0.1
for Chromium, by name without regard to case."""

import http.server
import os
import subprocess
import threading
import urllib.parse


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
