#!/usr/bin/python3
"""What a screen reader hears: the running skedo window, read over AT-SPI under Xvfb.

Run inside its own session bus (dbus-run-session). Exits 77 (skipped) when a piece of the
accessibility stack is missing, 1 with the offending controls listed when a control has no name.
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
    if not shutil.which("Xvfb") or not os.path.exists(launcher):
        print("Xvfb or the AT-SPI bus launcher is not installed")
        return SKIP

    work = tempfile.mkdtemp(prefix="skedo-atspi-")
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 16).decode().strip()
    os.close(read_fd)
    # A runtime folder of its own: the accessibility bus's socket is named after the display there.
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               SKEDO_DIR=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_RUNTIME_DIR=runtime, XDG_CACHE_HOME=os.path.join(work, "cache"), LC_ALL="en_US.UTF-8")
    env.pop("SKEDO_BIN_DIR", None)
    bus = subprocess.Popen([launcher, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    program_log = open(os.path.join(work, "skedo.err"), "w+")
    program = subprocess.Popen([skedo], env=env, stdout=subprocess.DEVNULL, stderr=program_log)
    try:
        result = check(env, display)
        if result != 0:
            print("skedo %s; its standard error:" % ("is running" if program.poll() is None else
                                                     "ended with %s" % program.returncode))
            program_log.seek(0)
            print(program_log.read()[-4000:])
        return result
    finally:
        for p in (program, bus, xvfb):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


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


def controls(pyatspi, acc, inside_combo=False):
    try:
        role, name, count = acc.getRoleName(), acc.name, acc.childCount
        visible = acc.getState().contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return
    yield role, name, labels_of(pyatspi, acc), visible, inside_combo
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
        if not any(r == role and (n == name or name in labels) for r, n, labels, _, _ in found):
            failures.append("missing %s named or labelled %r" % (role, name))
    for role, name, labels, visible, inside_combo in found:
        said = (name or "").strip() or any((label or "").strip() for label in labels)
        if role in INPUT_ROLES and visible and not inside_combo and not said:
            failures.append("a %s without a name" % role)
    return failures


def check(env, display):
    # A loaded machine may take a while to start the program and publish its whole tree: read it
    # again until it is complete or the time is up, and report the last reading.
    deadline = time.time() + 90
    found, failures = [], ["skedo never appeared on the accessibility bus of " + display]
    while time.time() < deadline:
        found = reading_in_a_fresh_process(env)
        if found:
            failures = problems(found)
            if not failures:
                break
        time.sleep(1)
    for line in failures:
        print(line)
    print("%d controls read, %d problems" % (len(found), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--read"]:
        import pyatspi
        print(json.dumps(read_window(pyatspi)))
        sys.exit(0)
    sys.exit(main())
