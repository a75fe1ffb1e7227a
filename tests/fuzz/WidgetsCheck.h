#ifndef MOX_GUI_TESTS_WIDGETSCHECK_H
#define MOX_GUI_TESTS_WIDGETSCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a hostile scenario over every widget of the widgets
// library, at the top level or inside containers (scroll areas, tab
// widgets, splitters, group boxes, dialogs), which nest; over popups
// (menus, dialogs, message boxes, a combo box's list, tooltips) opened,
// nested, closed and destroyed at random, their owners too; over models
// (string lists, filters, trees, tables) whose rows change, are reset and
// are destroyed, also from inside a notice; and over actions, their groups
// and their shortcuts. The widgets' signals, their Draw, HandleAreaChange,
// HandleFocus, HandleThemeChange and HandlePopupClosed, the models' notices,
// the actions' signals and the rows' binding do the scenario's deeds:
// destroy the node, another one or its container; switch the theme (also
// during a pass); scroll, resize, hide or disable another; change a node as
// its kind allows (values and ranges to the extremes, rows, pages, points
// that are not finite, pixels, items, shortcuts); add nodes; open and close
// popups, trigger actions; nest pointer, key and text events and passes.
// Input comes at any coordinate, NaN and infinities included, keys with
// modifiers, text with surrogates and control characters, compositions;
// the timers fire on a clock of the scenario. Draws into the OpenGL context
// current when it is called. After every step it checks that:
// - no exception came out of a step, and every documented throw came
//   exactly when the contract says;
// - the hover, the grab, the focus and the innermost popup name live
//   objects; after the clean-up an event begins with, the focus is on a
//   shown, enabled object inside a top-level one or an open popup;
// - no Draw ran on an object with a hidden ancestor;
// - values within their ranges (sliders, progress bars, spin boxes, scroll
//   positions, current tabs and items), a plot's view finite and not empty,
//   a splitter's lengths finite, texts valid UTF-8 with the caret inside;
// - a view's current row and selection within its rows, its rows its
//   model's (a tree's its model's nodes below the expanded rows), a
//   filter's rows the matching rows of its source;
// - menus, dialogs and combo boxes open exactly when the popup layer has
//   them open; a group of actions with one checked at most.
// Describes the first invariant broken, or is empty.
std::string CheckWidgetScenario(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
