#!/usr/bin/python3
"""The window's sheets as a screen reader meets them, over AT-SPI, on a generated Mac.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 sheets_over_atspi.py PLUVO PLUVO_SAMPLE

A sheet opens with the focus on its default button, which reads as the default; Escape (a real key
event) closes it and gives the focus back to the control that opened it; the next sheet opens on
the same button, whatever had the focus when the last one closed.
"""

import ctypes

import pyatspi

from window_over_atspi import (Failure, WindowSession, act, app_items, enabled_move_to_trash, find_all, find_one,
                               has_state, main, press_move_to_trash, sheet_confirm_button, wait_for)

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


def run(pluvo, sample):
    with WindowSession(sample, "pluvo-sheets-") as session:
        app, frame = session.open_window(pluvo)
        give_input_focus("Trellow Pluvo")
        wait_for("the active window", lambda: has_state(frame, pyatspi.STATE_ACTIVE))
        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        item = wait_for("an app to pick", lambda: next(
            (i for i in app_items(app_list) if i.getRoleName() == "check box"), None))
        act(item, "Toggle")

        for round in range(2):
            # The focus on the bar's button, as a keyboard user leaves it before pressing it.
            wait_for("the bar's enabled Move to Trash", lambda: enabled_move_to_trash(frame)).queryComponent().grabFocus()
            wait_for("the focus on the bar's Move to Trash", lambda: focused(enabled_move_to_trash(frame)))
            sheet = press_move_to_trash(app, frame)
            confirm = sheet_confirm_button(sheet)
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
                     lambda: focused(enabled_move_to_trash(frame)))
        print("sheets over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
