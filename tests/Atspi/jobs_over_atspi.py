#!/usr/bin/python3
"""Removes, over AT-SPI, an app whose launch agent runs: the agent's process ends, and the result
reads what the app left behind.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 jobs_over_atspi.py PLUVO PLUVO_SAMPLE
"""

import os
import plistlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_over_atspi import (Failure, accessibility_bus_address, act, app_items, descendants, find_all,  # noqa: E402
                               find_one, frame_of, has_state, trash_items, wait_for)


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
    work = tempfile.mkdtemp(prefix="pluvo-jobs-atspi-")
    processes = []
    try:
        mac = os.path.join(work, "mac")
        lines = subprocess.run([sample, mac], check=True, capture_output=True, text=True).stdout.split("\n")
        fields = dict(line.split(" ", 1) for line in lines if " " in line)
        root, home = fields["root"], fields["home"]
        data_home = os.path.join(work, "data")
        os.makedirs(data_home)

        app_name, bundle, agent = start_agent(root, home)
        processes.append(agent)

        subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", accessibility_bus_address, timeout=20)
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
        later = find_one(app, "push button", "Later")
        if later is not None:
            act(later, "Press")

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
        confirm = wait_for("the sheet's button on screen", lambda: next(
            (b for b in find_all(sheet, "push button", "Move to Trash") if has_state(b, pyatspi.STATE_ENABLED)), None))
        time.sleep(0.5)  # the sheet is still opening; a press before it is on screen can be lost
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
