/*
 * Gives each timer at most one record in its application and links the timers into a list headed
 * by NewestTimer. Both kinds of start go through Begin, which drops the old record, adds a new one
 * and keeps its identifier and kind in Active. Stopping and restarting act only while Active is
 * set, so after Orphan they leave the departed application alone.
 */
#include <gui/Timer.h>

#include <gui/Application.h>

#include <stdexcept>
#include <utility>

namespace mox::GUI {

namespace {

void RemoveRecord(Application& app, unsigned id, bool repeating)
{
    if (repeating) {
        app.RemoveRecursiveTimer(id);
    } else {
        app.RemoveTimer(id);
    }
}

}  // namespace

Timer::Timer(Application& app) : Owner(&app), Older(app.NewestTimer)
{
    if (Older != nullptr) {
        Older->Newer = this;
    }
    app.NewestTimer = this;
}

Timer::~Timer()
{
    Stop();
    // An orphaned timer has no list to leave, and Orphan has already cleared its links.
    if (Owner == nullptr) {
        return;
    }
    (Newer != nullptr ? Newer->Older : Owner->NewestTimer) = Older;
    if (Older != nullptr) {
        Older->Newer = Newer;
    }
}

void Timer::Orphan(Timer* newest) noexcept
{
    for (Timer* timer = newest; timer != nullptr;) {
        Timer* const older = timer->Older;
        timer->Owner = nullptr;
        timer->Older = nullptr;
        timer->Newer = nullptr;
        timer->Active.reset();
        timer = older;
    }
}

template <class Add>
void Timer::Begin(std::chrono::milliseconds interval, bool repeating, Add add)
{
    if (Owner == nullptr) {
        throw std::logic_error("Timer: its application is gone");
    }
    Stop();
    Period = interval;
    Application& app = *Owner;
    const Implementation::Watch alive(Lifetime);
    const unsigned id = add(app);
    // The timer was destroyed inside add, before Active could name the new record, so its
    // destructor could not remove it. Only locals and parameters are used from here on.
    if (alive.Gone()) {
        RemoveRecord(app, id, repeating);
        return;
    }
    // The time source, read while the record was added, may have started
    // this timer again: the start that ends last stands.
    Stop();
    Active = Record{id, repeating};
}

void Timer::Start(std::chrono::milliseconds interval, std::function<void()> action)
{
    Begin(interval, true,
          [&](Application& app) { return app.AddRecursiveTimerEvery(std::move(action), interval.count()); });
}

void Timer::StartOnce(std::chrono::milliseconds interval, std::function<void()> action)
{
    // The record is gone once the action runs, and its identifier may be
    // handed out again by then: forget it first.
    auto once = [this, action = std::move(action)] {
        Active.reset();
        if (action) {
            action();
        }
    };
    Begin(interval, false, [&](Application& app) { return app.AddOnceTimerAfter(std::move(once), interval.count()); });
}

void Timer::Restart()
{
    Restart(Period);
}

void Timer::Restart(std::chrono::milliseconds delay)
{
    // Period is left alone: after Start with 1000 ms, Restart with 50 ms makes the timer due in 50
    // while Interval still returns 1000.
    if (Active) {
        Owner->SetNextTimeAfter(Active->Id, Active->Repeating, delay.count());
    }
}

void Timer::Stop()
{
    if (!Active) {
        return;
    }
    const Record record = *Active;
    // Cleared before the removal, so that a nested Stop would find nothing left to remove.
    Active.reset();
    RemoveRecord(*Owner, record.Id, record.Repeating);
}

bool Timer::IsActive() const
{
    return Active.has_value();
}

std::chrono::milliseconds Timer::Interval() const
{
    return Period;
}

}  // namespace mox::GUI
