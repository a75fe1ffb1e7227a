"""Answers, as a screen reader's user does, a dialog that a handler waits for.

    accessible-ask.py NAME

Finds the application NAME on the AT-SPI bus and its button "Delete…",
whose handler opens a message box and waits for it; presses the button by
its action, which must come back at once, while the handler waits; reads
the box that comes in the window, its text and its buttons, presses "Yes"
and waits for the box to go. Debian's python3, with pyatspi, runs it.
Every wait ends after MOXGUI_WINDOW_WAIT seconds.
"""

import sys
import time

import pyatspi

from atspi_client import Failure, action_named, find_application, pump

NAME = sys.argv[1]
# Far below the bridge's own time limit for a call, which a press that
# waited for the box would reach.
PRESS_RETURNS_WITHIN = 5


def descendants(accessible, depth=6):
    found = []
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        found.append(child)
        if depth > 0:
            found += descendants(child, depth - 1)
    return found


def main():
    (window,) = list(find_application(NAME))
    buttons = [child for child in window if child.getRoleName() == "push button"]
    if [button.name for button in buttons] != ["Delete…"]:
        raise Failure(f"the window holds {[(child.getRoleName(), child.name) for child in window]}")
    start = time.monotonic()
    action_named(buttons[0], "press")()
    took = time.monotonic() - start
    if took > PRESS_RETURNS_WITHIN:
        raise Failure(f"the press came back after {took:.1f} s, once the box was gone")
    pump(lambda: window.childCount == 2, "the message box in the window")
    box = window.getChildAtIndex(1)
    if (box.getRoleName(), box.name) != ("alert", "Delete") or "modal" not in {
            pyatspi.stateToString(state) for state in box.getState().getStates()}:
        raise Failure(f"the window holds {(box.getRoleName(), box.name)} over the button")
    inside = [(child.getRoleName(), child.name) for child in descendants(box)]
    for wanted in (("label", "Delete the file?"), ("push button", "No"), ("push button", "Yes")):
        if wanted not in inside:
            raise Failure(f"the box holds {inside}, not {wanted}")
    (yes,) = [child for child in descendants(box) if (child.getRoleName(), child.name) == ("push button", "Yes")]
    action_named(yes, "press")()
    pump(lambda: window.childCount == 1, "the message box gone")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"accessible-ask.py: {failure}")
