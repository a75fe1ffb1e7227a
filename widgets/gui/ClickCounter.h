#ifndef MOX_GUI_CLICKCOUNTER_H
#define MOX_GUI_CLICKCOUNTER_H

#include <gui/Export.h>

#include <ctime>

namespace mox::GUI::Implementation {

// Counts the presses of a double or a triple click, as most desktops do: a
// press soon after the last and near it counts one more, round from three
// to one; any other press counts one. A clock that went back, or jumped
// across its whole range, makes no double click.
class MOX_GUI_API ClickCounter {
public:
    static constexpr clock_t MultipleClickMilliseconds = 400;
    static constexpr float MultipleClickDistance = 4;

    // The count of the press at now, at x and y: 1, 2 or 3.
    unsigned Press(clock_t now, float x, float y);
    unsigned Count() const { return Clicks; }

private:
    clock_t LastTime = 0;
    float LastX = 0;
    float LastY = 0;
    unsigned Clicks = 0;
};

}  // namespace mox::GUI::Implementation

#endif
