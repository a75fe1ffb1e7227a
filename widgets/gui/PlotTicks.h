#ifndef MOX_GUI_PLOTTICKS_H
#define MOX_GUI_PLOTTICKS_H

#include <gui/Export.h>

#include <string>
#include <vector>

namespace mox::GUI::Implementation {

// The ticks of a plot's axis from lowest to highest, as plotting libraries
// place them: on whole multiples of a step of 1, 2 or 5 times a power of
// ten, the smallest step that gives at most most ticks (at least one).
struct MOX_GUI_API AxisTicks {
    double Step = 1;
    std::vector<double> Values;

    // Nothing for a range that is empty, inverted or not finite.
    static AxisTicks Between(double lowest, double highest, int most);
    // A tick's label: as many decimals as the step needs, "0" for zero;
    // beyond a million or below a ten thousandth, in scientific notation.
    std::string Label(double value) const;
};

}  // namespace mox::GUI::Implementation

#endif
