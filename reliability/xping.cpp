// SPDX-License-Identifier: GPL-3.0-or-later
// Asks a window's program whether it still answers, as a window manager does before it offers to
// end a program that hangs: a _NET_WM_PING message to the window, which the program's event loop
// sends back to the root window at once when it runs.
//
//   reliability_xping WINDOW [SECONDS]
//
// Exits with 0 when the answer came within SECONDS (10 unless told), 1 when none came, 2 when
// the window does not exist or no display opens.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool noSuchWindow = false;

int noteError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        noSuchWindow = true;
    return 0;
}

double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Waits for the answer to the ping with this token: 0 when it came in time, 1 when not.
int Answer(Display* display, Atom protocols, Atom ping, long token, Window window, double seconds)
{
    const double deadline = secondsNow() + seconds;
    for (;;) {
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                Atom(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == token &&
                Window(answer.xclient.data.l[2]) == window)
                return 0;
        }
        const double left = deadline - secondsNow();
        if (left <= 0)
            return 1;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval wait{long(left), long((left - long(left)) * 1e6)};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: reliability_xping WINDOW [SECONDS]\n", stderr);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSetErrorHandler(noteError);
    const Window root = DefaultRootWindow(display);
    // Qt sends the answer to those that watch the root window's structure, the window manager
    // to those that watch its children's.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

    // The time given is echoed back; a time of this process's own tells its answer from others.
    const long token = long(secondsNow() * 1000) & 0x7fffffff;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    const int answered =
        noSuchWindow ? 2 : Answer(display, protocols, ping, token, window, seconds);
    XCloseDisplay(display);
    return answered;
}
