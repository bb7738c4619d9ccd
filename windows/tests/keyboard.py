#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Walks every window of the real program with the keyboard alone, reading where the focus is
and what is chosen through AT-SPI: the menu by its access keys; the game settings by Tab and
the arrow keys, with a refused range whose message box Enter closes, and Enter on Cancel; the
sound settings and the Hall of Fame by Tab, Space and their access keys, and a Hall of Fame table
chosen through the bus's toggle action; About by Space; Exit by its access key. Then every way
to and from each window and the menu bar, by keys, access keys, Escape, the mouse, the close box
and the bus's actions, each from the answer box and from the menu bar: after each, the keys typed
reach the answer box.

Usage: on_display.sh 1600x1200x24 dbus-run-session -- keyboard.py PROGRAM FAME_FILE
FAME_FILE is the test tool fame_file, which prints a fame.dat with the places it is given.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keeps the source folder clean
from desktop import (Failure, Session, check, checked, described, find, option_names, quietly,
                     run_test, text_of, within)


def option(window, name):
    found = find(window, lambda a: a.getRoleName() == "radio button" and a.name == name)
    check(len(found) == 1, f'no option "{name}" in "{window.name}"')
    return found[0]


def chosen(window, names):
    return [name for name in names if checked(option(window, name))]


def tab_through(session, stops):
    """Tab from the control that has the focus through the given (name, role) stops, and round
    again to the first."""
    for name, role in stops[1:] + stops[:1]:
        session.keys("Tab")
        session.focus_on(name, role)


def about(session):
    session.keys("alt+a")
    session.window("About Zorbel 2", role="dialog")
    session.focus_on("Ok, Ok, let me play some more!", "push button")
    session.keys("space")
    session.gone("About Zorbel 2")
    session.focus_on("Answer", "text")


def walk_down(session, window, options, start):
    """Down from the option start to the last one: each arrow chooses the next option."""
    for name in options[options.index(start) + 1:]:
        session.keys("Down")
        session.focus_on(name, "radio button")
        check(chosen(window, options) == [name], f"Down did not choose {name}")


def game_settings(session):
    # S is the access key of Start and of Sound Settings: the second S comes back to Start.
    session.keys("alt+g", "s", "s", "Return")
    window = session.window("Game Settings", role="dialog")
    lengths = option_names(window, "Length")
    operations = option_names(window, "Operation")
    check(lengths[0] == "60 seconds" and operations[0] == "Addition",
          f"the settings open on {lengths[0]} and {operations[0]}")
    session.focus_on("60 seconds", "radio button")
    check(chosen(window, lengths) == ["60 seconds"], "60 seconds is not chosen at first")

    # The arrow keys choose within a frame; Tab goes on to the option chosen in the next one.
    walk_down(session, window, lengths, "60 seconds")
    tab_through(session, [(lengths[-1], "radio button"), ("Addition", "radio button"),
                          ("Range start", "text"), ("Range end", "text"),
                          ("Cancel", "push button"), ("OK", "push button")])
    session.keys("Tab")
    session.focus_on("Addition", "radio button")
    walk_down(session, window, operations, "Addition")

    # A range the game refuses: its message box is confirmed with Enter, and the settings stay,
    # with the focus in the box the message named, to correct it.
    session.keys("Tab", "Tab")
    range_end = session.focus_on("Range end", "text")
    session.type("20")
    within(lambda: text_of(range_end) == "20", what="the range end typed over")
    session.keys("Tab", "Tab", "space")
    message = session.window("Zorbel 2", role="alert")
    check(find(message, lambda a: a.name == "Incorrect Range Usage"),
          "the message box does not say Incorrect Range Usage")
    session.focus_on("OK", "push button")
    session.keys("Return")
    session.gone("Zorbel 2", role="alert")
    session.focus_on("Range end", "text")
    check(session.window("Game Settings", role="dialog"),
          "the settings window closed with the refused range")

    session.keys("Tab")
    session.focus_on("Cancel", "push button")
    session.keys("space")
    session.gone("Game Settings")
    session.focus_on("Answer", "text")

    # Opened again, it shows its defaults.
    session.keys("alt+g", "s", "s", "Return")
    window = session.window("Game Settings", role="dialog")
    check(chosen(window, lengths) == ["60 seconds"], "60 seconds is not chosen again")
    check(chosen(window, operations) == ["Addition"], "Addition is not chosen again")
    # Enter presses the button that has the focus, here Cancel.
    session.keys("shift+Tab", "shift+Tab")
    session.focus_on("Cancel", "push button")
    session.keys("Return")
    session.gone("Game Settings")


def sound_settings(session):
    session.keys("alt+g", "s", "Return")
    window = session.window("Sound Settings", role="dialog")
    session.focus_on("Correct Problems", "text")
    # A path box for each of the game's waves, in the window's order, then the switch and buttons.
    paths = [box.name for box in find(window, lambda a: a.getRoleName() == "text")]
    check(paths[:5] == ["Correct Problems", "Incorrect Problems", "Bad Score", "O.K. Score",
                        "100 Precent"], f"the path boxes are {paths}")
    tab_through(session, [(path, "text") for path in paths] + [
        ("Sound On/Off", "check box"), ("Cancel", "push button"), ("Done", "push button")])
    for _ in paths:
        session.keys("Tab")
    switch = session.focus_on("Sound On/Off", "check box")
    was = checked(switch)
    session.keys("space")
    within(lambda: checked(switch) != was, what="Space to turn the sound switch over")
    # Alt+C is Cancel's access key: the window closes and the file stays as it was.
    session.keys("alt+c")
    session.gone("Sound Settings")
    check(not os.path.exists(os.path.join(session.folder, "soundset.dat")),
          "Cancel wrote soundset.dat")
    check(window is not None, "no sound settings window")


def toggle(accessible):
    """Runs the control's toggle action, as an assistive technology does."""
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    check("Toggle" in names, f'"{accessible.name}" offers no toggle action, only {names}')
    action.doAction(names.index("Toggle"))


def hall_of_fame(session, fame_file):
    # One entry in the 300-second table, the rest free places.
    with open(os.path.join(session.folder, "fame.dat"), "wb") as fame:
        subprocess.run([fame_file, '300/1="Ann","Addition","900"'], stdout=fame, check=True)
    session.keys("alt+g", "h")
    window = session.window("Hall of Fame", role="dialog")
    session.focus_on("60 seconds", "radio button")
    names = find(window, lambda a: a.description.startswith("Name, rank "))
    check([n.name for n in names] == ["None"] * 10, "the table does not show ten free places")
    session.keys("Down")
    session.focus_on("120 seconds", "radio button")
    check(chosen(window, ["60 seconds", "120 seconds", "300 seconds"]) == ["120 seconds"],
          "Down did not choose the 120-second table")
    # Chosen through the accessibility bus, the 300-second option shows its table too.
    toggle(option(window, "300 seconds"))
    within(lambda: described(window, "Name, rank 1").name == "Ann",
           what="the 300-second table to be shown")
    check(chosen(window, ["60 seconds", "120 seconds", "300 seconds"]) == ["300 seconds"],
          "the toggle action did not choose the 300-second table")
    session.focus_on("120 seconds", "radio button")
    session.keys("Tab")
    session.focus_on("Clear", "push button")
    session.keys("Tab")
    session.focus_on("Done", "push button")
    session.keys("alt+d")
    session.gone("Hall of Fame")


def control(session, window, name, role):
    found = find(session.window(window), lambda a: a.name == name and a.getRoleName() == role)
    check(len(found) == 1, f'{len(found)} controls "{name}" in "{window}"')
    return found[0]


def click(session, window, name, role="push button"):
    """A click of the mouse in the middle of the control."""
    component = control(session, window, name, role).queryComponent()
    box = component.getExtents(session.atspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True,
                   env=session.environment)


def act(session, window, name, action_name, role="push button"):
    """Runs the control's action, as an assistive technology does."""
    action = control(session, window, name, role).queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    check(action_name in names, f'"{name}" offers no {action_name} action, only {names}')
    action.doAction(names.index(action_name))


# Each way to a window or into a menu and back, as steps: a chord of keys; "window TITLE" and
# "gone TITLE" to wait for a window; ("click", WINDOW, CONTROL[, ROLE]); ("act", WINDOW, CONTROL,
# ACTION[, ROLE]). "menu bar" first leaves the menu bar holding the focus, as Alt+G, Escape does.
MENU_BAR = ["alt+g", "Escape"]
ROUTES = [
    ("About, Space", ["alt+a", "window About Zorbel 2", "space", "gone About Zorbel 2"]),
    ("About, Enter, from the menu bar",
     MENU_BAR + ["alt+a", "window About Zorbel 2", "Return", "gone About Zorbel 2"]),
    ("About, its button clicked",
     ["alt+a", "window About Zorbel 2", ("click", "About Zorbel 2",
                                         "Ok, Ok, let me play some more!"),
      "gone About Zorbel 2"]),
    ("About, its close box, from the menu bar",
     MENU_BAR + ["alt+a", "window About Zorbel 2", "alt+F4", "gone About Zorbel 2"]),
    ("About, the bus's press action, from the menu bar",
     MENU_BAR + ["alt+a", "window About Zorbel 2",
                 ("act", "About Zorbel 2", "Ok, Ok, let me play some more!", "Press"),
                 "gone About Zorbel 2"]),
    ("About from the menu by the mouse", [("click", "Zorbel 2", "About", "menu item"),
                                          "window About Zorbel 2", "space",
                                          "gone About Zorbel 2"]),
    ("the Game menu, Escape twice", ["alt+g", "Escape", "Escape"]),
    ("the Game menu, Alt", ["alt+g", "Escape", "alt"]),
    ("the Game menu by the mouse, a click outside",
     [("click", "Zorbel 2", "Game", "menu item"), ("click", "Zorbel 2", "Zorbel 2", "image")]),
    ("Game Settings, Cancel by Enter, from the menu bar",
     MENU_BAR + ["alt+g", "Return", "window Game Settings", "shift+Tab", "shift+Tab", "Return",
                 "gone Game Settings"]),
    ("Game Settings, its close box",
     ["alt+g", "Return", "window Game Settings", "alt+F4", "gone Game Settings"]),
    ("Sound Settings, Alt+C, from the menu bar",
     MENU_BAR + ["alt+g", "s", "Return", "window Sound Settings", "alt+c",
                 "gone Sound Settings"]),
    ("Sound Settings, Done clicked",
     ["alt+g", "s", "Return", "window Sound Settings", ("click", "Sound Settings", "Done"),
      "gone Sound Settings"]),
    ("Hall of Fame, Alt+D, from the menu bar",
     MENU_BAR + ["alt+g", "h", "window Hall of Fame", "alt+d", "gone Hall of Fame"]),
    ("Hall of Fame, its close box",
     ["alt+g", "h", "window Hall of Fame", "alt+F4", "gone Hall of Fame"]),
    ("Hall of Fame, the bus's press action on Done",
     ["alt+g", "h", "window Hall of Fame", ("act", "Hall of Fame", "Done", "Press"),
      "gone Hall of Fame"]),
    # The way that once left every key typed after it nowhere; last, since it starts a game.
    ("a game started from the menu bar after About",
     MENU_BAR + ["alt+a", "window About Zorbel 2", "Return", "gone About Zorbel 2", "Escape",
                 "alt+g", "Return", "window Game Settings", "shift+Tab", "space",
                 "gone Game Settings"]),
]


def route(session, steps):
    """Follows the steps, then types digits: returns the answer box once they are in it."""
    for step in steps:
        if isinstance(step, tuple):
            {"click": click, "act": act}[step[0]](session, *step[1:])
        elif step.startswith("window "):
            session.window(step[len("window "):])
        elif step.startswith("gone "):
            session.gone(step[len("gone "):])
        else:
            session.keys(step)
    box = session.focus_on("Answer", "text")
    session.type("12")
    within(lambda: text_of(box) == "12", what="the digits in the answer box")
    return box


def focus_routes(session):
    """Every route, each one's failure told with the rest: Tab, which always reached the answer
    box, sets the next one off from there."""
    failed = []
    for name, steps in ROUTES:
        try:
            box = route(session, steps)
            if name.startswith("a game"):
                # The game takes the digits and Enter as an answer.
                window = session.window("Zorbel 2", role="frame")
                session.keys("Return")
                within(lambda: described(window, "Total").name == "1", what="the answer judged")
            else:
                session.keys("BackSpace", "BackSpace")
                within(lambda: quietly(lambda: text_of(box)) == "", what="the box emptied")
        except Failure as failure:
            failed.append(f"after {name}: {failure}")
            session.keys("Escape", "Escape", "Tab")
    check(not failed, "; ".join(failed))


def test(program, fame_file):
    with Session(program) as session:
        session.window("Zorbel 2", role="frame")
        session.focus_on("Answer", "text")
        about(session)
        game_settings(session)
        sound_settings(session)
        hall_of_fame(session, fame_file)
        focus_routes(session)
        session.exit_game()
    print("Every window was used with the keyboard alone, and every way back to the main window "
          "gave the answer box the keys.")


if __name__ == "__main__":
    run_test(lambda: test(sys.argv[1], sys.argv[2]))
