"""Walks an application's accessible tree as a screen reader's review does.

    walk-accessible.py NAME ROUNDS

Finds the application NAME on the AT-SPI bus and reads the name, the role,
the states and the extents of every object of its tree, ROUNDS times, each
request a call to the application; prints how many objects a round read.
Debian's python3, with pyatspi, runs it. It waits MOXGUI_WINDOW_WAIT
seconds at most for the application.
"""

import sys

import pyatspi

from atspi_client import Failure, find_application

NAME = sys.argv[1]
ROUNDS = int(sys.argv[2])


def walk(accessible, depth=0):
    accessible.clearCache()
    accessible.name, accessible.getRoleName(), accessible.getState().getStates()
    accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    read = 1
    if depth < 10:
        for index in range(accessible.childCount):
            read += walk(accessible.getChildAtIndex(index), depth + 1)
    return read


def main():
    try:
        application = find_application(NAME)
    except Failure as failure:
        sys.exit(f"walk-accessible.py: {failure}")
    (window,) = list(application)
    counts = {walk(window) for _ in range(ROUNDS)}
    print(" ".join(str(count) for count in sorted(counts)))


if __name__ == "__main__":
    main()
