#ifndef MOX_GUI_TESTS_TESTBOUND_H
#define MOX_GUI_TESTS_TESTBOUND_H

namespace mox::GUI::Testing {

// Every test of a unit-test program ends within a bound of its own, ten
// seconds (thirty in the debug-mode and sanitizer builds) unless it says
// otherwise: past it, the program names the test and
// aborts. A fault that makes a walk of the library go round for ever (its
// own loops, which no loop of a test can bound) then fails the test in
// seconds rather than at CTest's timeout. A test that takes longer, on the
// slowest build that runs it, allows itself more at its start.
void AllowSeconds(int seconds);

}  // namespace mox::GUI::Testing

#endif
