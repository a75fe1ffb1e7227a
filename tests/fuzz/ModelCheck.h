#ifndef MOX_GUI_TESTS_MODELCHECK_H
#define MOX_GUI_TESTS_MODELCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a sequence of operations on a registry of test objects, on
// the timers of an application (firing them included) and on the signals of
// a registry; runs each on the toolkit and on a plain reference model, and
// describes the first step where they differ. Empty when they never do.
// Walks of the registry and emits nest: a visit may walk the registry again,
// change it or destroy it, and a callback may emit another signal.
std::string CheckAgainstModel(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
