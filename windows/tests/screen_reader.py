#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the real program with the keyboard alone under the Orca screen reader, and checks what
Orca would say: the lines of its debug log that hold what it sends to speech. No speech server
is needed, and none is started: Orca logs what it would say all the same.

Launch; Sound Settings, each path read whole and once, Escape's hint, the sound turned on with
a wrong answer's wave that cannot be read; the Game menu, the game settings window by Tab and
arrows, each group named once, the ends of a group and Escape's hint, a refused range, its box
and why, with the focus back in that box; a practice game on the range 1 to 1, where every
problem is 1 plus 1, its settings said first, with right and wrong answers, the main window read
line by line in Orca's review as the eye reads it, the judgement before the message of the wave
that cannot be read, the time and the settings on demand; a practice game of division on 1 to
1, the main window's division layout read line by line in the same way; a 60-second game started
after the menu bar kept the focus through About and its Escape, with its spoken milestones, its
end with the counters and the name prompt as a name box with buttons that say what they do; the
Hall of Fame read by rank, and place by place in Orca's review of its lines, again as Tab comes
back to its option; Exit.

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
from desktop import Failure, Session, check, fail, find, option_names, run_test, within

ORCA = "/usr/bin/orca"
# The name the test's Orca runs under; anything but "orca".
PROCESS_NAME = "zorbel-orca"
SPOKEN = re.compile(r"^(\d+):(\d+):(\d+\.\d+) - SPEECH OUTPUT: "
                    r"('(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\")")
# A time of the countdown as the counter shows it, which must never be spoken.
TENTHS = re.compile(r"\b\d+\.\d\b")
# How long one step may take before the test gives up on it; a step that is heard ends at once.
# A loaded two-core machine can take a minute where an idle one takes a second.
STEP = 120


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
        # The log as read so far: it grows by megabytes, and is read on from where it was left.
        self.said = []
        self.position = 0
        self.unfinished = b""
        self.heard("Screen reader on.")

    def timed_utterances(self):
        """What Orca said, each with the second of the day at which it said it."""
        if self.process.poll() is not None:
            fail(f"Orca ended with status {self.process.returncode}")
        try:
            with open(self.log, "rb") as log:
                log.seek(self.position)
                grown = log.read()
        except FileNotFoundError:
            return self.said
        self.position += len(grown)
        lines = (self.unfinished + grown).split(b"\n")
        self.unfinished = lines.pop()
        for line in lines:
            match = SPOKEN.match(line.decode("utf-8", errors="replace"))
            if match:
                hours, minutes, seconds, text = match.groups()
                self.said.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds),
                                  ast.literal_eval(text).strip()))
        return self.said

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

    def heard(self, *expected, seconds=STEP):
        """Waits until Orca has said each expected utterance (a text, or a compiled pattern that
        must match the whole utterance), in this order, after what was heard before; returns
        everything said up to the last of them. The wait ends as soon as they are said; seconds
        only bounds how long a step may take before the test gives up on it."""
        # Orca ends an utterance with a full stop, or without one when what follows came apart
        # from it on a busy machine ("Game Settings dialog"): the words are what must match.
        def match(want, said):
            if isinstance(want, re.Pattern):
                return want.fullmatch(said)
            return want.rstrip(".") == said.rstrip(".")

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


def whole(wave, after=""):
    """A wave's path of the game's own sounds as Orca reads it whole: to its last letter."""
    return re.compile(r"/.*/" + re.escape(f"{wave}.wav{after}") + r"\.?")


def confirm(session):
    """Closes the message box with Enter. On a loaded machine Qt may lose a key whose check by
    the screen reader's key listener timed out (it prints "keyEventError ... NoReply"), so Enter
    is sent again while the message still stands: a message that Enter does not close still
    fails the test."""
    for _ in range(3):
        session.keys("Return")
        try:
            within(lambda: not session.windows("Zorbel 2", "alert"), 20, "the message to close")
            return
        except Failure:
            pass
    fail("Enter did not close the message")


def never(utterances, name, what):
    """The group's name, said as the focus entered the group, is not said again."""
    count = sum(1 for said in utterances if said.rstrip(".") == name)
    check(count == 0, f"{what}: Orca said the group name {name!r} again, {count} times, in "
          f"{utterances}")


# Orca's review of the main window's lines after the first answer of a practice game on 1 to 1,
# top to bottom as the eye reads them: the menu bar, the line that divides the window, then each
# row of the problem and of the counters (a count with its heading), the problem's answer box,
# the settings with their title, the line over the banner, the banner, and the time with what it
# counts. In the division layout, the answer box above the bracket, the bracket's bar, and the
# divisor and the dividend either side of the bracket's side.
ADDITION_LINES = ["Game About", "separator", "1", "CORRECT: 1", "WRONG: 0", "+ 1", "TOTAL: 1",
                  "PERCENT:  100%", "separator", "SCORE: 100", "Answer",
                  "CURRENT SETTINGS Addition Numbers 1 - 1", "separator", "Zorbel 2",
                  "-- PRACTICE"]
DIVISION_LINES = ["Game About", "separator", "CORRECT: 1", "Answer", "WRONG: 0", "separator",
                  "TOTAL: 1", "1 separator 1", "PERCENT:  100%", "SCORE: 100",
                  "CURRENT SETTINGS Division Numbers 1 - 1", "separator", "Zorbel 2",
                  "-- PRACTICE"]


def review_main_window(session, orca, lines):
    """Reads the main window in Orca's review of its lines: the line of the answer box, which has
    the focus, each line up to the top (the keypad's 7), then each line down to the bottom (the
    keypad's 9). Each key must read its line, and no other line of the window on the way."""
    def reviewed(key, line):
        session.keys(key)
        heard = orca.heard(line)
        others = [said for said in heard[:-1] if said in lines]
        check(not others, f"Orca read {others} before {line!r} as {key} moved its review")

    focus = lines.index("Answer")
    reviewed("KP_Up", "Answer")
    for line in reversed(lines[:focus]):
        reviewed("KP_Home", line)
    for line in lines[1:]:
        reviewed("KP_Page_Up", line)


# Back in the main window, Orca names its frame before the answer box, or on a busy machine only
# the box: the box is what is waited for.


def test(program):
    with Session(program, launch=False, leaks="screen-reader-leaks.supp") as session:
        orca = Orca(session)
        # The waves play on SDL's silent device, so that only a wave that cannot be read fails.
        session.environment["SDL_AUDIODRIVER"] = "dummy"
        session.launch()

        # Launch: before the first game the answer box tells how to start one.
        orca.heard("Zorbel 2 frame.", "Answer text.",
                   "No game yet. To start one, choose Game, Start. In a game, F2 says the time "
                   "and the score.")
        session.keys("F2")
        orca.heard("No game yet. To start one, choose Game, Start.")

        # Sound Settings: each box reads its whole path, once, as the focus reaches it; the box
        # the focus leaves says nothing.
        session.keys("alt+g", "s", "Return")
        orca.heard("Sound Settings dialog Type in the complete path of the wave file you would "
                   "like to play at each event.", "Correct Problems: text.", whole("correct"),
                   "Wave file played after a correct answer.")
        session.keys("Tab")
        heard = orca.heard("tab", "Incorrect Problems: text.", whole("incorrect", " selected"),
                           "Wave file played after a wrong answer.")
        check(heard[heard.index("tab") + 1:][:1] == ["Incorrect Problems: text."],
              f"Orca read more than the box as Tab reached it: {heard}")
        # Escape leaves the window open, and says how to leave it.
        session.keys("Escape")
        orca.heard("Escape does nothing here: Tab to Cancel or Done.")
        # A wrong answer's wave that cannot be read, with the sound on, for the practice game.
        session.type("gone.wav")
        # On from the second path box, past the others, to the switch.
        boxes = find(session.window("Sound Settings", role="dialog"),
                     lambda a: a.getRoleName() == "text")
        session.keys(*["Tab"] * (len(boxes) - 1))
        orca.heard("Sound On/Off check box not checked.")
        session.keys("space", "alt+d")
        orca.heard("Answer text.")

        # The Game menu: S is the access key of both Start and Sound Settings.
        session.keys("alt+g")
        orca.heard("Start.")
        session.keys("s")
        orca.heard("Sound Settings.")
        session.keys("s")
        orca.heard("Start.")
        session.keys("Return")

        # The settings window: each group's name once, as the focus enters it (Orca says a group
        # as a panel), and not again as the arrows move through it; an arrow past either end
        # says that no option lies further.
        heard = orca.heard("Game Settings dialog.", "Length panel.", "60 seconds.",
                           "selected radio button")
        never(heard[heard.index("Length panel.") + 1:], "Length", "entering the lengths")
        session.keys("Up")
        orca.heard("60 seconds is the first length.")
        lengths = option_names(session.window("Game Settings", role="dialog"), "Length")
        for option in lengths[1:]:
            session.keys("Down")
            heard = orca.heard(option + ".", "selected radio button")
            never(heard, "Length", f"moving to {option}")
        session.keys("Down")
        orca.heard(f"{lengths[-1]} is the last length.")
        session.keys("Escape")
        orca.heard("Escape does nothing here: Tab to Cancel or OK.")
        session.keys("Tab")
        heard = orca.heard("Operation panel.", "Addition.", "selected radio button")
        never(heard[heard.index("Operation panel.") + 1:], "Operation", "entering the operations")
        session.keys("Tab")
        # The range boxes say what each holds, and the tool tip's note is not read after them.
        heard = orca.heard("Range (0-15): text.", "0 selected.",
                           "The first number of the range, not above its end.")
        session.type("1")
        session.keys("Tab")
        heard += orca.heard("Range end text.", "9 selected.", "The last number of the range.")
        check(not [said for said in heard if said.startswith("Note:")],
              f"the range boxes read the tool tip's note: {heard}")
        # A range the game refuses, 1 to 0: the message names the box and the range it takes, and
        # the focus is back in that box.
        session.type("0")
        session.keys("Tab", "Tab")
        orca.heard("OK push button.")
        session.keys("space")
        orca.heard("Incorrect Range Usage.", "The end of the range, 0, is below its start, 1. "
                   "The range is two whole numbers from 0 to 15: the start not above the end, "
                   "the end at most 15.", "OK push button.")
        confirm(session)
        orca.heard("Game Settings dialog.", "Range end text.", "0 selected.")
        session.type("1")
        session.keys("Tab")
        orca.heard("Cancel push button.")
        session.keys("Tab")
        orca.heard("OK push button.")
        session.keys("space")

        # Practice on 1 to 1, its settings said first: the same problem every time, announced
        # after each answer.
        orca.heard("Answer text.", "Addition, 1 to 1, practice. 1 plus 1.")
        session.type("2")
        session.keys("Return")
        orca.heard("Right. 1 plus 1.")
        review_main_window(session, orca, ADDITION_LINES)
        # The wrong answer's wave cannot be read: the judgement comes before the message, and
        # the problem once, after it.
        session.type("3")
        session.keys("Return")
        heard = orca.heard("Wrong.", "Error!", "OK push button.")
        confirm(session)
        heard += orca.heard("Answer text.", "1 plus 1.")
        heard += orca.said_since()
        check(heard.index("Wrong.") < heard.index("Error!"),
              f"the judgement came after the message: {heard}")
        problems = [said for said in heard if said.rstrip(".").endswith("1 plus 1")]
        check(problems == ["1 plus 1."], f"the next problem was said as {problems} in {heard}")
        session.type("2")
        session.keys("Return")
        orca.heard("Right. 1 plus 1.")
        session.keys("F2")
        orca.heard("Practice: correct 2, wrong 1, total 3, percent 66, score 132. Addition, 1 to "
                   "1, practice.")

        # A practice game of division on 1 to 1, every problem 1 divided by 1, in the window's
        # division layout: its controls, hidden as Orca reviewed the window above, are read too.
        session.keys("alt+g")
        orca.heard("Start.")
        session.keys("Return")
        orca.heard("Game Settings dialog.", "60 seconds.", "selected radio button")
        settings = session.window("Game Settings", role="dialog")
        lengths = option_names(settings, "Length")
        session.keys(*["Down"] * lengths.index("Practice"))
        orca.heard("Practice.", "selected radio button")
        session.keys("Tab")
        orca.heard("Operation panel.", "Addition.", "selected radio button")
        session.keys(*["Down"] * option_names(settings, "Operation").index("Division"))
        orca.heard("Division.", "selected radio button")
        session.keys("Tab")
        orca.heard("Range (0-15): text.", "0 selected.")
        session.type("1")
        session.keys("Tab")
        orca.heard("Range end text.", "9 selected.")
        session.type("1")
        session.keys("Tab", "Tab")
        orca.heard("OK push button.")
        session.keys("space")
        orca.heard("Answer text.", "Division, 1 to 1, practice. 1 divided by 1.")
        session.type("1")
        session.keys("Return")
        orca.heard("Right. 1 divided by 1.")
        review_main_window(session, orca, DIVISION_LINES)

        # A 60-second addition game on 0 to 9, the settings window's defaults, started after the
        # menu bar was left holding the focus and About was opened from it: every key still
        # reaches the answer box.
        session.keys("alt+g")
        orca.heard("Start.")
        session.keys("Escape")
        orca.heard("Game.")
        session.keys("alt+a")
        orca.heard("Ok, Ok, let me play some more! push button.")
        session.keys("Escape")
        orca.heard("Escape does nothing here: press Enter on Ok, Ok, let me play some more!")
        session.keys("Return")
        # The frame is not always named as About goes when the machine is busy; the focus is.
        orca.heard("Answer text.")
        session.keys("Escape", "alt+g")
        orca.heard("Start.")
        session.keys("Return")
        orca.heard("Game Settings dialog.", "60 seconds.", "selected radio button")
        session.keys("shift+Tab")
        orca.heard("OK push button.")
        session.keys("space")
        problem = re.compile(r"Addition, 0 to 9, 60 seconds\. (\d+) plus (\d+)\.")
        heard = orca.heard("Answer text.", problem)
        first, second = map(int, problem.fullmatch(heard[-1]).groups())
        session.type(str(first + second))
        session.keys("Return")
        orca.heard(re.compile(r"Right\. \d+ plus \d+\."))
        session.keys("F2")
        orca.heard(re.compile(r"\d+(\.\d)? seconds left: correct 1, wrong 0, total 1, "
                              r"percent 100, score 100\. Addition, 0 to 9, 60 seconds\."))

        # The countdown says only its milestones, then the end with the score, before the name
        # prompt comes up.
        # The name prompt reads as a box that holds the name, over its row of stars. The
        # countdown's ticks come slower on a loaded machine, so the game may take longer.
        heard = orca.heard("30 seconds left.", "10 seconds left.",
                           "Time is up. 1 right, 0 wrong, 100 percent, score 100.",
                           "Hall Of Fame dialog.",
                           "Congradulations! You made it to the Hall of Fame! Please enter "
                           "your name! text.", "12 star characters selected.",
                           "Holds your name for the Hall of Fame: type it over the stars, then "
                           "press Enter.", seconds=5 * STEP)
        spoken_times = [said for said in heard if TENTHS.search(said) or "seconds" in said]
        check(spoken_times == ["30 seconds left.", "10 seconds left."],
              f"the countdown was heard as {spoken_times}")
        stars = [said for said in heard if "star characters" in said]
        check(stars == ["12 star characters selected."], f"the stars were read as {stars}")
        # Both buttons say that they enter the score, Cancel with no name.
        session.keys("Tab")
        orca.heard("OK push button.", "Enters your score in the Hall of Fame under the name in "
                   "the box.")
        session.keys("Tab")
        orca.heard("Cancel push button.", "Enters your score in the Hall of Fame with no name, "
                   "as Escape does.")
        session.keys("shift+Tab", "shift+Tab")
        orca.heard("12 star characters selected.")
        session.type("Ann")
        session.keys("Return")

        # The Hall of Fame: the length it shows, each place by rank, the free places.
        orca.heard("Hall of Fame dialog Showing 60 seconds. 1. Ann, Addition, 100. "
                   "Places 2 to 10 free.", "60 seconds.", "selected radio button")
        # Orca's review of the window's lines steps through the places one at a time, upward
        # from the options, each with its rank.
        session.keys("KP_Up")
        orca.heard("selected 60 seconds")
        for rank in range(10, 0, -1):
            session.keys("KP_Home")
            orca.heard(f"{rank}. Ann Addition 100" if rank == 1 else f"{rank}. None None None")
        session.keys("Down")
        orca.heard("Showing 120 seconds. Places 1 to 10 free.")
        session.keys("Escape")
        orca.heard("Escape does nothing here: Tab to Done.")
        session.keys("Tab", "Tab")
        orca.heard("Done push button.")
        # Tab back to the option reads the places of the table shown again.
        session.keys("Tab")
        orca.heard("Showing 120 seconds. Places 1 to 10 free.", "selected radio button")
        session.keys("shift+Tab")
        orca.heard("Done push button.")
        session.keys("space")
        # After the end, the answer box does not read the last problem as live.
        orca.heard("Answer text.",
                   "Time is up. For a new game, choose Game, Start.")
        session.keys("F2")
        orca.heard("Time is up: correct 1, wrong 0, total 1, percent 100, score 100. Addition, 0 "
                   "to 9, 60 seconds.")

        session.keys("alt+g")
        orca.heard("Start.")
        delays = orca.judgement_delays()
        session.exit_game()
    print("Orca reads the game through a practice game, a timed game and the Hall of Fame.")
    print("From Orca's echo of Enter to the judgement:", ", ".join(f"{ms} ms" for ms in delays))


if __name__ == "__main__":
    run_test(lambda: test(sys.argv[1]))
