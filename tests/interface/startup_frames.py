#!/usr/bin/env python3
"""Starts the game program and reads the middle of the X server's screen back as fast as it can until a
time limit, then saves every changed picture: what a player sees there from the moment the program
is started.

    startup_frames.py FOLDER SECONDS PROGRAM [ARGUMENT...]

Each changed picture is saved as FOLDER/NNN_<ms>ms.png; one line a picture is printed, with the wall
time since the program was started, that time less what the program's first thread spent waiting for
a core (what a busy machine adds), and the processor time its process had used by then (all its
threads, user and system). The line of the first picture in which the working window's "Loading"
text shows is marked "loading text"; that picture is found by the text's light grey pixels. The
program is killed at the limit; the exit code is 1 when no picture showed the text.

Run it on an X server of its own, in the program's folder, with settings of its own (so the program
keeps none of the player's), the program pinned to a core and this reader to another, e.g.:

    cd build/bin && XDG_CONFIG_HOME=$(mktemp -d) ../../tests/fixtures/with_xvfb.sh taskset -c 7 \
        ../../tests/interface/startup_frames.py /tmp/frames 10 taskset -c 6 ./corvane /resolution debug
"""

import ctypes
import os
import struct
import subprocess
import sys
import time
import zlib

# The source tree is read, never written, by the tools that measure the program.
sys.dont_write_bytecode = True
from click_to_drawing import Screen  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The working window's text: light grey, little tinted; a picture shows it with this many such pixels.
TEXT_LIGHTNESS = 150
TEXT_TINT = 40
TEXT_PIXELS = 30
# The part of the screen watched, centred.
WATCHED_WIDTH = 480
WATCHED_HEIGHT = 320
# Pictures kept in memory at most (each a whole screen) until the program is killed.
MAX_FRAMES = 200


def screen_size(screen):
    screen.x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    screen.x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    return screen.x11.XDisplayWidth(screen.display, 0), screen.x11.XDisplayHeight(screen.display, 0)


def processor_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def main_thread_waits(pid):
    """Seconds the program's first thread has waited for a core, ready to run: the part of the wall
    time that a busy machine adds."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[1]) / 1e9


def save_png(path, contents, stride, width, height):
    rows = bytearray()
    for y in range(height):
        row = contents[y * stride:y * stride + width * 4]
        rows.append(0)
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        rows += rgb

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(bytes(rows), 1)) + chunk(b"IEND", b""))


def shows_window_text(contents, stride, width, height):
    """Whether the screen holds the working window's light grey text: enough pixels light in every
    channel with little colour (the desktop's blue, the dialog's olive face and its tan title bar are
    none of them)."""
    count = 0
    for y in range(height):
        row = contents[y * stride:y * stride + width * 4]
        for x in range(0, width * 4, 4):
            blue, green, red = row[x], row[x + 1], row[x + 2]
            if min(blue, green, red) >= TEXT_LIGHTNESS and max(blue, green, red) - min(blue, green, red) <= TEXT_TINT:
                count += 1
                if count >= TEXT_PIXELS:
                    return True
    return False


def main(arguments):
    if len(arguments) < 3:
        sys.exit(__doc__)
    folder, limit = arguments[0], float(arguments[1])
    os.makedirs(folder, exist_ok=True)
    screen = Screen()
    screen_width, screen_height = screen_size(screen)
    # The middle of the screen, where the working window shows: read alone, it is read back within a
    # millisecond or two, so that even a short-lived picture is caught.
    width, height = min(screen_width, WATCHED_WIDTH), min(screen_height, WATCHED_HEIGHT)
    left, top = (screen_width - width) // 2, (screen_height - height) // 2
    started = time.monotonic()
    program = subprocess.Popen(arguments[2:])
    frames, previous = [], None
    try:
        while time.monotonic() - started < limit and program.poll() is None and len(frames) < MAX_FRAMES:
            contents = screen.picture(left, top, left + width, top + height)
            stride = width * 4  # 32-bit pixels, rows needing no padding
            wall = time.monotonic() - started
            if contents != previous:
                previous = contents
                frames.append((wall, processor_seconds(program.pid), main_thread_waits(program.pid), contents, stride))
    finally:
        program.kill()
        program.wait()
    loading_seen = False
    for number, (wall, used, waited, contents, stride) in enumerate(frames):
        mark = ""
        if not loading_seen and shows_window_text(contents, stride, width, height):
            loading_seen, mark = True, "  loading text"
        print(f"frame {number:03d} wall {wall:.3f} s, without waits for a core {wall - waited:.3f} s, processor {used:.2f} s"
              f"{mark}", flush=True)
        save_png(os.path.join(folder, f"{number:03d}_{int(wall * 1000)}ms.png"), contents, stride, width, height)
    return 0 if loading_seen else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
