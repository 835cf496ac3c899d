#!/usr/bin/python3
"""Reads the running program's controls the way a screen reader does (AT-SPI) and checks them.

Usage: accessible_names.py [--within SECONDS] [--expected-only] PID EXPECTED...

Every control of the program's open windows (text boxes, lists, labels, frames, pictures,
buttons, links) must carry an accessible name and an accessible description, and every link an
action that opens it; with --expected-only (for the toolkit's own boxes) only the EXPECTED
controls are checked. Each EXPECTED is ROLE=NAME (a control of that role with exactly that name
must be there) or ROLE~TEXT (one whose name contains TEXT); ROLE * stands for any role, and an
EXPECTED that starts with ! names a control that must NOT be there. The controls are read again
until all is as expected, for at most SECONDS (15 unless told): a window that is still coming up,
or a program the machine keeps waiting, gets the time it needs. Exits 1 with the list of
problems, and prints the controls it saw last.
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Roles of the controls a user meets; the rest (fillers, scroll bars, menus, the window frame
# itself) are structure the toolkit adds or names from captions. The rows of a list are named
# by their own text and are not walked.
CONTROL_ROLES = {
    "text", "list", "label", "panel", "image", "icon", "push button", "link", "dialog",
    "check box", "radio button", "combo box", "entry",
}


def find_application(pid, seconds):
    deadline = time.monotonic() + seconds
    while True:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                    return app
            except gi.repository.GLib.Error:
                pass
        if time.monotonic() > deadline:
            return None
        time.sleep(0.2)


def controls(node, out):
    role = node.get_role_name()
    if role in CONTROL_ROLES:
        action = node.get_action_iface()
        actions = [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []
        out.append((role, node.get_name() or "", node.get_description() or "", actions))
    if role == "list":
        return out
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            controls(child, out)
    return out


def matches(expected, control):
    role, name = control[0], control[1]
    if "=" in expected:
        want_role, want_name = expected.split("=", 1)
        return want_role in ("*", role) and name == want_name
    want_role, want_text = expected.split("~", 1)
    return want_role in ("*", role) and want_text in name


def problems_of(seen, expected, expected_only):
    problems = []
    for role, name, description, actions in [] if expected_only else seen:
        if not name.strip():
            problems.append(f"a {role} has no accessible name (description {description!r})")
        if not description.strip():
            problems.append(f"the {role} {name!r} has no accessible description")
        if role == "link" and not actions:
            problems.append(f"the link {name!r} offers no action to open it")
    for want in expected:
        if want.startswith("!"):
            if any(matches(want[1:], control) for control in seen):
                problems.append(f"a control {want[1:]} that should not be exposed")
        elif not any(matches(want, control) for control in seen):
            problems.append(f"no control {want}")
    return problems


def main():
    arguments = sys.argv[1:]
    seconds = 15.0
    if arguments[:1] == ["--within"]:
        seconds = float(arguments[1])
        arguments = arguments[2:]
    expected_only = arguments[:1] == ["--expected-only"]
    if expected_only:
        arguments = arguments[1:]
    pid = int(arguments[0])
    expected = arguments[1:]
    deadline = time.monotonic() + seconds
    while True:
        app = find_application(pid, max(deadline - time.monotonic(), 0))
        if app is None:
            print(f"no accessible application with process {pid} on the accessibility bus")
            return 1
        try:
            seen = controls(app, [])
        except gi.repository.GLib.Error as error:  # a window closed while it was read
            seen = []
            problems = [f"reading the controls failed: {error}"]
        else:
            problems = problems_of(seen, expected, expected_only)
        if not problems or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    for role, name, description, actions in seen:
        shown_actions = f" actions {actions}" if actions else ""
        print(f"  [{role}] {name!r}: {description!r}{shown_actions}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
