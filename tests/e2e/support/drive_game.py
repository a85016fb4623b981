# Drives a game window from outside, in step with the game's frames:
#   drive_game.py <window id> keys <key> [key...]   types the keys on the X server (through XTest, as a keyboard
#       would) into the window, which has the focus; each is held until the game has run a whole frame with it
#       down, and released until it has run one with it up. Keys by X keysym name: a, Return, grave, F10, space.
#   drive_game.py <window id> hold <key>             holds the key down for 300 ms, as a player's press, and at least
#       until the game has run a whole frame with it down; then releases it until it has run one with it up.
#   drive_game.py <window id> button <number>        the same for a mouse button (1 left, 3 right) where the
#       pointer is.
#   drive_game.py <window id> frames <count>         returns once the game has drawn that many more frames.
#   drive_game.py <window id> close                  asks the window to close the way a window manager's close
#       button does, by sending it WM_DELETE_WINDOW (no window manager runs here).
#   drive_game.py <window id> move <x> <y>           moves the pointer to x, y of the window.
#   drive_game.py 0 grab <file>                      writes what the X screen shows as a PNG file.
#   drive_game.py serve                              reads commands "<window id> <action> [arguments...]", one a
#       line, from stdin and answers each with a line "ok" or "fail <why>", after a line "note <text>" for each
#       thing it noticed on the way. A script drives a whole game through one such driver (game_session.sh): a
#       start of Python and of its X connection for every key cost as much CPU as the game drawing meanwhile.
#
# The game reads its input once per frame: a key pressed and released within one frame is lost, and a frame of a
# sanitizer build on a busy machine can take a second. So instead of holding each key for a fixed time, the game's
# frames are followed:
#   - SDL answers a window manager's _NET_WM_PING while it reads its window's events at the start of a frame; X
#     delivers events in order, so the answer to a ping sent after a key comes once the key has been read;
#   - each frame ends by drawing the window, which the X server reports through its DAMAGE extension; the game's
#     requests are handled in order too, so the first report after the answer is of the frame that read the key.
# The X server can drop a key press: while an SDL window has the focus it takes some presses for repeats of a key
# it believes held, and with repeat off (game_session.sh) a repeat is not delivered. Every press is therefore
# watched on its way to the window (the server hands each client that asks a copy of it), and pressed again after
# a release when no copy came.
# A window that goes away meanwhile (the game ended) ends the wait at once.
import ctypes
import os
import select
import struct
import sys
import time
import zlib

# A minute on a quiet machine, stretched as the scripts' waits are (see game_session.sh), up to five minutes.
FRAME_WAIT_SECONDS = min(60 * int(os.environ.get("E2E_WAIT_SCALE", "1")), 300)
# After a key's release, before the next key goes down: the developer console takes keys at most every 35 ms.
GAP_SECONDS = 0.1

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
x11.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
x11.XSetErrorHandler.restype = ctypes.c_void_p
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xdamage = ctypes.cdll.LoadLibrary("libXdamage.so.1")
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
xdamage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

KEY_PRESS = 2
KEY_PRESS_MASK = 1 << 0
CLIENT_MESSAGE = 33
DESTROY_NOTIFY = 17
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_RAW_RECTANGLES = 0
DAMAGE_NOTIFY = 0


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class KeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
Z_PIXMAP = 2


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("key", KeyEvent), ("pad", ctypes.c_long * 24)]

class Failure(Exception):
    """What keeps a command from being done: the one-shot driver ends with it, the serving one answers with it."""


# What was noticed on the way that did not stop the command (a dropped press made again).
NOTES = []

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("drive_game: cannot open the display")
WM_PROTOCOLS = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
PING = x11.XInternAtom(display, b"_NET_WM_PING", 0)
# The game sends its answers to the root window, to whoever listens for changes of the root's children.
x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
_event_base, _error_base = ctypes.c_int(), ctypes.c_int()
if not xdamage.XDamageQueryExtension(display, ctypes.byref(_event_base), ctypes.byref(_error_base)):
    sys.exit("drive_game: the X server has no DAMAGE extension")
DAMAGE_NOTIFY_EVENT = _event_base.value + DAMAGE_NOTIFY

# Xlib's own handler ends the program at the first error. For a driver that serves a whole script, a window that
# went away between two commands (the game ended, or made a new one) only fails the command that named it.
X_ERRORS = []


@X_ERROR_HANDLER
def remember_x_error(_display, _event):
    X_ERRORS.append(1)
    return 0


x11.XSetErrorHandler(remember_x_error)


def synced():
    """Waits until the server has handled every request sent; raises when one of them named a window gone."""
    X_ERRORS.clear()
    x11.XSync(display, 0)
    if X_ERRORS:
        X_ERRORS.clear()
        raise Failure("the game's window went away")


def send_protocol_message(window, protocol, stamp):
    """Sends the window a WM_PROTOCOLS message, as a window manager does."""
    event = XEvent()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = WM_PROTOCOLS
    event.client.format = 32
    event.client.data[0] = protocol
    event.client.data[1] = stamp
    event.client.data[2] = window
    if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        raise Failure("the message could not be sent")
    synced()


class FrameFollower:
    """Follows the frames the game runs in one window. The events of every window followed come through the one
    connection: each follower keeps what concerns its own window."""

    pings_sent = 0

    def __init__(self, window):
        self.window = window
        self.gone = False
        self.keys_delivered = set()
        self.damage = 0
        # Key presses too: a copy of each one the server delivers to the window (see press_delivered).
        x11.XSelectInput(display, window, STRUCTURE_NOTIFY_MASK | KEY_PRESS_MASK)
        synced()

    def __enter__(self):
        """For the time of one command, every drawing into the window is reported. Between commands nothing is:
        reports of the frames drawn while the script did something else would only have to be read and let go."""
        self.catch_up()
        self.damage = xdamage.XDamageCreate(display, self.window, DAMAGE_REPORT_RAW_RECTANGLES)
        synced()
        return self

    def __exit__(self, *_):
        if self.damage:
            xdamage.XDamageDestroy(display, self.damage)
            self.damage = 0
        X_ERRORS.clear()
        x11.XSync(display, 0)
        X_ERRORS.clear()
        return False

    def handle(self, seen):
        """Keeps what the event says about this window; returns whether it reports a drawing into it."""
        if seen.type == KEY_PRESS and seen.key.window == self.window:
            self.keys_delivered.add(seen.key.keycode)
        elif seen.type == DESTROY_NOTIFY and seen.client.window == self.window:
            self.gone = True
        # A damage report names the drawable where a client message names its window.
        return seen.type == DAMAGE_NOTIFY_EVENT and seen.client.window == self.window

    def catch_up(self):
        """Reads every event the server sent up to now, so that a wait that follows sees only what comes after: a
        press delivered long ago, a drawing reported before."""
        read_every_event()
        if self.gone:
            raise Failure("the game's window went away")

    def next_frame_drawn(self):
        """Returns once the game has read everything sent before the call and drawn the frame that read it; raises
        when the game runs no frame in time or its window goes away."""
        FrameFollower.pings_sent += 1
        stamp = FrameFollower.pings_sent
        send_protocol_message(self.window, PING, stamp)
        deadline = time.monotonic() + FRAME_WAIT_SECONDS
        answered = False
        seen = XEvent()
        while True:
            while x11.XPending(display):
                x11.XNextEvent(display, ctypes.byref(seen))
                if (seen.type == CLIENT_MESSAGE and seen.client.message_type == WM_PROTOCOLS and
                        seen.client.data[0] == PING and seen.client.data[1] == stamp):
                    answered = True
                elif self in handed_over(seen) and answered:
                    return
                if self.gone:
                    raise Failure("the game's window went away")
            left = deadline - time.monotonic()
            if left <= 0:
                what = "drew nothing" if answered else "read no events"
                raise Failure(f"the game {what} within {FRAME_WAIT_SECONDS} s")
            select.select([x11.XConnectionNumber(display)], [], [], min(left, 1.0))


def keycode_of(name):
    keysym = x11.XStringToKeysym(name.encode())
    keycode = x11.XKeysymToKeycode(display, keysym) if keysym else 0
    if keycode == 0:
        raise Failure(f"no key '{name}' on this keyboard")
    return keycode


def key(keycode, down):
    xtst.XTestFakeKeyEvent(display, keycode, 1 if down else 0, 0)
    x11.XSync(display, 0)


def button(number, down):
    xtst.XTestFakeButtonEvent(display, number, 1 if down else 0, 0)
    x11.XSync(display, 0)


HOLD_SECONDS = 0.3
PRESS_TRIES = 3


def press_delivered(frames, press, keycode, name, hold_seconds):
    """Presses (press(True)) and holds for hold_seconds, until the game has drawn a frame after reading the press.
    For a key (keycode not None) until the server has also delivered the press to the window: a dropped press is
    let go for a frame and made again. Raises, with the key let go, when every try was dropped."""
    for attempt in range(PRESS_TRIES):
        frames.catch_up()
        frames.keys_delivered.discard(keycode)
        press(True)
        time.sleep(hold_seconds)
        frames.next_frame_drawn()
        if keycode is None or keycode in frames.keys_delivered:
            return
        # Still held: a press delivered this late is read in this frame, and no second press is made.
        frames.next_frame_drawn()
        if keycode in frames.keys_delivered:
            return
        press(False)
        if attempt + 1 < PRESS_TRIES:
            NOTES.append(f"the X server dropped the press of {name}; pressed again")
            frames.next_frame_drawn()
            time.sleep(GAP_SECONDS)
    raise Failure(f"the X server dropped the press of {name} {PRESS_TRIES} times")


def hold(frames, press, keycode=None, name=""):
    """Holds a key or button down for HOLD_SECONDS and a frame, then lets it go for a frame."""
    try:
        press_delivered(frames, press, keycode, name, HOLD_SECONDS)
    finally:
        # Also when the window went away meanwhile: a key left down on the server would reach the next game.
        press(False)
    frames.next_frame_drawn()
    time.sleep(GAP_SECONDS)


def grab_screen(path):
    """Writes what the X screen shows as a PNG: 8-bit RGB, every row unfiltered, at zlib's fastest level. Taking it
    here spares a start of ImageMagick a grab, and pixels.py reads such a file without one."""
    screen = x11.XDefaultScreen(display)
    width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    image_pointer = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height, 0xFFFFFFFF, Z_PIXMAP)
    if not image_pointer:
        raise Failure("the screen could not be read")
    image = image_pointer.contents
    try:
        layout = (image.bits_per_pixel, image.byte_order, image.red_mask, image.green_mask, image.blue_mask)
        if layout != (32, 0, 0xFF0000, 0x00FF00, 0x0000FF):
            raise Failure(f"the screen's pixels are laid out in a way not handled here: {layout}")
        stride = image.bytes_per_line
        data = ctypes.string_at(image.data, stride * height)
    finally:
        x11.XFree(image.data)
        x11.XFree(image_pointer)
    # Each pixel is blue, green, red and a spare byte in memory: the channels picked out, a filter byte of 0 before
    # each row.
    rows = bytearray((width * 3 + 1) * height)
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        start = y * (width * 3 + 1) + 1
        rows[start:start + width * 3:3] = row[2::4]
        rows[start + 1:start + width * 3:3] = row[1::4]
        rows[start + 2:start + width * 3:3] = row[0::4]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 1)) + chunk(b"IEND", b""))
    temporary = f"{path}.part"
    with open(temporary, "wb") as file:
        file.write(png)
    os.replace(temporary, path)


# The followers of every window a command has named, by window. A new game's window can get the number of the
# window of a game that ended: the old window's end must reach its follower, whichever follower reads it.
FOLLOWERS = {}


def handed_over(seen):
    """Hands the event to every follower; returns those it reports a drawing to."""
    return [frames for frames in FOLLOWERS.values() if frames.handle(seen)]


def read_every_event():
    """Reads every event the server sent up to now and hands each over."""
    x11.XSync(display, 0)
    seen = XEvent()
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(seen))
        handed_over(seen)


def follower_of(window):
    """The follower of the window, made at the first command that names it, and again when the window of that
    number went away since."""
    read_every_event()
    frames = FOLLOWERS.get(window)
    if frames is None or frames.gone:
        frames = FOLLOWERS[window] = FrameFollower(window)
    return frames


def run(window, action, arguments):
    """Does one command; raises Failure when it cannot be done."""
    if action == "close":
        send_protocol_message(window, x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0), 0)  # 0: CurrentTime
        return
    if action == "grab":
        grab_screen(arguments[0])
        return
    if action == "move":
        # The pointer to x, y of the window, as a mouse moves it.
        x11.XWarpPointer(display, 0, window, 0, 0, 0, 0, int(arguments[0]), int(arguments[1]))
        synced()
        return
    if action not in ("keys", "hold", "button", "frames"):
        raise Failure(f"unknown action '{action}'")
    with follower_of(window) as frames:
        if action == "keys":
            for name in arguments:
                keycode = keycode_of(name)
                try:
                    press_delivered(frames, lambda down: key(keycode, down), keycode, name, 0)
                finally:
                    key(keycode, False)
                frames.next_frame_drawn()
                time.sleep(GAP_SECONDS)
        elif action == "hold":
            held = keycode_of(arguments[0])
            hold(frames, lambda down: key(held, down), held, arguments[0])
        elif action == "button":
            hold(frames, lambda down: button(int(arguments[0]), down))
        else:
            for _ in range(int(arguments[0])):
                frames.next_frame_drawn()


def serve():
    """Answers the commands of stdin, one a line, until it ends."""
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        NOTES.clear()
        try:
            if len(words) < 2:
                raise Failure(f"no action in '{line.strip()}'")
            run(int(words[0], 0), words[1], words[2:])
            answer = "ok"
        except (Failure, ValueError, IndexError) as failure:
            answer = f"fail {failure}"
        for text in NOTES:
            print(f"note {text}")
        print(answer, flush=True)


if sys.argv[1] == "serve":
    serve()
else:
    try:
        run(int(sys.argv[1], 0), sys.argv[2], sys.argv[3:])
    except Failure as failure:
        for text in NOTES:
            print(f"drive_game: {text}", file=sys.stderr)
        sys.exit(f"drive_game: {failure}")
    for text in NOTES:
        print(f"drive_game: {text}", file=sys.stderr)
x11.XCloseDisplay(display)
