#!/usr/bin/python3
# A stand-in for `systemctl --user` in tests: records every call, answers from a state file, and
# refuses every command line that the real systemctl would refuse (unknown verbs and options,
# missing or extra arguments), so that a test passes only with command lines that really work.
import json
import os
import sys
import time

folder = os.environ["SKEDO_STANDIN_DIR"]
state_file = os.path.join(folder, "state")
behaviour_file = os.path.join(folder, "behaviour")


def append(name, line):
    with open(os.path.join(folder, name), "a") as f:
        f.write(line + "\n")


def read_state():
    state = {}
    if os.path.exists(state_file):
        for line in open(state_file):
            if "=" in line:
                key, value = line.strip().split("=", 1)
                state[key] = value
    return state


def write_state(state):
    with open(state_file + ".tmp", "w") as f:
        for key, value in state.items():
            f.write(f"{key}={value}\n")
    os.replace(state_file + ".tmp", state_file)


def behaviour():
    rules = {}
    if os.path.exists(behaviour_file):
        for line in open(behaviour_file):
            if "=" in line:
                key, value = line.strip().split("=", 1)
                rules[key] = value
    return rules


def refuse(message):
    append("rejected", json.dumps(sys.argv[1:]) + " " + message)
    print(message, file=sys.stderr)
    sys.exit(1)


def unit_file():
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.expanduser("~/.config")
    return os.path.join(config, "systemd", "user", "skedo.service")


args = sys.argv[1:]
append("calls", json.dumps(args))

user = False
properties = []
words = []
i = 0
while i < len(args):
    a = args[i]
    if a == "--user":
        user = True
    elif a in ("--no-block", "--quiet", "-q", "--no-pager", "--value", "--now"):
        pass
    elif a.startswith("--property="):
        properties += a.split("=", 1)[1].split(",")
    elif a in ("-p", "--property"):
        i += 1
        if i >= len(args):
            refuse(f"option requires an argument -- '{a}'")
        properties += args[i].split(",")
    elif a.startswith("-"):
        refuse(f"systemctl: unrecognized option '{a}'")
    else:
        words.append(a)
    i += 1

if not user:
    refuse("the stand-in answers only for the user's service manager (--user)")
if not words:
    refuse("no verb")
verb, units = words[0], words[1:]
arity = {"show": (0, None), "status": (0, None), "is-active": (1, None), "start": (1, None), "stop": (1, None),
         "freeze": (1, None), "thaw": (1, None), "enable": (1, None), "disable": (1, None),
         "daemon-reload": (0, 0)}
if verb not in arity:
    refuse(f"Unknown command verb {verb}.")
low, high = arity[verb]
if len(units) < low:
    refuse("Too few arguments.")
if high is not None and len(units) > high:
    refuse("Too many arguments.")
if any(u not in ("skedo", "skedo.service") for u in units):
    refuse("the stand-in knows skedo.service only")

rules = behaviour()
if rules.get("hang") in (verb, "all"):
    time.sleep(3600)
if rules.get("fail") in (verb, "all"):
    print("Failed to connect to bus: No medium found", file=sys.stderr)
    sys.exit(1)

state = read_state()
loaded = state.get("LoadState") == "loaded"

if verb == "show":
    shown = {"LoadState": state.get("LoadState", "not-found"), "ActiveState": state.get("ActiveState", "inactive"),
             "FreezerState": state.get("FreezerState", "running")}
    for key in (properties or list(shown)):
        print(f"{key}={shown.get(key, '')}")
elif verb in ("start", "stop"):
    if not loaded:
        print(f"Failed to {verb} skedo.service: Unit skedo.service not found.", file=sys.stderr)
        sys.exit(5)
    delay = float(rules.get(verb + "-delay", "0"))
    if delay:
        time.sleep(delay)
    state["ActiveState"] = rules.get(verb, "active" if verb == "start" else "inactive")
    if state["ActiveState"] != "active":
        state["FreezerState"] = "running"
    write_state(state)
elif verb in ("freeze", "thaw"):
    if not loaded or state.get("ActiveState") != "active":
        print(f"Failed to {verb} unit skedo.service: Unit is not active.", file=sys.stderr)
        sys.exit(1)
    state["FreezerState"] = "frozen" if verb == "freeze" else "running"
    write_state(state)
elif verb == "enable":
    if not os.path.exists(unit_file()):
        print("Failed to enable unit: Unit file skedo.service does not exist.", file=sys.stderr)
        sys.exit(1)
    append("enabled", "yes")
elif verb == "disable":
    append("enabled", "no")
elif verb == "daemon-reload":
    if os.path.exists(unit_file()):
        if not loaded:
            write_state({"LoadState": "loaded", "ActiveState": "inactive", "FreezerState": "running"})
    elif state.get("ActiveState", "inactive") in ("inactive", "failed"):
        if os.path.exists(state_file):
            os.remove(state_file)
sys.exit(0)
