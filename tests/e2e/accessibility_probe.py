#!/usr/bin/python3
"""Looks at the running program through AT-SPI, as a screen reader does, and uses it that way:
entries named by their captions, buttons by their text, verdicts by what they judge with their
current text as description; typing through the text interface, pressing through actions."""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    fail(f"no application called {name} on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def described(node):
    return node.description


app = application("scatter")
nodes = list(walk(app))
entries = [n for n in nodes if n.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and n.getState().contains(pyatspi.STATE_EDITABLE)]
buttons = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
labels = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL}

entry_names = sorted(n.name for n in entries)
if entry_names != sorted(["矩形數30-50", "點數2-5"]):
    fail(f"entries are named {entry_names}")
button_names = sorted(n.name for n in buttons)
if button_names != sorted(["START", "START", "RUN", "END"]):
    fail(f"buttons are named {button_names}")
for verdict in ("Rectangle count verdict", "Point count verdict"):
    if verdict not in labels:
        fail(f"no label named {verdict}: {sorted(labels)}")
    if labels[verdict].description != "":
        fail(f"{verdict} is not empty at start")

entry = {n.name: n for n in entries}
starts = [n for n in buttons if n.name == "START"]
starts.sort(key=lambda n: n.queryComponent().getPosition(pyatspi.WINDOW_COORDS)[1])


def use(entry_name, text, button, verdict, expected):
    entry[entry_name].queryEditableText().setTextContents(text)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)
    for _ in range(50):
        if labels[verdict].description == expected:
            return
        time.sleep(0.1)
    fail(f"{text} in {entry_name} gave '{labels[verdict].description}', not '{expected}'")


use("矩形數30-50", "40", starts[0], "Rectangle count verdict", "ok")
use("點數2-5", "7", starts[1], "Point count verdict", "錯誤")
use("點數2-5", "5", starts[1], "Point count verdict", "ok")
print("PASS")
