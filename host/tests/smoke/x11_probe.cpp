// Looks at the program's window on an X server, as a user would:
//   rw2-x11-probe find TITLE TIMEOUT_S             -> "<window> <width> <height>"
//   rw2-x11-probe painted WINDOW TIMEOUT_S OUT.ppm START_NS
//        waits until the window shows a rendered page, saves it, prints the time since START_NS
//   rw2-x11-probe close WINDOW                     -> WM_DELETE_WINDOW, as the close button sends
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The property is read as UTF8_STRING, at most 1024 units of 32 bits, so up to 4096 bytes of
// title. A window without the property leaves data null and yields no title.
std::optional<std::string> window_title(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) != Success ||
        !data) {
        return std::nullopt;
    }
    std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
}

// Looks only at the direct children of the root window, bottom of the stacking order first, and
// takes the first viewable one whose title is exactly equal.
std::optional<Window> find_window(Display* display, const std::string& title) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // The order of the checks matters: map_state is filled in only when the attributes call
        // succeeds, which it does not for a window that has just gone. A window without a title
        // compares unequal to any string.
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && window_title(display, children[i]) == title) {
            found = children[i];
        }
    }
    if (children) XFree(children);
    return found;
}

// Distinct colours in the window, counted up to `enough`.
std::size_t colours(XImage* image, std::size_t enough) {
    std::unordered_set<unsigned long> seen;
    // Every second pixel of every second row is looked at: at 900 by 600 that is at most 135,000
    // of 540,000 pixels, and both loops stop at the colour that reaches the limit.
    for (int y = 0; y < image->height && seen.size() < enough; y += 2) {
        for (int x = 0; x < image->width && seen.size() < enough; x += 2) {
            seen.insert(XGetPixel(image, x, y));
        }
    }
    return seen.size();
}

void save_ppm(XImage* image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image->width << ' ' << image->height << "\n255\n";
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // The shifts fit eight bits per channel with red on top and blue at the bottom: a
            // pixel of 0x336699 becomes the bytes 33, 66 and 99 in hexadecimal.
            const unsigned long p = XGetPixel(image, x, y);
            const char rgb[3] = {static_cast<char>((p & image->red_mask) >> 16),
                                 static_cast<char>((p & image->green_mask) >> 8),
                                 static_cast<char>(p & image->blue_mask)};
            out.write(rgb, 3);
        }
    }
}

bool wait_until(double timeout_s, const auto& done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_s);
    // The deadline is checked before each attempt, so a timeout of 0 fails without asking once,
    // while an attempt begun in time may finish late and still succeed.
    while (Clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int find(Display* display, const std::string& title, double timeout_s) {
    std::optional<Window> window;
    if (!wait_until(timeout_s,
                    [&] { return (window = find_window(display, title)).has_value(); })) {
        std::fprintf(stderr, "no window titled \"%s\" appeared\n", title.c_str());
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, *window, &attributes);
    // The id goes out in decimal because the painted and close commands read it back with
    // std::stoul, in base ten.
    std::printf("%lu %d %d\n", *window, attributes.width, attributes.height);
    return 0;
}

int painted(Display* display, Window window, double timeout_s, const std::string& out,
            long long start_ns) {
    // A blank window has one colour; any rendered text or picture brings many.
    constexpr std::size_t kEnough = 16;
    XImage* image = nullptr;
    const bool ok = wait_until(timeout_s, [&] {
        if (image) XDestroyImage(image);
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, window, &a)) return false;
        image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        return image && colours(image, kEnough) >= kEnough;
    });
    // Taken before the file is written, so saving does not count. The system clock is used here,
    // unlike for the deadline, because start_ns comes from outside this process and must count
    // nanoseconds since the same epoch.
    const auto now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The last picture is saved after a timeout too, so that a failed run leaves a screenshot.
    if (image) {
        save_ppm(image, out);
        XDestroyImage(image);
    }
    if (!ok) {
        std::fprintf(stderr, "the window stayed blank (screenshot: %s)\n", out.c_str());
        return 1;
    }
    std::printf("first paint %lld ms after start\n", (now_ns - start_ns) / 1'000'000);
    return 0;
}

int close_window(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, whatever events it selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request. The result 0 means that it was sent, not that the window
    // has closed.
    XFlush(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    // Windows come and go while we look; a vanished one is simply not the one we want.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // 2 stays for a wrong command line, as for a missing display; 1 is left to the commands that
    // ran out of time.
    int code = 2;
    if (args.size() == 3 && args[0] == "find") {
        code = find(display, args[1], std::atof(args[2].c_str()));
    } else if (args.size() == 5 && args[0] == "painted") {
        code = painted(display, std::stoul(args[1]), std::atof(args[2].c_str()), args[3],
                       std::stoll(args[4]));
    } else if (args.size() == 2 && args[0] == "close") {
        code = close_window(display, std::stoul(args[1]));
    } else {
        std::fprintf(stderr, "usage: rw2-x11-probe find|painted|close ...\n");
    }
    XCloseDisplay(display);
    return code;
}
