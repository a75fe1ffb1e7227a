/*
 * Ties together a window's objects, input, popups, drawing and timers. Most calls pass straight to
 * the scene in Objects; what is added here is the order around them: observers hear of input after
 * the objects have had it, the popups' pass runs after the window's, and a drawing that throws
 * asks for a redraw again. Timers live in two lists, counted and repeating, each with its own free
 * identifiers, spare nodes and round. FireTimers merges the two rounds by due time and runs what
 * was due at one reading of the clock, while the functions it runs may add, change or remove
 * timers.
 */
#include <gui/Application.h>

#include <gui/GraphicObject.h>
#include <gui/Scene.h>
#include <gui/Timer.h>
#include <gui/Trace.h>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace mox::GUI {

namespace {

using Implementation::NumberedTimers;
using Implementation::RecursiveTimers;
using Implementation::TimerRound;
using Ticks = std::make_unsigned_t<clock_t>;

constexpr clock_t LatestTime = std::numeric_limits<clock_t>::max();

// Reserves the round's room and the node that will free the identifier
// first, so that a failure leaves the timers and identifiers as they were.
template <class Record, class... Fields>
unsigned AddRecord(std::list<Record>& records, std::list<unsigned>& freeIds, std::list<unsigned>& spareIds,
                   TimerRound<Record>& round, Fields&&... fields)
{
    round.Reserve(records.size() + 1);
    // Keeps at least one spare node for each timer. With two timers and two spares, adding a third
    // timer makes a third spare; if the addition then fails, the extra node stays and serves the
    // next one.
    if (spareIds.size() <= records.size()) {
        spareIds.emplace_back();
    }
    return Implementation::DrawIdentifier(
        freeIds, [&](unsigned id) { records.emplace_back(id, std::forward<Fields>(fields)...); });
}

// The return type follows the list, giving a pointer to const for a const list. The call to
// front() is never evaluated, so an empty list is fine and gives null.
template <class Records>
auto FindRecord(Records& records, unsigned id) -> decltype(&records.front())
{
    const auto record = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
    return record == records.end() ? nullptr : &*record;
}

// Frees the identifier in a node set aside when the timer was added, so
// that removing a timer never allocates and cannot fail.
template <class Record>
void RemoveRecord(std::list<Record>& records, std::list<unsigned>& freeIds, std::list<unsigned>& spareIds,
                  TimerRound<Record>& round, typename std::list<Record>::iterator record)
{
    spareIds.back() = record->id;
    round.Remove(records, record);
    // Splicing moves the node without copying or allocating, and leaves one spare less, to match
    // the timer that went.
    freeIds.splice(freeIds.end(), spareIds, std::prev(spareIds.end()));
}

// An unknown identifier, such as that of a timer that has already run out, is ignored.
template <class Record>
void RemoveRecord(std::list<Record>& records, std::list<unsigned>& freeIds, std::list<unsigned>& spareIds,
                  TimerRound<Record>& round, unsigned id)
{
    const auto record = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    if (record != records.end()) {
        RemoveRecord(records, freeIds, spareIds, round, record);
    }
}

// The delay is added to the time the timer was due, not to the present, so repeated delays add up.
// A null timer, from an unknown identifier, is ignored.
template <class Record>
void Delay(Record* timer, float delay)
{
    if (timer != nullptr) {
        timer->TimeUntilNext = Implementation::TicksFromSeconds(static_cast<double>(timer->TimeUntilNext), delay);
    }
}

// Reads the clock before it looks the timer up: a time source may add and
// remove timers, the one to change included.
template <class Records>
void SetNext(Records& records, unsigned id, const Application::TimeSource& clock, float time)
{
    const auto now = static_cast<double>(clock());
    if (const auto timer = FindRecord(records, id)) {
        timer->TimeUntilNext = Implementation::TicksFromSeconds(now, time);
    }
}

// The first due time after now on the timer's grid of periods from due,
// which is not later than now; now itself for a period of 0 or less. The
// arithmetic is unsigned, where the differences fit whatever the values.
clock_t NextDueTime(clock_t due, clock_t step, clock_t now)
{
    if (step <= 0) {
        return now;
    }
    // With due 100, step 30 and now 175, behind is 75 and ahead is 30 - 15 = 15, giving 190: the
    // missed turns are skipped, not made up. With now 160, exactly on the grid, ahead is the full
    // 30, so the result is always later than now.
    const Ticks behind = static_cast<Ticks>(now) - static_cast<Ticks>(due);
    const Ticks ahead = static_cast<Ticks>(step) - behind % static_cast<Ticks>(step);
    const Ticks room = static_cast<Ticks>(LatestTime) - static_cast<Ticks>(now);
    // Near the end of clock_t's range the due time stops at LatestTime, where the signed sum would
    // overflow.
    return ahead > room ? LatestTime : now + static_cast<clock_t>(ahead);
}

// now + ticks, held to the range of clock_t.
clock_t Later(clock_t now, clock_t ticks)
{
    // The limits are tested by subtraction, because now + ticks could itself overflow, which is
    // undefined for a signed type.
    if (ticks > 0 && now > LatestTime - ticks) {
        return LatestTime;
    }
    if (ticks < 0 && now < std::numeric_limits<clock_t>::min() - ticks) {
        return std::numeric_limits<clock_t>::min();
    }
    return now + ticks;
}

clock_t TicksUntil(clock_t due, clock_t now)
{
    if (due <= now) {
        return 0;
    }
    // With a negative now and a large due, the difference may not fit clock_t, so it is taken
    // unsigned and then capped.
    const Ticks ticks = static_cast<Ticks>(due) - static_cast<Ticks>(now);
    return ticks > static_cast<Ticks>(LatestTime) ? LatestTime : static_cast<clock_t>(ticks);
}

template <class Record>
clock_t EarliestDue(const std::list<Record>& records)
{
    // An empty list gives LatestTime, which lets TimeToNextTimer take the smaller of two lists
    // when just one has timers.
    clock_t earliest = LatestTime;
    for (const Record& record : records) {
        earliest = std::min(earliest, record.TimeUntilNext);
    }
    return earliest;
}

// Tells whether anything ran: an empty function is skipped and left out of FireTimers' count.
bool Run(const std::function<void()>& action)
{
    if (!action) {
        return false;
    }
    action();
    return true;
}

// One turn of a single-shot or counted timer: stepped or removed, then run.
bool FireNumbered(std::list<NumberedTimers>& timers, std::list<unsigned>& freeIds, std::list<unsigned>& spareIds,
                  TimerRound<NumberedTimers>& round, clock_t now)
{
    const auto timer = round.Take();
    // A timer added for 3 turns steps to 2 and then to 1 here, running each time, and has its
    // third turn below. The record is stepped before the function runs, so that what the function
    // changes in its own timer is not overwritten.
    if (timer->NumberLeft > 1) {
        --timer->NumberLeft;
        timer->TimeUntilNext = NextDueTime(timer->TimeUntilNext, timer->Step, now);
        return Run(timer->TimerFunction);
    }
    // A timer added with a count of 0 is removed when it comes due, without running.
    const bool runs = timer->NumberLeft == 1;
    // Removal comes before the run, so the identifier is already free while the function runs. The
    // function is still read from the record afterwards, which relies on the round keeping a
    // removed record alive until it ends.
    RemoveRecord(timers, freeIds, spareIds, round, timer);
    return runs && Run(timer->TimerFunction);
}

bool FireRepeating(TimerRound<RecursiveTimers>& round, clock_t now)
{
    const auto timer = round.Take();
    // The next due time is set first, so that a function which sets or delays its own timer has
    // the last word, and one that throws is not due again at once.
    timer->TimeUntilNext = NextDueTime(timer->TimeUntilNext, timer->Step, now);
    return Run(timer->TimerFunction);
}

// Marks the application as firing and ends both rounds however the call ends.
class FiringScope {
public:
    FiringScope(bool& firing, TimerRound<NumberedTimers>& timers, TimerRound<RecursiveTimers>& repeating)
        : Firing(firing),
          Timers(timers),
          Repeating(repeating)
    {
        Firing = true;
    }
    ~FiringScope()
    {
        Timers.End();
        Repeating.End();
        // The flag falls last, so a FireTimers call made while the rounds end is still turned
        // away.
        Firing = false;
    }
    FiringScope(const FiringScope&) = delete;
    FiringScope& operator=(const FiringScope&) = delete;

private:
    bool& Firing;
    TimerRound<NumberedTimers>& Timers;
    TimerRound<RecursiveTimers>& Repeating;
};

}  // namespace

Application::Application()
    : Objects(std::make_unique<Implementation::Scene>()),
      GlWindowPos(0, 0, 0, 0),
      Clock(Implementation::MillisecondClock)
{
    // The two kinds of timer are numbered separately, so the same number may name one timer of
    // each kind, and each must be removed or changed through the functions of its own kind.
    FreeTimers.push_back(0);
    FreeRecursiveTimers.push_back(0);
}

Application::Application(const Options& options) : Application()
{
    if (!options.Trace) {
        // The output in use is kept before it is silenced, for the destructor to put back.
        SilencedTrace = TraceOutput();
        SetTraceOutput(nullptr);
    }
}

// The objects are detached first; the scene goes last, after the extensions,
// which may still remove their input observers.
Application::~Application()
{
    Timer::Orphan(NewestTimer);
    Objects->DetachTopLevel();
    // Restores the output only if it is still silenced, so that one set in the meantime is left
    // alone.
    if (SilencedTrace && TraceOutput() == nullptr) {
        SetTraceOutput(*SilencedTrace);
    }
}

void Application::RegisterWidget(GraphicObject* ChildWidget, unsigned int plan)
{
    if (ChildWidget == nullptr) {
        // Null is refused before the trace or the scene dereferences it, with the exception that
        // typeid throws for a null pointer.
        throw std::bad_typeid();
    }
    Implementation::TraceType("\nRegister : ", *ChildWidget);
    Objects->Register(*ChildWidget, plan);
}

void Application::RegisterPopup(GraphicObject* popup)
{
    Implementation::TraceType("\nRegister : ", *popup);
    Objects->RegisterPopup(*popup);
}

// The window's pass, or the popups', which runs after it.
Implementation::DrawingPass* Application::RunningPass()
{
    Implementation::DrawingPass& pass = Objects->Pass();
    if (pass.IsRunning()) {
        return &pass;
    }
    Implementation::DrawingPass& popups = Objects->Popups().Pass();
    return popups.IsRunning() ? &popups : nullptr;
}

void Application::DrawGUI()
{
    Implementation::DrawingPass& pass = Objects->Pass();
    // A call made from within either pass, by an object being drawn, does nothing.
    if (RunningPass() != nullptr) {
        return;
    }
    // Cleared before the pass and not after it, so that a redraw requested while drawing survives
    // for the next frame.
    Objects->ClearRedrawRequest();
    try {
        pass.Run();
        // Only while a popup is open, so that a pass without one is the
        // window's alone.
        if (Objects->Popups().AnyOpen()) {
            Objects->Popups().Pass().Run();
        }
    } catch (...) {
        // The request was cleared above, so a pass that fails has to make it again, or the
        // unfinished frame would stay.
        Objects->RedrawRequested();
        throw;
    }
}

bool Application::NeedsRedraw() const
{
    return Objects->NeedsRedraw();
}

void Application::RequestRedraw()
{
    Objects->RedrawRequested();
}

void Application::TrackDamage()
{
    Objects->Stale().Track();
}

void Application::TakeDamage(std::vector<Implementation::Rectangle<float>>& areas)
{
    Objects->Stale().Take(areas);
    // Taking the areas also answers the redraw request, since DrawWithin, which draws one area at
    // a time, does not clear it.
    Objects->ClearRedrawRequest();
}

void Application::DrawWithin(const Implementation::Rectangle<float>& area)
{
    if (RunningPass() != nullptr) {
        return;
    }
    try {
        Objects->Pass().RunWithin(area);
        if (Objects->Popups().AnyOpen()) {
            Objects->Popups().Pass().RunWithin(area);
        }
    } catch (...) {
        // The areas have already been taken by then, so a failure asks for a redraw to make up for
        // what was not drawn.
        Objects->RedrawRequested();
        throw;
    }
}

bool Application::PointerMoved(float x, float y)
{
    const bool handled = Objects->Input().PointerMoved(x, y);
    // Observers are told after the objects have handled the move, so they see its effects; they
    // have no say in the result.
    Objects->Observers().Tell(&InputObserver::PointerMoveDelivered, PointerEvent{x, y, 0});
    return handled;
}

bool Application::PointerPressed(float x, float y, unsigned button, unsigned modifiers)
{
    const bool handled = Objects->Input().PointerPressed(x, y, button, modifiers);
    const PointerEvent event{x, y, button, modifiers};
    // Tell stands to the left of || so that it runs even for a press that was handled; the other
    // way round, observers would miss it. The result is true if either side took the press.
    return Objects->Observers().Tell(!handled, &InputObserver::PointerPressDelivered, event, handled) || handled;
}

bool Application::PointerReleased(float x, float y, unsigned button)
{
    const bool handled = Objects->Input().PointerReleased(x, y, button);
    Objects->Observers().Tell(&InputObserver::PointerReleaseDelivered, PointerEvent{x, y, button});
    return handled;
}

void Application::PointerLeft()
{
    Objects->Input().PointerLeft();
    Objects->Observers().Tell(&InputObserver::PointerLeftDelivered);
}

void Application::RefreshHover()
{
    Objects->Input().RefreshHover();
}

bool Application::PointerScrolled(float dx, float dy)
{
    const bool handled = Objects->Input().PointerScrolled(dx, dy);
    Objects->Observers().Tell(&InputObserver::PointerScrollDelivered, ScrollEvent{dx, dy});
    return handled;
}

bool Application::KeyPressed(int key, unsigned modifiers, bool repeat)
{
    const bool handled = Objects->Input().KeyPressed(key, modifiers, repeat);
    const KeyEvent event{key, modifiers, repeat};
    // As for a press, observers are told whether or not the key was handled, and can make the
    // result true.
    return Objects->Observers().Tell(!handled, &InputObserver::KeyDelivered, event, true, handled) || handled;
}

bool Application::KeyReleased(int key, unsigned modifiers)
{
    const bool handled = Objects->Input().KeyReleased(key, modifiers);
    const KeyEvent event{key, modifiers, false};
    // Presses and releases reach observers through the same member; the argument after the event
    // is true for a press and false here.
    return Objects->Observers().Tell(!handled, &InputObserver::KeyDelivered, event, false, handled) || handled;
}

void Application::AddInputObserver(InputObserver& observer)
{
    Objects->Observers().Add(observer);
}

void Application::RemoveInputObserver(InputObserver& observer)
{
    Objects->Observers().Remove(observer);
}

void Application::SetAccessibilityObserver(mox::GUI::AccessibilityObserver* observer)
{
    Objects->Accessibles().SetObserver(observer);
}

mox::GUI::AccessibilityObserver* Application::AccessibilityObserver() const
{
    return Objects->Accessibles().Observer();
}

void Application::CancelHolds()
{
    Objects->Input().CancelHolds();
}

bool Application::TextEntered(char32_t codepoint)
{
    // Text, typed or being composed, goes to the objects alone; no observer is told of it here.
    return Objects->Input().TextEntered(codepoint);
}

bool Application::TextComposing(std::string_view preedit, std::size_t caret)
{
    return Objects->Input().TextComposing(preedit, caret);
}

GraphicObject* Application::ObjectAt(float x, float y) const
{
    return Objects->Input().ObjectAt(x, y);
}

GraphicObject* Application::Hovered() const
{
    return Objects->Input().Hovered();
}

GraphicObject* Application::PointerGrab() const
{
    return Objects->Input().PointerGrab();
}

GraphicObject* Application::Focus() const
{
    return Objects->Input().Focus();
}

void Application::SetFocus(GraphicObject* object)
{
    Objects->Input().SetFocus(object);
}

bool Application::MoveFocus(bool backward)
{
    return Objects->Input().MoveFocus(backward);
}

void Application::SetTabOrder(GraphicObject& first, GraphicObject& second)
{
    // Both objects must belong to this application; otherwise the call changes nothing.
    if (&first.App() == this && &second.App() == this) {
        Objects->Input().SetTabOrder(first, second);
    }
}

bool Application::NeedsLayout() const
{
    return Objects->NeedsLayout();
}

void Application::ClearLayoutRequest()
{
    Objects->ClearLayoutRequest();
}

void Application::Wait()
{
    // Cleared before anything is drawn, so an Exit from before this call is forgotten while one
    // made during it stands.
    Quit = false;
    DrawGUIAndActualise();
}

void Application::Exit()
{
    Quit = true;
}

bool Application::QuitRequested() const
{
    return Quit;
}

unsigned Application::AddOnceTimer(std::function<void()> function, float time)
{
    // A single shot is a counted timer with one turn and no step. The clock is read while the
    // arguments are made, before AddRecord touches the lists, so a time source may itself add
    // timers.
    return AddRecord(Timers, FreeTimers, SpareTimerIds, TimersRound, std::move(function), time, 0.0f, 1u, Clock());
}

unsigned Application::AddNumberedTimer(std::function<void()> function, float time, unsigned nb, float timefirst)
{
    // The record takes the time to the first turn before the period, the reverse of this
    // function's own parameters.
    return AddRecord(Timers, FreeTimers, SpareTimerIds, TimersRound, std::move(function), timefirst, time, nb, Clock());
}

unsigned Application::AddRecursiveTimer(std::function<void()> function, float time, float timefirst)
{
    return AddRecord(RecursiveTimers, FreeRecursiveTimers, SpareRecursiveTimerIds, RecursiveTimersRound,
                     std::move(function), timefirst, time, Clock());
}

unsigned Application::AddOnceTimerAfter(std::function<void()> function, clock_t delay)
{
    const clock_t now = Clock();
    const unsigned id =
        AddRecord(Timers, FreeTimers, SpareTimerIds, TimersRound, std::move(function), 0.0f, 0.0f, 1u, now);
    // The record is made with no delay and then given its due time in ticks, which avoids the
    // conversion from float seconds. AddRecord appends, so back() is the new timer.
    Timers.back().TimeUntilNext = Later(now, delay);
    return id;
}

unsigned Application::AddRecursiveTimerEvery(std::function<void()> function, clock_t period)
{
    const clock_t now = Clock();
    const unsigned id = AddRecord(RecursiveTimers, FreeRecursiveTimers, SpareRecursiveTimerIds, RecursiveTimersRound,
                                  std::move(function), 0.0f, 0.0f, now);
    Implementation::RecursiveTimers& record = RecursiveTimers.back();
    record.TimeUntilNext = Later(now, period);
    // The period is kept as given; with 0 or less, NextDueTime makes the timer due again at the
    // time of the firing, not later.
    record.Step = period;
    return id;
}

// Reads the clock before it looks the timer up, as SetNext does.
void Application::SetNextTimeAfter(unsigned id, bool repeating, clock_t delay)
{
    const clock_t now = Clock();
    if (repeating) {
        if (const auto timer = FindRecord(RecursiveTimers, id)) {
            timer->TimeUntilNext = Later(now, delay);
        }
    } else if (const auto timer = FindRecord(Timers, id)) {
        timer->TimeUntilNext = Later(now, delay);
    }
}

void Application::RemoveRecursiveTimer(unsigned id)
{
    RemoveRecord(RecursiveTimers, FreeRecursiveTimers, SpareRecursiveTimerIds, RecursiveTimersRound, id);
}

void Application::RemoveTimer(unsigned id)
{
    RemoveRecord(Timers, FreeTimers, SpareTimerIds, TimersRound, id);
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
    SetNext(RecursiveTimers, id, Clock, time);
}

void Application::SetNextTime(unsigned id, float time)
{
    SetNext(Timers, id, Clock, time);
}

std::size_t Application::FireTimers()
{
    // A function run by a timer may end up here again; the outer call goes on with the round, and
    // this one reports that nothing ran.
    if (FiringTimers) {
        return 0;
    }
    // Read once for the whole call, so time that passes while the functions run brings no further
    // timers into this round.
    const clock_t now = Clock();
    // Stands before the rounds begin, so that they are ended and the flag is cleared even if a
    // function throws.
    const FiringScope firing(FiringTimers, TimersRound, RecursiveTimersRound);
    TimersRound.Begin(Timers, now);
    RecursiveTimersRound.Begin(RecursiveTimers, now);
    std::size_t ran = 0;
    for (;;) {
        // Both rounds are asked again at each turn, because the function just run may have removed
        // or moved the timer that was next.
        const std::optional<clock_t> numbered = TimersRound.NextDue(now);
        const std::optional<clock_t> repeating = RecursiveTimersRound.NextDue(now);
        // The earlier due time goes first, and the counted timer wins a tie: with both due at 100
        // it runs first, but a repeating one due at 90 runs before it.
        if (numbered && (!repeating || *numbered <= *repeating)) {
            ran += FireNumbered(Timers, FreeTimers, SpareTimerIds, TimersRound, now) ? 1 : 0;
        } else if (repeating) {
            ran += FireRepeating(RecursiveTimersRound, now) ? 1 : 0;
        } else {
            return ran;
        }
    }
}

bool Application::IsFiringTimers() const
{
    return FiringTimers;
}

std::optional<clock_t> Application::TimeToNextTimer() const
{
    if (Timers.empty() && RecursiveTimers.empty()) {
        return std::nullopt;
    }
    // A timer that is already due gives 0, which differs from the empty result for no timers at
    // all.
    return TicksUntil(std::min(EarliestDue(Timers), EarliestDue(RecursiveTimers)), Clock());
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
    // An empty source brings back the default clock, so Clock can be called without a check.
    // Timers keep the due times they had, in the ticks of the source before.
    Clock = source ? std::move(source) : TimeSource(Implementation::MillisecondClock);
}

clock_t Application::Now() const
{
    return Clock();
}

void Application::SetClipboard(std::unique_ptr<mox::GUI::Clipboard> clipboard)
{
    // Null takes the host's clipboard away, after which Clipboard falls back to the application's
    // own.
    HostClipboard = std::move(clipboard);
}

Clipboard& Application::Clipboard() const
{
    if (HostClipboard) {
        return *HostClipboard;
    }
    return OwnClipboard;
}

void Application::TellThemeChange()
{
    // Layout and redraw are requested whatever the objects do when told, since a theme may change
    // sizes as well as looks.
    Objects->LayoutRequested();
    Objects->RedrawRequested();
    Objects->TellThemeChange();
}

void Application::OpenPopup(GraphicObject& popup, const PopupOptions& options)
{
    Objects->Popups().Open(popup, options);
}

void Application::ClosePopup(GraphicObject& popup)
{
    Objects->Popups().Close(popup);
}

bool Application::IsPopupOpen(const GraphicObject& popup) const
{
    return Objects->Popups().IsOpen(popup);
}

GraphicObject* Application::InnermostPopup() const
{
    return Objects->Popups().Innermost();
}

void Application::SetWindowArea(const Implementation::Rectangle<float>& area)
{
    // Compared before GlWindowPos is overwritten below. The popups and the damage are given the
    // area in either case, but only a real change marks the whole window stale, so setting the
    // same area again costs no full redraw.
    const bool changed = GlWindowPos.Left != area.Left || GlWindowPos.Top != area.Top ||
        GlWindowPos.Right != area.Right || GlWindowPos.Bottom != area.Bottom;
    GlWindowPos = area;
    Objects->Popups().SetWindowArea(area);
    Objects->Stale().SetWindow(area);
    if (changed) {
        Objects->Stale().MarkAll();
    }
}

const Implementation::Rectangle<float>& Application::WindowArea() const
{
    return GlWindowPos;
}

void Application::PlacePopups()
{
    // Hands the popups the area they already have, to place them again without marking anything
    // stale here.
    Objects->Popups().SetWindowArea(GlWindowPos);
}

const Implementation::Rectangle<float>& Application::GlPosition() const
{
    return GlWindowPos;
}

}  // namespace mox::GUI
