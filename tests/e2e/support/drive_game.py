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
import sys
import time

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
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xdamage = ctypes.cdll.LoadLibrary("libXdamage.so.1")
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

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


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("key", KeyEvent), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("drive_game: cannot open the display")
window = int(sys.argv[1], 0)
WM_PROTOCOLS = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)


def send_protocol_message(protocol, stamp):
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
        sys.exit("drive_game: the message could not be sent")
    x11.XFlush(display)


class FrameFollower:
    """Follows the frames the game runs."""

    def __init__(self):
        self.ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
        self.pings_sent = 0
        # The game sends its answers to the root window, to whoever listens for changes of the root's children.
        x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
        # Key presses too: a copy of each one the server delivers to the window (see press_delivered).
        x11.XSelectInput(display, window, STRUCTURE_NOTIFY_MASK | KEY_PRESS_MASK)
        self.keys_delivered = set()
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not xdamage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
            sys.exit("drive_game: the X server has no DAMAGE extension")
        self.damage_notify = event_base.value + DAMAGE_NOTIFY
        # Every drawing into the window is reported; reports are only looked at while waiting for a frame.
        xdamage.XDamageCreate(display, window, DAMAGE_REPORT_RAW_RECTANGLES)
        x11.XSync(display, 0)

    def next_frame_drawn(self):
        """Returns once the game has read everything sent before the call and drawn the frame that read it; ends
        the program when the game runs no frame in time or its window goes away."""
        self.pings_sent += 1
        stamp = self.pings_sent
        send_protocol_message(self.ping, stamp)
        deadline = time.monotonic() + FRAME_WAIT_SECONDS
        answered = False
        seen = XEvent()
        while True:
            while x11.XPending(display):
                x11.XNextEvent(display, ctypes.byref(seen))
                if (seen.type == CLIENT_MESSAGE and seen.client.message_type == WM_PROTOCOLS and
                        seen.client.data[0] == self.ping and seen.client.data[1] == stamp):
                    answered = True
                elif answered and seen.type == self.damage_notify:
                    return
                elif seen.type == KEY_PRESS:
                    self.keys_delivered.add(seen.key.keycode)
                elif seen.type == DESTROY_NOTIFY and seen.client.window == window:
                    sys.exit("drive_game: the game's window went away")
            left = deadline - time.monotonic()
            if left <= 0:
                what = "drew nothing" if answered else "read no events"
                sys.exit(f"drive_game: the game {what} within {FRAME_WAIT_SECONDS} s")
            select.select([x11.XConnectionNumber(display)], [], [], min(left, 1.0))


def keycode_of(name):
    keysym = x11.XStringToKeysym(name.encode())
    keycode = x11.XKeysymToKeycode(display, keysym) if keysym else 0
    if keycode == 0:
        sys.exit(f"drive_game: no key '{name}' on this keyboard")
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
    let go for a frame and made again. Ends the program, with the key let go, when every try was dropped."""
    for attempt in range(PRESS_TRIES):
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
            print(f"drive_game: the X server dropped the press of {name}; pressed again", file=sys.stderr)
            frames.next_frame_drawn()
            time.sleep(GAP_SECONDS)
    sys.exit(f"drive_game: the X server dropped the press of {name} {PRESS_TRIES} times")


def hold(press, keycode=None, name=""):
    """Holds a key or button down for HOLD_SECONDS and a frame, then lets it go for a frame."""
    frames = FrameFollower()
    try:
        press_delivered(frames, press, keycode, name, HOLD_SECONDS)
    finally:
        # Also when the window went away meanwhile: a key left down on the server would reach the next game.
        press(False)
    frames.next_frame_drawn()
    time.sleep(GAP_SECONDS)


action, arguments = sys.argv[2], sys.argv[3:]
if action == "keys":
    frames = FrameFollower()
    for name in arguments:
        keycode = keycode_of(name)
        press_delivered(frames, lambda down: key(keycode, down), keycode, name, 0)
        key(keycode, False)
        frames.next_frame_drawn()
        time.sleep(GAP_SECONDS)
elif action == "hold":
    held = keycode_of(arguments[0])
    hold(lambda down: key(held, down), held, arguments[0])
elif action == "button":
    hold(lambda down: button(int(arguments[0]), down))
elif action == "frames":
    frames = FrameFollower()
    for _ in range(int(arguments[0])):
        frames.next_frame_drawn()
elif action == "close":
    send_protocol_message(x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0), 0)  # 0: CurrentTime
else:
    sys.exit(f"drive_game: unknown action '{action}'")
x11.XCloseDisplay(display)
