// Starts a program and watches it from outside, through the X server: how long until its
// window is mapped, how long until that window shows its controls drawn (the probe rectangle
// holds more than one colour), and the program's peak resident memory. With --resize, the
// window is then resized as a user (or a window manager that allows it) would, and the peak
// is read once it has settled.
//   first_frame [--resize WIDTHxHEIGHT] TITLE X Y W H -- PROGRAM [ARGS...]
// prints: map_ms frame_ms peak_kib

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool titled(Display* display, Window window, const char* title) {
    char* name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name)
        XFree(name);
    return match;
}

// The controls are drawn once the probe shows more than the window's background.
bool drawn(Display* display, Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int j = 0; j < h && !varied; ++j)
        for (int i = 0; i < w && !varied; ++i)
            varied = XGetPixel(image, i, j) != first;
    XDestroyImage(image);
    return varied;
}

long peakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
} // Windows may vanish while we look.

} // namespace

// The peak, once it has held for a second (or after 20 seconds).
long settledPeakKib(pid_t pid) {
    const Clock::time_point start = Clock::now();
    long peak = peakKib(pid);
    Clock::time_point changed = Clock::now();
    while (millisecondsSince(changed) < 1000 && millisecondsSince(start) < 20000) {
        usleep(50 * 1000);
        const long now = peakKib(pid);
        if (now != peak) {
            peak = now;
            changed = Clock::now();
        }
    }
    return peak;
}

int main(int argc, char** argv) {
    unsigned resizeWidth = 0, resizeHeight = 0;
    if (argc > 2 && std::strcmp(argv[1], "--resize") == 0) {
        if (std::sscanf(argv[2], "%ux%u", &resizeWidth, &resizeHeight) != 2) {
            std::fprintf(stderr, "first_frame: --resize wants WIDTHxHEIGHT\n");
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc < 8 || std::strcmp(argv[6], "--") != 0) {
        std::fprintf(stderr,
                     "usage: first_frame [--resize WxH] TITLE X Y W H -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[7], argv + 7);
        _exit(127);
    }
    Window window = 0;
    double mapped = -1;
    while (!window && millisecondsSince(start) < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && titled(display, event.xmap.window, title)) {
                window = event.xmap.window;
                mapped = millisecondsSince(start);
            }
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval wait{0, 1000};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &wait);
    }
    double frame = -1;
    while (window && frame < 0 && millisecondsSince(start) < 20000) {
        if (drawn(display, window, x, y, w, h))
            frame = millisecondsSince(start);
        else
            usleep(500);
    }
    long peak = -1;
    if (frame >= 0 && resizeWidth > 0) {
        XResizeWindow(display, window, resizeWidth, resizeHeight);
        XSync(display, False);
        peak = settledPeakKib(child);
    } else {
        usleep(300 * 1000); // Let start-up finish before reading its peak.
        peak = peakKib(child);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (frame < 0) {
        std::fprintf(stderr, "first_frame: no drawn window titled %s\n", title);
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", mapped, frame, peak);
    return 0;
}
