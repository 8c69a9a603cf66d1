#!/usr/bin/python3
"""Reads the real pluvo window's sort control and resets an app in it the way a screen reader does,
over AT-SPI, on a generated Mac.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 reset_and_sort_over_atspi.py PLUVO PLUVO_SAMPLE

The sort control is found by its name and its list of orders read; the reset goes through the
row's accessible action, the sheet's buttons and the result's "Put back". Every step checks what
the program did (the list's order, the Trash and the tree).
"""

import os

import pyatspi

from window_over_atspi import (Failure, WindowSession, act, actions, app_items, descendants, find_all, find_one,
                               has_state, main, trash_items, wait_for)


def names(app_list):
    return [item.name for item in app_items(app_list) if item.getRoleName() in ("check box", "list item")]


def sort_the_list(frame, app_list):
    """The sort control is named by its choice and opens its list of orders for a screen reader.

    Choosing takes the keyboard (arrows on the focused control), which this session cannot aim
    without a window manager; the widget tests press those keys.
    """
    by_name = wait_for("every app's row", lambda: names(app_list))
    picker = wait_for("the sort control", lambda: find_one(frame, "combo box", "Sort by name"))
    act(picker, "ShowMenu")
    desktop = pyatspi.Registry.getDesktop(0)
    choices = wait_for("the list of orders", lambda: [
        node.name for node in descendants(desktop)
        if node.getRoleName() == "list item" and node.name.startswith("Sort by ")])
    if choices != ["Sort by name", "Sort by size", "Sort by last use"]:
        raise Failure("the sort control offers %s" % choices)
    act(picker, "Press")
    if names(app_list) != by_name:
        raise Failure("opening the sort control changed the order")


def reset_an_app(app, frame, app_list, root, home, data_home):
    """Resets the first app whose sheet ticks something; returns once it is put back."""
    for item in app_items(app_list):
        if item.getRoleName() != "check box":
            continue
        name = item.name
        act(item, "Reset…")
        sheet = wait_for("the reset sheet or a notice", lambda: next(
            (d for d in find_all(app, "dialog") if d.name == "Reset %s?" % name), None)
            or find_one(frame, "label", "%s has nothing to reset" % name))
        if sheet.getRoleName() != "dialog":
            continue
        ticked = wait_for("the sheet's ticked items", lambda: [
            box.name for box in find_all(sheet, "check box", prefix="~/Library/")
            if has_state(box, pyatspi.STATE_CHECKED)])
        unticked = [box.name for box in find_all(sheet, "check box", prefix="~/Library/")
                    if not has_state(box, pyatspi.STATE_CHECKED)]
        # A sheet gives the focus to its default button once it is open: a press before that can be lost.
        confirm = wait_for("the sheet's focused Reset", lambda: next(
            (b for b in find_all(sheet, "push button", "Reset") if has_state(b, pyatspi.STATE_FOCUSED)), None))
        act(confirm, "Press")
        wait_for("the result of the reset", lambda: find_one(frame, "label", prefix=name + " was reset: "))

        bundle = os.path.join(root, "Applications", name + ".app")
        if not os.path.isdir(bundle):
            raise Failure("resetting %s moved the app itself" % name)
        trashed = trash_items(data_home)
        for shown in ticked:
            path = os.path.join(home, shown[2:])
            if path not in trashed or os.path.exists(path):
                raise Failure("the ticked %s did not go to the Trash" % path)
        for shown in unticked:
            path = os.path.join(home, shown[2:])
            if path in trashed or not os.path.exists(path):
                raise Failure("the unticked %s was moved" % path)

        act(wait_for("Put back", lambda: find_one(frame, "push button", "Put back")), "Press")
        wait_for("the put back", lambda: all(os.path.exists(os.path.join(home, shown[2:])) for shown in ticked))
        act(wait_for("Remove more apps", lambda: find_one(frame, "push button", "Remove more apps")), "Press")
        return
    raise Failure("no app offered anything to reset")


def run(pluvo, sample):
    with WindowSession(sample, "pluvo-atspi-reset-") as session:
        root, home, data_home = session.root, session.home, session.data_home
        app, frame = session.open_window(pluvo)
        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        wait_for("the apps", lambda: len(app_items(app_list)) > 3)
        if not all("Reset…" in actions(item) for item in app_items(app_list)
                   if item.getRoleName() in ("check box", "list item")):
            raise Failure("a row offers no Reset… action")

        sort_the_list(frame, app_list)
        reset_an_app(app, frame, app_list, root, home, data_home)
        print("reset and sort over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
