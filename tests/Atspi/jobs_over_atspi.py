#!/usr/bin/python3
"""Removes, over AT-SPI, an app whose launch agent runs: the agent's process ends, and the result
reads what the app left behind.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 jobs_over_atspi.py PLUVO PLUVO_SAMPLE
"""

import os
import plistlib
import shutil
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_over_atspi import (Failure, WindowSession, act, app_items, descendants, find_all, find_one, has_state,  # noqa: E402
                               main, trash_items, wait_for)


def start_agent(root, home):
    """Runs the program of a user launch agent that lies inside an app's bundle, as the demo does;
    returns the app's name and the process."""
    agents = os.path.join(home, "Library", "LaunchAgents")
    applications = os.path.join(root, "Applications") + "/"
    for name in sorted(os.listdir(agents)):
        with open(os.path.join(agents, name), "rb") as file:
            program = plistlib.load(file).get("Program")
        if not program or not program.startswith(applications):
            continue
        bundle = program[: program.index(".app/") + len(".app")]
        os.makedirs(os.path.dirname(program), exist_ok=True)
        shutil.copyfile("/bin/sleep", program)
        os.chmod(program, 0o755)
        return os.path.basename(bundle)[: -len(".app")], bundle, subprocess.Popen([program, "86400"])
    raise Failure("the sample has no launch agent whose program lies inside an app")


def named_containing(root, text):
    return next((node for node in descendants(root) if text in (node.name or "")), None)


def run(pluvo, sample):
    with WindowSession(sample, "pluvo-jobs-atspi-") as session:
        root, home, data_home = session.root, session.home, session.data_home
        app_name, bundle, agent = start_agent(root, home)
        session.keep(agent)
        app, frame = session.open_window(pluvo)

        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        item = wait_for("the agent's app", lambda: next(
            (i for i in app_items(app_list) if i.name == app_name and i.getRoleName() == "check box"), None))
        act(item, "Toggle")
        wait_for("the picked app", lambda: has_state(
            next(i for i in app_items(app_list) if i.name == app_name), pyatspi.STATE_CHECKED))

        bar_button = wait_for("the bar's enabled Move to Trash", lambda: next(
            (b for b in find_all(frame, "push button", "Move to Trash") if has_state(b, pyatspi.STATE_ENABLED)),
            None))
        act(bar_button, "Press")
        sheet = wait_for("the confirmation sheet", lambda: next(
            (d for d in find_all(app, "dialog") if d.name.endswith("will move to the Trash.")), None))
        if "Helper processes" not in (sheet.description or "") and not named_containing(sheet, "Helper processes"):
            raise Failure("the sheet does not say that running helpers end")
        # A sheet gives the focus to its default button once it is open: a press before that can be lost.
        confirm = wait_for("the sheet's focused button", lambda: next(
            (b for b in find_all(sheet, "push button", "Move to Trash") if has_state(b, pyatspi.STATE_FOCUSED)), None))
        act(confirm, "Press")
        wait_for("the result screen", lambda: find_one(frame, "push button", "Remove more apps"))

        if bundle not in trash_items(data_home):
            raise Failure("%s did not go to the Trash" % bundle)
        wait_for("the agent's process to end", lambda: agent.poll() is not None)

        wait_for("the left-behind section", lambda: named_containing(frame, "Left behind"))
        line = wait_for("a left-behind line", lambda: named_containing(frame, "Login Items & Extensions"))
        if "May still be listed in System Settings" not in line.name:
            raise Failure("the left-behind line does not say why: %r" % line.name)
        print("jobs over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
