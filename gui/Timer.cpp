#include <gui/Timer.h>

#include <gui/Application.h>

#include <utility>

namespace mox::GUI {

Timer::Timer(Application& app) : App(app)
{
}

Timer::~Timer()
{
    Stop();
}

void Timer::Start(std::chrono::milliseconds interval, std::function<void()> action)
{
    Stop();
    Period = interval;
    const unsigned id = App.AddRecursiveTimerEvery(std::move(action), interval.count());
    Active = Record{id, true};
}

void Timer::StartOnce(std::chrono::milliseconds interval, std::function<void()> action)
{
    Stop();
    Period = interval;
    // The record is gone once the action runs, and its identifier may be
    // handed out again by then: forget it first.
    auto once = [this, action = std::move(action)] {
        Active.reset();
        if (action) {
            action();
        }
    };
    const unsigned id = App.AddOnceTimerAfter(std::move(once), interval.count());
    Active = Record{id, false};
}

void Timer::Stop()
{
    if (!Active) {
        return;
    }
    const Record record = *Active;
    Active.reset();
    if (record.Repeating) {
        App.RemoveRecursiveTimer(record.Id);
    } else {
        App.RemoveTimer(record.Id);
    }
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
