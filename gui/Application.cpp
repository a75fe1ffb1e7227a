#include <gui/Application.h>

#include <algorithm>
#include <utility>

namespace mox::GUI {

namespace {

template <class Record, class... Fields>
unsigned AddRecord(std::list<Record>& records, std::list<unsigned>& freeIds, Fields&&... fields)
{
    return Implementation::DrawIdentifier(
        freeIds, [&](unsigned id) { records.emplace_back(id, std::forward<Fields>(fields)...); });
}

template <class Records>
auto FindRecord(Records& records, unsigned id) -> decltype(&records.front())
{
    const auto record = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
    return record == records.end() ? nullptr : &*record;
}

// Erases the record before freeing its identifier: if freeing fails, the
// identifier is retired rather than handed out twice.
template <class Record>
void RemoveRecord(std::list<Record>& records, std::list<unsigned>& freeIds, unsigned id)
{
    const auto record = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    if (record == records.end()) {
        return;
    }
    records.erase(record);
    freeIds.push_back(id);
}

template <class Record>
void Delay(Record* timer, float delay)
{
    if (timer != nullptr) {
        timer->TimeUntilNext = Implementation::TicksFromSeconds(static_cast<double>(timer->TimeUntilNext), delay);
    }
}

// Reads the clock only when there is a timer to change.
template <class Record>
void SetNext(Record* timer, const Application::TimeSource& clock, float time)
{
    if (timer != nullptr) {
        timer->TimeUntilNext = Implementation::TicksFromSeconds(static_cast<double>(clock()), time);
    }
}

}  // namespace

void Application::Wait()
{
    Quit = false;
    DrawGUIAndActualise();
}

void Application::Exit()
{
    Quit = true;
}

unsigned Application::AddOnceTimer(std::function<void()> function, float time)
{
    return AddRecord(Timers, FreeTimers, std::move(function), time, 0.0f, 1u, Clock());
}

unsigned Application::AddNumberedTimer(std::function<void()> function, float time, unsigned nb, float timefirst)
{
    return AddRecord(Timers, FreeTimers, std::move(function), timefirst, time, nb, Clock());
}

unsigned Application::AddRecursiveTimer(std::function<void()> function, float time, float timefirst)
{
    return AddRecord(RecursiveTimers, FreeRecursiveTimers, std::move(function), timefirst, time, Clock());
}

void Application::RemoveRecursiveTimer(unsigned id)
{
    RemoveRecord(RecursiveTimers, FreeRecursiveTimers, id);
}

void Application::RemoveTimer(unsigned id)
{
    RemoveRecord(Timers, FreeTimers, id);
}

void Application::DelayRecursiveTimer(unsigned id, float delay)
{
    Delay(FindRecord(RecursiveTimers, id), delay);
}

void Application::DelayTimer(unsigned id, float delay)
{
    Delay(FindRecord(Timers, id), delay);
}

void Application::SetNextTimeRecursive(unsigned id, float time)
{
    SetNext(FindRecord(RecursiveTimers, id), Clock, time);
}

void Application::SetNextTime(unsigned id, float time)
{
    SetNext(FindRecord(Timers, id), Clock, time);
}

const Implementation::NumberedTimers* Application::FindTimer(unsigned id) const
{
    return FindRecord(Timers, id);
}

const Implementation::RecursiveTimers* Application::FindRecursiveTimer(unsigned id) const
{
    return FindRecord(RecursiveTimers, id);
}

void Application::SetTimeSource(TimeSource source)
{
    Clock = source ? std::move(source) : TimeSource(Implementation::MillisecondClock);
}

const Implementation::Rectangle<float>& Application::GlPosition() const
{
    return GlWindowPos;
}

}  // namespace mox::GUI
