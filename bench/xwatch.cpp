// SPDX-License-Identifier: GPL-3.0-or-later
// Watches a program's windows from the X server's side, for the benchmarks that need the real
// program on a real display:
//
//   xwatch start [--colour RRGGBB | --nonblack] [--settle MS] -- PROGRAM [ARGS...]
//       starts PROGRAM, waits for its top-level window to map and then for its first painted frame
//       (a pixel near the window's bottom right corner showing the colour or, with --nonblack,
//       any pixel of the window that is not black, for programs whose colours are not known),
//       and prints the milliseconds from the start to each, and the program's peak resident
//       memory in kB after a further MS milliseconds. Then it ends the program.
//
//   xwatch screen [--still S] [--timeout S] -- PROGRAM [ARGS...]
//       watches the program as a player sees it: takes the whole screen before the start, starts
//       PROGRAM, and prints the milliseconds to its first frame (the first time the screen differs
//       from the one before the start, whichever window of the program shows it, override-redirect
//       ones included), to its settled screen (the last change of more than a two-hundredth of the
//       screen before no such change came for S seconds, 3 unless told: a menu's small animations
//       go on for ever), and the peak resident memory in kB at the settled screen, the processes
//       it started included. Then it ends the program. A program that never settles within the
//       timeout (60 s unless told) is reported as settled at its last change, with a "-" for its
//       memory.
//
//   xwatch countdown --pid PID --main TITLE --settings TITLE --prompt TITLE
//                    --region X,Y,W,H [--client WxH] [--still S]
//       times a game: from the moment the window titled --settings goes away (its OK starts the
//       game) to the last change of the region of the main window where the remaining time shows,
//       and to the mapping of the window titled --prompt. The region is given in the client area,
//       which is the bottom WxH part of the window (a menu bar may stand above it). Without a
//       prompt, the game counts as over once the region has been still for S seconds. Prints the
//       lengths in seconds, how many changes it saw, and the processor time PID used from the
//       start to the last change before the prompt, with the length of that span.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program that start() runs, ended when the watch fails.
pid_t child = 0;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "xwatch: %s\n", message.c_str());
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    std::exit(2);
}

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void pause(double seconds)
{
    const timespec ts{0, static_cast<long>(seconds * 1e9)};
    nanosleep(&ts, nullptr);
}

// utime + stime of a process, in clock ticks.
long processorTicks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    const auto end = line.rfind(')');
    if (end == std::string::npos)
        fail("cannot read the processor time of process " + std::to_string(pid));
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    // After the command come the state (field 3) and ten more before utime (field 14).
    for (int i = 3; i <= 13; ++i)
        fields >> field;
    fields >> utime >> stime;
    return utime + stime;
}

// A process's peak resident memory in kB; -1 when it cannot be read (the process is gone).
long readPeakKb(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

long peakResidentKb(pid_t pid)
{
    const long peak = readPeakKb(pid);
    if (peak < 0)
        fail("cannot read the peak memory of process " + std::to_string(pid));
    return peak;
}

class Display
{
public:
    Display()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            fail("cannot open the display");
        m_root = DefaultRootWindow(m_display);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~Display() { XCloseDisplay(m_display); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    ::Display* get() const { return m_display; }
    Window root() const { return m_root; }

    // The next event, or nothing when none came within the time.
    std::optional<XEvent> nextEvent(double timeout)
    {
        if (!XPending(m_display)) {
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(timeout * 1000)) <= 0 || !XPending(m_display))
                return std::nullopt;
        }
        XEvent event;
        XNextEvent(m_display, &event);
        return event;
    }

    std::string title(Window window) const
    {
        for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
            const Atom property = XInternAtom(m_display, name, False);
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, window, property, 0, 1024, False, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                data) {
                std::string text(reinterpret_cast<char*>(data), count);
                XFree(data);
                if (format == 8)
                    return text;
            }
        }
        return {};
    }

    // The top-level windows mapped now, with their titles.
    std::map<Window, std::string> mappedWindows() const
    {
        std::map<Window, std::string> windows;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, m_root, &root, &parent, &children, &count))
            return windows;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                windows[children[i]] = title(children[i]);
        }
        XFree(children);
        return windows;
    }

    // The pixels of a rectangle of a window, as the screen shows them.
    std::vector<char> pixels(Window window, int x, int y, int width, int height) const
    {
        XImage* image = XGetImage(m_display, window, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::vector<char> bytes(image->data, image->data + image->bytes_per_line * image->height);
        XDestroyImage(image);
        return bytes;
    }

    unsigned long pixel(Window window, int x, int y) const
    {
        XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0UL;
        const unsigned long value = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return value;
    }

    XWindowAttributes attributes(Window window) const
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes))
            fail("the window went away");
        return attributes;
    }

private:
    ::Display* m_display = nullptr;
    Window m_root = 0;
};

// Starts the program of a command line, which the watcher ends with SIGTERM when done with it;
// quiet sends its standard output to /dev/null.
pid_t startProgram(char* command[], bool quiet)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("cannot start the program");
    child = pid;
    if (pid == 0) {
        if (const int null = quiet ? open("/dev/null", O_WRONLY) : -1; null >= 0)
            dup2(null, STDOUT_FILENO);
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    return pid;
}

int start(int argc, char* argv[])
{
    unsigned long colour = 0xff0000;
    bool nonBlack = false;
    int settleMs = 0;
    int first = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--colour" && i + 1 < argc)
            colour = std::strtoul(argv[++i], nullptr, 16);
        else if (arg == "--nonblack")
            nonBlack = true;
        else if (arg == "--settle" && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (arg == "--") {
            first = i + 1;
            break;
        }
    }
    if (first == 0 || first >= argc)
        fail("start: no program given");

    Display display;
    const double started = now();
    const pid_t pid = startProgram(argv + first, false);

    const double timeout = 20;
    Window window = 0;
    double mapped = 0;
    while (!window) {
        if (now() - started > timeout)
            fail("no window mapped");
        const std::optional<XEvent> event = display.nextEvent(0.1);
        if (event && event->type == MapNotify && event->xmap.event == display.root() &&
            !event->xmap.override_redirect) {
            window = event->xmap.window;
            mapped = now();
        }
    }

    const XWindowAttributes attributes = display.attributes(window);
    auto painted = [&] {
        if (!nonBlack)
            return display.pixel(window, attributes.width - 4, attributes.height - 4) == colour;
        XImage* image =
            XGetImage(display.get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        bool shown = false;
        for (int y = 0; y < image->height && !shown; ++y)
            for (int x = 0; x < image->width && !shown; ++x)
                shown = (XGetPixel(image, x, y) & 0xffffff) != 0;
        XDestroyImage(image);
        return shown;
    };
    while (!painted()) {
        if (now() - started > timeout)
            fail("the window never showed its first frame");
        pause(0.0002);
    }
    const double paintedAt = now();

    pause(settleMs / 1000.0);
    const long peak = peakResidentKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    std::printf("%.3f %.3f %ld\n", (mapped - started) * 1000, (paintedAt - started) * 1000, peak);
    return 0;
}

// The program's peak resident memory with that of the processes it started, which a launcher
// script hands the work to.
long treePeakKb(pid_t pid)
{
    long total = 0;
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid_t child = 0;
    while (children >> child)
        total += treePeakKb(child);
    return total + std::max(readPeakKb(pid), 0L);
}

int screen(int argc, char* argv[])
{
    double still = 3;
    double timeout = 60;
    int first = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--still" && i + 1 < argc)
            still = std::atof(argv[++i]);
        else if (arg == "--timeout" && i + 1 < argc)
            timeout = std::atof(argv[++i]);
        else if (arg == "--") {
            first = i + 1;
            break;
        }
    }
    if (first == 0 || first >= argc)
        fail("screen: no program given");

    Display display;
    const XWindowAttributes root = display.attributes(display.root());
    auto grab = [&] { return display.pixels(display.root(), 0, 0, root.width, root.height); };
    const std::vector<char> blank = grab();
    if (blank.empty())
        fail("cannot read the screen");

    const double started = now();
    // What the program prints would be taken for the figures.
    const pid_t pid = startProgram(argv + first, true);

    // The pixels of two screens that differ, counted in 32-bit pixels as XGetImage gives them.
    auto differing = [](const std::vector<char>& a, const std::vector<char>& b) {
        const size_t words = std::min(a.size(), b.size()) / 4;
        size_t count = 0;
        for (size_t i = 0; i < words; ++i)
            count += std::memcmp(a.data() + 4 * i, b.data() + 4 * i, 3) != 0;
        return count;
    };
    const size_t large = blank.size() / 4 / 200;

    double firstFrame = 0;
    double lastChange = 0;
    std::vector<char> shown = blank;
    bool settled = false;
    while (now() - started < timeout) {
        std::vector<char> current = grab();
        const double at = now();
        if (!firstFrame && current != blank) {
            firstFrame = at;
            lastChange = at;
            shown = std::move(current);
        } else if (firstFrame && differing(current, shown) > large) {
            lastChange = at;
            shown = std::move(current);
        } else if (firstFrame && at - lastChange >= still) {
            settled = true;
            break;
        }
        pause(0.0005);
    }
    if (!firstFrame)
        fail("the program never showed anything");
    const long peak = settled ? treePeakKb(pid) : -1;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    if (peak < 0)
        std::printf("%.3f %.3f -\n", (firstFrame - started) * 1000, (lastChange - started) * 1000);
    else
        std::printf("%.3f %.3f %ld\n", (firstFrame - started) * 1000, (lastChange - started) * 1000,
                    peak);
    return 0;
}

struct Region
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

int countdown(int argc, char* argv[])
{
    pid_t pid = 0;
    std::string mainTitle;
    std::string settingsTitle;
    std::string promptTitle;
    Region region;
    int clientHeight = 316;
    double still = 3;
    for (int i = 0; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--pid")
            pid = std::atoi(value);
        else if (arg == "--main")
            mainTitle = value;
        else if (arg == "--settings")
            settingsTitle = value;
        else if (arg == "--prompt")
            promptTitle = value;
        else if (arg == "--region")
            std::sscanf(value, "%d,%d,%d,%d", &region.x, &region.y, &region.width, &region.height);
        else if (arg == "--client")
            std::sscanf(value, "%*dx%d", &clientHeight);
        else if (arg == "--still")
            still = std::atof(value);
        else
            fail("countdown: unknown option " + arg);
    }
    if (!pid || mainTitle.empty() || settingsTitle.empty() || region.width <= 0)
        fail("countdown: --pid, --main, --settings and --region are needed");

    Display display;
    std::map<Window, std::string> titles = display.mappedWindows();
    Window mainWindow = 0;
    for (const auto& [window, title] : titles)
        if (title == mainTitle)
            mainWindow = window;
    if (!mainWindow)
        fail("no window titled " + mainTitle);
    const int top = display.attributes(mainWindow).height - clientHeight + region.y;
    std::printf("ready\n");
    std::fflush(stdout);

    // Wait for the start: the settings window goes away.
    double started = 0;
    while (!started) {
        const std::optional<XEvent> event = display.nextEvent(60);
        if (!event)
            fail("the game did not start");
        if (event->type == MapNotify)
            titles[event->xmap.window] = display.title(event->xmap.window);
        const bool gone = event->type == UnmapNotify || event->type == DestroyNotify;
        const Window window =
            event->type == UnmapNotify ? event->xunmap.window : event->xdestroywindow.window;
        if (gone && titles[window] == settingsTitle)
            started = now();
    }
    const long ticksAtStart = processorTicks(pid);

    std::vector<char> shown =
        display.pixels(mainWindow, region.x, top, region.width, region.height);
    double lastChange = started;
    int changes = 0;
    // The processor time is taken over the countdown alone, up to its last change before the
    // prompt: the prompt is the end of the game's own work.
    double countdownEnd = started;
    long ticksAtCountdownEnd = ticksAtStart;
    double prompted = 0;
    // The prompt may map before the last tenth is painted: the region is watched a little longer.
    const double afterPrompt = 0.5;
    while (prompted ? now() - prompted < afterPrompt : now() - lastChange < still) {
        while (const std::optional<XEvent> event = display.nextEvent(0))
            if (!prompted && event->type == MapNotify &&
                display.title(event->xmap.window) == promptTitle)
                prompted = now();
        std::vector<char> current =
            display.pixels(mainWindow, region.x, top, region.width, region.height);
        if (current != shown) {
            lastChange = now();
            if (!prompted) {
                countdownEnd = lastChange;
                ticksAtCountdownEnd = processorTicks(pid);
            }
            shown = std::move(current);
            ++changes;
        }
        pause(0.001);
    }

    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("to_last_change %.4f\n", lastChange - started);
    std::printf("changes %d\n", changes);
    std::printf("cpu_seconds %.3f\n", (ticksAtCountdownEnd - ticksAtStart) / ticksPerSecond);
    std::printf("cpu_span %.4f\n", countdownEnd - started);
    if (prompted)
        std::printf("to_prompt %.4f\n", prompted - started);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "start")
        return start(argc - 2, argv + 2);
    if (command == "screen")
        return screen(argc - 2, argv + 2);
    if (command == "countdown")
        return countdown(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: xwatch start|screen|countdown ...\n");
    return 2;
}
