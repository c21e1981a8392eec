"""The X server as the tests see it from outside: root pixels, the root
background, the window manager's close request, a window of another program,
the redraws of a window and XTest input without a process per event, through
libX11, libXdamage and libXtst themselves."""
import ctypes
import ctypes.util
import select
import subprocess
import time

_x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                         ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x.XGetPixel.restype = ctypes.c_ulong
_x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
_x.XDestroyImage.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                          ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XCreatePixmap.restype = ctypes.c_ulong
_x.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint,
                             ctypes.c_uint]
_x.XCreateGC.restype = ctypes.c_void_p
_x.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
_x.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
_x.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int,
                              ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
_x.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
_x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XFreePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

_x.XCreateSimpleWindow.restype = ctypes.c_ulong
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                   ctypes.c_ulong]
_x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XGrabServer.argtypes = [ctypes.c_void_p]
_x.XUngrabServer.argtypes = [ctypes.c_void_p]
_x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_x.XSetErrorHandler.restype = ctypes.c_void_p
_x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
# Windows that cannot be watched (input-only ones, or gone already) are of no
# interest to first_frame: their errors are dropped.
_ignore_errors = _ERROR_HANDLER(lambda dpy, error: 0)
_damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_x.XStringToKeysym.restype = ctypes.c_ulong
_x.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

_ALL_PLANES = 0xFFFFFFFF
_Z_PIXMAP = 2
_CLIENT_MESSAGE = 33
_CREATE_NOTIFY = 16
_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_DAMAGE_REPORT_NON_EMPTY = 3


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class _DamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int), ("timestamp", ctypes.c_ulong),
                ("area", _Rectangle), ("geometry", _Rectangle)]


class _CreateNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("override_redirect", ctypes.c_int)]


class _MapNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("damage", _DamageNotify),
                ("create", _CreateNotify), ("map", _MapNotify), ("pad", ctypes.c_long * 24)]


class Display:
    def __init__(self):
        self.dpy = _x.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("cannot open the X display")
        self.root = _x.XDefaultRootWindow(self.dpy)

    def row(self, x, y, width):
        """(r, g, b) of `width` screen pixels from (x, y) rightwards."""
        return self.rows(self.root, x, y, width, 1)[0]

    def rows(self, drawable, x, y, width, height):
        """The pixels of a rectangle of a window, row by row of (r, g, b)."""
        image = _x.XGetImage(self.dpy, drawable, x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError("cannot read %dx%d at %d,%d" % (width, height, x, y))
        try:
            values = [[_x.XGetPixel(image, i, j) for i in range(width)] for j in range(height)]
        finally:
            _x.XDestroyImage(image)
        return [[((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) for v in row] for row in values]

    def pixel(self, x, y):
        return self.row(x, y, 1)[0]

    def paint_root(self, width, height, base, blocks):
        """Makes the desktop background `base` with (x, y, w, h, colour) blocks;
        the server repaints it from the pixmap whenever it shows through."""
        depth = _x.XDefaultDepth(self.dpy, 0)
        pixmap = _x.XCreatePixmap(self.dpy, self.root, width, height, depth)
        gc = _x.XCreateGC(self.dpy, pixmap, 0, None)
        for (x, y, w, h, (r, g, b)) in [(0, 0, width, height, base)] + list(blocks):
            _x.XSetForeground(self.dpy, gc, (r << 16) | (g << 8) | b)
            _x.XFillRectangle(self.dpy, pixmap, gc, x, y, w, h)
        _x.XSetWindowBackgroundPixmap(self.dpy, self.root, pixmap)
        _x.XClearWindow(self.dpy, self.root)
        _x.XFreeGC(self.dpy, gc)
        _x.XFreePixmap(self.dpy, pixmap)
        _x.XSync(self.dpy, 0)

    def request_close(self, window):
        """What a window manager sends for the close box or Alt+F4."""
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = _x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = _x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        _x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        _x.XFlush(self.dpy)

    def make_window(self, x, y, width, height, name):
        """A plain window of another program, mapped; for taking the focus."""
        window = _x.XCreateSimpleWindow(self.dpy, self.root, x, y, width, height, 0, 0,
                                        0xFFFFFF)
        _x.XStoreName(self.dpy, window, name.encode())
        _x.XMapWindow(self.dpy, window)
        _x.XSync(self.dpy, 0)
        return window

    def destroy_window(self, window):
        _x.XDestroyWindow(self.dpy, window)
        _x.XSync(self.dpy, 0)

    def close(self):
        _x.XCloseDisplay(self.dpy)

    def move_pointer(self, x, y):
        """The pointer to (x, y), as a mouse moves it; sent at once."""
        _xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        _x.XFlush(self.dpy)

    def key(self, name, press=True):
        """A key named by its X keysym ("a", "BackSpace") goes down or up."""
        code = _x.XKeysymToKeycode(self.dpy, _x.XStringToKeysym(name.encode()))
        _xtst.XTestFakeKeyEvent(self.dpy, code, 1 if press else 0, 0)
        _x.XFlush(self.dpy)


def first_frame(start, name, width, height, timeout=20.0):
    """Calls start() to start a program and returns its window called `name`
    and that window's first frame (rows of pixels, `width` by `height`), read
    with the server grabbed as soon as the first drawing into the window is
    reported, so that no later frame can come in between."""
    display = Display()
    dpy = display.dpy
    base, error = ctypes.c_int(), ctypes.c_int()
    if not _damage.XDamageQueryExtension(dpy, ctypes.byref(base), ctypes.byref(error)):
        raise RuntimeError("no DAMAGE extension")
    _x.XSelectInput(dpy, display.root, _SUBSTRUCTURE_NOTIFY_MASK)
    _x.XSync(dpy, 0)
    earlier = _x.XSetErrorHandler(ctypes.cast(_ignore_errors, ctypes.c_void_p))
    start()
    window, frame = None, None
    event = _Event()
    end = time.monotonic() + timeout
    try:
        while frame is None:
            while not _x.XPending(dpy):
                if time.monotonic() > end:
                    raise RuntimeError("no frame of %r was drawn" % name)
                select.select([_x.XConnectionNumber(dpy)], [], [], 0.05)
            _x.XNextEvent(dpy, ctypes.byref(event))
            if event.create.type == _CREATE_NOTIFY and not event.create.override_redirect:
                # Watched from its creation on, so that no drawing slips past.
                _damage.XDamageCreate(dpy, event.create.window, _DAMAGE_REPORT_NON_EMPTY)
            elif event.map.type == _MAP_NOTIFY and window is None:
                title = ctypes.c_char_p()
                if _x.XFetchName(dpy, event.map.window, ctypes.byref(title)) and title.value:
                    if title.value.decode() == name:
                        window = event.map.window
                    _x.XFree(title)
            elif event.damage.type == base.value and window is not None and event.damage.drawable == window:
                _x.XGrabServer(dpy)
                try:
                    frame = display.rows(window, 0, 0, width, height)
                finally:
                    _x.XUngrabServer(dpy)
                    _x.XFlush(dpy)
    finally:
        display.close()
        _x.XSetErrorHandler(earlier)
    return window, frame


class Redraws:
    """Collects the rectangles that are drawn into a window (and its children
    without windows of their own: all of a GTK window) from now on."""

    def __init__(self, window):
        self.display = Display()
        base, error = ctypes.c_int(), ctypes.c_int()
        if not _damage.XDamageQueryExtension(self.display.dpy, ctypes.byref(base),
                                             ctypes.byref(error)):
            raise RuntimeError("no DAMAGE extension")
        self.event_type = base.value  # XDamageNotify is the first event
        self.damage = _damage.XDamageCreate(self.display.dpy, window, 0)  # raw rectangles
        _x.XSync(self.display.dpy, 0)
        self.taken()

    def taken(self):
        """The rectangles (x, y, w, h) drawn since the last call."""
        _x.XSync(self.display.dpy, 0)
        rectangles = []
        event = _Event()
        while _x.XPending(self.display.dpy):
            _x.XNextEvent(self.display.dpy, ctypes.byref(event))
            if event.damage.type == self.event_type:
                a = event.damage.area
                rectangles.append((a.x, a.y, a.width, a.height))
        return rectangles

    def close(self):
        _damage.XDamageDestroy(self.display.dpy, self.damage)
        self.display.close()


def program_window(pid, timeout=20):
    """The visible window called "Kolorvik" of the process pid, waited for, and
    the screen position of its client area's top-left corner."""
    window = subprocess.run(["xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid",
                             str(pid), "--name", "^Kolorvik$"],
                            capture_output=True, text=True, timeout=timeout).stdout.split()[0]
    info = dict(line.strip().split(":", 1) for line in subprocess.run(
        ["xwininfo", "-id", window], capture_output=True, text=True).stdout.splitlines()
        if ":" in line)
    return window, int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
