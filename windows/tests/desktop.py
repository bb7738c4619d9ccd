# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program on a virtual screen, as a screen reader and a keyboard player meet it.

A Session starts the accessibility bus, a window manager and the program in a folder of its
own, then reads the program's windows and controls through AT-SPI and presses keys with
xdotool. The end-to-end tests run it under on_display.sh and dbus-run-session, which give it a
screen and a session bus of its own.
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
TITLE = "Zorbel 2"
# The file the window manager's start-up command makes in the session's folder (it runs
# the command in the home folder, so the path is whole).
RUNNING = "openbox-running"


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def check(condition, message):
    if not condition:
        fail(message)


def run_test(test):
    """Runs test() and turns a failure into a message and a nonzero exit status."""
    try:
        test()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)


def within(condition, seconds=30, what="a condition"):
    """Polls condition() until it gives a true value, and returns that value. Events from the
    accessibility bus are dispatched while waiting. Thirty seconds by default: a sanitized
    program on a busy machine can take that long to show a window."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


def quietly(call, default=None):
    """Reads a property of an accessible object that may go away at any moment."""
    try:
        return call()
    except Exception:
        return default


class Session:
    def __init__(self, program, scale=None, launch=True, leaks="system-leaks.supp"):
        self.folder = tempfile.mkdtemp()
        self.processes = []
        environment = dict(os.environ, XDG_RUNTIME_DIR=self.folder)
        # In the sanitized build, the allowances the desktop's libraries need (see leaks, a file
        # of this folder).
        if "ASAN_OPTIONS" in environment:
            environment["ASAN_OPTIONS"] += ":strict_string_checks=0"
            environment["LSAN_OPTIONS"] = f"suppressions={HERE}/{leaks}:print_suppressions=0"
        self.environment = environment
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # The window manager's messages (on its standard output) are kept, to tell why it
        # did not start.
        manager_log = open(os.path.join(self.folder, "openbox.txt"), "w+")
        running = shlex.quote(os.path.join(self.folder, RUNNING))
        manager = subprocess.Popen(["openbox", "--startup", f"touch {running}"],
                                   cwd=self.folder, env=self.environment,
                                   stdout=manager_log, stderr=subprocess.STDOUT)
        self.processes.append(manager)
        try:
            within(self.manager_ready, 30, "the window manager")
        except Failure as failure:
            state = ("still runs" if manager.poll() is None
                     else f"ended with status {manager.returncode}")
            manager_log.seek(0)
            fail(f"{failure} on {os.environ.get('DISPLAY')}; it {state}: {manager_log.read()}")

        # Imported once the bus runs: the bindings connect to it as they load.
        import pyatspi

        self.atspi = pyatspi
        self.program = os.path.realpath(program)
        if launch:
            self.launch(scale)

    def launch(self, scale=None):
        """Starts the program, on a screen scaled by the factor given; the bindings stay on the
        one accessibility bus, so a test that starts the program again does it here."""
        game = dict(self.environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if scale is not None:
            game["QT_SCALE_FACTOR"] = str(scale)
        self.game = self.start([self.program], environment=game)

    def start(self, command, environment=None, stderr=None):
        process = subprocess.Popen(command, cwd=self.folder, env=environment or self.environment,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        self.processes.append(process)
        return process

    def manager_ready(self):
        """The window manager has started and handles the requests of new windows: it runs
        its start-up command only then. Its check window on the root window comes earlier, in
        the middle of its start, and a window mapped then may never be managed (see
        manager_ready in desktop.sh)."""
        return os.path.exists(os.path.join(self.folder, RUNNING))

    def close(self):
        # A process that does not end when asked (a game that ignores SIGTERM) is killed.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    # One that does not end when asked is ended all the same.
                    process.kill()
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # The program as AT-SPI shows it.

    def application(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = quietly(lambda: desktop.getChildAtIndex(index))
            if application is not None and quietly(lambda: application.name) == TITLE:
                return application
        return None

    def windows(self, title=None, role=None):
        """The program's windows on the screen, of this title and role if given."""
        application = self.application()
        if application is None:
            return []
        return [window for window in quietly(lambda: list(application), [])
                if window is not None and showing(window)
                and (title is None or window.name == title)
                and (role is None or window.getRoleName() == role)]

    def window(self, title, role=None, seconds=30):
        """The window of this title (and role) on the screen, once it is there."""
        return within(lambda: next(iter(self.windows(title, role)), None), seconds,
                      f'the window "{title}"')

    def gone(self, title, role=None):
        within(lambda: not self.windows(title, role), what=f'the window "{title}" to close')

    def focused(self):
        """The control with the keyboard focus in the active window: the innermost one, since a
        group whose member has the focus reports it too."""
        for window in self.windows():
            if quietly(lambda: window.getState().contains(self.atspi.STATE_ACTIVE), False):
                found = find(window, lambda a: a.getState().contains(self.atspi.STATE_FOCUSED))
                return found[-1] if found else None
        return None

    def focus_on(self, name, role=None):
        """Waits until the keyboard focus is on the control of this name (and role)."""
        def there():
            control = self.focused()
            return control if control is not None and control.name == name and (
                role is None or control.getRoleName() == role) else None
        try:
            return within(there, what=f'the focus on "{name}"')
        except Failure:
            control = self.focused()
            where = "nowhere" if control is None else (
                f'"{control.name}", a {control.getRoleName()}')
            fail(f'the focus is on {where}, not on "{name}"')

    def ended(self, seconds=30):
        within(lambda: self.game.poll() is not None, seconds, "the program to end")
        return self.game.returncode

    def exit_game(self, when=""):
        """Game, Exit: the program must end by itself, with status 0."""
        self.keys("alt+g", "x")
        status = self.ended()
        check(status == 0, f"the program ended with status {status}{when}")

    # The keyboard.

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True,
                       env=self.environment)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "100", text], check=True,
                       env=self.environment)


def showing(accessible):
    import pyatspi

    return quietly(lambda: accessible.getState().contains(pyatspi.STATE_SHOWING), False)


def find(root, predicate):
    """The showing descendants of root for which predicate holds, in the order of the tree."""
    found = []
    for child in quietly(lambda: list(root), []):
        if child is None or not showing(child):
            continue
        if quietly(lambda: predicate(child), False):
            found.append(child)
        found.extend(find(child, predicate))
    return found


def described(root, description):
    """The one showing control under root with this description."""
    found = find(root, lambda a: a.description == description)
    check(len(found) == 1, f'{len(found)} controls are described as "{description}"')
    return found[0]


def option_names(window, group):
    """The names of the options in the window's group of this name, in their order on screen:
    the lists of lengths and operations come from the program, so a new one is walked too."""
    groups = find(window, lambda a: a.name == group and a.getRoleName() == "panel")
    check(len(groups) == 1, f'{len(groups)} groups are named "{group}"')
    names = [option.name for option in find(groups[0],
                                            lambda a: a.getRoleName() == "radio button")]
    check(len(names) >= 2, f'the group "{group}" holds the options {names}')
    return names


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def checked(accessible):
    import pyatspi

    return accessible.getState().contains(pyatspi.STATE_CHECKED)
