#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the real program with the keyboard alone under the Orca screen reader, and checks what
Orca would say: the lines of its debug log that hold what it sends to speech. No speech server
is needed, and none is started: Orca logs what it would say all the same.

Launch, the Game menu, the game settings window by Tab and arrows, a practice game on the range
1 to 1, where every problem is 1 plus 1, with a right and a wrong answer, the time on demand; a
60-second game with its spoken milestones, its end with the score and the name prompt; the
Hall of Fame read by rank; Exit.

Orca is run from a copy of its launcher that writes its log line by line (the launcher's own
file is block-buffered) and that bears a process name of its own: Orca will not start while a
process named "orca" runs for the same user, and this test neither stops nor replaces one.

Usage: on_display.sh 1600x1200x24 dbus-run-session -- screen_reader.py PROGRAM
"""

import ast
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # keeps the source folder clean
from desktop import Session, check, fail, run_test, within

ORCA = "/usr/bin/orca"
# The name the test's Orca runs under; anything but "orca".
PROCESS_NAME = "zorbel-orca"
SPOKEN = re.compile(r"^(\d+):(\d+):(\d+\.\d+) - SPEECH OUTPUT: "
                    r"('(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\")")
# A time of the countdown as the counter shows it, which must never be spoken.
TENTHS = re.compile(r"\b\d+\.\d\b")


def orca_launcher(folder):
    """A copy of Orca's launcher that flushes its log at each line and names its process
    differently; fails when the launcher no longer holds what is to be changed."""
    with open(ORCA, encoding="utf-8") as launcher:
        source = launcher.read()
    changes = [("setProcessName('orca')", f"setProcessName('{PROCESS_NAME}')"),
               ("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)")]
    for old, new in changes:
        check(old in source, f"Orca's launcher no longer holds {old}")
        source = source.replace(old, new)
    path = os.path.join(folder, PROCESS_NAME)
    with open(path, "w", encoding="utf-8") as copy:
        copy.write(source)
    return path


class Orca:
    """What Orca says, read from its log as it grows; heard() waits for utterances in order."""

    def __init__(self, session):
        self.session = session
        self.log = os.path.join(session.folder, "orca.log")
        environment = dict(
            session.environment,
            # Never a speech server: not the user's, and none started for the test.
            SPEECHD_ADDRESS=f"unix_socket:{session.folder}/no-speech-server",
            SPEECHD_CMD="/bin/false")
        self.process = session.start(
            ["/usr/bin/python3", orca_launcher(session.folder), "--debug-file", self.log,
             "--user-prefs", os.path.join(session.folder, "orca-settings")],
            environment=environment, stderr=open(os.path.join(session.folder, "orca.err"), "w"))
        self.read = 0  # utterances already matched
        self.heard("Screen reader on.", seconds=60)

    def timed_utterances(self):
        """What Orca said, each with the second of the day at which it said it."""
        if self.process.poll() is not None:
            fail(f"Orca ended with status {self.process.returncode}")
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                lines = log.read().splitlines()
        except FileNotFoundError:
            return []
        return [(int(hours) * 3600 + int(minutes) * 60 + float(seconds),
                 ast.literal_eval(text).strip())
                for hours, minutes, seconds, text in
                (match.groups() for match in map(SPOKEN.match, lines) if match)]

    def utterances(self):
        return [text for _, text in self.timed_utterances()]

    def judgement_delays(self):
        """How long after Orca echoed each Enter it said the judgement, in milliseconds."""
        delays, enter = [], None
        for second, text in self.timed_utterances():
            if text == "return":
                enter = second
            elif enter is not None and re.match(r"(Right|Wrong)\. ", text):
                delays.append(round((second - enter) * 1000))
                enter = None
        return delays

    def heard(self, *expected, seconds=15):
        """Waits until Orca has said each expected utterance (a text, or a compiled pattern that
        must match the whole utterance), in this order, after what was heard before; returns
        everything said up to the last of them."""
        def match(want, said):
            return want.fullmatch(said) if isinstance(want, re.Pattern) else want == said

        def found():
            said = self.utterances()
            position = self.read
            for want in expected:
                while position < len(said) and not match(want, said[position]):
                    position += 1
                if position == len(said):
                    return None
                position += 1
            return said, position

        try:
            said, position = within(found, seconds, "Orca")
        except Exception:
            recent = self.utterances()[self.read:]
            fail(f"Orca did not say {list(map(str, expected))}; after the last step it said "
                 f"{recent}")
        heard = said[self.read:position]
        self.read = position
        return heard

    def said_since(self):
        return self.utterances()[self.read:]


def once(utterances, name, what):
    count = sum(1 for said in utterances if said.rstrip(".") == name)
    check(count == 1, f"{what}: Orca said the group name {name!r} {count} times in {utterances}")


def test(program):
    with Session(program, launch=False) as session:
        orca = Orca(session)
        session.launch()

        # Launch: before the first game the answer box tells how to start one.
        orca.heard("Zorbel 2 frame.", "Answer text.",
                   "No game yet. To start one, choose Game, Start. In a game, F2 says the time "
                   "and the score.", seconds=30)
        session.keys("F2")
        orca.heard("No game yet. To start one, choose Game, Start.")

        # The Game menu: S is the access key of both Start and Sound Settings.
        session.keys("alt+g")
        orca.heard("Start.")
        session.keys("s")
        orca.heard("Sound Settings.")
        session.keys("s")
        orca.heard("Start.")
        session.keys("Return")

        # The settings window: each group's name once as the focus enters it and as the arrows
        # move through it (Orca itself says a group as a panel first).
        heard = orca.heard("Game Settings dialog.", "Length panel.", "60 seconds.",
                           "selected radio button")
        once(heard[heard.index("Length panel.") + 1:], "Length", "entering the lengths")
        for option in ["120 seconds.", "300 seconds.", "Practice."]:
            session.keys("Down")
            heard = orca.heard(option, "selected radio button")
            once(heard, "Length", f"moving to {option}")
        session.keys("Tab")
        heard = orca.heard("Operation panel.", "Addition.", "selected radio button")
        once(heard[heard.index("Operation panel.") + 1:], "Operation", "entering the operations")
        session.keys("Tab")
        orca.heard("Range (0-15): text.")
        session.type("1")
        session.keys("Tab")
        orca.heard("Range end text.")
        session.type("1")
        session.keys("Tab")
        orca.heard("Cancel push button.")
        session.keys("Tab")
        orca.heard("OK push button.")
        session.keys("space")

        # Practice on 1 to 1: the same problem every time, announced after each answer.
        orca.heard("Zorbel 2 frame.", "Answer text.", "1 plus 1.")
        session.type("2")
        session.keys("Return")
        orca.heard("Right. 1 plus 1.")
        session.type("3")
        session.keys("Return")
        orca.heard("Wrong. 1 plus 1.")
        session.keys("F2")
        orca.heard("Practice: correct 1, wrong 1, total 2, percent 50, score 50.")

        # A 60-second addition game on 0 to 9, the settings window's defaults: OK is five tab
        # stops from the lengths.
        session.keys("alt+g")
        orca.heard("Start.")
        session.keys("s", "s")
        orca.heard("Sound Settings.", "Start.")
        session.keys("Return")
        orca.heard("Game Settings dialog.", "60 seconds.", "selected radio button")
        session.keys("Tab", "Tab", "Tab", "Tab", "Tab")
        orca.heard("OK push button.")
        session.keys("space")
        problem = re.compile(r"(\d+) plus (\d+)\.")
        heard = orca.heard("Zorbel 2 frame.", "Answer text.", problem)
        first, second = map(int, problem.fullmatch(heard[-1]).groups())
        session.type(str(first + second))
        session.keys("Return")
        orca.heard(re.compile(r"Right\. \d+ plus \d+\."))
        session.keys("F2")
        orca.heard(re.compile(r"\d+(\.\d)? seconds left: correct 1, wrong 0, total 1, "
                              r"percent 100, score 100\."))

        # The countdown says only its milestones, then the end with the score, before the name
        # prompt comes up.
        heard = orca.heard("30 seconds left.", "10 seconds left.",
                           "Time is up. Score 100. 1 right, 0 wrong.", "Hall Of Fame dialog.",
                           "Congradulations! You made it to the Hall of Fame! Please enter "
                           "your name! text.", seconds=90)
        spoken_times = [said for said in heard if TENTHS.search(said) or "seconds" in said]
        check(spoken_times == ["30 seconds left.", "10 seconds left."],
              f"the countdown was heard as {spoken_times}")
        session.type("Ann")
        session.keys("Return")

        # The Hall of Fame: the length it shows, each place by rank, the free places.
        orca.heard("Hall of Fame dialog Showing 60 seconds. 1. Ann, Addition, 100. "
                   "Places 2 to 10 free.", "60 seconds.", "selected radio button")
        session.keys("Down")
        orca.heard("Showing 120 seconds. Places 1 to 10 free.")
        session.keys("Tab", "Tab")
        orca.heard("Done push button.")
        session.keys("space")
        # After the end, the answer box does not read the last problem as live.
        orca.heard("Zorbel 2 frame.", "Answer text.",
                   "Time is up. For a new game, choose Game, Start.")
        session.keys("F2")
        orca.heard("Time is up: correct 1, wrong 0, total 1, percent 100, score 100.")

        session.keys("alt+g")
        orca.heard("Start.")
        delays = orca.judgement_delays()
        session.exit_game()
    print("Orca reads the game through a practice game, a timed game and the Hall of Fame.")
    print("From Orca's echo of Enter to the judgement:", ", ".join(f"{ms} ms" for ms in delays))


if __name__ == "__main__":
    run_test(lambda: test(sys.argv[1]))
