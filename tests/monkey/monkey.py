#!/usr/bin/env python3
"""A seeded random-input run of the whole program.

Starts the program (built with AddressSanitizer and UBSan) on its own X server (Xvfb) with the
openbox window manager and gives it random but reproducible keyboard and mouse input through
xdotool: menu access keys, Enter, Escape, Tab, the notation's characters, clicks anywhere in any
of its windows (menus included), drags, and pastes while xclip owns the clipboard or the X
selection with text or with data that is no text, and while nothing owns them. The program is
started again whenever it ends by itself with exit status 0 (Archivo > Salir, or its window
closed with Alt+F4) and no sanitizer report.

The run fails on a crash, an exit status other than 0, any sanitizer report, and a window that
does not answer the window manager's ping (_NET_WM_PING) within 5 seconds. The seed is printed
first; a failure prints the steps since the program last started, the program's output and
leaves a screenshot.

Usage: monkey.py PROGRAM [--seconds N] [--seed N] [--suppressions FILE] [--work-dir DIR]
                 [--shot PNG] [--verbose]
TECLORIA_MONKEY_SEED and TECLORIA_MONKEY_SECONDS set the seed and the length as well.
"""

import argparse
import ctypes
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PING_TIMEOUT = 5.0
PING_EVERY = 1.0
MAIN_CAPTION = "Tecloria 1.0"
SANITIZER_MARKERS = (
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer",
    "runtime error:",
    "UndefinedBehaviorSanitizer",
    "WARNING: AddressSanitizer",
)


class Failure(Exception):
    pass


# ---- _NET_WM_PING through libX11 ----


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
# Qt sends its answer to the root window for clients that select StructureNotify there.
STRUCTURE_NOTIFY_MASK = 1 << 17


class Pinger:
    """Asks a window to answer _NET_WM_PING, as a window manager does to find hung programs."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        # A window can go away between the search and the ping (the program is closing): the
        # X error that follows is no failure, and Xlib's default handler would end this script.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.ignore_errors = handler_type(lambda display, error: 0)
        x.XSetErrorHandler.argtypes = [handler_type]
        x.XSetErrorHandler(self.ignore_errors)
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure(f"cannot open display {display} for the ping")
        self.root = x.XDefaultRootWindow(self.dpy)
        self.protocols = x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping_atom = x.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        x.XSelectInput(self.dpy, self.root, STRUCTURE_NOTIFY_MASK)
        self.fd = x.XConnectionNumber(self.dpy)
        self.token = 1000

    def ping(self, window, timeout):
        """True when the window answers within timeout seconds."""
        self.token += 1
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.protocols
        event.xclient.format = 32
        event.xclient.data[0] = self.ping_atom
        event.xclient.data[1] = self.token
        event.xclient.data[2] = window
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)
        deadline = time.monotonic() + timeout
        while True:
            while self.x.XPending(self.dpy):
                got = XEvent()
                self.x.XNextEvent(self.dpy, ctypes.byref(got))
                c = got.xclient
                if (got.type == CLIENT_MESSAGE and c.message_type == self.protocols and
                        c.data[0] == self.ping_atom and c.data[1] == self.token):
                    return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([self.fd], [], [], min(left, 0.1))


# ---- The run ----


class Monkey:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = args.work_dir or tempfile.mkdtemp(prefix="tecloria-monkey.")
        os.makedirs(self.work, exist_ok=True)
        self.children = []
        self.owners = []  # xclip processes that own the clipboard or the X selection
        self.app = None
        self.app_log = None
        self.main_window = None
        self.steps = []  # steps since the program last started
        self.earlier = []  # the last steps of the runs before
        self.starts = 0
        self.seen = set()  # the captions of the windows clicked
        self.shown = set()  # the captions of the windows besides the main window that showed
        self.step_count = 0
        self.t0 = time.monotonic()

    # -- helpers --

    def log_step(self, text):
        self.step_count += 1
        self.steps.append(f"{time.monotonic() - self.t0:7.2f}s #{self.step_count} {text}")
        if self.args.verbose:
            print(self.steps[-1], flush=True)

    def run(self, *command, check=False, timeout=10, **kw):
        return subprocess.run(command, env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, check=check,
                              timeout=timeout, **kw)

    def xdotool(self, *arguments):
        try:
            return self.run("xdotool", *arguments).stdout
        except subprocess.TimeoutExpired:
            return ""

    def start_x(self):
        read_end, write_end = os.pipe()
        xvfb_log = open(os.path.join(self.work, "xvfb.log"), "w")
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write_end,), stdout=xvfb_log, stderr=xvfb_log)
        self.children.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
            if time.monotonic() > deadline or xvfb.poll() is not None:
                break
        os.close(read_end)
        if not number.strip():
            raise Failure("Xvfb did not start")
        display = ":" + number.decode().strip()

        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "runtime")
        stubs = os.path.join(self.work, "bin")
        for folder in (home, runtime, stubs):
            os.makedirs(folder, exist_ok=True)
        os.chmod(runtime, 0o700)
        # Links and mail addresses the program hands to the desktop go to a log, not a browser.
        opener = os.path.join(stubs, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\necho "$@" >> "{self.work}/opened.log"\n')
        os.chmod(opener, 0o755)

        env = {k: v for k, v in os.environ.items()
               if k not in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                            "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS",
                            "WAYLAND_DISPLAY", "BROWSER", "DEFAULT_BROWSER")}
        env.update(DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8",
                   LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb", PATH=stubs + ":" + env["PATH"])
        self.env = env
        self.display = display

        self.start_wm()
        self.pinger = Pinger(display)

    def app_env(self):
        env = dict(self.env)
        supp = self.args.suppressions
        env["ASAN_OPTIONS"] = "detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=99"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
        env["LSAN_OPTIONS"] = (f"suppressions={supp}:" if supp else "") + "print_suppressions=0"
        # No sound server: listening finds none, and neither reaches the desktop's nor starts one.
        env["PULSE_SERVER"] = "unix:" + os.path.join(self.work, "no-sound-server", "native")
        env["PULSE_CLIENTCONFIG"] = "/dev/null"
        return env

    def start_app(self):
        self.starts += 1
        self.earlier = (self.earlier + self.steps)[-30:]
        self.steps = []
        self.log_step(f"start the program (start {self.starts})")
        self.app_log_path = os.path.join(self.work, f"program-{self.starts}.log")
        self.app_log = open(self.app_log_path, "w")
        self.app = subprocess.Popen([self.args.program], env=self.app_env(),
                                    cwd=self.env["HOME"], stdout=self.app_log,
                                    stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        self.main_window = None
        while self.main_window is None:
            self.check_alive()
            ids = [i for i in self.program_window_ids()
                   if self.xdotool("getwindowname", i).strip() == MAIN_CAPTION]
            if ids:
                self.main_window = int(ids[0])
            elif time.monotonic() > deadline:
                raise Failure("the main window did not show within 60 s")
            else:
                time.sleep(0.1)
        self.xdotool("windowactivate", "--sync", str(self.main_window))
        self.last_ping = time.monotonic()

    def program_output(self):
        try:
            with open(self.app_log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def sanitizer_report(self):
        output = self.program_output()
        return any(marker in output for marker in SANITIZER_MARKERS)

    def start_wm(self):
        wm_log = open(os.path.join(self.work, "openbox.log"), "a")
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=wm_log,
                                   stderr=wm_log)
        self.children.append(self.wm)
        deadline = time.monotonic() + 20
        while "window id" not in self.run("xprop", "-root",
                                          "_NET_SUPPORTING_WM_CHECK").stdout:
            if time.monotonic() > deadline or self.wm.poll() is not None:
                raise Failure("openbox did not start")
            time.sleep(0.1)

    def check_alive(self):
        """Restarts the program when it ended properly; fails when it did not."""
        if self.wm.poll() is not None:  # the input reached the window manager's own menu
            self.log_step("openbox ended: starting it again")
            self.start_wm()
        if self.app is None or self.app.poll() is None:
            if self.app is not None and self.sanitizer_report():
                try:  # let the sanitizer finish writing its report
                    self.app.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    pass
                raise Failure("a sanitizer reported a fault while the program runs")
            return
        code = self.app.returncode
        self.app_log.close()
        if code != 0:
            how = f"signal {-code}" if code < 0 else f"exit status {code}"
            raise Failure(f"the program ended with {how}")
        if self.sanitizer_report():
            raise Failure("the program ended with a sanitizer report")
        self.log_step("the program ended (exit status 0): starting it again")
        self.app = None
        self.start_app()

    def ping(self):
        if self.app is None or self.app.poll() is not None:
            return
        if not self.pinger.ping(self.main_window, PING_TIMEOUT):
            if self.app.poll() is not None:
                return  # it ended meanwhile; check_alive tells how
            raise Failure(f"the main window did not answer a ping within {PING_TIMEOUT:g} s")
        self.last_ping = time.monotonic()

    def program_window_ids(self):
        """The program's mapped windows, menus and dialogs included."""
        # Qt names every window's class after the program and marks it with the process id;
        # xdotool's own --pid filter lets windows without a process id through (the window
        # manager's frames and the root), so the id is checked here.
        ids = self.xdotool("search", "--onlyvisible", "--classname", "^tecloria$").split()
        return [i for i in ids if self.run("xprop", "-id", i, "_NET_WM_PID").stdout
                .split("=")[-1].strip() == str(self.app.pid)]

    def windows(self):
        """The program's windows with their geometry."""
        found = []
        for wid in self.program_window_ids():
            if int(wid) != self.main_window:
                self.shown.add(self.xdotool("getwindowname", wid).strip())
            shell = self.xdotool("getwindowgeometry", "--shell", wid)
            values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
            try:
                x, y = int(values["X"]), int(values["Y"])
                w, h = int(values["WIDTH"]), int(values["HEIGHT"])
            except (KeyError, ValueError):
                continue
            if w > 2 and h > 2:
                found.append((wid, x, y, w, h))
        return found

    def point(self):
        windows = self.windows()
        if not windows:
            return None
        # Menus, message boxes and dialogs get more than their share, as a user's clicks do.
        others = [w for w in windows if int(w[0]) != self.main_window]
        wid, x, y, w, h = self.rng.choice(others if others and self.rng.random() < 0.7
                                          else windows)
        return wid, x + self.rng.randrange(w), y + self.rng.randrange(h)

    # -- the actions --

    def notation(self):
        alphabet = "12345678 abcdefg#.-\n" + "1234 cdeg#.-"
        return "".join(self.rng.choice(alphabet) for _ in range(self.rng.randint(1, 10)))

    def act_type(self):
        text = self.notation()
        self.log_step(f"type {text!r}")
        self.xdotool("type", "--delay", "4", text)

    def act_key(self):
        key = self.rng.choice([
            "Return", "Escape", "Tab", "shift+Tab", "Up", "Down", "Left", "Right", "Home",
            "End", "BackSpace", "Delete", "space", "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v",
            "shift+Insert", "ctrl+shift+Insert", "ctrl+z", "ctrl+shift+z", "shift+End",
            "shift+Home", "Menu", "F10", "alt"])
        self.log_step(f"key {key}")
        self.xdotool("key", key)

    def act_access_key(self):
        # Any letter with Alt: the menus' access keys, whatever menus there are, and the rest.
        keys = [f"alt+{self.rng.choice('abcdefghijklmnopqrstuvwxyz')}"]
        if self.rng.random() < 0.4:  # on to the neighbouring menus
            keys += [self.rng.choice(["Right", "Left"])] * self.rng.randint(1, 3)
        if self.rng.random() < 0.8:
            keys.append(self.rng.choice("abcdefghijklmnopqrstuvwxyz"))
        if self.rng.random() < 0.3:
            keys.append(self.rng.choice(["Return", "Escape", "Down", "Right"]))
        self.log_step("keys " + " ".join(keys))
        self.xdotool("key", "--delay", "30", *keys)

    def act_click(self):
        where = self.point()
        if where is None:
            return
        wid, x, y = where
        button = self.rng.choices(["1", "2", "3"], weights=[8, 1, 1])[0]
        repeat = "2" if self.rng.random() < 0.15 else "1"
        name = self.xdotool("getwindowname", wid).strip()
        self.seen.add(name)
        self.log_step(f"click button {button} x{repeat} at {x},{y} (window {wid} {name!r})")
        self.xdotool("mousemove", str(x), str(y), "click", "--repeat", repeat, button)

    def act_drag(self):
        start, end = self.point(), self.point()
        if start is None or end is None:
            return
        self.log_step(f"drag from {start[1]},{start[2]} to {end[1]},{end[2]}")
        self.xdotool("mousemove", str(start[1]), str(start[2]), "mousedown", "1")
        self.xdotool("mousemove", str(end[1]), str(end[2]))
        self.xdotool("mouseup", "1")

    def act_own_clipboard(self):
        selection = self.rng.choice(["clipboard", "primary"])
        kind = self.rng.choice(["melody", "empty", "garbage", "no text"])
        data = {
            "melody": self.notation(),
            "empty": "",
            "garbage": "".join(chr(self.rng.randrange(1, 0x3000)) for _ in range(40)),
            "no text": "\x89PNG not text",
        }[kind]
        command = ["xclip", "-quiet", "-selection", selection]
        if kind == "no text":
            command += ["-t", "image/png"]
        self.log_step(f"xclip owns {selection}: {kind} {data[:20]!r}")
        owner = subprocess.Popen(command, env=self.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(data.encode("utf-8", "surrogatepass"))
        owner.stdin.close()
        self.owners.append(owner)

    def act_drop_owners(self):
        self.log_step("no xclip owns the clipboard or the selection any more")
        self.end_owners()

    def act_close(self):
        self.log_step("key alt+F4 (close the active window)")
        self.xdotool("key", "alt+F4")

    def act_wait(self):
        pause = self.rng.uniform(0.1, 0.6)
        self.log_step(f"wait {pause:.2f} s")
        time.sleep(pause)

    def end_owners(self):
        for owner in self.owners:
            if owner.poll() is None:
                owner.kill()
            owner.wait()
        self.owners = []

    # -- the whole run --

    def loop(self):
        actions = [
            (self.act_type, 14), (self.act_key, 14), (self.act_access_key, 12),
            (self.act_click, 22), (self.act_drag, 3), (self.act_own_clipboard, 4),
            (self.act_drop_owners, 3), (self.act_close, 1), (self.act_wait, 2),
        ]
        functions = [a for a, _ in actions]
        weights = [w for _, w in actions]
        self.start_app()
        end = time.monotonic() + self.args.seconds
        while time.monotonic() < end:
            self.rng.choices(functions, weights)[0]()
            time.sleep(self.rng.uniform(0.01, 0.06))
            self.check_alive()
            if time.monotonic() - self.last_ping > PING_EVERY:
                self.ping()
        self.finish()

    def finish(self):
        """Closes the program the way a user does, so that its leak check runs at the exit."""
        self.log_step("close the program: Escape, then Alt+F4, until it ends")
        self.end_owners()
        for _ in range(20):
            if self.app.poll() is not None:
                break
            self.xdotool("key", "Escape")
            self.xdotool("windowactivate", "--sync", str(self.main_window))
            self.xdotool("key", "alt+F4")
            try:
                self.app.wait(timeout=1.5)
            except subprocess.TimeoutExpired:
                pass
        if self.app.poll() is None:
            raise Failure("the program did not end on Alt+F4")
        code = self.app.returncode
        if code != 0 or self.sanitizer_report():
            raise Failure(f"the program's last end: status {code}"
                          + (", with a sanitizer report" if self.sanitizer_report() else ""))

    def report_failure(self, failure):
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"seed {self.args.seed}; rerun with TECLORIA_MONKEY_SEED={self.args.seed}",
              file=sys.stderr)
        print("--- steps before the last start ---", file=sys.stderr)
        for line in self.earlier[-10:]:
            print(line, file=sys.stderr)
        print("--- steps since the program last started ---", file=sys.stderr)
        for line in self.steps:
            print(line, file=sys.stderr)
        print("--- program output ---", file=sys.stderr)
        print(self.program_output() if self.app_log else "", file=sys.stderr)
        if self.args.shot:
            try:
                self.run("import", "-window", "root", self.args.shot, timeout=20)
                print(f"screenshot: {self.args.shot}", file=sys.stderr)
            except (OSError, subprocess.SubprocessError):
                pass

    def cleanup(self):
        self.end_owners()
        for child in [self.app] + self.children[::-1]:
            if child is not None and child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        if not self.args.work_dir:
            shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--seconds", type=float,
                        default=float(os.environ.get("TECLORIA_MONKEY_SECONDS", "60")))
    seed = os.environ.get("TECLORIA_MONKEY_SEED")
    parser.add_argument("--seed", type=int,
                        default=int(seed) if seed else random.SystemRandom().randrange(10**9))
    parser.add_argument("--suppressions", help="LeakSanitizer suppression file")
    parser.add_argument("--work-dir", help="keep logs here (default: a scratch folder)")
    parser.add_argument("--shot", help="screenshot to take on a failure")
    parser.add_argument("--verbose", action="store_true", help="print every step as it is made")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if args.suppressions:
        args.suppressions = os.path.abspath(args.suppressions)

    print(f"random-input run: seed {args.seed}, {args.seconds:g} s "
          f"(TECLORIA_MONKEY_SEED={args.seed} repeats it)", flush=True)
    monkey = Monkey(args)
    try:
        monkey.start_x()
        monkey.loop()
    except Failure as failure:
        monkey.report_failure(failure)
        monkey.cleanup()
        return 1
    monkey.cleanup()
    print(f"passed: {monkey.step_count} steps, {monkey.starts} starts of the program; "
          f"windows shown besides the main window: {sorted(monkey.shown)}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
