#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""A seeded monkey: plays the real program at random on a display of its own, as a careless
player would, with keys, clicks on every window, the menus, games and windows opened and closed.
After each action it checks that the program still runs (or ended by Exit or its close box with
status 0 and no report of the sanitizers), that it answers a window manager's ping within
PING_SECONDS (it does not hang), and that every window it shows is one of the game's, none of
them twice (no stray top-level window). Each program ends with Game, Exit, where the sanitized
build's leak checker reports what the program leaked.

The same seed gives the same actions: a failure prints the command that replays it.

Usage: monkey.py PROGRAM XPING [--seed N] [--steps N] [--sessions N] [--minutes M]

Sessions use the seeds N, N+1, ...; --minutes starts sessions until that time has passed.
Run it on a display of its own: on_display.sh 1600x1200x24 monkey.py ...
"""

import argparse
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
TITLES = {"Zorbel 2", "Game Settings", "Hall of Fame", "Sound Settings", "About Zorbel 2",
          "Hall Of Fame"}
PING_SECONDS = 30
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
           "SUMMARY: UndefinedBehaviorSanitizer")


class Failure(Exception):
    pass


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def within(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(0.05)


class Monkey:
    def __init__(self, program, xping, seed, steps):
        self.program = os.path.realpath(program)
        self.xping = os.path.realpath(xping)
        self.seed = seed
        self.steps = steps
        self.random = random.Random(seed)
        self.counts = dict(keys=0, clicks=0, games=0, menus=0, closes=0, starts=0)
        self.folder = tempfile.mkdtemp()
        self.environment = dict(os.environ, XDG_RUNTIME_DIR=self.folder,
                                SDL_AUDIODRIVER="dummy")
        # In the sanitized build, the allowances the desktop's libraries need.
        if "ASAN_OPTIONS" in self.environment:
            self.environment["ASAN_OPTIONS"] += ":strict_string_checks=0"
            supp = os.path.join(HERE, "..", "windows", "tests", "system-leaks.supp")
            self.environment["LSAN_OPTIONS"] = (
                f"suppressions={os.path.realpath(supp)}:print_suppressions=0")
        self.game = None
        self.errors = None
        running = shlex.quote(os.path.join(self.folder, "openbox-running"))
        self.wm = subprocess.Popen(["openbox", "--startup", f"touch {running}"],
                                   cwd=self.folder, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=self.environment)
        if not within(self.manager_ready, 30):
            raise Failure("the window manager did not start")

    def manager_ready(self):
        """The window manager has started and handles the requests of new windows: it runs its
        start-up command, which makes this file of the session's own folder, only then. Its
        check window on the root window comes earlier, in the middle of its start, and the map
        request of a window shown then can be left unhandled for good."""
        return os.path.exists(os.path.join(self.folder, "openbox-running"))

    def close(self):
        for process in (self.game, self.wm):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    # The program and its windows.

    def launch(self):
        self.errors = open(os.path.join(self.folder, "errors.txt"), "w+")
        self.game = subprocess.Popen([self.program], cwd=self.folder, env=self.environment,
                                     stdout=subprocess.DEVNULL, stderr=self.errors)
        self.counts["starts"] += 1
        if not within(lambda: self.named("Zorbel 2"), 30):
            raise Failure(f"the main window did not come up; shown: {self.windows()}, "
                          f"running: {self.game.poll() is None}")

    def windows(self):
        """The program's visible top-level windows, as (id, title)."""
        found = []
        for line in run("xdotool", "search", "--onlyvisible", "--pid",
                        str(self.game.pid)).split():
            name = run("xdotool", "getwindowname", line).rstrip("\n")
            found.append((line, name))
        return found

    def named(self, title):
        return [window for window, name in self.windows() if name == title]

    def reports(self):
        self.errors.flush()
        self.errors.seek(0)
        text = self.errors.read()
        return text if any(report in text for report in REPORTS) else ""

    def ended(self, why):
        """The program ended: by Exit or its close box, with status 0 and no report."""
        status = self.game.wait(timeout=60)
        report = self.reports()
        if status != 0 or report:
            raise Failure(f"the program ended with status {status} after {why}\n{report}")
        self.game = None

    def check(self, action):
        if self.game.poll() is not None:
            self.ended(action)
            self.launch()
            return
        shown = self.windows()
        for window, name in shown:
            if name and name not in TITLES:
                raise Failure(f'after {action}: a window "{name}" that is none of the game\'s')
        titles = [name for _, name in shown]
        for title in TITLES - {"Zorbel 2"}:
            if titles.count(title) > 1:
                raise Failure(f'after {action}: {titles.count(title)} windows "{title}"')
        # The main window and at most one message box bear the program's title.
        if titles.count("Zorbel 2") > 2:
            raise Failure(f'after {action}: {titles.count("Zorbel 2")} windows "Zorbel 2"')
        if not shown:
            return
        answer = subprocess.run([self.xping, shown[0][0], str(PING_SECONDS)],
                                env=self.environment).returncode
        if answer == 1:
            raise Failure(f"after {action}: the program did not answer within {PING_SECONDS} s")
        if answer not in (0, 2):  # 2: the window went meanwhile
            raise Failure(f"after {action}: the ping failed with status {answer}")

    # What the monkey does.

    def keys(self, *keys):
        self.counts["keys"] += len(keys)
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], env=self.environment,
                       stderr=subprocess.DEVNULL)

    def type(self, text):
        if not text:
            return
        self.counts["keys"] += len(text)
        subprocess.run(["xdotool", "type", "--delay", "30", "--", text], env=self.environment,
                       stderr=subprocess.DEVNULL)

    def answer(self):
        self.type(str(self.random.choice([0, 1, 2, 5, 9, 10, 12, 18, 81, 100, -3])))
        self.keys("Return")
        return "an answer"

    def key(self):
        key = self.random.choice(["Tab", "shift+Tab", "space", "Return", "Escape", "Up", "Down",
                                  "Left", "Right", "BackSpace", "Delete", "Home", "End", "a",
                                  "x", "9", "minus", "period", "alt+g", "alt+a", "alt+o",
                                  "alt+c", "F10", "ctrl+a", "ctrl+v"])
        self.keys(key)
        return f"the key {key}"

    def text(self):
        length = self.random.choice([1, 3, 8, 40])
        text = "".join(self.random.choice("0123456789-. aZ,\"") for _ in range(length))
        self.type(text)
        return f"typing {text!r}"

    def click(self):
        shown = self.windows()
        if not shown:
            return "nothing to click"
        window, name = self.random.choice(shown)
        geometry = dict(line.split("=", 1) for line in run(
            "xdotool", "getwindowgeometry", "--shell", window).split())
        width, height = int(geometry.get("WIDTH", 1)), int(geometry.get("HEIGHT", 1))
        x, y = self.random.randrange(width), self.random.randrange(height)
        button = self.random.choice([1, 1, 1, 1, 3])
        self.counts["clicks"] += 1
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click",
                        str(button)], env=self.environment, stderr=subprocess.DEVNULL)
        return f'a click of button {button} at {x}, {y} in "{name}"'

    def menu(self):
        choice = self.random.choice(["start", "start", "hall", "sound", "about", "exit"])
        self.counts["menus"] += 1
        keys = {"start": ["alt+g", "s", "s", "Return"], "hall": ["alt+g", "h"],
                "sound": ["alt+g", "s", "Return"], "about": ["alt+a"],
                "exit": ["alt+g", "x"]}[choice]
        if choice == "exit" and self.random.random() < 0.7:
            return "Exit, thought better of"
        self.keys(*keys)
        return f"the menu item {choice}"

    def game_settings(self):
        """Game, Start, a random choice of length, operation and range, and OK."""
        self.keys("alt+g", "s", "s", "Return")
        if not within(lambda: self.named("Game Settings"), 10):
            return "Game, Start, without its window"
        self.keys(*["Down"] * self.random.randrange(4))  # the length
        self.keys("Tab", *["Down"] * self.random.randrange(4))  # the operation
        for _ in range(2):  # the range
            self.keys("Tab", "ctrl+a")
            self.type(self.random.choice(["0", "1", "5", "9", "12", "20", "", "x", "99999",
                                          "-4", "1.5"]))
        # Cancel, then OK, next in the order of the tab keys.
        self.keys("Tab", *["Tab"] * self.random.choice([1, 1, 1, 0]), "space")
        self.counts["games"] += 1
        return "a game started"

    def close_window(self):
        shown = self.windows()
        if not shown:
            return "nothing to close"
        window, name = self.random.choice(shown)
        if name == "Zorbel 2" and self.random.random() < 0.8:
            return "closing the main window, thought better of"
        self.counts["closes"] += 1
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=self.environment,
                       stderr=subprocess.DEVNULL)
        self.keys("alt+F4")
        return f'closing "{name}"'

    def play(self):
        actions = [self.answer] * 6 + [self.key] * 6 + [self.text] * 2 + [self.click] * 6 + \
            [self.menu] * 3 + [self.game_settings] * 2 + [self.close_window] * 2
        self.launch()
        for step in range(self.steps):
            action = self.random.choice(actions)()
            self.check(f"step {step + 1}, {action}")
        # The end: whatever is open, Game, Exit from the main window.
        for _ in range(5):
            if self.game.poll() is not None:
                break
            main = self.named("Zorbel 2")
            others = [w for w, name in self.windows() if name != "Zorbel 2"]
            if main and not others and len(main) == 1:
                break
            self.keys("Escape")
            time.sleep(0.2)
        if self.game.poll() is None:
            for window in self.named("Zorbel 2")[:1]:
                subprocess.run(["xdotool", "windowactivate", "--sync", window],
                               env=self.environment, stderr=subprocess.DEVNULL)
            self.keys("alt+g", "x")
            if not within(lambda: self.game.poll() is not None, 30):
                # A modal window still open: the close box ends the program as Exit does.
                for window in self.named("Zorbel 2"):
                    subprocess.run(["xdotool", "windowactivate", "--sync", window],
                                   env=self.environment, stderr=subprocess.DEVNULL)
                    self.keys("Escape", "alt+g", "x")
        if self.game is not None:
            if not within(lambda: self.game.poll() is not None, 30):
                raise Failure("Game, Exit at the end did not end the program")
            self.ended("Game, Exit at the end")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("xping")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=100)
    parser.add_argument("--sessions", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=0)
    options = parser.parse_args()

    started = time.monotonic()
    totals = {}
    sessions = 0
    seed = options.seed
    while True:
        if options.minutes:
            if time.monotonic() - started > options.minutes * 60:
                break
        elif sessions >= options.sessions:
            break
        monkey = Monkey(options.program, options.xping, seed, options.steps)
        try:
            monkey.play()
        except (Failure, subprocess.TimeoutExpired) as failure:
            print(f"FAIL: seed {seed}: {failure}", file=sys.stderr)
            print(f"Replay: monkey.py {options.program} {options.xping} --seed {seed} "
                  f"--steps {options.steps}", file=sys.stderr)
            sys.exit(1)
        finally:
            monkey.close()
        for key, value in monkey.counts.items():
            totals[key] = totals.get(key, 0) + value
        sessions += 1
        seed += 1
    minutes = (time.monotonic() - started) / 60
    print(f"{sessions} sessions, seeds {options.seed} to {seed - 1}, {options.steps} steps each, "
          f"{minutes:.1f} minutes: " + ", ".join(f"{v} {k}" for k, v in totals.items()))


if __name__ == "__main__":
    main()
