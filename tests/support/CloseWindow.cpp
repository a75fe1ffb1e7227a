// Asks an X window to close, as a window manager's close button does: sends
// it the WM_DELETE_WINDOW message of the WM_PROTOCOLS that the window takes
// part in. The window's program decides what to do, as it would on a desktop.
//
//   moxgui_close_window WINDOW
//
// WINDOW is the window's identifier, as xdotool prints it.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const Window window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "%s: not a window identifier: %s\n", argv[0], argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &request);
    // Waits for the server to take the request; a window that is gone ends
    // this program with the X error.
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
