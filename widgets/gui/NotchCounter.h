#ifndef MOX_GUI_NOTCHCOUNTER_H
#define MOX_GUI_NOTCHCOUNTER_H

#include <gui/Export.h>
#include <gui/Input.h>

namespace mox::GUI::Implementation {

// Adds up the turns of a wheel and hands out whole notches, so that the
// fractions of a notch that a touchpad sends add up to one.
class MOX_GUI_API NotchCounter {
public:
    // The most notches one turn counts, either way, whatever it says.
    static constexpr int Most = 1000000000;

    // How far a wheel event turns, in notches: up, or a swipe to the right,
    // counts forward (towards more, or the next).
    static float Notches(const ScrollEvent& event);
    // The whole notches that a turn completes with what was left before;
    // the rest waits for the next turn. A turn that is not finite counts
    // nothing.
    int Add(float notches);
    // Forgets what was left.
    void Reset();

private:
    float Rest = 0;
};

}  // namespace mox::GUI::Implementation

#endif
