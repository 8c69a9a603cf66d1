#!/usr/bin/python3
"""What a screen reader hears and reads in the window, over AT-SPI, on a generated Mac.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 outcomes_over_atspi.py PLUVO PLUVO_SAMPLE

Protecting and releasing an app are announced as events on the bus; the unused summary says how many
protected apps "Select all" leaves out; a detail section reads in the order it is drawn, its file
boxes with their sizes; typing a name with a space into the list picks nothing; and an app taken
out of an Applications folder and put back leaves and rejoins the list while the picks stay; and
the confirmation of a leftover of a removed app counts the item, not an app.
"""

import os
import re
import shutil

import pyatspi

from sheets_over_atspi import give_input_focus, press
from window_over_atspi import (Failure, WindowSession, act, app_items, descendants, find_all, find_one, has_state,
                               main, press_move_to_trash, summary_text, wait_for)

# Xvfb's default keymap.
KEYCODES = dict(zip("qwertyuiop", range(24, 34)))
KEYCODES.update(zip("asdfghjkl", range(38, 47)))
KEYCODES.update(zip("zxcvbnm", range(52, 59)))
KEYCODES[" "] = 65
SIZE = re.compile(r"^\d[\d.,]* (bytes|[kMGT]B)\b")


def rows(app_list):
    return [i for i in app_items(app_list) if i.getRoleName() == "check box"]


def row_named(app_list, name):
    return next((i for i in app_items(app_list) if i.name == name), None)


def run(pluvo, sample):
    with WindowSession(sample, "pluvo-outcomes-") as session:
        app, frame = session.open_window(pluvo)
        give_input_focus("Trellow Pluvo")
        wait_for("the active window", lambda: has_state(frame, pyatspi.STATE_ACTIVE))
        heard = []

        def listen(event):
            try:
                # A notification read as it shows, with its text.
                if event.detail1 == 1 and event.source.getRoleName() == "notification" and event.source.name:
                    heard.append(event.source.name)
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(listen, "object:state-changed:showing")
        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))

        # Announcements, and the unused summary with a protected app among the unused ones.
        act(wait_for("the Unused segment", lambda: find_one(frame, "check box", prefix="Unused ")), "Toggle")
        wait_for("the unused summary", lambda: find_one(frame, "push button", "Select all"))
        target = wait_for("an unused app", lambda: next(iter(rows(app_list)), None)).name
        act(row_named(app_list, target), "Protect")
        wait_for("the announcement that %s is protected" % target, lambda: "%s is now protected" % target in heard)
        wait_for("the summary's word on the protected app",
                 lambda: find_one(frame, "label", "1 protected app will not be picked"))
        select_all = find_one(frame, "push button", "Select all")
        if not select_all.description.startswith("Picks ") or "protected" not in select_all.description:
            raise Failure("Select all does not say it leaves the protected app out: %r" % select_all.description)
        act(wait_for("the protected row", lambda: row_named(app_list, target)), "Stop protecting")
        wait_for("the announcement that %s is released" % target, lambda: "%s is no longer protected" % target in heard)

        # A section reads in the order drawn, its file boxes with their sizes.
        act(wait_for("the released row", lambda: row_named(app_list, target)), "Toggle")
        detail = wait_for("the detail pane", lambda: find_one(frame, "scroll pane", "Files to remove")
                          or find_one(frame, "filler", "Files to remove"))
        titles = wait_for("the section's groups", lambda: [
            node.name for node in descendants(detail) if node.getRoleName() == "label" and node.name.isupper()]
            if "FILES THAT GO WITH IT" in [n.name for n in descendants(detail)] else None)
        if titles.index("APP") > titles.index("FILES THAT GO WITH IT"):
            raise Failure("the app group is read after the files, though drawn first: %s" % titles)
        boxes = find_all(detail, "check box")
        if not boxes or not all(SIZE.match(box.description or "") for box in boxes):
            raise Failure("file boxes are read without their sizes: %s" % [b.description for b in boxes])

        # Typing a name with a space finds the app and picks nothing more.
        act(find_one(frame, "check box", prefix="All "), "Toggle")
        spaced = wait_for("an app whose name has a space", lambda: next(
            (i.name for i in rows(app_list) if " " in i.name and i.name != target
             and all(c in KEYCODES for c in i.name.lower()[: i.name.index(" ") + 2])), None))
        app_list.queryComponent().grabFocus()
        wait_for("the list's focus", lambda: has_state(app_list, pyatspi.STATE_FOCUSED)
                 or any(has_state(i, pyatspi.STATE_FOCUSED) for i in app_items(app_list)))
        for char in spaced.lower()[: spaced.index(" ") + 2]:
            press(KEYCODES[char])
        wait_for("%s as the current row" % spaced, lambda: has_state(row_named(app_list, spaced), pyatspi.STATE_SELECTED))
        if has_state(row_named(app_list, spaced), pyatspi.STATE_CHECKED):
            raise Failure("typing %r picked the app" % spaced)
        wait_for("one app still picked", lambda: (summary_text(frame) or "").startswith("1 app"))

        # An app taken out of its folder leaves the list, and comes back when put back; the pick stays.
        moved = next(i.name for i in rows(app_list) if i.name not in (target, spaced))
        bundle = next(os.path.join(d, e) for d in [os.path.join(session.root, "Applications")]
                      for e in os.listdir(d) if e == moved + ".app")
        aside = os.path.join(session.work, "aside.app")
        shutil.move(bundle, aside)
        wait_for("%s to leave the list" % moved, lambda: row_named(app_list, moved) is None)
        shutil.move(aside, bundle)
        wait_for("%s to come back" % moved, lambda: row_named(app_list, moved) is not None)
        if not has_state(wait_for("the picked row", lambda: row_named(app_list, target)), pyatspi.STATE_CHECKED):
            raise Failure("reading the list again dropped the pick of %s" % target)
        # The leftovers of removed apps: the confirmation counts the items that move, not an app.
        command = wait_for("the orphans command", lambda: next(iter(
            find_all(app, "menu item", "Leftovers of Removed Apps…", only_showing=False)), None))
        act(command, "Press")
        orphan = wait_for("a leftover of a removed app", lambda: next(iter(
            find_all(frame, "check box", prefix="~/Library/")), None))
        act(orphan, "Toggle")
        sheet = press_move_to_trash(app, frame)
        if not re.match(r"^1 item, ", sheet.name):
            raise Failure("the confirmation of one leftover reads %r" % sheet.name)
        print("outcomes over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
