#ifndef MOX_GUI_TIMER_H
#define MOX_GUI_TIMER_H

#include <gui/Export.h>
#include <gui/Utilities.h>

#include <chrono>
#include <functional>
#include <optional>

namespace mox::GUI {

class Application;

// A timer that owns its record in its application, in the manner of QTimer:
// it keeps its own identifier and its own kind, so that no identifier of
// one timer kind ever reaches an operation of the other. Its action runs from
// the application's FireTimers, interval milliseconds after the start and,
// for a repeating timer, every interval after that, on the phase of its
// start. An interval of 0 or less makes the action due at every FireTimers.
//
// Lifetime: destroying the timer stops it, also from inside its own action,
// which then runs to its end, or from the application's time source while the
// timer starts. Destroying the application stops its timers, which may
// outlive it but may then only be destroyed (starting one throws
// std::logic_error). It cannot be copied or moved: its action refers to it.
class MOX_GUI_API Timer {
public:
    explicit Timer(Application& app);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Runs action every interval from now on, until Stop. A timer that is
    // active already is stopped first: it starts again from now.
    void Start(std::chrono::milliseconds interval, std::function<void()> action);
    // The same, running action once; the timer is no longer active when its
    // action runs.
    void StartOnce(std::chrono::milliseconds interval, std::function<void()> action);
    // Makes an active timer due its interval from now, keeping its record and
    // its action, as QTimer::start() restarts a running timer: it allocates
    // nothing, so that a widget may push a delay back at every pointer move.
    // A repeating timer keeps the new phase. A stopped timer stays stopped.
    void Restart();
    // The same with another delay until it is next due: a repeating timer
    // then goes on at its own interval from there, so that a long interval
    // keeps a timer at hand for delays of any length, allocating nothing.
    void Restart(std::chrono::milliseconds delay);
    // Removes the timer's record with its action; a stopped timer stays so.
    void Stop();
    // Whether the action is still to run.
    bool IsActive() const;
    // The interval of the last start, 0 before the first one.
    std::chrono::milliseconds Interval() const;

private:
    friend class Application;

    struct Record {
        unsigned Id;
        bool Repeating;
    };

    // Stops the timer and starts it again with the record that add(app)
    // adds and returns the identifier of.
    template <class Add>
    void Begin(std::chrono::milliseconds interval, bool repeating, Add add);

    // Tells each timer of an application, newest first, that the application
    // is going: its record goes with it.
    static void Orphan(Timer* newest) noexcept;

    // Null once the application is gone.
    Application* Owner;
    // The application's other timers, older and newer, in its list.
    Timer* Older;
    Timer* Newer = nullptr;
    std::optional<Record> Active;
    std::chrono::milliseconds Period{0};
    Implementation::Watched Lifetime;
};

}  // namespace mox::GUI

#endif
