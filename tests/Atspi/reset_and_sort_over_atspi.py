#!/usr/bin/python3
"""Sorts the real pluvo window's list, resets an app in it and keeps an item from ever being offered
again, the way a screen reader user does, over AT-SPI, on a generated Mac.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 reset_and_sort_over_atspi.py PLUVO PLUVO_SAMPLE

The sort control is found by its name, its list of orders read, and the order chosen with the arrow
key on the focused control; the reset goes through the row's accessible action, the sheet's buttons
and the result's "Put back"; "Never offer this item" is a path checkbox's accessible action. Every
step checks what the program did (the list's order, the Trash, the tree, the settings file).
"""

import json
import os
import re

import pyatspi

from sheets_over_atspi import give_input_focus, press
from window_over_atspi import (Failure, WindowSession, act, actions, app_items, descendants, find_all, find_named,
                               find_one, has_state, main, trash_items, wait_for)

KEY_DOWN = 116
KEY_TAB = 23
UNITS = {"byte": 1, "bytes": 1, "kB": 1e3, "KB": 1e3, "MB": 1e6, "GB": 1e9, "TB": 1e12}


def names(app_list):
    return [item.name for item in app_items(app_list) if item.getRoleName() in ("check box", "list item")]


def size_of(item):
    """The size at the end of a row's description ("Not used for over 1 year, 12.3 MB"), or None."""
    match = re.search(r"([0-9][0-9.,]*) (bytes|byte|kB|KB|MB|GB|TB)$", item.description)
    return float(match.group(1).replace(",", "")) * UNITS[match.group(2)] if match else None


def rows(app_list):
    return [item for item in app_items(app_list) if item.getRoleName() in ("check box", "list item")]


def sort_the_list(frame, app_list):
    """Opens the sort control's list of orders, then chooses "Sort by size" with the Down key on the
    focused control, as a keyboard user does, and checks the rows come largest first."""
    wait_for("every app's size", lambda: all(size_of(item) is not None for item in rows(app_list)))
    by_name = names(app_list)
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

    # Qt's combo box takes no focus from AT-SPI's SetFocus: the keyboard reaches it with Tab from
    # the filter's segment before it, as a person would.
    give_input_focus("Trellow Pluvo")
    wait_for("the active window", lambda: has_state(frame, pyatspi.STATE_ACTIVE))
    segment = wait_for("the filter's All", lambda: next(
        (node for node in descendants(frame) if node.name.startswith("All ") and "SetFocus" in actions(node)), None))
    segment.queryComponent().grabFocus()
    wait_for("the focus on the filter's All", lambda: has_state(segment, pyatspi.STATE_FOCUSED))
    press(KEY_TAB)
    wait_for("the focus on the sort control", lambda: has_state(picker, pyatspi.STATE_FOCUSED))
    press(KEY_DOWN)
    wait_for("the sort control to say it sorts by size",
             lambda: find_one(frame, "combo box", "Sort by size"))
    sizes = wait_for("the list in its new order", lambda: names(app_list) != by_name and [
        size_of(item) for item in rows(app_list)])
    if sorted(names(app_list)) != sorted(by_name):
        raise Failure("sorting changed which apps are listed")
    if any(a < b for a, b in zip(sizes, sizes[1:])):
        raise Failure("sorted by size, the rows are not largest first: %s" % sizes)


def never_offer_an_item(frame, app_list, home, config_home):
    """Picks the first row and takes one of its files off every removal through the path checkbox's
    accessible action: the item joins what stays, and the settings file holds it."""
    act(wait_for("a row to pick", lambda: next(
        (item for item in rows(app_list) if item.getRoleName() == "check box"), None)), "Toggle")
    box = wait_for("a file offered in the detail pane", lambda: next(
        (b for b in find_all(frame, "check box", prefix="~/Library/")
         if "Never offer this item" in actions(b)), None))
    shown = box.name
    act(box, "Never offer this item")
    wait_for("the item among what stays",
             lambda: find_named(frame, shown + ", You chose never to be offered this item"))
    if find_one(frame, "check box", shown) is not None:
        raise Failure("%s can still be ticked" % shown)
    with open(os.path.join(config_home, "Trellow Pluvo", "excluded.json"), encoding="utf-8") as file:
        listed = json.load(file)["paths"]
    if listed != [os.path.join(home, shown[2:])]:
        raise Failure("the exclusions hold %s" % listed)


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
        never_offer_an_item(frame, wait_for("the app list again", lambda: find_one(frame, "list", "Apps")), home,
                            session.config_home)
        print("reset, sort and never offer over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
