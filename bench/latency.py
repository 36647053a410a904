# SPDX-License-Identifier: MIT

"""Input-to-screen time: from a key press sent to the X server to its effect on the whole screen.

The key goes through XTEST (no xdotool process between the clock and the event), and the screen
is read back with XGetSubImage as fast as the X server gives it. The pictures on the board animate
in place all the time, so every tile that changes on its own is set aside: once for longer than
the slowest picture's whole cycle, and again before each press for the dog's own picture, which
steps with it; the first capture after the press in which any other tile differs from the one
before the press shows the key's effect (the dog's step and the score, which the page changes in
the same handler). The creatures' own steps would look like one, so they are held still for the
measurement by the page's script, which also starts a new game: the play before it leaves the
game over, where a key only turns the dog (inside its own animated tiles) and the first change
seen would be a creature's slow animation, not the key.
"""

import ctypes
import ctypes.util
import time

TILE = 16  # pixels each way; a tile is the unit of "changed"
CYCLE_S = 4.0  # watching the animations once: longer than any picture's cycle on Level I (3.5 s)
LEARN_S = 0.8  # watching them again before each press: longer than any frame delay on Level I
WAIT_S = 2.0  # a press whose effect takes longer than this is counted as missed
PRESSES = 20  # 'd' and 'a' in turn, so that the dog steps right and back

# The creatures stand still and no alert opens; the pictures animate on. A new game with every
# creature and the award back where the page starts them: the dog, at its start, steps right and
# back with five lives, touching nothing. Reset by the next page.
HOLD_STILL = ("randmove = function () {}; window.alert = function () {};"
              " restorecreatures(true); place('Layeraward', 700, 107); newgame();")


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the ones read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """The X display's root window, read back whole, and key presses sent through XTEST."""

    ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
    Z_PIXMAP = 2

    def __init__(self):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetSubImage.restype = ctypes.POINTER(_XImage)
        x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.POINTER(_XImage), ctypes.c_int, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("latency: cannot open the X display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.width = x11.XDisplayWidth(self.display, 0)
        self.height = x11.XDisplayHeight(self.display, 0)
        self.image = x11.XGetImage(self.display, self.root, 0, 0, self.width, self.height,
                                   self.ALL_PLANES, self.Z_PIXMAP)
        if not self.image:
            raise RuntimeError("latency: cannot read the screen")
        self.stride = self.image.contents.bytes_per_line
        self.pixel = self.image.contents.bits_per_pixel // 8

    def close(self):
        self.x11.XDestroyImage(self.image)
        self.x11.XCloseDisplay(self.display)

    def capture(self):
        """The whole screen's pixels, and the time halfway through reading them."""
        before = time.monotonic()
        self.x11.XGetSubImage(self.display, self.root, 0, 0, self.width, self.height,
                              self.ALL_PLANES, self.Z_PIXMAP, self.image, 0, 0)
        pixels = ctypes.string_at(self.image.contents.data, self.stride * self.height)
        return pixels, (before + time.monotonic()) / 2

    def press(self, key):
        """Presses and releases the key; the time the press left for the X server."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(key.encode()))
        sent = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XSync(self.display, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        return sent

    def changed_tiles(self, a, b, among=None):
        """The tiles (row, column) in which two captures differ, among the ones given or all."""
        tile_bytes = TILE * self.pixel
        changed = set()
        for y in range(self.height):
            start = y * self.stride
            end = start + self.width * self.pixel
            if a[start:end] == b[start:end]:
                continue
            row = y // TILE
            for x in range(start, end, tile_bytes):
                tile = (row, (x - start) // tile_bytes)
                if tile in changed or (among is not None and tile not in among):
                    continue
                if a[x:x + tile_bytes] != b[x:x + tile_bytes]:
                    changed.add(tile)
        return changed


def animated_tiles(screen, seconds):
    """The tiles that change on their own within the next seconds."""
    base, _ = screen.capture()
    moving = set()
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        moving |= screen.changed_tiles(base, screen.capture()[0])
    return moving


def press_to_screen(screen, key, animated):
    """Milliseconds from the key press to the first capture that shows something the animations
    alone do not change; None when nothing showed within WAIT_S."""
    base, _ = screen.capture()
    moving = animated | animated_tiles(screen, LEARN_S)
    still = {(r, c) for r in range((screen.height + TILE - 1) // TILE)
             for c in range((screen.width + TILE - 1) // TILE)} - moving
    sent = screen.press(key)
    while time.monotonic() < sent + WAIT_S:
        pixels, seen = screen.capture()
        if screen.changed_tiles(base, pixels, still):
            return (seen - sent) * 1000.0
    return None


def input_to_screen_ms():
    """The input-to-screen times of PRESSES key presses on the focused window, in ms (misses
    left out); the page's creatures are to be held still first (HOLD_STILL)."""
    screen = Screen()
    times = []
    try:
        animated = animated_tiles(screen, CYCLE_S)
        # One press more, not counted, so that the figure stays the median of the same twenty
        # presses as in earlier runs.
        for n in range(PRESSES + 1):
            took = press_to_screen(screen, "d" if n % 2 == 0 else "a", animated)
            if took is not None and n > 0:
                times.append(took)
    finally:
        screen.close()
    return times

