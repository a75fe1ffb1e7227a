#ifndef MOX_GUI_TESTS_HOSTILECHECK_H
#define MOX_GUI_TESTS_HOSTILECHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a hostile scenario: trees of buttons and plain objects whose
// Draw, handlers, signal callbacks and timer actions destroy themselves,
// their parents or other objects, hide and show, disable and enable, reorder
// Tab, add objects and timers, throw, and nest events, passes and FireTimers; with a clock that also goes
// back, a time source that changes the timers, and a trace stream that fails.
// After every step it checks that:
// - the hover, the grab and the focus never name a destroyed object, not even
//   while a handler runs;
// - a pass draws, and ObjectAt finds, what a plain model of the tree says, and
//   no Draw ever runs on an object that is hidden or detached at that moment;
// - Tab and Shift+Tab visit each object that accepts the focus once a cycle;
// - each object's enter and leave calls, and focus gains and losses, balance
//   with the hover and the focus;
// - no timer's action runs once the timer is removed.
// Describes the first invariant broken, or is empty.
std::string CheckHostileScenario(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
