#ifndef MOX_GUI_APPLICATIONUTILITIES_H
#define MOX_GUI_APPLICATIONUTILITIES_H

#include <gui/Export.h>

#include <ctime>
#include <functional>

namespace mox::GUI::Implementation {

// Times are given in seconds and stored as ticks of a millisecond clock.
// TimeUntilNext is the clock reading at which the action is next due.

// The steady clock in milliseconds: the default time base of timers.
MOX_GUI_API clock_t MillisecondClock();

// seconds * 1000 formed in double precision, truncated toward zero and
// saturated to the range of clock_t; a NaN gives the largest value.
MOX_GUI_API clock_t TicksFromSeconds(double base, float seconds);

// A single-shot or counted timer.
struct NumberedTimers {
    // now is the clock reading that nexttime counts from.
    inline NumberedTimers(unsigned idcode, std::function<void()> fc, float nexttime, float period, unsigned nbleft,
                          clock_t now = MillisecondClock());

    unsigned id;
    std::function<void()> TimerFunction;
    clock_t TimeUntilNext;
    clock_t Step;
    unsigned NumberLeft;
};

// A repeating timer.
struct RecursiveTimers {
    inline RecursiveTimers(unsigned idcode, std::function<void()> fc, float nexttime, float period,
                           clock_t now = MillisecondClock());

    unsigned id;
    std::function<void()> TimerFunction;
    clock_t TimeUntilNext;
    clock_t Step;
};

}  // namespace mox::GUI::Implementation

#endif
