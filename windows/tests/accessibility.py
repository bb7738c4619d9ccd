#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the real program's main window as a screen reader does, through AT-SPI: the role, name
and description of every control on display and the texts at start-up; then plays a right and
a wrong answer with the keyboard and reads the counters and the next problem back. While the
countdown runs and the player types, the answer box announces no change of its description;
each new problem is announced once.

Usage: on_display.sh 1600x1200x24 dbus-run-session -- accessibility.py PROGRAM
"""

import sys

sys.dont_write_bytecode = True  # keeps the source folder clean
from desktop import Session, check, described, find, run_test, text_of, within

# The client area's controls on display at start-up, in the order a screen reader walks them.
START_UP = [
    ("image", "Zorbel 2", "The game's banner"),
    ("separator", "", ""),
    ("separator", "", ""),
    ("separator", "", ""),
    ("label", "0", "First number"),
    ("label", "+", "Operation"),
    ("label", "0", "Second number"),
    ("label", "CORRECT:", "Answers judged correct"),
    ("label", "0", "Correct"),
    ("label", "WRONG:", "Answers judged wrong"),
    ("label", "0", "Wrong"),
    ("label", "TOTAL:", "Answers given"),
    ("label", "0", "Total"),
    ("label", "PERCENT:", "Whole percentage of correct answers"),
    ("label", "0", "Percent"),
    ("label", "SCORE:", "Percentage times correct answers"),
    ("label", "0", "Score"),
    ("label", "CURRENT SETTINGS", "The operation and the range of the game"),
    ("label", "Thanks for downloading", "Current operation"),
    ("label", "Zorbel 2", "Current range"),
    ("label", "00.0", "Seconds left"),
    ("label", "SECONDS", "Timed game or practice"),
    ("text", "Answer",
     "No game yet. To start one, choose Game, Start. In a game, F2 says the time and the score."),
]
COUNTERS = ["Correct", "Wrong", "Total", "Percent", "Score"]


def controls(window):
    return [(c.getRoleName(), c.name, c.description)
            for c in find(window, lambda a: a.getRoleName() not in ("menu bar", "menu item",
                                                                     "filler"))]


def counters(window):
    return [described(window, heading).name for heading in COUNTERS]


def problem(window):
    first = described(window, "First number").name
    second = described(window, "Second number").name
    return int(first), int(second)


def test(program):
    with Session(program) as session:
        main = session.window("Zorbel 2", role="frame")
        check(controls(main) == START_UP,
              "the main window's controls at start-up are\n  "
              + "\n  ".join(map(repr, controls(main))))
        menu_bar = find(main, lambda a: a.getRoleName() == "menu bar")
        check(len(menu_bar) == 1, "the main window has no menu bar")
        check([item.name for item in menu_bar[0]] == ["Game", "About"],
              "the menu bar does not hold Game and About")
        game_menu = menu_bar[0][0][0]
        check([(item.getRoleName(), item.name) for item in game_menu] == [
            ("menu item", "Start"), ("separator", ""), ("menu item", "Hall of Fame"),
            ("menu item", "Sound Settings"), ("separator", ""), ("menu item", "Exit")],
            "the Game menu does not hold its items")

        answer = session.focus_on("Answer", "text")
        check(text_of(answer) == "", "the answer box is not empty at start-up")

        # A 60-second addition game with the keyboard: Game, Start; OK.
        announced = []
        session.atspi.Registry.registerEventListener(
            lambda event: announced.append(event.source.description)
            if event.source.name == "Answer" else None,
            "object:property-change:accessible-description")
        session.keys("alt+g", "s", "s", "Return")
        session.window("Game Settings")
        session.focus_on("60 seconds", "radio button")
        session.keys("shift+Tab")
        session.focus_on("OK", "push button")
        session.keys("space")
        session.gone("Game Settings")
        answer = session.focus_on("Answer", "text")

        # Until the first answer, the game's settings come before the problem.
        first, second = problem(main)
        check(answer.description == f"Addition, 0 to 9, 60 seconds. {first} plus {second}",
              f'the answer box describes "{answer.description}" for {first} + {second}')
        check(described(main, "Current operation").name == "Addition",
              "the settings line does not read Addition")
        within(lambda: announced, what="the first problem to be announced")

        # The countdown ticks and the player types: no new problem, nothing to announce.
        announced.clear()
        counter = described(main, "Seconds left")
        within(lambda: counter.name not in ("60", "59.9", "59.8", "59.7", "59.6"),
               what="the countdown to run half a second")
        session.type(str(first + second))
        within(lambda: text_of(answer) == str(first + second), what="the typed answer")
        check(announced == [], f"the answer box announced {announced} without a new problem")

        session.keys("Return")
        within(lambda: counters(main) == ["1", "0", "1", " 100%", "100"],
               what=f"the counters after a right answer, not {counters(main)}")
        within(lambda: announced, what="the next problem to be announced")
        first, second = problem(main)
        check(announced == [f"{first} plus {second}"],
              f"the next problem {first} + {second} was announced as {announced}")
        check(answer.description == f"{first} plus {second}",
              f'the answer box describes "{answer.description}" for {first} + {second}')
        check(text_of(answer) == "", "the answer box was not cleared")

        session.type(str(first + second + 1))
        session.keys("Return")
        within(lambda: counters(main) == ["1", "1", "2", " 50%", "50"],
               what=f"the counters after a wrong answer, not {counters(main)}")

        session.exit_game()
    print("The main window reads right through AT-SPI, before and after two answers.")


if __name__ == "__main__":
    run_test(lambda: test(sys.argv[1]))
