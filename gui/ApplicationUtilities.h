#ifndef MOX_GUI_APPLICATIONUTILITIES_H
#define MOX_GUI_APPLICATIONUTILITIES_H

#include <gui/Export.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <list>
#include <optional>
#include <vector>

namespace mox::GUI::Implementation {

// Times are given in seconds and stored as ticks of a millisecond clock.
// TimeUntilNext is the clock reading at which the action is next due.

// The steady clock in milliseconds: the default time base of timers.
MOX_GUI_API clock_t MillisecondClock();

// base + seconds * 1000, formed in double precision, truncated toward zero
// and saturated to the range of clock_t; a NaN gives the largest value.
// base is the tick count that the seconds count from: a clock reading for a
// due time, the old due time for a delay, 0 for a period.
MOX_GUI_API clock_t TicksFromSeconds(double base, float seconds);

// A single-shot or counted timer.
struct NumberedTimers {
    // First due nexttime seconds after now, then every period seconds, nbleft
    // times in all. now is the clock reading that nexttime counts from.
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
    // First due nexttime seconds after now, then every period seconds.
    inline RecursiveTimers(unsigned idcode, std::function<void()> fc, float nexttime, float period,
                           clock_t now = MillisecondClock());

    unsigned id;
    std::function<void()> TimerFunction;
    clock_t TimeUntilNext;
    clock_t Step;
};

// The timers of one list that one call of Application::FireTimers runs: those
// due when the call read the clock, earliest first and in list order among
// equal due times, each at most once. The round keeps positions in the list,
// so every removal from the list while a round runs goes through Remove. It
// keeps no position of a timer once taken or removed, not even to copy it:
// a position of an erased element is singular.
template <class Record>
class TimerRound {
public:
    using List = std::list<Record>;
    using Position = typename List::iterator;

    // Makes room for a list of that many timers, so that Begin never allocates.
    void Reserve(std::size_t timers);
    // Starts a round over the timers of the list that are due at now.
    void Begin(List& timers, clock_t now);
    // The due time, when the round began, of the next timer to run; empty at
    // the end of the round. Timers removed since the round began, or moved
    // past now, are passed over.
    std::optional<clock_t> NextDue(clock_t now);
    // The next timer to run; only after NextDue has given a time.
    Position Take();
    // Erases a timer from the list. The last one taken is kept aside until
    // the next Take or End instead, since its action may be running.
    void Remove(List& timers, Position timer);
    // Ends the round and destroys what was kept aside.
    void End();

private:
    struct Entry {
        clock_t Due;
        std::size_t Rank;  // place in the list
        // Empty once the timer is taken or removed.
        std::optional<Position> Timer;
    };

    static bool Before(const Entry& a, const Entry& b);

    std::vector<Entry> Entries;
    std::size_t Next = 0;
    std::optional<Position> Taken;
    List KeptAside;
};

}  // namespace mox::GUI::Implementation

#include <gui/ApplicationUtilities.inl>

#endif
