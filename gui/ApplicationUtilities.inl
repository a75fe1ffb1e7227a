#include <algorithm>

namespace mox::GUI::Implementation {

template <class Record>
void TimerRound<Record>::Reserve(std::size_t timers)
{
    if (Entries.capacity() < timers) {
        Entries.reserve(std::max(timers, 2 * Entries.capacity()));
    }
}

template <class Record>
void TimerRound<Record>::Begin(List& timers, clock_t now)
{
    std::size_t rank = 0;
    for (auto timer = timers.begin(); timer != timers.end(); ++timer, ++rank) {
        if (timer->TimeUntilNext <= now) {
            Entries.push_back({timer->TimeUntilNext, rank, timer});
        }
    }
    if (!std::is_sorted(Entries.begin(), Entries.end(), Before)) {
        std::sort(Entries.begin(), Entries.end(), Before);
    }
}

template <class Record>
std::optional<clock_t> TimerRound<Record>::NextDue(clock_t now)
{
    for (; Next < Entries.size(); ++Next) {
        const Entry& entry = Entries[Next];
        if (entry.Timer && (*entry.Timer)->TimeUntilNext <= now) {
            return entry.Due;
        }
    }
    return std::nullopt;
}

template <class Record>
typename TimerRound<Record>::Position TimerRound<Record>::Take()
{
    KeptAside.clear();
    std::optional<Position>& timer = Entries[Next++].Timer;
    Taken = *timer;
    timer.reset();
    return *Taken;
}

template <class Record>
void TimerRound<Record>::Remove(List& timers, Position timer)
{
    if (Taken == timer) {
        Taken.reset();
        KeptAside.splice(KeptAside.end(), timers, timer);
        return;
    }
    // Only the entries still to run hold positions, and the timer's goes
    // before the timer does.
    const auto entry = std::find_if(Entries.begin() + static_cast<std::ptrdiff_t>(Next), Entries.end(),
                                    [timer](const Entry& e) { return e.Timer == timer; });
    if (entry != Entries.end()) {
        entry->Timer.reset();
    }
    timers.erase(timer);
}

template <class Record>
void TimerRound<Record>::End()
{
    Entries.clear();
    Next = 0;
    Taken.reset();
    KeptAside.clear();
}

template <class Record>
bool TimerRound<Record>::Before(const Entry& a, const Entry& b)
{
    return a.Due != b.Due ? a.Due < b.Due : a.Rank < b.Rank;
}

}  // namespace mox::GUI::Implementation
