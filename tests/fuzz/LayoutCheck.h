#ifndef MOX_GUI_TESTS_LAYOUTCHECK_H
#define MOX_GUI_TESTS_LAYOUTCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a tree of rows, columns and grids over objects with hostile
// hints (NaN, infinities, negative, huge, a minimum above the maximum, a
// height for width that is any of those), with margins, spacings, stretches,
// spans, alignments, widgets and hidden members, and applies it over areas
// from empty to the widest floats, between hints changed, members hidden
// and destroyed, and Applies made again from a member's HandleAreaChange.
// After every Apply it checks that:
// - it throws for an area that is not finite, and never otherwise;
// - every object it moved lies inside the area, on finite edges, and is not
//   inverted;
// - no two objects of a row or a column overlap along it, nor two objects
//   of a grid in different columns across or in different rows down;
// - Plan gave the rectangles Apply gave.
// Describes the first invariant broken, or is empty.
std::string CheckLayoutScenario(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
