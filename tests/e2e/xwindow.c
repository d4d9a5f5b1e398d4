// Finds a top-level X window by its title and, on request, asks it to close the way a window
// manager's close button does (WM_PROTOCOLS / WM_DELETE_WINDOW). Under Xvfb there is no window
// manager, so the tests send that message themselves.
//
//   xwindow find <title>    prints the window's id and size; exit 1 when no such window exists
//   xwindow close <title>   sends WM_DELETE_WINDOW to every window with that title
//   xwindow mean <title>    prints the window content's mean red, green and blue (0-255)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int title_is(Display *dpy, Window w, const char *title) {
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char *data = NULL;
    int same = 0;
    if (XGetWindowProperty(dpy, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &rest, &data) ==
            Success &&
        data) {
        same = strcmp((const char *)data, title) == 0;
        XFree(data);
        if (same) return 1;
    }
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name) {
        same = strcmp(name, title) == 0;
        XFree(name);
    }
    return same;
}

enum Action { FIND, CLOSE, MEAN };

static int print_mean(Display *dpy, Window w, const XWindowAttributes *attrs) {
    XImage *image = XGetImage(dpy, w, 0, 0, (unsigned)attrs->width, (unsigned)attrs->height, AllPlanes,
                              ZPixmap);
    if (!image) return 0;
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < attrs->height; y++) {
        for (int x = 0; x < attrs->width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            sum[0] += (double)((pixel & image->red_mask) >> 16);
            sum[1] += (double)((pixel & image->green_mask) >> 8);
            sum[2] += (double)(pixel & image->blue_mask);
        }
    }
    double n = (double)attrs->width * attrs->height;
    printf("%.1f %.1f %.1f\n", sum[0] / n, sum[1] / n, sum[2] / n);
    XDestroyImage(image);
    return 1;
}

static int visit(Display *dpy, Window w, const char *title, enum Action action) {
    int found = 0;
    if (title_is(dpy, w, title)) {
        XWindowAttributes attrs;
        XGetWindowAttributes(dpy, w, &attrs);
        if (action == MEAN) return attrs.map_state == IsViewable && print_mean(dpy, w, &attrs);
        if (action == CLOSE) {
            XEvent ev;
            memset(&ev, 0, sizeof ev);
            ev.xclient.type = ClientMessage;
            ev.xclient.window = w;
            ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
            ev.xclient.data.l[1] = CurrentTime;
            XSendEvent(dpy, w, False, NoEventMask, &ev);
        } else {
            printf("0x%lx %dx%d %s\n", (unsigned long)w, attrs.width, attrs.height,
                   attrs.map_state == IsViewable ? "viewable" : "unmapped");
        }
        return 1;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !(found && action == MEAN); i++)
            found |= visit(dpy, children[i], title, action);
        if (children) XFree(children);
    }
    return found;
}

int main(int argc, char **argv) {
    enum Action action = FIND;
    if (argc == 3 && strcmp(argv[1], "close") == 0) {
        action = CLOSE;
    } else if (argc == 3 && strcmp(argv[1], "mean") == 0) {
        action = MEAN;
    } else if (argc != 3 || strcmp(argv[1], "find") != 0) {
        fprintf(stderr, "usage: %s find|close|mean <title>\n", argv[0]);
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open display\n");
        return 2;
    }
    int found = visit(dpy, DefaultRootWindow(dpy), argv[2], action);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return found ? 0 : 1;
}
