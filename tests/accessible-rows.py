"""Follows a list's rows as a screen reader does, through AT-SPI alone.

    accessible-rows.py NAME

Finds the application NAME on the AT-SPI bus, its list of "Row 1" to
"Row 3" and its buttons "Add" and "Remove"; presses "Add" and waits to hear
that the list gained "Row 4" at its end, then presses "Remove" and waits to
hear that the first row went; after each it reads the list's rows anew, as
a client does on hearing it. Debian's python3, with pyatspi, runs it. Every
wait ends after MOXGUI_WINDOW_WAIT seconds.
"""

import sys

import pyatspi

from atspi_client import Failure, action_named, find_application, pump

NAME = sys.argv[1]


def rows(items):
    return [items.getChildAtIndex(index).name for index in range(items.childCount)]


def main():
    (window,) = list(find_application(NAME))
    by_role = {(child.getRoleName(), child.name): child for child in window}
    items, add, remove = (by_role.get(key) for key in (("list", ""), ("push button", "Add"),
                                                       ("push button", "Remove")))
    if None in (items, add, remove):
        raise Failure(f"the window holds {sorted(by_role)}")
    if rows(items) != ["Row 1", "Row 2", "Row 3"]:
        raise Failure(f"the list starts with {rows(items)}")

    heard = []

    def listen(event):
        if event.source == items:
            heard.append((event.type, event.detail1, event.any_data))

    pyatspi.Registry.registerEventListener(listen, "object:children-changed")
    action_named(add, "press")()
    pump(lambda: heard, "the list's new row told")
    if [(kind, index, added.name) for kind, index, added in heard] != [("object:children-changed:add", 3, "Row 4")]:
        raise Failure(f"adding a row told {heard}")
    if rows(items) != ["Row 1", "Row 2", "Row 3", "Row 4"]:
        raise Failure(f"with a row added the list holds {rows(items)}")

    heard.clear()
    action_named(remove, "press")()
    pump(lambda: heard, "the first row's going told")
    # The row that went is defunct by now: its name is no longer there to read.
    if [(kind, index) for kind, index, _ in heard] != [("object:children-changed:remove", 0)]:
        raise Failure(f"removing a row told {heard}")
    if rows(items) != ["Row 2", "Row 3", "Row 4"]:
        raise Failure(f"with the first row gone the list holds {rows(items)}")
    pyatspi.Registry.deregisterEventListener(listen, "object:children-changed")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"accessible-rows.py: {failure}")
