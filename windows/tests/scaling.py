#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Starts the real program on screens scaled by 1, 1.5 and 2 and checks that the main window
keeps its layout: its size in device pixels grows with the factor, every control keeps its
place relative to the window, the lines are drawn where the layout puts them and as much wider
as the factor says, the texts grow with it, and the banner is painted from the rendering made
for the screen, pixel for pixel, so that nothing is blurred.

Usage: on_display.sh 1600x1200x24 dbus-run-session -- scaling.py PROGRAM
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keeps the source folder clean
from desktop import HERE, Session, check, find, run_test  # noqa: E402

FACTORS = [1, 1.5, 2]
# The client area's size in logical pixels, and where the banner and the two dividing lines
# stand in it; the banner's renderings for each factor that has one of its own.
CLIENT = (426, 316)
BANNER = (0, 216, 250, 100)
RENDERINGS = {1: "banner.png", 2: "banner@2x.png"}
VERTICAL_LINE_X = 248
HORIZONTAL_LINE_Y = 216
LINE_WIDTH = 3


class Image:
    """An RGB picture read from ImageMagick's PPM output."""

    def __init__(self, command):
        data = subprocess.run(command, check=True, capture_output=True).stdout
        # The header: four fields apart by whitespace, and one byte of it before the pixels.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        check(fields[0] == b"P6" and fields[3] == b"255", "not a PPM picture")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])

    def dark(self, x, y):
        return sum(self.pixel(x, y)) < 150


def device_geometry(session):
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zorbel 2$"],
                            check=True, capture_output=True, text=True,
                            env=session.environment).stdout.split()[0]
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                           capture_output=True, text=True, env=session.environment).stdout
    values = dict(line.split("=") for line in shell.split())
    return window, int(values["WIDTH"]), int(values["HEIGHT"])


def extents(accessible):
    box = accessible.queryComponent().getExtents(0)
    return box.x, box.y, box.width, box.height


def measure(session, factor):
    """The main window at one factor: its size in device pixels, the places of its controls
    in device pixels from its top left corner, and a picture of it."""
    session.launch(factor)
    main = session.window("Zorbel 2", role="frame")
    session.focus_on("Answer", "text")
    window, width, height = device_geometry(session)
    left, top, logical_width, _ = extents(main)
    # AT-SPI may give logical or device pixels; this turns either into device pixels.
    to_device = width / logical_width
    controls = {}
    for control in find(main, lambda a: a.getRoleName() != "menu item"):
        x, y, w, h = extents(control)
        key = (control.getRoleName(), control.name, control.description, len(controls))
        controls[key] = tuple(round(v * to_device, 1)
                              for v in (x - left, y - top, w, h))
    menu_bar = find(main, lambda a: a.getRoleName() == "menu bar")[0]
    client_top = round(extents(menu_bar)[3] * to_device)
    counter = controls_of(controls, "Seconds left")
    picture = Image(["import", "-window", window, "-depth", "8", "ppm:-"])
    session.exit_game(f" at scale {factor}")
    return {"size": (width, height), "controls": controls, "client_top": client_top,
            "counter": counter, "picture": picture}


def controls_of(controls, description):
    return next(place for key, place in controls.items() if key[2] == description)


def dark_rows(picture, box):
    """The first and last rows of dark pixels inside box (left, top, width, height)."""
    left, top, width, height = box
    rows = [y for y in range(top, top + height)
            if any(picture.dark(x, y) for x in range(left, left + width))]
    return (rows[0], rows[-1]) if rows else None


def check_lines(measured, factor):
    """The vertical and the horizontal dividing line: the columns and rows of the client area
    that are dark from one end to the other."""
    picture = measured["picture"]
    top = measured["client_top"]
    across = range(5, picture.width - 5, 7)
    down = range(top + 5, picture.height - 5, 7)
    lines = {
        "vertical": ([x for x in range(picture.width)
                      if all(picture.dark(x, y) for y in down)], VERTICAL_LINE_X, 0),
        "horizontal": ([y for y in range(top, picture.height)
                        if all(picture.dark(x, y) for x in across)], HORIZONTAL_LINE_Y, top),
    }
    for which, (stroke, place, offset) in lines.items():
        check(stroke, f"no {which} line at scale {factor}")
        centre = (stroke[0] + stroke[-1]) / 2 - offset
        check(abs(centre - place * factor) <= 1.5,
              f"the {which} line stands at {centre} at scale {factor}, not {place * factor}")
        check(len(stroke) == stroke[-1] - stroke[0] + 1
              and abs(len(stroke) - LINE_WIDTH * factor) <= 1.5,
              f"the {which} line is {len(stroke)} pixels wide at scale {factor}")


def check_banner(measured, factor):
    """The banner as painted against its rendering for this factor."""
    rendering = os.path.join(HERE, "..", "..", "assets", RENDERINGS[factor])
    source = Image(["convert", rendering, "-background", "red", "-flatten", "-depth", "8",
                    "ppm:-"])
    left, top, width, height = (round(v * factor) for v in BANNER)
    check((source.width, source.height) == (width, height),
          f"{RENDERINGS[factor]} is not {width} x {height}")
    picture = measured["picture"]
    top += measured["client_top"]
    # The dividing lines cross the banner's top and right edges.
    margin = round(5 * factor)
    differing = sum(1 for y in range(margin, height) for x in range(width - margin)
                    if max(abs(a - b) for a, b in zip(picture.pixel(left + x, top + y),
                                                       source.pixel(x, y))) > 2)
    check(differing == 0,
          f"{differing} pixels of the banner differ from {RENDERINGS[factor]} at scale {factor}")


def test(program):
    with Session(program, launch=False) as session:
        measured = {factor: measure(session, factor) for factor in FACTORS}
    base = measured[1]
    width, height = base["size"]
    check(width == CLIENT[0] and height == CLIENT[1] + base["client_top"],
          f"the main window is {width} x {height} at scale 1")
    for factor in FACTORS:
        at = measured[factor]
        print(f"scale {factor}: {at['size'][0]} x {at['size'][1]} device pixels")
        for got, want in zip(at["size"], base["size"]):
            check(abs(got - want * factor) <= 1,
                  f"the main window is {at['size']} at scale {factor}, {base['size']} at 1")
        check(at["controls"].keys() == base["controls"].keys(),
              f"other controls are on display at scale {factor}")
        for key, place in at["controls"].items():
            for got, want in zip(place, base["controls"][key]):
                check(abs(got - want * factor) <= 1,
                      f"{key[:3]} stands at {place} at scale {factor}, "
                      f"not at {base['controls'][key]} times it")
        check_lines(at, factor)
        if factor in RENDERINGS:
            check_banner(at, factor)
        # The countdown's digits, in the box they stand in, grow with the factor.
        box = tuple(round(v) for v in at["counter"])
        rows = dark_rows(at["picture"], box)
        base_rows = dark_rows(base["picture"], tuple(round(v) for v in base["counter"]))
        check(rows and base_rows, f"no digits in the countdown at scale {factor}")
        tall, base_tall = rows[1] - rows[0] + 1, base_rows[1] - base_rows[0] + 1
        check(abs(tall - base_tall * factor) <= 2,
              f"the countdown's digits are {tall} pixels tall at scale {factor}, "
              f"{base_tall} at scale 1")
    print("The main window keeps its layout at every scale.")


if __name__ == "__main__":
    run_test(lambda: test(sys.argv[1]))
