#ifndef MOX_GUI_TESTS_WIDGETSCHECK_H
#define MOX_GUI_TESTS_WIDGETSCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a hostile scenario over the widgets: push buttons, check
// boxes, radio buttons, sliders, progress bars and labels, at the top level
// or as the rows of scroll areas, which nest. Their signals, their Draw and
// their HandleAreaChange do the scenario's deeds: destroy the widget,
// another one or the scroll area it is a row of; switch the theme (from a
// Draw, during the pass); scroll, resize, hide or disable another; set
// values and ranges to the extremes; add widgets; nest pointer and key
// events, passes and UpdateContents. Input comes at any coordinate, NaN
// and infinities included, and the timers fire on a clock of the scenario.
// Draws into the OpenGL context current when it is called. After every
// step it checks that:
// - no exception came out of a step;
// - the hover, the grab and the focus name live objects;
// - no Draw ran on an object with a hidden ancestor;
// - every slider and progress bar holds a value in its range, and every
//   scroll area a position from 0 to its maximum.
// Describes the first invariant broken, or is empty.
std::string CheckWidgetScenario(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
