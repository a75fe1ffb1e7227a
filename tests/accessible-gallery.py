"""Uses the gallery as the Orca screen reader would, through AT-SPI alone.

Run by drive-accessible-gallery.sh with Debian's python3, whose pyatspi is
the client library that Orca uses, once the gallery is up on a private
D-Bus session with the AT-SPI bus:

    accessible-gallery.py WINDOW LOG

WINDOW is the X window's identifier, for xdotool; the gallery's standard
error comes on descriptor 4, and each line read is added to LOG. It finds
the application by its name, walks the tree checking each widget's role,
name and states, checks that each widget's extents hold what the screen
shows of it, reads the list's rows, presses "OK" by its action, toggles
"Remember me", sets the slider to 70 through Value and reads the progress
bar and the "70%" label that follow, types into the name field through
EditableText and undoes it with Ctrl+Z, and follows the focus events while
Tab goes round the widgets. Every wait ends after MOXGUI_WINDOW_WAIT
seconds.
"""

import os
import select
import subprocess
import sys
import time

import pyatspi

from atspi_client import BOUND, Failure, action_named, deadline, find_application, pump, pump_for

WINDOW = sys.argv[1]
LOG = sys.argv[2]
STDERR = 4

# The "Basics" page, in reading order: role, name, states it has, states it has not.
BASICS = [
    ("label", "Name", {"enabled", "visible", "showing"}, {"focusable"}),
    ("entry", "Name", {"editable", "single line", "focusable", "enabled", "sensitive", "showing"}, {"focused"}),
    ("push button", "OK", {"focusable", "enabled", "showing"}, {"pressed"}),
    ("push button", "Cancel", {"focusable", "enabled", "showing"}, set()),
    ("check box", "Remember me", {"checkable", "focusable", "showing"}, {"checked"}),
    ("radio button", "Small", {"checkable", "focusable"}, {"checked"}),
    ("radio button", "Medium", {"checkable", "checked"}, set()),
    ("radio button", "Large", {"checkable"}, {"checked"}),
    ("slider", "", {"horizontal", "focusable", "showing"}, set()),
    ("progress bar", "", {"read only", "showing"}, {"focusable"}),
    ("label", "50%", {"showing"}, set()),
    ("scroll pane", "", {"focusable", "showing"}, set()),
    ("check box", "Dark theme", {"checkable", "showing"}, {"checked"}),
    ("label", "Size", {"showing"}, set()),
    ("combo box", "Size", {"has popup", "focusable", "showing"}, {"expanded"}),
]

# Where Tab takes the focus from the name field, round to it again: the
# radio buttons stop once, on the checked one; the bar's focus is its
# current tab's.
TAB_ROUND = [
    ("push button", "OK"),
    ("push button", "Cancel"),
    ("check box", "Remember me"),
    ("radio button", "Medium"),
    ("slider", ""),
    ("scroll pane", ""),
    ("check box", "Dark theme"),
    ("combo box", "Size"),
    ("page tab", "Basics"),
    ("entry", "Name"),
]


class Lines:
    """The gallery's standard error, line by line as it comes."""

    def __init__(self):
        self.pending = b""
        self.log = open(LOG, "a", encoding="utf-8")

    def next_line(self, end):
        while b"\n" not in self.pending:
            left = end - time.monotonic()
            if left <= 0 or not select.select([STDERR], [], [], left)[0]:
                return None
            chunk = os.read(STDERR, 4096)
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        text = line.decode()
        self.log.write(text + "\n")
        self.log.flush()
        return text

    def expect_exactly(self, *wanted):
        end = deadline()
        for want in wanted:
            got = self.next_line(end)
            if got != want:
                raise Failure(f'the line "{got}" came where "{want}" was expected')

    def close(self):
        self.log.write(self.pending.decode())
        self.log.close()


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=BOUND)


def states(accessible):
    accessible.clearCache()
    return {pyatspi.stateToString(state) for state in accessible.getState().getStates()}


def children(accessible):
    return [accessible.getChildAtIndex(index) for index in range(accessible.childCount)]


def describe(accessible):
    return (accessible.getRoleName(), accessible.name)


def check_tree(application):
    """The window, its menus and tabs, and the widgets of each page."""
    frames = children(application)
    if [describe(frame) for frame in frames] != [("frame", "Gallery")]:
        raise Failure(f"the application holds {[describe(frame) for frame in frames]}")
    bar, tabs = children(frames[0])
    titles = [describe(title) for title in children(bar)]
    if describe(bar) != ("menu bar", "") or titles != [("menu item", name) for name in ("File", "Edit", "View", "Help")]:
        raise Failure(f"the menu bar {describe(bar)} holds {titles}")
    pages = children(tabs)
    if [describe(page) for page in pages] != [("page tab", "Basics"), ("page tab", "Data"), ("page tab", "More")]:
        raise Failure(f"the tabs are {[describe(page) for page in pages]}")
    if "selected" not in states(pages[0]) or "selected" in states(pages[1]):
        raise Failure("the first tab is not the one selected")
    basics = children(pages[0])
    if len(basics) != len(BASICS):
        raise Failure(f'"Basics" holds {[describe(widget) for widget in basics]}')
    for widget, (role, name, has, has_not) in zip(basics, BASICS):
        told = states(widget)
        if describe(widget) != (role, name) or not has <= told or has_not & told:
            raise Failure(f"{describe(widget)} {sorted(told)} is not the {role} \"{name}\" with {sorted(has)}"
                          f" and without {sorted(has_not)}")
    count = children(pages[2])[1]
    if describe(count) != ("spin button", "Count") or "showing" in states(count):
        raise Failure(f'"More" starts with {describe(count)}, or shows it')
    return tabs, pages, basics


def check_more(tabs, pages, lines):
    """The "More" page, chosen through the tabs' Selection, and laid out so."""
    tabs.querySelection().selectChild(2)
    lines.expect_exactly("CurrentChanged 2 More")
    more = children(pages[2])
    if [describe(widget) for widget in more] != [("label", "Count"), ("spin button", "Count"),
                                                 ("label", "Scale"), ("spin button", "Scale"),
                                                 ("grouping", "Options"), ("split pane", "")]:
        raise Failure(f'"More" holds {[describe(widget) for widget in more]}')
    inside = [[describe(widget) for widget in children(more[index])] for index in (4, 5)]
    if inside != [[("check box", "Grid"), ("check box", "Legend")],
                  [("image", "Colour disc"), ("separator", ""), ("chart", "Wave")]]:
        raise Failure(f"the group and the split pane hold {inside}")
    if more[1].queryValue().currentValue != 50 or "showing" not in states(more[1]):
        raise Failure('the spin box "Count" is not at 50, shown with its page')
    count = more[1].queryText()
    if (count.getText(0, -1), count.characterCount) != ("50", 2):
        raise Failure(f'the spin box "Count" shows "{count.getText(0, -1)}"')
    tabs.querySelection().selectChild(0)
    lines.expect_exactly("CurrentChanged 0 Basics")


def check_rows(data):
    """The list's rows, each a row of the model, not the widgets in view."""
    items, table = children(data)
    if describe(items) != ("list", "") or "manages descendants" not in states(items):
        raise Failure(f'"Data" starts with {describe(items)}')
    if describe(table) != ("table", "") or describe(table.getChildAtIndex(0))[0] != "table row":
        raise Failure(f'"Data" ends with {describe(table)}')
    if items.childCount != 1000:
        raise Failure(f"the list has {items.childCount} rows")
    for index in (0, 1, 499, 999):
        row = items.getChildAtIndex(index)
        if describe(row) != ("list item", f"Item {index + 1}") or row.getIndexInParent() != index:
            raise Failure(f"row {index} is {describe(row)}")
    items.querySelection().selectChild(3)
    pump(lambda: "selected" in states(items.getChildAtIndex(3)), "the fourth row selected")


def check_sizes(basics_page, basics, lines):
    """The page's radio buttons, its Selection: the checked one selected."""
    sizes = basics_page.querySelection()

    def selected():
        return [sizes.getSelectedChild(index).name for index in range(sizes.nSelectedChildren)]

    if selected() != ["Medium"]:
        raise Failure(f'"Basics" has {selected()} selected')
    index = {describe(widget): place for place, widget in enumerate(basics)}
    sizes.selectChild(index[("radio button", "Large")])
    lines.expect_exactly("Toggled Medium 0", "Toggled Large 1")
    if selected() != ["Large"] or not sizes.isChildSelected(index[("radio button", "Large")]):
        raise Failure(f'with "Large" chosen, "Basics" has {selected()} selected')
    sizes.selectChild(index[("radio button", "Medium")])
    lines.expect_exactly("Toggled Large 0", "Toggled Medium 1")


def check_about(window, lines):
    """The Help menu, opened under its title by the title's action, and the
    About box that its item opens, a window with its default button."""
    bar = window.getChildAtIndex(0)
    help_title = [title for title in children(bar) if title.name == "Help"][0]
    action_named(help_title, "press")()
    pump(lambda: help_title.childCount == 1, 'the "Help" menu under its title')
    menu = help_title.getChildAtIndex(0)
    if describe(menu) != ("menu", "Help") or menu.parent != help_title or "expanded" not in states(help_title):
        raise Failure(f'"Help" opened {describe(menu)}, under {describe(menu.parent)}')
    (about,) = children(menu)
    action_named(about, "activate")()
    lines.expect_exactly("Triggered About")
    pump(lambda: window.childCount == 3, "the About box in the window")
    box = window.getChildAtIndex(2)
    if describe(box) != ("alert", "About") or "modal" not in states(box):
        raise Failure(f"the About box is {describe(box)} {sorted(states(box))}")
    if help_title.childCount != 0:
        raise Failure('the "Help" menu stays under its title')
    (ok,) = [widget for widget in children(box) if describe(widget) == ("push button", "OK")]
    if "is default" not in states(ok):
        raise Failure(f'the About box\'s "OK" is not its default button: {sorted(states(ok))}')
    action_named(ok, "press")()
    lines.expect_exactly("Finished About OK")
    pump(lambda: window.childCount == 2, "the About box gone")


def screenshot():
    """The screen's pixels, row by row, as (red, green, blue) tuples."""
    picture = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True, capture_output=True,
                             timeout=BOUND).stdout
    header = picture.split(maxsplit=4)
    width, height = int(header[1]), int(header[2])
    pixels = header[4]
    return lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


def check_extents(basics):
    """Each widget's extents hold it: some of its pixels lie inside, and a
    border of three pixels round the extents shows only the window."""
    pixel = screenshot()
    extents = [widget.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for widget in basics]
    label = extents[0]
    window = pixel(label.x - 6, label.y + label.height // 2)
    border = 3
    for widget, box in zip(basics, extents):
        if box.width <= 0 or box.height <= 0:
            raise Failure(f"{describe(widget)} has no extents")
        inside = {pixel(x, y) for x in range(box.x, box.x + box.width) for y in range(box.y, box.y + box.height)}
        if inside == {window}:
            raise Failure(f"{describe(widget)} shows nothing within its extents {box}")
        for x in range(box.x - border, box.x + box.width + border):
            for y in range(box.y - border, box.y + box.height + border):
                outside = not (box.x <= x < box.x + box.width and box.y <= y < box.y + box.height)
                if outside and pixel(x, y) != window:
                    raise Failure(f"{describe(widget)} is drawn at ({x}, {y}), outside its extents {box}")


def check_interfaces(basics, lines):
    ok, remember, slider, progress, percent, field = (basics[2], basics[4], basics[8], basics[9], basics[10],
                                                      basics[1])
    action_named(ok, "press")()
    lines.expect_exactly("Clicked OK")

    action_named(remember, "toggle")()
    lines.expect_exactly("Toggled Remember me 1")
    pump(lambda: "checked" in states(remember), '"Remember me" checked')

    value = slider.queryValue()
    if (value.minimumValue, value.maximumValue, value.currentValue) != (0, 100, 50):
        raise Failure(f"the slider goes from {value.minimumValue} to {value.maximumValue}, at {value.currentValue}")
    value.currentValue = 70
    lines.expect_exactly("ValueChanged 70")
    if progress.queryValue().currentValue != 70:
        raise Failure(f"the progress bar is at {progress.queryValue().currentValue}")
    pump(lambda: percent.clearCache() or percent.name == "70%", 'the label "70%"')

    field.queryEditableText().insertText(0, "Ada", 3)
    lines.expect_exactly("TextChanged Ada")
    text = field.queryText()
    if text.getText(0, -1) != "Ada" or text.characterCount != 3:
        raise Failure(f'the field holds "{text.getText(0, -1)}"')
    field.queryComponent().grabFocus()
    pump(lambda: "focused" in states(field), "the field focused")
    xdotool("key", "ctrl+z")
    lines.expect_exactly("TextChanged ")
    if text.getText(0, -1) != "":
        raise Failure(f'undone, the field still holds "{text.getText(0, -1)}"')


def check_focus_round(basics):
    """The focus events that Tab gives, round the page."""
    focused = []

    def heard(event):
        if event.detail1 == 1:
            focused.append(describe(event.source))

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    # The bridge hears of the listener on its own time: until it tells of a
    # focus, give it one.
    ok, field = basics[2], basics[1]
    end = deadline()
    while ("entry", "Name") not in focused:
        if time.monotonic() > end:
            raise Failure(f"no focus event within {BOUND:g} s")
        ok.queryComponent().grabFocus()
        field.queryComponent().grabFocus()
        pump_for(0.2)
    focused.clear()
    for step, wanted in enumerate(TAB_ROUND, 1):
        xdotool("key", "Tab")
        pump(lambda: len(focused) >= step, f"a focus event for Tab {step} (heard {focused})")
        if focused[-1] != wanted:
            raise Failure(f"Tab {step} focused {focused[-1]}, not {wanted}: {focused}")
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")


def main():
    lines = Lines()
    try:
        application = find_application("mox-gui-gallery")
        tabs, pages, basics = check_tree(application)
        check_extents(basics)
        check_rows(pages[1])
        check_more(tabs, pages, lines)
        check_sizes(pages[0], basics, lines)
        check_about(application.getChildAtIndex(0), lines)
        check_interfaces(basics, lines)
        check_focus_round(basics)
    except Failure as failure:
        print(f"accessible-gallery.py: {failure}", file=sys.stderr)
        return 1
    finally:
        lines.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
