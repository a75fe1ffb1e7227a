/*
 * Checks Timer, which manages one timer of an Application, against a clock that is a plain
 * variable. The fixture's time source reads Now, so a test moves the clock, fires through FireAt
 * and compares the growth of Runs with a table. The tests cover when a timer is due, what
 * stopping, restarting or destroying it does, also from inside its action or the time source, and
 * which records and identifiers remain. The last test builds its application by hand, because it
 * must destroy it before the timers.
 */
#include <gui/Application.h>
#include <gui/Timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using std::chrono::milliseconds;

// An application on a clock that only the test moves, and a timer on it
// whose action counts its runs.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App.SetTimeSource([this] { return Now; });
    }

    // Moves the clock to now and fires: how many times the timer's action ran.
    int FireAt(clock_t now)
    {
        // The clock has to move first, because FireTimers decides by it what is due.
        Now = now;
        const int before = Runs;
        App.FireTimers();
        return Runs - before;
    }

    std::function<void()> Counts()
    {
        return [this] { ++Runs; };
    }

    // Declared before App and so destroyed after it: the time source and the actions that App
    // holds refer to these members.
    clock_t Now = 0;
    int Runs = 0;
    Application App;
};

TEST_F(TimerTest, RunsEveryIntervalOrOnceInExactMilliseconds)
{
    struct Call {
        clock_t now;
        int runs;
        bool activeAfter;
    };
    struct Case {
        const char* what;
        bool repeating;
        milliseconds interval;
        std::vector<Call> calls;
    };
    // After the run at 20 the 10 ms timer is due at 30. The call at 45 is late for 30 and 40 but
    // runs the action once, and the next due time stays on the grid at 50, so 49 gives 0 and 50
    // gives 1. An interval of 0 is due again at each call, even with the clock unmoved.
    const Case cases[] = {
        {"10 ms, repeating",
         true,
         milliseconds(10),
         {{9, 0, true}, {10, 1, true}, {19, 0, true}, {20, 1, true}, {45, 1, true}, {49, 0, true}, {50, 1, true}}},
        {"10 ms, once", false, milliseconds(10), {{9, 0, true}, {10, 1, false}, {20, 0, false}}},
        {"1 ms, repeating", true, milliseconds(1), {{1, 1, true}, {2, 1, true}, {2, 0, true}}},
        {"250 ms, repeating", true, milliseconds(250), {{249, 0, true}, {250, 1, true}, {499, 0, true}}},
        {"0 ms, repeating: every call", true, milliseconds(0), {{0, 1, true}, {0, 1, true}, {1, 1, true}}},
        {"0 ms, once", false, milliseconds(0), {{0, 1, false}, {0, 0, false}}},
        {"a negative interval, once", false, milliseconds(-5), {{0, 1, false}, {1, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Now = 0;
        Timer timer(App);
        EXPECT_FALSE(timer.IsActive());
        EXPECT_EQ(timer.Interval(), milliseconds(0));
        if (c.repeating) {
            timer.Start(c.interval, Counts());
        } else {
            timer.StartOnce(c.interval, Counts());
        }
        EXPECT_TRUE(timer.IsActive());
        EXPECT_EQ(timer.Interval(), c.interval);
        for (const Call& call : c.calls) {
            EXPECT_EQ(FireAt(call.now), call.runs) << "at " << call.now;
            EXPECT_EQ(timer.IsActive(), call.activeAfter) << "at " << call.now;
        }
    }
}

TEST_F(TimerTest, RestartStopAndDestroyEachTakeEffectAtOnce)
{
    // Restart stands for a second call of Start(), Rearm for the member Restart().
    enum Change { Restart, Rearm, Stop, Destroy };
    struct Case {
        const char* what;
        Change change;
        clock_t at;  // when the change is made; the timer started at 0, every 10 ms
        std::vector<int> runsAt10To30;
    };
    // A new start at 5 gives the due times 15 and 25, hence {0, 1, 0, 1, 0}; one at 10 gives 20
    // and 30, hence {0, 0, 1, 0, 1}.
    const Case cases[] = {
        {"restarted before it is due: from now", Restart, 5, {0, 1, 0, 1, 0}},
        {"restarted when it is due: from now", Restart, 10, {0, 0, 1, 0, 1}},
        {"Restart() before it is due: from now", Rearm, 5, {0, 1, 0, 1, 0}},
        {"Restart() when it is due: from now", Rearm, 10, {0, 0, 1, 0, 1}},
        {"stopped", Stop, 5, {0, 0, 0, 0, 0}},
        {"stopped when due", Stop, 10, {0, 0, 0, 0, 0}},
        {"destroyed when due", Destroy, 10, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Now = 0;
        Runs = 0;
        auto timer = std::make_unique<Timer>(App);
        timer->Start(milliseconds(10), Counts());
        // Only the clock moves here and nothing fires, so in the rows for 10 the timer is due but
        // has not run when the change is made.
        Now = c.at;
        switch (c.change) {
        case Restart:
            timer->Start(milliseconds(10), Counts());
            break;
        case Rearm:
            timer->Restart();
            break;
        case Stop:
            timer->Stop();
            timer->Stop();
            EXPECT_FALSE(timer->IsActive());
            break;
        case Destroy:
            timer.reset();
            break;
        }
        std::vector<int> runs;
        for (clock_t now = 10; now <= 30; now += 5) {
            runs.push_back(FireAt(now));
        }
        EXPECT_EQ(runs, c.runsAt10To30) << "runs at 10, 15, 20, 25, 30";
        EXPECT_EQ(App.TimeToNextTimer().has_value(), c.change == Restart || c.change == Rearm)
            << "a stopped timer leaves no record";
    }
}

TEST_F(TimerTest, RestartPushesASingleShotBackAndLeavesAStoppedTimerStopped)
{
    Timer timer(App);
    timer.Restart();
    EXPECT_FALSE(timer.IsActive());
    timer.StartOnce(milliseconds(700), Counts());
    // Due at 700 at first; the restart at 600 moves that to 1300, and the one at 1200 to 1900.
    // Each comes before the due time it replaces.
    for (const clock_t now : {600, 1200}) {
        Now = now;
        timer.Restart();
    }
    EXPECT_EQ(FireAt(1899), 0) << "each restart pushes it 700 ms from then";
    EXPECT_EQ(FireAt(1900), 1);
    EXPECT_FALSE(timer.IsActive());
    timer.Restart();
    EXPECT_FALSE(App.TimeToNextTimer().has_value()) << "once it ran, it is stopped";
}

TEST_F(TimerTest, RestartWithADelayKeepsARepeatingTimersInterval)
{
    Timer timer(App);
    timer.Start(milliseconds(1000), Counts());
    Now = 100;
    // The delay replaces only the next wait: due at 100 + 250 = 350, then at 350 + 1000 = 1350.
    timer.Restart(milliseconds(250));
    EXPECT_EQ(FireAt(349), 0);
    EXPECT_EQ(FireAt(350), 1) << "due 250 ms after the restart";
    EXPECT_EQ(FireAt(1349), 0);
    EXPECT_EQ(FireAt(1350), 1) << "then every 1000 ms";
    EXPECT_EQ(timer.Interval(), milliseconds(1000));
}

TEST_F(TimerTest, ActionMayDestroyStopOrRestartItsOwnTimer)
{
    struct Case {
        const char* what;
        bool repeating;
        // What the action does to its timer; the payload lives in the action
        // and is used afterwards, which the sanitizer build checks.
        void (*change)(std::unique_ptr<Timer>& timer);
        std::vector<int> runsAt10To30;
        bool activeAtTheEnd;
    };
    // In the last row the action starts its timer anew at 10 with 20 ms, so it is due at 30, but
    // the new action is empty and leaves Runs alone: hence a 0 there with the timer still active.
    const Case cases[] = {
        {"destroyed, repeating", true, [](std::unique_ptr<Timer>& timer) { timer.reset(); }, {1, 0, 0}, false},
        {"destroyed, once", false, [](std::unique_ptr<Timer>& timer) { timer.reset(); }, {1, 0, 0}, false},
        {"stopped, repeating", true, [](std::unique_ptr<Timer>& timer) { timer->Stop(); }, {1, 0, 0}, false},
        {"stopped, once", false, [](std::unique_ptr<Timer>& timer) { timer->Stop(); }, {1, 0, 0}, false},
        {"restarted at 20 ms, repeating",
         true,
         [](std::unique_ptr<Timer>& timer) {
             if (timer->Interval() == milliseconds(10)) {
                 timer->Start(milliseconds(20), [] {});
             }
         },
         {1, 0, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Now = 0;
        Runs = 0;
        auto timer = std::make_unique<Timer>(App);
        const std::string payload(100, 'p');
        std::string seen;
        // timer is captured by reference so that the action can reset the test's own pointer;
        // payload is captured by value so that its buffer belongs to the action and would go with
        // it.
        auto action = [this, &timer, &c, &seen, payload] {
            ++Runs;
            c.change(timer);
            // Reads a capture after the change: the running action has to outlive the removal or
            // replacement of its timer until it returns.
            seen = payload;
        };
        if (c.repeating) {
            timer->Start(milliseconds(10), action);
        } else {
            timer->StartOnce(milliseconds(10), action);
        }
        std::vector<int> runs;
        for (clock_t now = 10; now <= 30; now += 10) {
            runs.push_back(FireAt(now));
        }
        EXPECT_EQ(runs, c.runsAt10To30) << "runs at 10, 20, 30";
        EXPECT_EQ(seen, payload);
        EXPECT_EQ(timer != nullptr && timer->IsActive(), c.activeAtTheEnd);
    }
}

// The time source runs while the timer adds its record: what it does to the
// timer comes before the start that is running, which stands unless the
// timer is gone, and no record is left without its timer.
TEST_F(TimerTest, TimeSourceMayStopRestartOrDestroyTheTimerThatIsStarting)
{
    enum Change { Stop, Restart, Destroy };
    struct Case {
        const char* what;
        Change change;
        bool once;
        int runsAt10;
    };
    // A start made by the time source is replaced by the outer one, so the restarted rows also
    // give one run; only destroying the timer gives none.
    const Case cases[] = {
        {"stopped", Stop, false, 1},      {"restarted", Restart, false, 1},      {"destroyed", Destroy, false, 0},
        {"stopped, once", Stop, true, 1}, {"restarted, once", Restart, true, 1}, {"destroyed, once", Destroy, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        clock_t now = 0;
        auto timer = std::make_unique<Timer>(app);
        bool armed = false;
        int otherRuns = 0;
        app.SetTimeSource([&] {
            if (armed) {
                // Cleared before the change, because the Start() below reads the clock again and
                // would otherwise come back here without end.
                armed = false;
                if (c.change == Stop) {
                    timer->Stop();
                } else if (c.change == Restart) {
                    // Counts apart from the outer action, so that the test can tell which of the
                    // two starts stood.
                    timer->Start(milliseconds(10), [&otherRuns] { ++otherRuns; });
                } else {
                    timer.reset();
                }
            }
            return now;
        });
        armed = true;
        int runs = 0;
        if (c.once) {
            timer->StartOnce(milliseconds(10), [&runs] { ++runs; });
        } else {
            timer->Start(milliseconds(10), [&runs] { ++runs; });
        }
        EXPECT_EQ(timer != nullptr && timer->IsActive(), c.change != Destroy);
        now = 10;
        app.FireTimers();
        EXPECT_EQ(runs, c.runsAt10);
        EXPECT_EQ(otherRuns, 0) << "the start that ends last stands";
        timer.reset();
        EXPECT_EQ(app.TimeToNextTimer(), std::nullopt) << "no record outlives its timer";
    }
}

TEST_F(TimerTest, KeepsToItsOwnKindAndIdentifier)
{
    // These are due after 10 s, far past the 10 ms fired below, and hold identifier 0 of each
    // kind, so the timer under test gets 1.
    const unsigned once = App.AddOnceTimer(nullptr, 10);
    const unsigned repeating = App.AddRecursiveTimer(nullptr, 10, 10);
    {
        Timer timer(App);
        timer.Start(milliseconds(10), Counts());
        timer.Stop();
        timer.StartOnce(milliseconds(10), Counts());
        EXPECT_EQ(FireAt(10), 1);
        // Its identifier is free again, and another timer takes it.
        const unsigned other = App.AddOnceTimer(nullptr, 10);
        // The timer had the single-shot identifier 1 until it ran, and now other has it. If Stop()
        // went by a remembered 1, it would remove a timer that is not its own.
        timer.Stop();
        EXPECT_NE(App.FindTimer(other), nullptr) << "a timer that has run removes nothing";
    }
    EXPECT_NE(App.FindTimer(once), nullptr);
    EXPECT_NE(App.FindRecursiveTimer(repeating), nullptr);
    EXPECT_EQ(App.AddRecursiveTimer(nullptr, 1, 1), 1u) << "the repeating identifier it used is free";
}

// Timers may outlive their application: it stops them, and destroys their
// actions, as it goes.
TEST(TimerLifetimeTest, AnApplicationDestroyedFirstStopsItsTimers)
{
    auto app = std::make_unique<Application>();
    // Each action keeps a copy, so a count of 1 at the end means that both actions were destroyed
    // and just this pointer is left.
    const auto token = std::make_shared<int>(0);
    Timer older(*app);
    older.Start(milliseconds(10), [token] {});
    auto gone = std::make_unique<Timer>(*app);
    Timer newer(*app);
    newer.StartOnce(milliseconds(5), [token] {});
    gone.reset();
    app.reset();
    EXPECT_FALSE(older.IsActive());
    EXPECT_FALSE(newer.IsActive());
    EXPECT_EQ(token.use_count(), 1) << "the actions went with the application";
    EXPECT_EQ(older.Interval(), milliseconds(10));
    // Start() needs an application and throws without one, while Interval() and Stop() can still
    // be called.
    EXPECT_THROW(older.Start(milliseconds(1), [] {}), std::logic_error);
    older.Stop();
}

}  // namespace
}  // namespace mox::GUI::Testing
