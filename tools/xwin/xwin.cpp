// Looks at program windows on an X server the way a user sees them, and acts like a user on
// them. The smoke test, the desktop end-to-end tests and the benchmark share it.
//
//   rw2-xwin find TITLE [TIMEOUT_S]          a window by title: "<window> <w> <h> <state>"
//   rw2-xwin find-largest [TIMEOUT_S]        the largest top-level window, same output
//   rw2-xwin painted WINDOW TIMEOUT_S OUT.ppm START_NS
//                                            waits for a rendered page, saves it, prints the
//                                            time since START_NS (wall clock, ns)
//   rw2-xwin mean WINDOW [X Y W H]           mean red, green and blue (0-255) of the window
//   rw2-xwin shot WINDOW OUT.ppm             the window's pixels as a PPM picture
//   rw2-xwin close WINDOW                    WM_DELETE_WINDOW, as the close button sends
//   rw2-xwin click WINDOW X Y                a pointer click at window coordinates (XTest)
//   rw2-xwin scroll WINDOW X Y NOTCHES       mouse wheel at window coordinates, + is down
//   rw2-xwin key WINDOW KEYSYM               one key press and release (XTest); shift+KEYSYM holds
//   Shift rw2-xwin minimise|restore WINDOW         as a window manager minimises and restores
//   rw2-xwin keylat WINDOW KEYSYM X Y W H TIMEOUT_MS [IX IY IW IH]
//                                            presses the key and prints the milliseconds until
//                                            the region's pixels change, or "miss"; with an
//                                            inner region inside it, also those until the
//                                            inner region's change, after a space
//   rw2-xwin frames WINDOW SECONDS           counts the window's repaints over SECONDS (X Damage
//                                            reports, one per server millisecond) and prints
//                                            "<repaints> <damaged pixels>"; with XWIN_RECTS
//                                            set, each damaged rectangle on stderr
//   rw2-xwin watch [INTERVAL_MS SETTLE_S TIMEOUT_S [OUT.ppm]]
//                                            follows the largest window from before it exists,
//                                            one frame every INTERVAL_MS, and prints
//                                            "window <ms>", "content <ms>" (first frame that is
//                                            not one colour) and "final <ms>" (first frame of a
//                                            look held for SETTLE_S), in wall-clock ms
//
// WINDOW is a window id as `find` prints it. Under Xvfb there is no window manager: windows
// sit at their own position and nothing decorates them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long wall_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void sleep_ms(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

bool wait_until(double timeout_s, const auto& done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_s);
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        sleep_ms(20);
    }
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// ---- finding windows ------------------------------------------------------------------------

std::optional<std::string> text_property(Display* display, Window window, const char* name,
                                         Atom type_wanted) {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                           type_wanted, &type, &format, &count, &remaining, &data) != Success ||
        !data) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

bool has_title(Display* display, Window window, const std::string& title) {
    if (text_property(display, window, "_NET_WM_NAME",
                      XInternAtom(display, "UTF8_STRING", False)) == title) {
        return true;
    }
    return text_property(display, window, "WM_NAME", XA_STRING) == title;
}

std::vector<Window> children_of(Display* display, Window window) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}

bool viewable(Display* display, Window window, XWindowAttributes* attributes) {
    return XGetWindowAttributes(display, window, attributes) && attributes->map_state == IsViewable;
}

// A viewable window with that title anywhere in the tree, else an unmapped one.
std::optional<Window> window_titled(Display* display, Window under, const std::string& title) {
    std::optional<Window> unmapped;
    for (Window child : children_of(display, under)) {
        XWindowAttributes attributes;
        if (has_title(display, child, title)) {
            if (viewable(display, child, &attributes)) return child;
            unmapped = unmapped.value_or(child);
        }
        if (auto below = window_titled(display, child, title)) {
            if (viewable(display, *below, &attributes)) return below;
            unmapped = unmapped.value_or(*below);
        }
    }
    return unmapped;
}

// The largest viewable top-level window that a program opened for itself (not a pop-up).
std::optional<Window> largest_window(Display* display) {
    std::optional<Window> best;
    long best_area = 0;
    for (Window child : children_of(display, DefaultRootWindow(display))) {
        XWindowAttributes a;
        if (!viewable(display, child, &a) || a.override_redirect || a.c_class != InputOutput) {
            continue;
        }
        const long area = static_cast<long>(a.width) * a.height;
        if (area > best_area && a.width > 1 && a.height > 1) {
            best = child;
            best_area = area;
        }
    }
    return best;
}

int print_window(Display* display, std::optional<Window> window) {
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display, *window, &a)) return 1;
    std::printf("%lu %d %d %s\n", *window, a.width, a.height,
                a.map_state == IsViewable ? "viewable" : "unmapped");
    return 0;
}

int find(Display* display, const std::string& title, double timeout_s) {
    std::optional<Window> window;
    XWindowAttributes a;
    wait_until(timeout_s, [&] {
        window = window_titled(display, DefaultRootWindow(display), title);
        return window && viewable(display, *window, &a);
    });
    if (!window) std::fprintf(stderr, "no window titled \"%s\"\n", title.c_str());
    return print_window(display, window);
}

int find_largest(Display* display, double timeout_s) {
    std::optional<Window> window;
    wait_until(timeout_s, [&] { return (window = largest_window(display)).has_value(); });
    if (!window) std::fprintf(stderr, "no viewable window\n");
    return print_window(display, window);
}

// ---- reading pixels -------------------------------------------------------------------------

// One region of a window, read through shared memory when the server offers it.
class Grabber {
   public:
    Grabber(Display* display, Window window) : display_(display), window_(window) {}
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;
    ~Grabber() { release(); }

    // Reads `area` (the whole window when empty); null when the window is gone.
    XImage* grab(Rect area = {}) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, window_, &a) || a.map_state != IsViewable) {
            return nullptr;
        }
        if (area.width <= 0 || area.height <= 0) area = {0, 0, a.width, a.height};
        if (area.x < 0 || area.y < 0 || area.x + area.width > a.width ||
            area.y + area.height > a.height) {
            return nullptr;
        }
        if (!image_ || image_->width != area.width || image_->height != area.height ||
            depth_ != a.depth) {
            allocate(a, area.width, area.height);
        }
        if (shared_) {
            return XShmGetImage(display_, window_, image_, area.x, area.y, AllPlanes) ? image_
                                                                                      : nullptr;
        }
        if (image_) XDestroyImage(image_);
        image_ = XGetImage(display_, window_, area.x, area.y, area.width, area.height, AllPlanes,
                           ZPixmap);
        return image_;
    }

   private:
    void allocate(const XWindowAttributes& a, int width, int height) {
        release();
        depth_ = a.depth;
        shared_ = XShmQueryExtension(display_);
        if (!shared_) return;
        image_ = XShmCreateImage(display_, a.visual, a.depth, ZPixmap, nullptr, &segment_, width,
                                 height);
        segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height,
                                IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    }

    void release() {
        if (!image_) return;
        if (shared_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
            image_->data = nullptr;
            XDestroyImage(image_);
            shmdt(segment_.shmaddr);
        } else {
            XDestroyImage(image_);
        }
        image_ = nullptr;
    }

    Display* display_;
    Window window_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    int depth_ = 0;
};

std::uint64_t fingerprint(const XImage* image) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the visible bytes of each row
    const int row_bytes = image->width * image->bits_per_pixel / 8;
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image->data) +
                          static_cast<long>(y) * image->bytes_per_line;
        for (int i = 0; i < row_bytes; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

// Compares `part` of both images (all of them when empty).
bool same_pixels(const XImage* a, const XImage* b, Rect part = {}) {
    if (a->width != b->width || a->height != b->height || a->bytes_per_line != b->bytes_per_line) {
        return false;
    }
    if (part.width <= 0 || part.height <= 0) part = {0, 0, a->width, a->height};
    const int pixel_bytes = a->bits_per_pixel / 8;
    const long first = static_cast<long>(part.x) * pixel_bytes;
    for (int y = part.y; y < part.y + part.height; ++y) {
        const long row = static_cast<long>(y) * a->bytes_per_line + first;
        if (std::memcmp(a->data + row, b->data + row, part.width * pixel_bytes) != 0) {
            return false;
        }
    }
    return true;
}

bool one_colour(XImage* image) {
    const unsigned long first = XGetPixel(image, 0, 0) & 0xffffff;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if ((XGetPixel(image, x, y) & 0xffffff) != first) return false;
        }
    }
    return true;
}

// Distinct colours, counted up to `enough`.
std::size_t colours(XImage* image, std::size_t enough) {
    std::unordered_set<unsigned long> seen;
    for (int y = 0; y < image->height && seen.size() < enough; y += 2) {
        for (int x = 0; x < image->width && seen.size() < enough; x += 2) {
            seen.insert(XGetPixel(image, x, y));
        }
    }
    return seen.size();
}

struct Rgb {
    unsigned char r, g, b;
};

Rgb rgb_at(XImage* image, int x, int y) {
    const unsigned long p = XGetPixel(image, x, y);
    return {static_cast<unsigned char>((p & image->red_mask) >> 16),
            static_cast<unsigned char>((p & image->green_mask) >> 8),
            static_cast<unsigned char>(p & image->blue_mask)};
}

bool save_ppm(XImage* image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image->width << ' ' << image->height << "\n255\n";
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const Rgb c = rgb_at(image, x, y);
            out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b));
        }
    }
    return static_cast<bool>(out);
}

// A copy that outlives the next read into the shared segment.
XImage* copy_of(const XImage* image) {
    XImage* copy = static_cast<XImage*>(std::malloc(sizeof(XImage)));
    *copy = *image;
    copy->obdata = nullptr;
    const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    copy->data = static_cast<char*>(std::malloc(size));
    std::memcpy(copy->data, image->data, size);
    XInitImage(copy);  // plain functions, not those of the shared segment
    return copy;       // XDestroyImage frees both
}

int painted(Display* display, Window window, double timeout_s, const std::string& out,
            long long start_ns) {
    // A blank window has one colour; any rendered text or picture brings many.
    constexpr std::size_t kEnough = 16;
    Grabber grabber(display, window);
    XImage* image = nullptr;
    const bool ok = wait_until(timeout_s, [&] {
        image = grabber.grab();
        return image && colours(image, kEnough) >= kEnough;
    });
    const long long now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    if (image) save_ppm(image, out);
    if (!ok) {
        std::fprintf(stderr, "the window stayed blank (screenshot: %s)\n", out.c_str());
        return 1;
    }
    std::printf("first paint %lld ms after start\n", (now_ns - start_ns) / 1'000'000);
    return 0;
}

int mean(Display* display, Window window, Rect area) {
    Grabber grabber(display, window);
    XImage* image = grabber.grab(area);
    if (!image) return 1;
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const Rgb c = rgb_at(image, x, y);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
        }
    }
    const double n = static_cast<double>(image->width) * image->height;
    std::printf("%.1f %.1f %.1f\n", sum[0] / n, sum[1] / n, sum[2] / n);
    return 0;
}

int shot(Display* display, Window window, const std::string& out) {
    Grabber grabber(display, window);
    XImage* image = grabber.grab();
    return image && save_ppm(image, out) ? 0 : 1;
}

// Start-up as seen on the screen: from before the window exists to a look that holds.
int watch(Display* display, double interval_ms, double settle_s, double timeout_s,
          const std::string& out) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_s);
    std::optional<Window> window;
    std::optional<Grabber> grabber;
    std::uint64_t last = 0;
    long long held_since = 0;
    bool content = false;
    XImage* held = nullptr;
    for (auto next = Clock::now(); Clock::now() < deadline;
         next += std::chrono::duration_cast<Clock::duration>(
             std::chrono::duration<double, std::milli>(interval_ms))) {
        std::this_thread::sleep_until(next);
        const std::optional<Window> largest = largest_window(display);
        if (!largest) continue;
        if (largest != window) {
            window = largest;
            grabber.emplace(display, *window);
            std::printf("window %lld %lu\n", wall_ms(), *window);
            std::fflush(stdout);
        }
        XImage* image = grabber->grab();
        const long long now = wall_ms();
        if (!image) continue;
        if (!content && !one_colour(image)) {
            content = true;
            std::printf("content %lld\n", now);
            std::fflush(stdout);
        }
        // pixel by pixel: a look counts as held only while every pixel stays as it was
        const std::uint64_t print = fingerprint(image);
        if (print != last || held_since == 0 || !same_pixels(held, image)) {
            last = print;
            held_since = now;
            if (held) XDestroyImage(held);
            held = copy_of(image);
        } else if (content && now - held_since >= settle_s * 1000) {
            std::printf("final %lld\n", held_since);
            if (!out.empty() && held) save_ppm(held, out);
            XDestroyImage(held);
            return 0;
        }
    }
    if (held) XDestroyImage(held);
    std::fprintf(stderr, "no look held for %.0f s within %.0f s\n", settle_s, timeout_s);
    return 1;
}

// ---- acting like a user ---------------------------------------------------------------------

int close_window(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

bool has_xtest(Display* display) {
    int event, error, major, minor;
    if (XTestQueryExtension(display, &event, &error, &major, &minor)) return true;
    std::fprintf(stderr, "the X server has no XTEST extension\n");
    return false;
}

// Moves the pointer to window coordinates.
void point_at(Display* display, Window window, int x, int y) {
    int root_x, root_y;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
    XSync(display, False);
}

int click(Display* display, Window window, int x, int y) {
    if (!has_xtest(display)) return 2;
    point_at(display, window, x, y);
    sleep_ms(30);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    sleep_ms(60);  // a press as long as a quick finger's
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return 0;
}

// Wheel notches at window coordinates: positive scrolls down, negative up.
int scroll(Display* display, Window window, int x, int y, int notches) {
    if (!has_xtest(display)) return 2;
    point_at(display, window, x, y);
    const unsigned int button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XSync(display, False);
        sleep_ms(20);
    }
    return 0;
}

// What a window manager does to minimise a window and to bring it back: unmap it and mark it
// iconic, or map it again and mark it normal.
int minimise(Display* display, Window window, bool down) {
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    const long state[2] = {down ? IconicState : NormalState, None};
    XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    if (down) {
        XUnmapWindow(display, window);
    } else {
        XMapWindow(display, window);
    }
    XSync(display, False);
    return 0;
}

std::optional<KeyCode> key_code(Display* display, const std::string& name) {
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) {
        std::fprintf(stderr, "no key for \"%s\"\n", name.c_str());
        return std::nullopt;
    }
    return code;
}

void focus(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

// `name` is a keysym, or keysyms joined by "+" ("shift+Tab"): held from the first, the last
// pressed.
int key(Display* display, Window window, const std::string& name) {
    std::vector<KeyCode> codes;
    for (std::size_t start = 0;;) {
        const std::size_t plus = name.find('+', start + 1);
        const std::string part =
            name.substr(start, plus == std::string::npos ? plus : plus - start);
        const auto code = key_code(display, part == "shift"  ? "Shift_L"
                                            : part == "ctrl" ? "Control_L"
                                                             : part);
        if (!code) return 2;
        codes.push_back(*code);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    if (!has_xtest(display)) return 2;
    focus(display, window);
    for (const KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XSync(display, False);
    return 0;
}

// Key press to the first frame in which `area` differs. Damage events wake the check as soon
// as the program draws; a short poll covers drawing that reports no damage.
int key_latency(Display* display, Window window, const std::string& name, Rect area,
                double timeout_ms, std::optional<Rect> inner) {
    const auto code = key_code(display, name);
    if (!code || !has_xtest(display)) return 2;
    if (inner && (inner->x < area.x || inner->y < area.y || inner->width <= 0 ||
                  inner->height <= 0 || inner->x + inner->width > area.x + area.width ||
                  inner->y + inner->height > area.y + area.height)) {
        std::fprintf(stderr, "the inner region must lie inside the region\n");
        return 2;
    }
    // the inner region, relative to the region
    const Rect part =
        inner ? Rect{inner->x - area.x, inner->y - area.y, inner->width, inner->height} : Rect{};
    int damage_event = 0, damage_error = 0;
    const bool damage = XDamageQueryExtension(display, &damage_event, &damage_error);
    Damage tracker = damage ? XDamageCreate(display, window, XDamageReportRawRectangles) : 0;
    focus(display, window);
    Grabber grabber(display, window);
    XImage* now = grabber.grab(area);
    if (!now) return 1;
    XImage* before = copy_of(now);
    while (XPending(display)) {
        XEvent ignored;
        XNextEvent(display, &ignored);
    }
    const auto pressed = Clock::now();
    XTestFakeKeyEvent(display, *code, True, CurrentTime);
    XSync(display, False);
    std::optional<double> latency, inner_latency;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!latency || (inner && !inner_latency)) {
        const double waited =
            std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        if (waited > timeout_ms) break;
        poll(&connection, 1, 2);
        while (XPending(display)) {
            XEvent ignored;
            XNextEvent(display, &ignored);
        }
        now = grabber.grab(area);
        if (!now) continue;
        const double at = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        if (!latency && !same_pixels(before, now)) latency = at;
        if (inner && !inner_latency && !same_pixels(before, now, part)) inner_latency = at;
    }
    XTestFakeKeyEvent(display, *code, False, CurrentTime);
    if (tracker) XDamageDestroy(display, tracker);
    XSync(display, False);
    XDestroyImage(before);
    const auto print = [](const std::optional<double>& ms) {
        if (ms) {
            std::printf("%.2f", *ms);
        } else {
            std::printf("miss");
        }
    };
    print(latency);
    if (inner) {
        std::printf(" ");
        print(inner_latency);
    }
    std::printf("\n");
    return 0;
}

// Repaints of the window that reach the X server: damage reports with the same server time
// belong to one repaint.
int count_frames(Display* display, Window window, double seconds) {
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) return 2;
    const Damage tracker = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    // the report of the whole window that comes with a new damage object
    while (XPending(display)) {
        XEvent ignored;
        XNextEvent(display, &ignored);
    }
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    long long repaints = 0;
    double pixels = 0;
    Time last = 0;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        poll(&connection, 1, static_cast<int>(left));
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damage_event + XDamageNotify) continue;
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.timestamp != last) ++repaints;
            last = damage.timestamp;
            pixels += static_cast<double>(damage.area.width) * damage.area.height;
            if (std::getenv("XWIN_RECTS"))
                std::fprintf(stderr, "%lu %d,%d %dx%d\n", damage.timestamp, damage.area.x,
                             damage.area.y, damage.area.width, damage.area.height);
        }
    }
    XDamageDestroy(display, tracker);
    std::printf("%lld %.0f\n", repaints, pixels);
    return 0;
}

// ---- command line ---------------------------------------------------------------------------

double number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
int whole(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
Window window_id(const std::string& text) {
    return std::strtoul(text.c_str(), nullptr, 0);
}
Rect rect_at(const std::vector<std::string>& args, std::size_t first) {
    return {whole(args[first]), whole(args[first + 1]), whole(args[first + 2]),
            whole(args[first + 3])};
}

int run(Display* display, const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const std::size_t n = args.size();
    if (command == "find" && (n == 2 || n == 3)) {
        return find(display, args[1], n == 3 ? number(args[2]) : 0);
    }
    if (command == "find-largest" && n <= 2) {
        return find_largest(display, n == 2 ? number(args[1]) : 0);
    }
    if (command == "painted" && n == 5) {
        return painted(display, window_id(args[1]), number(args[2]), args[3], std::stoll(args[4]));
    }
    if (command == "mean" && n == 2) return mean(display, window_id(args[1]), {});
    if (command == "mean" && n == 6) return mean(display, window_id(args[1]), rect_at(args, 2));
    if (command == "shot" && n == 3) return shot(display, window_id(args[1]), args[2]);
    if (command == "close" && n == 2) return close_window(display, window_id(args[1]));
    if (command == "click" && n == 4) {
        return click(display, window_id(args[1]), whole(args[2]), whole(args[3]));
    }
    if (command == "scroll" && n == 5) {
        return scroll(display, window_id(args[1]), whole(args[2]), whole(args[3]), whole(args[4]));
    }
    if (command == "minimise" && n == 2) return minimise(display, window_id(args[1]), true);
    if (command == "restore" && n == 2) return minimise(display, window_id(args[1]), false);
    if (command == "key" && n == 3) return key(display, window_id(args[1]), args[2]);
    if (command == "keylat" && (n == 8 || n == 12)) {
        return key_latency(display, window_id(args[1]), args[2], rect_at(args, 3), number(args[7]),
                           n == 12 ? std::optional<Rect>(rect_at(args, 8)) : std::nullopt);
    }
    if (command == "frames" && n == 3) {
        return count_frames(display, window_id(args[1]), number(args[2]));
    }
    if (command == "watch" && (n == 1 || n == 4 || n == 5)) {
        return n == 1 ? watch(display, 50, 5, 60, "")
                      : watch(display, number(args[1]), number(args[2]), number(args[3]),
                              n == 5 ? args[4] : "");
    }
    std::fprintf(stderr,
                 "usage: rw2-xwin find|find-largest|painted|mean|shot|close|click|scroll|key|"
                 "minimise|restore|keylat|frames|watch … (see the head of xwin.cpp)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    // Windows come and go while we look; a vanished one is simply not the one we want.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const int code = run(display, std::vector<std::string>(argv + 1, argv + argc));
    XCloseDisplay(display);
    return code;
}
