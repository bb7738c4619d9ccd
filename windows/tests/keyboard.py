#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Walks every window of the real program with the keyboard alone, reading where the focus is
and what is chosen through AT-SPI: the menu by its access keys; the game settings by Tab and
the arrow keys, with a refused range whose message box Enter closes, and Enter on Cancel; the
sound settings and the Hall of Fame by Tab, Space and their access keys, and a Hall of Fame table
chosen through the bus's toggle action; About by Space; Exit by its access key.

Usage: on_display.sh 1600x1200x24 dbus-run-session -- keyboard.py PROGRAM
"""

import os
import sys

sys.dont_write_bytecode = True  # keeps the source folder clean
from desktop import Session, check, checked, described, find, run_test, text_of, within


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


def game_settings(session):
    lengths = ["60 seconds", "120 seconds", "300 seconds", "Practice"]
    operations = ["Addition", "Subtraction", "Multiplication", "Division"]
    # S is the access key of Start and of Sound Settings: the second S comes back to Start.
    session.keys("alt+g", "s", "s", "Return")
    window = session.window("Game Settings", role="dialog")
    session.focus_on("60 seconds", "radio button")
    check(chosen(window, lengths) == ["60 seconds"], "60 seconds is not chosen at first")

    # The arrow keys choose within a frame; Tab goes on to the option chosen in the next one.
    session.keys("Down", "Down")
    session.focus_on("300 seconds", "radio button")
    check(chosen(window, lengths) == ["300 seconds"], "Down did not choose 300 seconds")
    tab_through(session, [("300 seconds", "radio button"), ("Addition", "radio button"),
                          ("Range start", "text"), ("Range end", "text"),
                          ("Cancel", "push button"), ("OK", "push button")])
    session.keys("Tab", "Down", "Down", "Down")
    session.focus_on("Division", "radio button")
    check(chosen(window, operations) == ["Division"], "Down did not choose Division")

    # A range the game refuses: its message box is confirmed with Enter, and the settings stay.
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
    session.focus_on("OK", "push button")
    check(session.window("Game Settings", role="dialog"),
          "the settings window closed with the refused range")

    session.keys("shift+Tab", "space")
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
    tab_through(session, [("Correct Problems", "text"), ("Incorrect Problems", "text"),
                          ("Bad Score", "text"), ("O.K. Score", "text"), ("100 Precent", "text"),
                          ("Sound On/Off", "check box"), ("Cancel", "push button"),
                          ("Done", "push button")])
    for _ in range(5):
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


def hall_of_fame(session):
    # One entry in the 300-second table, the rest free places.
    free = '"None","None","None"\r\n'
    with open(os.path.join(session.folder, "fame.dat"), "wb") as fame:
        fame.write((free * 20 + '"Ann","Addition","900"\r\n' + free * 9).encode())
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


def test(program):
    with Session(program) as session:
        session.window("Zorbel 2", role="frame")
        session.focus_on("Answer", "text")
        about(session)
        game_settings(session)
        sound_settings(session)
        hall_of_fame(session)
        session.exit_game()
    print("Every window was used with the keyboard alone.")


if __name__ == "__main__":
    run_test(lambda: test(sys.argv[1]))
