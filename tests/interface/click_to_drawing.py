#!/usr/bin/env python3
"""Clicks screen points through the X server's test extension, as a person's mouse would, and times
how long each click takes to change the screen's picture in a region, read back from the X server:
the time a player waits between a click and its drawing.

    click_to_drawing.py X0 Y0 X1 Y1 POINT... [--pause MS] [--limit MS]

The region is the rectangle X0,Y0 (inclusive) to X1,Y1 (exclusive); each POINT is X,Y and is clicked
in turn, once, POINT by POINT, PAUSE ms (default 500) apart. A click whose region has not changed
after LIMIT ms (default 3000) counts as not drawn. One line a click, "click X,Y drawn after N ms" or
"click X,Y not drawn within N ms", then the longest; exits 1 when any click was not drawn.
"""

import ctypes
import sys
import time

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2
POLL_SECONDS = 0.002


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the ones read here.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
    ]


def load_x():
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return x11, xtst


class Screen:
    def __init__(self):
        self.x11, self.xtst = load_x()
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("click_to_drawing: no X display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def picture(self, left, top, right, bottom):
        image = self.x11.XGetImage(self.display, self.root, left, top, right - left, bottom - top, ALL_PLANES,
                                   Z_PIXMAP)
        if not image:
            sys.exit("click_to_drawing: the region lies outside the screen")
        contents = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        return contents

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)


def main(arguments):
    pause_ms, limit_ms = 500, 3000
    if "--pause" in arguments:
        at = arguments.index("--pause")
        pause_ms = int(arguments[at + 1])
        del arguments[at:at + 2]
    if "--limit" in arguments:
        at = arguments.index("--limit")
        limit_ms = int(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) < 5:
        sys.exit(__doc__)
    region = tuple(int(value) for value in arguments[:4])
    points = [tuple(int(value) for value in point.split(",")) for point in arguments[4:]]
    screen = Screen()
    longest, undrawn = 0.0, 0
    for x, y in points:
        before = screen.picture(*region)
        started = time.monotonic()
        screen.click(x, y)
        drawn = None
        while (time.monotonic() - started) * 1000 < limit_ms:
            if screen.picture(*region) != before:
                drawn = (time.monotonic() - started) * 1000
                break
            time.sleep(POLL_SECONDS)
        if drawn is None:
            undrawn += 1
            print(f"click {x},{y} not drawn within {limit_ms} ms", flush=True)
        else:
            longest = max(longest, drawn)
            print(f"click {x},{y} drawn after {drawn:.0f} ms", flush=True)
        time.sleep(pause_ms / 1000)
    print(f"longest {longest:.0f} ms, {undrawn} not drawn", flush=True)
    return 1 if undrawn else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
