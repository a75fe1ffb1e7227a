#ifndef MOX_GUI_SIZEHINT_H
#define MOX_GUI_SIZEHINT_H

#include <gui/Size.h>

namespace mox::GUI {

// What an object asks of a layout: never less than Minimum, Preferred when
// there is room, never more than Maximum (infinite when it may grow without
// bound). A layout reads a hint whose fields are out of order as if each
// were raised to the one before it: Minimum <= Preferred <= Maximum.
struct SizeHint {
    Size Minimum;
    Size Preferred;
    Size Maximum;
};

bool operator==(const SizeHint& a, const SizeHint& b);
bool operator!=(const SizeHint& a, const SizeHint& b);

}  // namespace mox::GUI

#include <gui/SizeHint.inl>

#endif
