#!/usr/bin/python3
"""Removes, over AT-SPI, the demo's app whose launch agent runs: the agent's process ends, and the
result reads what the app left behind.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 jobs_over_atspi.py PLUVO
"""

import os
import plistlib
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_over_atspi import (Failure, WindowSession, act, app_items, descendants, find_one, has_state,  # noqa: E402
                               main, press_move_to_trash, sheet_confirm_button, trash_items, wait_for)

# Where the sample Mac puts the user's home under its root.
DEMO_HOME = os.path.join("Users", "sample")


def running_processes():
    """Process id -> executable, for the processes of this user whose executable can be read."""
    processes = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.stat("/proc/" + entry).st_uid == os.getuid():
                processes[int(entry)] = os.readlink("/proc/%s/exe" % entry)
        except OSError:
            continue
    return processes


def has_ended(pid):
    """Whether the process is gone, or has ended and waits only to be reaped."""
    try:
        with open("/proc/%d/stat" % pid) as file:
            return file.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def demo_agent(temporary):
    """The demo Mac the window made in `temporary`, and in it the user launch agent whose program,
    inside an app, runs: the app's name, its bundle and the agent's process id."""
    # Qt puts its runtime folder there too, when the session has none.
    roots = [name for name in os.listdir(temporary) if name.startswith("pluvo-")]
    if len(roots) != 1:
        raise Failure("expected the one demo Mac in %s, found %r" % (temporary, roots))
    root = os.path.realpath(os.path.join(temporary, roots[0]))
    agents = os.path.join(root, DEMO_HOME, "Library", "LaunchAgents")
    applications = os.path.join(root, "Applications") + "/"
    running = running_processes()
    for name in sorted(os.listdir(agents)):
        with open(os.path.join(agents, name), "rb") as file:
            program = plistlib.load(file).get("Program")
        if not program or not program.startswith(applications):
            continue
        pid = next((pid for pid, executable in running.items() if executable == program), None)
        if pid is None:
            continue
        bundle = program[: program.index(".app/") + len(".app")]
        return os.path.basename(bundle)[: -len(".app")], bundle, pid
    raise Failure("the demo runs no launch agent whose program lies inside an app")


def named_containing(root, text):
    return next((node for node in descendants(root) if text in (node.name or "")), None)


def run(pluvo):
    with WindowSession(None, "pluvo-jobs-atspi-") as session:
        data_home = session.data_home
        # The demo Mac is made in a temporary folder of its own: here, inside the session's.
        temporary = os.path.join(session.work, "tmp")
        os.makedirs(temporary)
        app, frame = session.open_window(pluvo, ["--demo"], {"TMPDIR": temporary})
        app_name, bundle, agent = demo_agent(temporary)

        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        item = wait_for("the agent's app", lambda: next(
            (i for i in app_items(app_list) if i.name == app_name and i.getRoleName() == "check box"), None))
        act(item, "Toggle")
        wait_for("the picked app", lambda: has_state(
            next(i for i in app_items(app_list) if i.name == app_name), pyatspi.STATE_CHECKED))

        sheet = press_move_to_trash(app, frame)
        if "Helper processes" not in (sheet.description or "") and not named_containing(sheet, "Helper processes"):
            raise Failure("the sheet does not say that running helpers end")
        confirm = sheet_confirm_button(sheet)
        act(confirm, "Press")
        wait_for("the result screen", lambda: find_one(frame, "push button", "Remove more apps"))

        if bundle not in trash_items(data_home):
            raise Failure("%s did not go to the Trash" % bundle)
        wait_for("the agent's process to end", lambda: has_ended(agent))

        wait_for("the word that it stopped", lambda: named_containing(
            frame, "Stopped 1 background process of the removed apps."))

        wait_for("the left-behind section", lambda: named_containing(frame, "Left behind"))
        listed = wait_for("the left-behind lines", lambda: [
            node for node in descendants(frame) if "Login Items & Extensions" in (node.name or "")
            and node.getRoleName() != "label"])
        for expected in (bundle, "LaunchAgents/"):
            line = next((node for node in listed if expected in node.name), None)
            if line is None:
                raise Failure("no left-behind line for %s among %r" % (expected, [n.name for n in listed]))
            if "May still be listed in System Settings" not in line.name:
                raise Failure("the left-behind line does not say why: %r" % line.name)
        print("jobs over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
