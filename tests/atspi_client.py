"""What the tests' AT-SPI clients share: finding an application on the bus
and running the client's main loop until what is awaited comes. Every wait
ends after MOXGUI_WINDOW_WAIT seconds."""

import os
import time

import pyatspi
from gi.repository import GLib

BOUND = float(os.environ.get("MOXGUI_WINDOW_WAIT", "60"))


class Failure(Exception):
    pass


def deadline():
    return time.monotonic() + BOUND


def find_application(name):
    end = deadline()
    while time.monotonic() < end:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    raise Failure(f'no application "{name}" on the AT-SPI bus within {BOUND:g} s')


def action_named(accessible, name):
    """The call that does the accessible's action of that name."""
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if name not in names:
        raise Failure(f'{accessible.getRoleName()} "{accessible.name}" has the actions {names}, not "{name}"')
    return lambda: action.doAction(names.index(name))


def pump(done, what):
    """Runs the client's main loop, where events arrive, until done() is true."""
    context = GLib.MainContext.default()
    end = deadline()
    while not done():
        if time.monotonic() > end:
            raise Failure(f"{what}, not within {BOUND:g} s")
        if not context.iteration(False):
            time.sleep(0.01)


def pump_for(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)
