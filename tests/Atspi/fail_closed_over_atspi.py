#!/usr/bin/python3
"""Reads over AT-SPI, as an ordinary user, how the window fails closed: with the Applications folder
unreadable the leftovers of removed apps say they cannot tell which apps are gone, name the folder
and offer nothing; with the protected list unreadable a confirmed removal is refused with the file
and why, and nothing moves; with a protected folder unreadable the Full Disk Access sheet opens on
its default button over the list, and once it goes the focus is in the search field.

Run each scenario inside a session bus and an X server of its own, as a user whom permission bits
bind (root with its usual capabilities reads any file):
    as_ordinary_user.sh xvfb-run -a dbus-run-session -- /usr/bin/python3 fail_closed_over_atspi.py \
        PLUVO PLUVO_SAMPLE {applications|protected|access}
"""

import json
import os
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_over_atspi import (Failure, WindowSession, act, app_items, descendants, find_all, find_one,  # noqa: E402
                               has_state, main, press_move_to_trash, sheet_confirm_button, trash_items, wait_for)


def cannot_list(folder):
    os.chmod(folder, 0)
    try:
        os.listdir(folder)
    except PermissionError:
        return
    raise Failure("%s can still be listed" % folder)


def leftovers_while_applications_unreadable(pluvo, sample):
    with WindowSession(sample, "pluvo-unreadable-atspi-") as session:
        applications = os.path.join(session.root, "Applications")
        cannot_list(applications)
        app, frame = session.open_window(pluvo)

        item = wait_for("the menu's leftovers item", lambda: next(
            iter(find_all(app, "menu item", "Leftovers of Removed Apps…", only_showing=False)), None))
        act(item, "Press")
        view = wait_for("the leftovers view", lambda: find_one(frame, "filler", "Leftovers of removed apps"))
        said = wait_for("the view's word that it cannot tell", lambda: next(
            (n for n in descendants(view) if (n.name or "").startswith("Can't tell which apps are gone")), None))
        if applications not in said.name:
            raise Failure("the view does not name the folder it could not read: %r" % said.name)
        if find_all(view, "check box"):
            raise Failure("the view offers leftovers while it cannot tell which apps are gone")
        move = find_one(view, "push button", "Move to Trash")
        if move is not None and has_state(move, pyatspi.STATE_ENABLED):
            raise Failure("the view's Move to Trash can be pressed")
        os.chmod(applications, 0o755)


def removal_while_protected_list_unreadable(pluvo, sample):
    with WindowSession(sample, "pluvo-protected-atspi-") as session:
        listed = os.path.join(session.config_home, "Trellow Pluvo", "protected.json")
        os.makedirs(os.path.dirname(listed))
        with open(listed, "w", encoding="utf-8") as file:
            json.dump({"format": 1, "bundleIDs": []}, file)
        app, frame = session.open_window(pluvo)

        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        item = wait_for("an app to pick", lambda: next(
            (i for i in app_items(app_list) if i.getRoleName() == "check box"), None))
        name = item.name
        act(item, "Toggle")
        wait_for("the picked app", lambda: has_state(
            next(i for i in app_items(app_list) if i.name == name), pyatspi.STATE_CHECKED))
        sheet = press_move_to_trash(app, frame)
        confirm = sheet_confirm_button(sheet)
        # The list becomes unreadable while the sheet waits, as another program may leave it.
        os.chmod(listed, 0)
        act(confirm, "Press")
        notice = wait_for("the refusal in the bar", lambda: next(
            (n for n in find_all(frame, "label") if listed in (n.name or "")), None))
        if "cannot be read" not in notice.name or "nothing" not in notice.name:
            raise Failure("the refusal does not say why nothing moves: %r" % notice.name)
        if find_one(frame, "push button", "Remove more apps"):
            raise Failure("the refused removal went on to a result")
        if trash_items(session.data_home) or not os.path.isdir(os.path.join(session.root, "Applications",
                                                                            name + ".app")):
            raise Failure("something moved while the protected list could not be read")


CAP_DAC_OVERRIDE = 1
CAP_DAC_READ_SEARCH = 2

def access_sheet_while_a_protected_folder_is_unreadable(pluvo, sample):
    with WindowSession(sample, "pluvo-access-atspi-") as session:
        safari = os.path.join(session.home, "Library", "Safari")
        os.makedirs(safari)
        cannot_list(safari)
        app, frame = session.open_window(pluvo, dismiss_access=False)

        sheet = wait_for("the Full Disk Access sheet", lambda: next(
            (d for d in find_all(app, "dialog") if d.name == "Turn on Full Disk Access"), None))
        wait_for("the focus on the sheet's Open Settings", lambda: has_state(
            find_one(sheet, "push button", "Open Settings"), pyatspi.STATE_FOCUSED))
        app_list = wait_for("the list behind the sheet", lambda: find_one(frame, "list", "Apps"))
        wait_for("the apps behind the sheet", lambda: app_items(app_list))
        field = wait_for("the search field", lambda: find_one(frame, "text", "Search apps"))
        if has_state(field, pyatspi.STATE_FOCUSED):
            raise Failure("the search field behind the sheet has the focus")
        act(find_one(sheet, "push button", "Later"), "Press")
        wait_for("the focus in the search field once the sheet is gone", lambda: has_state(
            find_one(frame, "text", "Search apps"), pyatspi.STATE_FOCUSED))
        os.chmod(safari, 0o755)


SCENARIOS = {"applications": leftovers_while_applications_unreadable,
             "protected": removal_while_protected_list_unreadable,
             "access": access_sheet_while_a_protected_folder_is_unreadable}


def permissions_bind():
    """Whether permission bits hold for this process: an ordinary user, or root without the two
    capabilities that let it pass over them."""
    if os.geteuid() != 0:
        return True
    with open("/proc/self/status") as status:
        effective = next(int(line.split()[1], 16) for line in status if line.startswith("CapEff:"))
    return not effective & (1 << CAP_DAC_OVERRIDE | 1 << CAP_DAC_READ_SEARCH)


def run(pluvo, sample, scenario=None):
    if not permissions_bind():
        raise Failure("run as an ordinary user: root reads a file or folder whatever its permissions say")
    if scenario not in SCENARIOS:
        raise Failure("name a scenario: %s" % ", ".join(SCENARIOS))
    SCENARIOS[scenario](pluvo, sample)
    print("failing closed over AT-SPI (%s): every step passed" % scenario)
    return 0


if __name__ == "__main__":
    main(run)
