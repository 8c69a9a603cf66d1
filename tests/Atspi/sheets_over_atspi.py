#!/usr/bin/python3
"""The window's sheets as a screen reader meets them, over AT-SPI, on a generated Mac.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 sheets_over_atspi.py PLUVO PLUVO_SAMPLE

A sheet opens with the focus on its default button, which reads as the default; Escape (a real key
event) closes it and gives the focus back to the control that opened it; the next sheet opens on
the same button, whatever had the focus when the last one closed.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import pyatspi

from window_over_atspi import (Failure, accessibility_bus_address, act, app_items, find_all, find_one, frame_of,
                               has_state, registry_answers, wait_for)

KEY_TAB = 23
KEY_ESCAPE = 9


def give_input_focus(title):
    """Gives the X input focus to the top-level window called `title`, as a window manager would on
    a click: none runs here, and a window without the input focus gets no key events."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    try:
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(parent),
                       ctypes.byref(children), ctypes.byref(count))
        for i in range(count.value):
            name = ctypes.c_char_p()
            if x11.XFetchName(display, children[i], ctypes.byref(name)) and name.value == title.encode():
                x11.XSetInputFocus(display, children[i], 1, 0)  # RevertToPointerRoot, CurrentTime
                return True
        return False
    finally:
        x11.XCloseDisplay(display)


def press(keycode):
    pyatspi.Registry.generateKeyboardEvent(keycode, None, pyatspi.KEY_PRESSRELEASE)


def focused(node):
    return has_state(node, pyatspi.STATE_FOCUSED)


def bar_button(frame):
    return next((b for b in find_all(frame, "push button", "Move to Trash") if has_state(b, pyatspi.STATE_ENABLED)),
                None)


def open_sheet(app, frame):
    """Presses the bar's Move to Trash and returns the sheet's button once it has the focus."""
    act(wait_for("the bar's enabled Move to Trash", lambda: bar_button(frame)), "Press")
    sheet = wait_for("the confirmation sheet", lambda: next(
        (d for d in find_all(app, "dialog") if d.name.endswith("will move to the Trash.")), None))
    return sheet, wait_for("the focus on the sheet's Move to Trash", lambda: next(
        (b for b in find_all(sheet, "push button", "Move to Trash") if focused(b)), None))


def run(pluvo, sample):
    work = tempfile.mkdtemp(prefix="pluvo-sheets-")
    processes = []
    try:
        mac = os.path.join(work, "mac")
        lines = subprocess.run([sample, mac], check=True, capture_output=True, text=True).stdout.split("\n")
        fields = dict(line.split(" ", 1) for line in lines if " " in line)
        root, home = fields["root"], fields["home"]
        data_home = os.path.join(work, "data")
        os.makedirs(data_home)

        processes.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
        wait_for("the accessibility bus", accessibility_bus_address)
        wait_for("the accessibility registry", registry_answers)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", PLUVO_LANG="en",
                   XDG_DATA_HOME=data_home, XDG_CONFIG_HOME=os.path.join(work, "config"))
        window = subprocess.Popen([pluvo, "--root", root, "--home", home], env=env)
        processes.append(window)

        desktop = pyatspi.Registry.getDesktop(0)

        def registered_app():
            if window.poll() is not None:
                raise Failure("pluvo ended with status %d before it joined the accessibility bus" % window.returncode)
            return next((a for a in desktop if a is not None and a.name == "pluvo"), None)

        app = wait_for("pluvo on the accessibility bus", registered_app)
        frame = frame_of(app)
        give_input_focus("Trellow Pluvo")
        wait_for("the active window", lambda: has_state(frame, pyatspi.STATE_ACTIVE))
        later = find_one(app, "push button", "Later")
        if later is not None:
            act(later, "Press")
        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        item = wait_for("an app to pick", lambda: next(
            (i for i in app_items(app_list) if i.getRoleName() == "check box"), None))
        act(item, "Toggle")

        for round in range(2):
            # The focus on the bar's button, as a keyboard user leaves it before pressing it.
            wait_for("the bar's enabled Move to Trash", lambda: bar_button(frame)).queryComponent().grabFocus()
            wait_for("the focus on the bar's Move to Trash", lambda: focused(bar_button(frame)))
            sheet, confirm = open_sheet(app, frame)
            if not has_state(confirm, pyatspi.STATE_IS_DEFAULT):
                raise Failure("the sheet's Move to Trash does not read as the default button")
            cancel = find_one(sheet, "push button", "Cancel")
            if cancel is None or has_state(cancel, pyatspi.STATE_IS_DEFAULT):
                raise Failure("the sheet's Cancel is missing or reads as the default button")
            # Leave the focus on Cancel: the next sheet must still open on its default button.
            press(KEY_TAB)
            wait_for("the focus on Cancel", lambda: focused(find_one(sheet, "push button", "Cancel")))
            press(KEY_ESCAPE)
            wait_for("the sheet to close", lambda: not any(
                d.name.endswith("will move to the Trash.") for d in find_all(app, "dialog")))
            wait_for("the focus back on the bar's Move to Trash (round %d)" % round,
                     lambda: focused(bar_button(frame)))
        print("sheets over AT-SPI: every step passed")
        return 0
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(run(sys.argv[1], sys.argv[2]))
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
