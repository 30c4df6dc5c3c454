#!/usr/bin/python3
"""What a screen reader hears: the running skedo window, read over AT-SPI under Xvfb.

Run inside its own session bus (dbus-run-session). Exits 77 (skipped) when a piece of the
accessibility stack is missing, 1 with the offending controls listed when a control has no name,
or when the details view of a task, opened from the grid's right-click menu, does not say its values.
"""
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def main():
    skedo = sys.argv[1]
    # Only the reading processes talk to the accessibility bus (see reading_in_a_fresh_process).
    if importlib.util.find_spec("pyatspi") is None:
        print("python3-pyatspi is not installed")
        return SKIP
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not shutil.which("Xvfb") or not shutil.which("xdotool") or not os.path.exists(launcher):
        print("Xvfb, xdotool or the AT-SPI bus launcher is not installed")
        return SKIP

    work = tempfile.mkdtemp(prefix="skedo-atspi-")
    xvfb, read_fd, display, xvfb_log = start_x_server(work)
    if xvfb is None:
        return 1
    # A runtime folder of its own: the accessibility bus's socket is named after the display there.
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               SKEDO_DIR=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_RUNTIME_DIR=runtime, XDG_CACHE_HOME=os.path.join(work, "cache"), LC_ALL="en_US.UTF-8")
    env.pop("SKEDO_BIN_DIR", None)
    write_task_file(env["SKEDO_DIR"])
    # Whatever the session bus starts on demand (a second bus launcher, when the program asks for
    # the accessibility bus before ours owns its name) sees this display and folders, never the
    # ones the test was started with.
    subprocess.run(["dbus-update-activation-environment"] +
                   ["%s=%s" % (k, env[k]) for k in ("DISPLAY", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME")],
                   env=env, check=False, stdout=subprocess.DEVNULL)
    bus = subprocess.Popen([launcher, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    started = time.monotonic()
    ready = wait_until_ready(env, display, xvfb, bus)
    # The machine's pace at this moment: the reading below allows in proportion.
    startup = time.monotonic() - started
    if ready:
        print(ready)
        xvfb_log.seek(0)
        print(xvfb_log.read()[-3000:])
        for p in (bus, xvfb):
            p.terminate()
        shutil.rmtree(work, ignore_errors=True)
        return 1
    program_log = open(os.path.join(work, "skedo.err"), "w+")
    program = subprocess.Popen([skedo], env=env, stdout=subprocess.DEVNULL, stderr=program_log)
    try:
        result = check(env, display, 90 + 20 * startup)
        if result != 0:
            print("skedo %s; its standard error:" % ("is running" if program.poll() is None else
                                                     "ended with %s" % program.returncode))
            program_log.seek(0)
            print(program_log.read()[-4000:])
            print("Xvfb %s; its standard error:" % ("is running" if xvfb.poll() is None else
                                                   "ended with %s" % xvfb.returncode))
            xvfb_log.seek(0)
            print(xvfb_log.read()[-3000:])
        return result
    finally:
        for p in (program, bus, xvfb):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        os.close(read_fd)
        shutil.rmtree(work, ignore_errors=True)


# One task, far in the future so that it never runs: what the details view is opened for.
TASK = "/bin/true"
TASK_FIELDS = {0: "1", 1: TASK, 2: "12/31/2099", 3: "10:00 PM", 5: "Active", 6: "Daily mon tue wed thu fri",
               7: "0", 9: "0", 11: "0", 19: "Nightly backup", 20: "0", 22: "0", 25: "n"}
# (description, name): each value of the details view is named by its text and described by its caption.
DETAILS = [("Task Number", "1"), ("Task Location", TASK), ("Task Description", "Nightly backup"),
           ("Frequency", "Daily - Excluding Saturday and Sunday"), ("Stop Task After", "Don't Stop Task")]


def write_task_file(folder):
    os.makedirs(folder)
    titles = ["Number", "Task", "Start Date", "Start Time", "Run Task On", "Status", "Frequency"]
    settings = titles + [""] * 3 + ["y", "y"] + [""] * 14
    task = [TASK_FIELDS.get(i, "") for i in range(26)]
    with open(os.path.join(folder, "sktab.dat"), "w", newline="") as f:
        for fields in (settings, task):
            f.write("-!-".join(fields) + "\r\n")


def answers(command, env=None):
    return subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def start_x_server(work, attempts=3):
    """Xvfb on the display -displayfd gives it, once it answers there: (process, pipe, display, log).
    A server that ends before it answers (on a busy machine another may have claimed the same
    number at the same moment) is replaced by a new one, which looks for a free number again."""
    for attempt in range(attempts):
        read_fd, write_fd = os.pipe()
        log = open(os.path.join(work, "xvfb%d.err" % attempt), "w+")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_fd)
        # Xvfb writes the number and its line break apart; a reader that closed the pipe after the
        # first part would kill it with the second, so read the whole line and keep the pipe open
        # for as long as the server runs.
        line = b""
        while not line.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            line += chunk
        number = line.decode().strip()
        display = ":" + number
        while number.isdigit() and xvfb.poll() is None and not answers(["xdpyinfo", "-display", display]):
            time.sleep(0.2)
        if number.isdigit() and xvfb.poll() is None:
            return xvfb, read_fd, display, log
        xvfb.wait()
        os.close(read_fd)
        log.seek(0)
        print("Xvfb on %r ended with %s before it answered:\n%s" % (display, xvfb.returncode, log.read()[-2000:]))
    return None, None, None, None


def wait_until_ready(env, display, xvfb, bus):
    """Waits until the display answers and the accessibility bus owns its name, however long a loaded
    machine takes; the reason when the X server or the bus launcher ends first."""
    def a11y_bus_owned():
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                             env=env, capture_output=True, text=True).stdout
        return "boolean true" in out

    while not answers(["xdpyinfo", "-display", display], env):
        if xvfb.poll() is not None:
            return "Xvfb on %s ended with %s before it answered" % (display, xvfb.returncode)
        time.sleep(0.2)
    while not a11y_bus_owned():
        if bus.poll() is not None:
            return "the accessibility bus launcher ended with %s before it owned its name" % bus.returncode
        time.sleep(0.2)
    return None


INPUT_ROLES = {"combo box", "spin button", "text", "check box", "radio button", "push button", "table",
               "list", "password text", "date editor", "entry"}
# (role, name or label): a drop-down list is named by its choice on Linux and labelled by a relation.
EXPECTED = [("table", "Scheduled tasks"), ("combo box", "Scheduled Task"), ("spin button", "Next Start Date"),
            ("spin button", "Next Start Time"), ("text", "Messages"), ("combo box", "Execute Task With"),
            ("combo box", "Day of Month"), ("text", "Command Line Arguments"),
            ("check box", "Execute task on remote machine")]


def labels_of(pyatspi, acc):
    names = []
    try:
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    except Exception:
        pass
    return names


def centre_of(pyatspi, acc):
    try:
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [box.x + box.width // 2, box.y + box.height // 2] if box.width > 0 and box.height > 0 else None
    except Exception:
        return None


def controls(pyatspi, acc, inside_combo=False):
    try:
        role, name, count = acc.getRoleName(), acc.name, acc.childCount
        visible = acc.getState().contains(pyatspi.STATE_VISIBLE)
        description = acc.description
    except Exception:
        return
    # Where to click: only the grid's cells and the menu's items are clicked.
    centre = centre_of(pyatspi, acc) if role in ("table cell", "menu item") and visible else None
    yield role, name, labels_of(pyatspi, acc), visible, inside_combo, description, centre
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from controls(pyatspi, child, inside_combo or role == "combo box")


def read_window(pyatspi):
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and (candidate.name or "").lower() == "skedo" and candidate.childCount:
            return list(controls(pyatspi, candidate))
    return []


def reading_in_a_fresh_process(env):
    """One reading by a new process: a client that asked too early keeps a broken registry handle."""
    try:
        out = subprocess.run([sys.executable, os.path.abspath(__file__), "--read"], env=env, capture_output=True,
                             text=True, timeout=60).stdout
        return [tuple(entry) for entry in json.loads(out or "[]")]
    except (subprocess.TimeoutExpired, ValueError):
        return []


def problems(found):
    failures = []
    for role, name in EXPECTED:
        if not any(r == role and (n == name or name in labels) for r, n, labels, *_ in found):
            failures.append("missing %s named or labelled %r" % (role, name))
    for role, name, labels, visible, inside_combo, *_ in found:
        said = (name or "").strip() or any((label or "").strip() for label in labels)
        if role in INPUT_ROLES and visible and not inside_combo and not said:
            failures.append("a %s without a name" % role)
    return failures


def details_problems(found):
    values = {description: name for role, name, _, visible, _, description, _ in found
              if role == "label" and visible and description}
    failures = []
    for caption, value in DETAILS:
        if values.get(caption) != value:
            failures.append("the details view's %r value reads %r, not %r" % (caption, values.get(caption), value))
    if "2099" not in (values.get("Next starts") or ""):
        failures.append("the details view's next starts read %r" % values.get("Next starts"))
    return failures


def click(env, x, y, buttons):
    clicks = [word for button in buttons for word in ("click", str(button))]
    subprocess.run(["xdotool", "mousemove", str(x), str(y)] + clicks, env=env, timeout=30, check=False)


def check(env, display, allowed):
    # A loaded machine may take a while to start the program and publish its whole tree: read it
    # again until it is complete or the time is up, and report the last reading.
    deadline = time.monotonic() + allowed
    found, failures = [], ["skedo never appeared on the accessibility bus of %s in %.0f s" % (display, allowed)]
    while time.monotonic() < deadline:
        found = reading_in_a_fresh_process(env)
        if found:
            failures = problems(found)
            if not failures:
                break
        time.sleep(1)
    if not failures:
        failures = check_details(env, allowed)
    for line in failures:
        print(line)
    print("%d controls read, %d problems" % (len(found), len(failures)))
    return 1 if failures else 0


def check_details(env, allowed):
    """The task's details, as a user opens them: a right click on the task, then "View ... Details"."""
    deadline = time.monotonic() + allowed
    failures = ["the details view never opened"]
    while time.monotonic() < deadline:
        found = reading_in_a_fresh_process(env)
        failures = details_problems(found) if found else failures
        if found and not failures:
            return []
        details_open = any(description == "Task Number" for *_, description, _ in found)
        cell = next((centre for role, name, _, visible, _, _, centre in found
                     if role == "table cell" and visible and centre and name == TASK), None)
        if cell and not details_open:
            # The left button selects the row, the right one opens its menu where the pointer is,
            # and its first item is "View Task Number 1 - ... Details". A popup menu is not in the
            # accessibility tree, so the item is clicked where it stands; a click that found no
            # menu lands on the same row again.
            click(env, cell[0], cell[1], (1, 3))
            time.sleep(1)
            click(env, cell[0] + 30, cell[1] + 12, (1,))
        time.sleep(1)
    return failures


if __name__ == "__main__":
    if sys.argv[1:] == ["--read"]:
        import pyatspi
        print(json.dumps(read_window(pyatspi)))
        sys.exit(0)
    sys.exit(main())
