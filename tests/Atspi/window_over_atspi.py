#!/usr/bin/python3
"""Drives the real pluvo window the way a screen reader does, over AT-SPI, on a generated Mac.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 window_over_atspi.py PLUVO PLUVO_SAMPLE

Every step acts through an accessible action, text or focus request, then checks what the program
did (the list shown, the bar's summary, the Trash and the tree), not only what the object reports.
"""

import os
import plistlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

import pyatspi
from gi.repository import Gio, GLib

TIMEOUT = 60.0
NOBODY = 65534


class Failure(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, check, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            result = check()
        except Failure:
            raise
        except Exception:  # objects come and go while the window changes
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def descendants(node):
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_all(root, role, name=None, prefix=None, only_showing=True):
    found = []
    for node in descendants(root):
        try:
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if prefix is not None and not node.name.startswith(prefix):
                continue
            if only_showing and not showing(node):
                continue
        except Exception:
            continue
        found.append(node)
    return found


def find_named(root, name):
    return next((node for node in descendants(root) if node.name == name and showing(node)), None)


def find_one(root, role, name=None, prefix=None):
    nodes = find_all(root, role, name, prefix)
    return nodes[0] if nodes else None


def actions(node):
    action = node.queryAction()
    return {action.getName(i): i for i in range(action.nActions)}


def act(node, name):
    names = actions(node)
    if name not in names:
        raise Failure("%s %r offers no action %r (has %s)" % (node.getRoleName(), node.name, name, list(names)))
    node.queryAction().doAction(names[name])


def has_state(node, state):
    return node.getState().contains(state)


def app_items(app_list):
    """The list's rows: check boxes while they can be picked, list items while they run, the hint."""
    return [item for item in descendants(app_list) if item.getRoleName() in ("check box", "list item")]


def enabled_move_to_trash(root):
    """The enabled "Move to Trash" under `root`, or None."""
    return next((b for b in find_all(root, "push button", "Move to Trash") if has_state(b, pyatspi.STATE_ENABLED)),
                None)


def press_move_to_trash(app, frame):
    """Presses the window's enabled Move to Trash and returns the confirmation sheet it opens."""
    act(wait_for("the enabled Move to Trash", lambda: enabled_move_to_trash(frame)), "Press")
    return wait_for("the confirmation sheet", lambda: next(
        (d for d in find_all(app, "dialog") if d.name.endswith("will move to the Trash.")), None))


def sheet_confirm_button(sheet):
    """The sheet's Move to Trash once it has the focus: the sheet is up then, and a press before that
    can be lost."""
    return wait_for("the sheet's focused Move to Trash", lambda: next(
        (b for b in find_all(sheet, "push button", "Move to Trash") if has_state(b, pyatspi.STATE_FOCUSED)), None))


def trash_items(data_home):
    """Original path -> name in the Trash, from the Trash's info files."""
    info = os.path.join(data_home, "Trash", "info")
    items = {}
    if not os.path.isdir(info):
        return items
    for entry in os.listdir(info):
        with open(os.path.join(info, entry), encoding="utf-8") as file:
            for line in file:
                if line.startswith("Path="):
                    items[urllib.parse.unquote(line[5:].strip())] = entry[: -len(".trashinfo")]
    return items


def start_running_app(root):
    """Makes the first app of the Applications folder run as a real process, as the demo does."""
    apps = os.path.join(root, "Applications")
    bundle = sorted(name for name in os.listdir(apps) if name.endswith(".app"))[0]
    bundle_path = os.path.join(apps, bundle)
    with open(os.path.join(bundle_path, "Contents", "Info.plist"), "rb") as file:
        executable_name = plistlib.load(file)["CFBundleExecutable"]
    executable = os.path.join(bundle_path, "Contents", "MacOS", executable_name)
    shutil.copyfile("/bin/sleep", executable)
    os.chmod(executable, 0o755)
    return bundle[: -len(".app")], subprocess.Popen([executable, "86400"])


class NameChanges:
    """The new names the window announces while in use, as a screen reader hears them."""

    def __init__(self):
        self.heard = []

    def _hear(self, event):
        # Qt sends the object, not its new name, with the change: the name is read as it arrives.
        try:
            self.heard.append(event.source.name)
        except Exception:  # the object went away since
            pass

    def __enter__(self):
        pyatspi.Registry.registerEventListener(self._hear, "object:property-change:accessible-name")
        return self

    def __exit__(self, *exception):
        pyatspi.Registry.deregisterEventListener(self._hear, "object:property-change:accessible-name")


def start_others_of(session, root, name):
    """Processes of the running app's identifier that are none of ours: a copy of its bundle in
    another tree, run by us, and (as root) the bundle itself run by another user."""
    bundle = os.path.join(root, "Applications", name + ".app")
    twin = os.path.join(session.work, "elsewhere", name + ".app")
    shutil.copytree(bundle, twin)
    with open(os.path.join(bundle, "Contents", "Info.plist"), "rb") as file:
        executable = os.path.join("Contents", "MacOS", plistlib.load(file)["CFBundleExecutable"])
    others = {"a copy of its bundle in another tree": session.keep(
        subprocess.Popen([os.path.join(twin, executable), "86400"]))}
    if os.geteuid() == 0:
        # The other user goes through the session's folder to the executable.
        os.chmod(session.work, 0o711)
        others["another user's process of its bundle"] = session.keep(
            subprocess.Popen([os.path.join(bundle, executable), "86400"], user=NOBODY, group=NOBODY))
    return others


def frame_of(app):
    return wait_for("the main window", lambda: find_one(app, "frame", "Trellow Pluvo"))


def accessibility_bus_address():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 1000, None)
    return reply.unpack()[0]


def registry_answers():
    """Whether the registry answers on the accessibility bus, started on demand by that first call.

    A window embeds itself in the registry once, as it starts, and a call that finds no registry yet
    may time out on a busy machine: the registry must answer before the window starts."""
    bus = Gio.DBusConnection.new_for_address_sync(
        accessibility_bus_address(),
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    try:
        bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible",
                      "GetChildren", None, None, Gio.DBusCallFlags.NONE, 10000, None)
        return True
    finally:
        bus.close_sync(None)


def summary_text(frame):
    for label in find_all(frame, "label"):
        if label.name.startswith("Pick the apps") or " · " in label.name:
            return label.name
    return None


class WindowSession:
    """A sample Mac in a folder of its own and the window opened on it over the accessibility bus.

    Used as a context manager: every process it started ends with it, and its folder goes."""

    def __init__(self, sample, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.processes = []
        self.data_home = os.path.join(self.work, "data")
        self.config_home = os.path.join(self.work, "config")
        os.makedirs(self.data_home)
        if sample is None:
            self.root = self.home = None
            return
        try:
            lines = subprocess.run([sample, os.path.join(self.work, "mac")], check=True, capture_output=True,
                                   text=True).stdout.split("\n")
        except BaseException:
            shutil.rmtree(self.work, ignore_errors=True)
            raise
        fields = dict(line.split(" ", 1) for line in lines if " " in line)
        self.root, self.home = fields["root"], fields["home"]

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def keep(self, process):
        """Ends the process with the session."""
        self.processes.append(process)
        return process

    def open_window(self, pluvo, arguments=None, environment=None, dismiss_access=True):
        """Starts the window in English once the accessibility registry answers, and waits until it
        is on the bus; returns the application and its main frame. It opens on the session's sample
        unless other `arguments` are given."""
        self.keep(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
        # The window joins the accessibility bus once, as it starts: the bus must answer first.
        wait_for("the accessibility bus", accessibility_bus_address)
        wait_for("the accessibility registry", registry_answers)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", PLUVO_LANG="en",
                   XDG_DATA_HOME=self.data_home, XDG_CONFIG_HOME=self.config_home, **(environment or {}))
        if arguments is None:
            arguments = ["--root", self.root, "--home", self.home]
        window = self.keep(subprocess.Popen([pluvo] + arguments, env=env))
        desktop = pyatspi.Registry.getDesktop(0)

        def registered_app():
            if window.poll() is not None:
                raise Failure("pluvo ended with status %d before it joined the accessibility bus" % window.returncode)
            return next((a for a in desktop if a is not None and a.name == "pluvo"), None)

        app = wait_for("pluvo on the accessibility bus", registered_app)
        frame = frame_of(app)
        later = find_one(app, "push button", "Later") if dismiss_access else None
        if later is not None:
            act(later, "Press")
        return app, frame


def main(run):
    """Runs one scenario with the program paths it is given, and ends with its status."""
    try:
        sys.exit(run(*sys.argv[1:]))
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)


def run(pluvo, sample):
    with WindowSession(sample, "pluvo-atspi-") as session:
        root, home, data_home = session.root, session.home, session.data_home
        running_name, running = start_running_app(root)
        session.keep(running)
        others = start_others_of(session, root, running_name)
        app, frame = session.open_window(pluvo)

        for role, name in (("menu bar", "Menu bar"), ("list", "Apps")):
            wait_for("the %s named %r" % (role, name), lambda: find_one(frame, role, name))

        app_list = wait_for("the app list", lambda: find_one(frame, "list", "Apps"))
        wait_for("the apps", lambda: len(app_items(app_list)) > 3)
        all_items = app_items(app_list)

        # Unpicked rows read as check boxes that are not checked.
        pickable = [item for item in all_items if item.getRoleName() == "check box"]
        if not pickable or any(has_state(item, pyatspi.STATE_CHECKED) for item in pickable):
            raise Failure("unpicked rows do not read as check boxes that are not checked")

        # The running app is offered "Quit", not a pick.
        running_item = wait_for("the running app's row", lambda: next(
            (i for i in app_items(app_list) if i.name == running_name and "Quit" in actions(i)), None))
        if running_item.getRoleName() != "list item" or "Toggle" in actions(running_item):
            raise Failure("a running app reads as something to pick")

        # Pick two apps with their action.
        picked = [item.name for item in pickable if item.name != running_name][:2]
        for name in picked:
            item = next(i for i in app_items(app_list) if i.name == name)
            act(item, "Toggle")
        wait_for("two picked apps in the bar", lambda: (summary_text(frame) or "").startswith("2 apps"))
        for name in picked:
            item = next(i for i in app_items(app_list) if i.name == name)
            if not has_state(item, pyatspi.STATE_CHECKED):
                raise Failure("%s does not read as checked after its Toggle action" % name)

        # SetFocus (grabFocus) makes the row current: its app is the one the detail pane shows.
        third = next(i for i in app_items(app_list) if i.name not in picked and i.name != running_name)
        third.queryComponent().grabFocus()
        wait_for("the focused row", lambda: has_state(
            next(i for i in app_items(app_list) if i.name == third.name), pyatspi.STATE_SELECTED))
        wait_for("its files in the detail pane", lambda: find_one(frame, "label", third.name))

        # Switch to "Unused" and back: the list follows the segment.
        unused = wait_for("the Unused segment", lambda: find_one(frame, "check box", prefix="Unused "))
        unused_count = int(unused.name.split()[-1])
        everything = find_one(frame, "check box", prefix="All ")
        all_count = int(everything.name.split()[-1])
        act(unused, "Toggle")
        wait_for("the unused apps only", lambda: len(app_items(app_list)) == unused_count)
        everything = find_one(frame, "check box", prefix="All ")
        act(everything, "Toggle")
        wait_for("all apps again", lambda: len(app_items(app_list)) == all_count)

        # Type a search, then clear it.
        field = find_one(frame, "text", "Search apps")
        query = picked[0][:4]
        field.queryEditableText().setTextContents(query)
        wait_for("the search's matches", lambda: 0 < len(app_items(app_list)) < all_count
                 and all(query.lower() in i.name.lower() for i in app_items(app_list)))
        # Emptied with the field's named clear button, as a screen reader presses it.
        clear = wait_for("the clear button", lambda: find_one(frame, "push button", "Clear search"))
        act(clear, "Press")
        wait_for("the cleared search", lambda: len(app_items(app_list)) == all_count
                 and field.queryText().getText(0, -1) == "")
        # Emptied as a screen reader empties a field (Escape is tested with real key events elsewhere).
        field.queryEditableText().setTextContents(query)
        wait_for("the search's matches again", lambda: len(app_items(app_list)) < all_count)
        field.queryEditableText().setTextContents("")
        wait_for("the search emptied", lambda: len(app_items(app_list)) == all_count)

        # Untick one file of the first picked app.
        detail = wait_for("the detail pane", lambda: find_named(frame, "Files to remove"))
        box = wait_for("a file of the picked app", lambda: next(
            (b for b in find_all(detail, "check box", prefix="~/Library/")
             if has_state(b, pyatspi.STATE_CHECKED)), None))
        kept = os.path.join(home, box.name[2:])
        before = summary_text(frame)
        act(box, "Toggle")
        wait_for("the unticked file", lambda: not has_state(box, pyatspi.STATE_CHECKED))
        wait_for("the smaller sum in the bar", lambda: summary_text(frame) != before)

        # Quit the running app through its row's action: only the user's own process of this
        # tree's bundle is asked, and the bar says so.
        running_item = next(i for i in app_items(app_list) if i.name == running_name)
        with NameChanges() as names:
            act(running_item, "Quit")
            wait_for("the app to quit", lambda: running.poll() is not None)
            wait_for("the bar to say what Quit did", lambda: "Asked %s to quit" % running_name in names.heard)
        wait_for("the row to stop running", lambda: "Toggle" in actions(
            next(i for i in app_items(app_list) if i.name == running_name)))
        for what, process in others.items():
            if process.poll() is not None:
                raise Failure("Quit ended %s" % what)

        bundles = [os.path.join(root, "Applications", name + ".app") for name in picked]
        for bundle in bundles:
            if not os.path.isdir(bundle):
                raise Failure("the picked app %s is not where the test expects it" % bundle)

        # "Move to Trash" in the bar, then in the sheet; only the sheet's is there while it asks.
        sheet = press_move_to_trash(app, frame)
        buttons = find_all(app, "push button", "Move to Trash")
        if len(buttons) != 1:
            raise Failure("%d buttons named Move to Trash while the sheet asks" % len(buttons))
        confirm = sheet_confirm_button(sheet)
        act(confirm, "Press")
        wait_for("the result screen", lambda: find_one(frame, "push button", "Remove more apps"))
        trashed = trash_items(data_home)
        for bundle in bundles:
            if bundle not in trashed or os.path.exists(bundle):
                raise Failure("%s did not go to the Trash" % bundle)
        if not os.path.exists(kept) or kept in trashed:
            raise Failure("the unticked file %s was moved" % kept)

        # "Put back": everything returns and the Trash is empty again.
        act(wait_for("Put back", lambda: find_one(frame, "push button", "Put back")), "Press")
        wait_for("the put back", lambda: all(os.path.isdir(bundle) for bundle in bundles))
        wait_for("the put back's outcome", lambda: not find_one(frame, "push button", "Putting back…"))
        left = {path for path in trash_items(data_home) if os.path.exists(os.path.join(
            data_home, "Trash", "files", trash_items(data_home)[path]))}
        if left:
            raise Failure("still in the Trash after putting back: %s" % sorted(left))

        # "Remove more apps": the list is back, with nothing picked.
        act(find_one(frame, "push button", "Remove more apps"), "Press")
        app_list = wait_for("the list again", lambda: find_one(frame, "list", "Apps"))
        wait_for("the apps again", lambda: len(app_items(app_list)) == all_count)
        if any(has_state(i, pyatspi.STATE_CHECKED) for i in app_items(app_list)):
            raise Failure("picks survived Remove more apps")
        for bundle in bundles:
            if not os.path.isdir(bundle):
                raise Failure("%s is missing at the end" % bundle)
        print("window over AT-SPI: every step passed")
        return 0


if __name__ == "__main__":
    main(run)
