/*
 * Checks the timer records that Application keeps in two kinds, numbered (single-shot ones
 * included) and repeating, each with its own identifiers. Adding reads the clock, turns seconds
 * into millisecond ticks and stores a due time; FireTimers runs what is due and steps or removes
 * the record. The first tests read the records through the Find calls; the firing tests move Now,
 * run the due timers and compare what the actions logged or counted. Several actions change timers
 * during the round, which pins down that a record is stepped or removed before its action runs.
 */
#include <gui/Application.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::TicksFromSeconds;

constexpr clock_t Highest = std::numeric_limits<clock_t>::max();
constexpr clock_t Lowest = std::numeric_limits<clock_t>::min();

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App.SetTimeSource([this] { return Now; });
    }

    // The identifiers of Timers, front first, among 0..9.
    std::vector<unsigned> TimerIds() const
    {
        std::vector<unsigned> ids;
        for (unsigned id = 0; id < 10; ++id) {
            if (App.FindTimer(id) != nullptr) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // Not 0, so that a due time that leaves out the clock reading shows: 1 s from here is 6000,
    // not 1000.
    clock_t Now = 5000;
    Application App;
};

TEST_F(TimersTest, WorkedSequenceGivesItsIdentifiers)
{
    enum Kind { Once, Numbered, Remove };
    struct Step {
        Kind kind;
        unsigned id;  // returned by an add, given to a remove
        std::vector<unsigned> live;
    };
    // Freed identifiers come back last freed first. Removing 0 and then 2 puts 2 in front, the
    // second removal of 2 adds nothing, so the next adds get 2, then 0, and after that the new 3.
    const Step steps[] = {
        {Once, 0, {0}},   {Numbered, 1, {0, 1}}, {Once, 2, {0, 1, 2}}, {Remove, 0, {1, 2}},     {Remove, 2, {1}},
        {Remove, 2, {1}}, {Once, 2, {1, 2}},     {Once, 0, {0, 1, 2}}, {Once, 3, {0, 1, 2, 3}},
    };
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        switch (step.kind) {
        case Once:
            EXPECT_EQ(App.AddOnceTimer([] {}, 1.0f), step.id) << "step " << number;
            break;
        case Numbered:
            EXPECT_EQ(App.AddNumberedTimer([] {}, 0.5f, 3, 2.0f), step.id) << "step " << number;
            break;
        case Remove:
            App.RemoveTimer(step.id);
            break;
        }
        EXPECT_EQ(TimerIds(), step.live) << "step " << number;
    }
    EXPECT_EQ(App.AddRecursiveTimer([] {}, 1, 1), 0u) << "repeating timers have identifiers of their own";
}

TEST_F(TimersTest, EachRemoveTouchesOnlyItsOwnKind)
{
    App.AddOnceTimer([] {}, 1);
    App.AddRecursiveTimer([] {}, 1, 1);
    App.AddRecursiveTimer([] {}, 1, 1);
    App.RemoveTimer(1);
    EXPECT_NE(App.FindRecursiveTimer(1), nullptr);
    App.RemoveRecursiveTimer(0);
    EXPECT_NE(App.FindTimer(0), nullptr);
    EXPECT_EQ(App.FindRecursiveTimer(0), nullptr);
    EXPECT_EQ(App.AddRecursiveTimer([] {}, 1, 1), 0u);
    // 1 is still in use, so after the freed 0 the next is 2.
    EXPECT_EQ(App.AddRecursiveTimer([] {}, 1, 1), 2u);
}

TEST_F(TimersTest, RemovingAMissingIdentifierFreesNothing)
{
    App.AddOnceTimer([] {}, 1);
    App.RemoveTimer(0);
    // If the second removal freed 0 again, both adds below would get 0 and two live timers would
    // share an identifier.
    App.RemoveTimer(0);
    App.RemoveTimer(5);
    App.RemoveRecursiveTimer(0);
    EXPECT_EQ(App.AddOnceTimer([] {}, 1), 0u);
    EXPECT_EQ(App.AddOnceTimer([] {}, 1), 1u) << "0 was freed once only";
    EXPECT_EQ(App.AddRecursiveTimer([] {}, 1, 1), 0u);
}

TEST_F(TimersTest, RecordsHoldTicksFromTheClockReading)
{
    const unsigned once = App.AddOnceTimer([] {}, 1.5f);
    // The period comes before the first delay: 0.25 s is the step of 250 ticks, and 2 s gives the
    // due time 5000 + 2000 = 7000. A single-shot timer is a numbered one with step 0 and one run
    // left.
    const unsigned numbered = App.AddNumberedTimer([] {}, 0.25f, 3, 2.0f);
    const unsigned repeating = App.AddRecursiveTimer([] {}, 0.25f, 2.0f);

    const auto* a = App.FindTimer(once);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TimeUntilNext, 6500);
    EXPECT_EQ(a->Step, 0);
    EXPECT_EQ(a->NumberLeft, 1u);
    const auto* b = App.FindTimer(numbered);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->TimeUntilNext, 7000);
    EXPECT_EQ(b->Step, 250);
    EXPECT_EQ(b->NumberLeft, 3u);
    const auto* c = App.FindRecursiveTimer(repeating);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TimeUntilNext, 7000);
    EXPECT_EQ(c->Step, 250);
}

TEST_F(TimersTest, TicksAreFormedInDoublePrecision)
{
    // Between 16777216 and 33554432 a float holds only even integers, so 20000001 would be lost if
    // the sum were formed in float.
    Now = 20000000;
    const auto* timer = App.FindTimer(App.AddOnceTimer([] {}, 0.001f));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimeUntilNext, 20000001);
}

TEST(TicksFromSecondsTest, TruncatesTowardZeroAndSaturates)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        // With a 64-bit clock_t, Highest as a double rounds up to 2^63, one past the range. The
        // limit has to be tested before the conversion, as converting such a double to an integer
        // is undefined behaviour.
        double base;
        float seconds;
        clock_t ticks;
    };
    // 0.01f is slightly below 0.01, so it gives about 9.9999998 ticks and is cut to 9; in float
    // the product would round to 10. -0.0015f gives about -1.5 and becomes -1, not -2. NaN counts
    // as the far future, like infinity.
    const Case cases[] = {
        {0, 0.0019f, 1},
        {0, -0.0015f, -1},
        {0, 0.25f, 250},
        {5000, 1.5f, 6500},
        {20000000, 0.001f, 20000001},
        {0, 0.01f, 9},
        {0, 0.02f, 19},
        {0, -0.01f, -9},
        {0, infinity, Highest},
        {0, -infinity, Lowest},
        {0, std::nanf(""), Highest},
        {0, std::numeric_limits<float>::max(), Highest},
        {0, std::numeric_limits<float>::lowest(), Lowest},
        {static_cast<double>(Highest), 1.0f, Highest},
        {static_cast<double>(Lowest), -1.0f, Lowest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TicksFromSeconds(c.base, c.seconds), c.ticks) << c.base << " + " << c.seconds << " s";
    }
}

TEST_F(TimersTest, NonFiniteTimesAreStoredSaturated)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // The step is -infinity and the first delay is NaN, so the step lands on Lowest and the due
    // time on Highest.
    const auto* timer = App.FindTimer(App.AddNumberedTimer([] {}, -infinity, 2, std::nanf("")));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimeUntilNext, Highest);
    EXPECT_EQ(timer->Step, Lowest);
}

TEST_F(TimersTest, EmptyActionAndZeroCountAreStoredAsGiven)
{
    // Adding does not reject these arguments; an empty action and a count of 0 take effect only
    // when the timer is due.
    const auto* timer = App.FindTimer(App.AddNumberedTimer(nullptr, 1, 0, 1));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->TimerFunction);
    EXPECT_EQ(timer->NumberLeft, 0u);
}

TEST_F(TimersTest, ActionIsStoredWithTheRecord)
{
    int fired = 0;
    const auto* timer = App.FindTimer(App.AddOnceTimer([&fired] { ++fired; }, 1));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(fired, 0) << "nothing fires timers";
    timer->TimerFunction();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, DelayMovesTheDueTimeLaterAndSetCountsFromNow)
{
    const unsigned once = App.AddOnceTimer([] {}, 1);
    const unsigned repeating = App.AddRecursiveTimer([] {}, 0.5f, 1);
    // A delay is added to the stored due time, not to the clock: 6000 + 250 = 6250. A negative one
    // moves it back, here 6000 - 2000 = 4000, which is already past and allowed.
    App.DelayTimer(once, 0.25f);
    App.DelayRecursiveTimer(repeating, -2);
    EXPECT_EQ(App.FindTimer(once)->TimeUntilNext, 6250);
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->TimeUntilNext, 4000);

    // The clock is far past both due times now, so the results show that these calls count from
    // the reading: 100000 + 1.9 is cut to 100001, and 100000 + 3000 = 103000.
    Now = 100000;
    App.SetNextTime(once, 0.0019f);
    App.SetNextTimeRecursive(repeating, 3);
    EXPECT_EQ(App.FindTimer(once)->TimeUntilNext, 100001);
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->TimeUntilNext, 103000);
    EXPECT_EQ(App.FindTimer(once)->Step, 0) << "nothing else changes";
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->Step, 500);

    App.DelayTimer(once, std::numeric_limits<float>::infinity());
    EXPECT_EQ(App.FindTimer(once)->TimeUntilNext, Highest);
}

TEST_F(TimersTest, DelayAndSetOnAMissingIdentifierChangeNothing)
{
    const unsigned once = App.AddOnceTimer([] {}, 1);
    const unsigned repeating = App.AddRecursiveTimer([] {}, 1, 1);
    App.DelayTimer(once + 1, 5);
    App.SetNextTime(once + 1, 5);
    App.DelayRecursiveTimer(repeating + 1, 5);
    App.SetNextTimeRecursive(repeating + 1, 5);
    EXPECT_EQ(App.FindTimer(once)->TimeUntilNext, 6000);
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->TimeUntilNext, 6000);
}

TEST(TimerClockTest, DefaultTimeBaseIsTheSteadyClockInMilliseconds)
{
    Application app;
    const clock_t before = Implementation::MillisecondClock();
    const auto* timer = app.FindTimer(app.AddOnceTimer([] {}, 2));
    const clock_t after = Implementation::MillisecondClock();
    ASSERT_NE(timer, nullptr);
    EXPECT_GE(timer->TimeUntilNext, before + 2000);
    EXPECT_LE(timer->TimeUntilNext, after + 2000);

    // A source stuck at 1 goes in first: if the null source did not bring the default clock back,
    // the due time below would be 1.
    app.SetTimeSource([] { return clock_t{1}; });
    app.SetTimeSource(nullptr);
    EXPECT_GE(app.FindTimer(app.AddOnceTimer([] {}, 0))->TimeUntilNext, after);
}

TEST(TimerClockTest, MillisecondClockNeverGoesBackAndDoesNotCountFromTheUnixEpoch)
{
    clock_t previous = Implementation::MillisecondClock();
    for (int reading = 0; reading < 100000; ++reading) {
        const clock_t now = Implementation::MillisecondClock();
        ASSERT_GE(now, previous) << "reading " << reading;
        previous = now;
    }
    using std::chrono::milliseconds;
    const auto calendar =
        std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto oneDay = std::chrono::duration_cast<milliseconds>(std::chrono::hours(24)).count();
    // A clock that counts from the Unix epoch would nearly agree with the calendar; more than a
    // day apart means another starting point.
    EXPECT_GT(std::abs(calendar - static_cast<long long>(previous)), oneDay);
}

// Firing, with a clock that only the test moves. Actions log their names.
class FiringTest : public TimersTest {
protected:
    std::function<void()> Logs(std::string name)
    {
        return [this, name = std::move(name)] { Log.push_back(name); };
    }

    // Runs the due timers and returns the names logged, checking the count.
    std::vector<std::string> Fire()
    {
        // Emptied first so that the result holds this call's names only. The count check needs
        // each action that runs to log exactly once; tests with other actions call App.FireTimers
        // directly.
        Log.clear();
        const std::size_t ran = App.FireTimers();
        EXPECT_EQ(ran, Log.size());
        return Log;
    }

    using Names = std::vector<std::string>;
    Names Log;
};

TEST_F(FiringTest, RunsTheDueTimersByDueTimeNumberedBeforeRepeatingOnTies)
{
    // Added at 5000; due times in the names.
    App.AddRecursiveTimer(Logs("r7000"), 1, 2);
    App.AddOnceTimer(Logs("o7000"), 2);
    App.AddNumberedTimer(Logs("n6000"), 1, 2, 1);
    App.AddRecursiveTimer(Logs("r6000"), 1, 1);
    App.AddRecursiveTimer(Logs("r5500"), 1, 0.5f);
    App.AddOnceTimer(Logs("o6000"), 1);
    App.AddOnceTimer(Logs("o8000"), 3);

    Now = 4999;
    EXPECT_EQ(Fire(), Names{});
    // n6000 and r6000 have a period of 1 s, so 7000 is a second turn for them, but one call runs
    // each once. On the tie at 6000, n6000 goes before o6000, which was added later, and both go
    // before r6000.
    Now = 7000;
    EXPECT_EQ(Fire(), (Names{"r5500", "n6000", "o6000", "r6000", "o7000", "r7000"}));
    EXPECT_EQ(Fire(), Names{}) << "each at most once per call";
}

TEST_F(FiringTest, SingleShotTimerRunsOnceAndFreesItsIdentifier)
{
    App.AddOnceTimer(Logs("first"), 1);
    const unsigned once = App.AddOnceTimer(Logs("once"), 0);
    EXPECT_EQ(Fire(), Names{"once"});
    EXPECT_EQ(App.FindTimer(once), nullptr);
    // Takes the freed identifier and is due at 6000, like first; on that tie the one added earlier
    // runs first.
    EXPECT_EQ(App.AddOnceTimer(Logs("again"), 1), once);
    Now += 1000;
    EXPECT_EQ(Fire(), (Names{"first", "again"}));
    EXPECT_EQ(Fire(), Names{});
}

TEST_F(FiringTest, CountedTimerRunsItsCountThenGoes)
{
    const unsigned counted = App.AddNumberedTimer(Logs("counted"), 0.1f, 3, 0.1f);
    // The loop covers the runs that leave the record in place, with 2 and then 1 left; the third
    // run takes the record away, so it is checked below.
    for (unsigned left = 2; left > 0; --left) {
        Now += 100;
        EXPECT_EQ(Fire(), Names{"counted"});
        ASSERT_NE(App.FindTimer(counted), nullptr);
        EXPECT_EQ(App.FindTimer(counted)->NumberLeft, left);
    }
    Now += 100;
    EXPECT_EQ(Fire(), Names{"counted"});
    EXPECT_EQ(App.FindTimer(counted), nullptr);
    EXPECT_EQ(App.AddOnceTimer(nullptr, 1), counted);
}

TEST_F(FiringTest, CountOfZeroNeverRunsAndGoesWhenDue)
{
    const unsigned never = App.AddNumberedTimer(Logs("never"), 0.1f, 0, 0.1f);
    EXPECT_EQ(Fire(), Names{});
    EXPECT_NE(App.FindTimer(never), nullptr) << "not due yet";
    Now += 100;
    EXPECT_EQ(Fire(), Names{});
    EXPECT_EQ(App.FindTimer(never), nullptr);
    EXPECT_EQ(App.AddOnceTimer(nullptr, 1), never);
}

TEST_F(FiringTest, EmptyActionIsSteppedButNotCounted)
{
    const unsigned repeating = App.AddRecursiveTimer(nullptr, 0.1f, 0);
    const unsigned once = App.AddOnceTimer(nullptr, 0);
    EXPECT_EQ(App.FireTimers(), 0u);
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->TimeUntilNext, 5100);
    EXPECT_EQ(App.FindTimer(once), nullptr);
}

TEST_F(FiringTest, LateCallSkipsMissedPeriodsAndKeepsThePhase)
{
    // next is the first multiple of 100 strictly after call: 199 gives 200, 200 gives 300, and 350
    // gives 400, not 450, so a late call does not shift the later ones.
    struct Case {
        clock_t call;
        clock_t next;
    };
    // A 100 ms timer first due at 100.
    const Case cases[] = {{100, 200}, {199, 200}, {200, 300}, {350, 400}, {1000, 1100}, {100099, 100100}};
    for (const Case& c : cases) {
        Application app;
        clock_t now = 0;
        app.SetTimeSource([&now] { return now; });
        int runs = 0;
        const unsigned repeating = app.AddRecursiveTimer([&runs] { ++runs; }, 0.1f, 0.1f);
        // Five runs are fewer than the periods that a late call can skip: at 1000 nine are
        // skipped, and the count still goes from 5 to 4.
        const unsigned counted = app.AddNumberedTimer([&runs] { ++runs; }, 0.1f, 5, 0.1f);
        now = c.call;
        EXPECT_EQ(app.FireTimers(), 2u) << "called at " << c.call;
        EXPECT_EQ(runs, 2) << "called at " << c.call;
        EXPECT_EQ(app.FindRecursiveTimer(repeating)->TimeUntilNext, c.next) << "called at " << c.call;
        EXPECT_EQ(app.FindTimer(counted)->TimeUntilNext, c.next) << "called at " << c.call;
        EXPECT_EQ(app.FindTimer(counted)->NumberLeft, 4u) << "skipped periods do not count";
    }
}

TEST_F(FiringTest, StepOfZeroOrLessRunsOncePerCall)
{
    App.AddRecursiveTimer(Logs("zero"), 0, 0);
    const unsigned negative = App.AddRecursiveTimer(Logs("negative"), -1, -1);
    App.AddNumberedTimer(Logs("counted"), -0.5f, 2, 0);
    // Due at 4000, 5000 and 5000, the tie going to the numbered timer. After a run, a step of 0 or
    // less sets the due time to the clock, so all three tie at 5000 in the second call; counted
    // uses up its second run there and is missing from the third.
    EXPECT_EQ(Fire(), (Names{"negative", "counted", "zero"}));
    EXPECT_EQ(App.FindRecursiveTimer(negative)->TimeUntilNext, Now) << "due again at the next call";
    EXPECT_EQ(App.TimeToNextTimer(), clock_t{0});
    EXPECT_EQ(Fire(), (Names{"counted", "zero", "negative"})) << "all due at the same time now";
    Now += 7;
    EXPECT_EQ(Fire(), (Names{"zero", "negative"}));
}

TEST_F(FiringTest, TimeToNextTimerCountsToTheEarliestDueTime)
{
    EXPECT_EQ(App.TimeToNextTimer(), std::nullopt);
    App.AddOnceTimer(nullptr, 2);
    App.AddRecursiveTimer(nullptr, 1, 1.5f);
    struct Case {
        clock_t now;
        clock_t ticks;
    };
    // The repeating timer is due at 6500 and the single-shot one at 7000, so 6500 counts. Past it,
    // at 9000, the wait is 0 and not -2500, so a host can sleep for it as it is.
    const Case cases[] = {{0, 6500}, {5000, 1500}, {6499, 1}, {6500, 0}, {9000, 0}};
    for (const Case& c : cases) {
        Now = c.now;
        EXPECT_EQ(App.TimeToNextTimer(), c.ticks) << "at " << c.now;
    }
    App.RemoveRecursiveTimer(0);
    Now = 5000;
    EXPECT_EQ(App.TimeToNextTimer(), clock_t{2000});
    App.RemoveTimer(0);
    EXPECT_EQ(App.TimeToNextTimer(), std::nullopt);
}

TEST_F(FiringTest, NearTheTopOfTheClockDueTimesSaturate)
{
    struct Case {
        const char* what;
        clock_t added;  // with no first delay
        float period;
        clock_t now;
        clock_t next;
    };
    // Highest - 57 is the largest multiple of 250.
    const Case cases[] = {
        {"next fits", 0, 0.25f, Highest - 100, Highest - 57},
        {"next past the top", 0, 0.25f, Highest - 57, Highest},
        {"from the bottom to the top", Lowest, 0.001f, Highest, Highest},
        {"largest period", 0, std::numeric_limits<float>::max(), 0, Highest},
    };
    // From Highest - 57 the next multiple of 250 would be Highest + 193, past the range, so it is
    // clamped. In the row from Lowest to Highest even the clock minus the due time overflows
    // clock_t, so the missed periods cannot come from a plain signed difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        clock_t now = c.added;
        app.SetTimeSource([&now] { return now; });
        const unsigned timer = app.AddRecursiveTimer([] {}, c.period, 0);
        now = c.now;
        EXPECT_EQ(app.FireTimers(), 1u);
        EXPECT_EQ(app.FindRecursiveTimer(timer)->TimeUntilNext, c.next);
        EXPECT_EQ(app.TimeToNextTimer(), c.next - c.now);
    }

    // The true wait is Highest - Lowest, about twice what clock_t can hold.
    Now = Lowest;
    App.AddOnceTimer(nullptr, std::numeric_limits<float>::infinity());
    EXPECT_EQ(App.TimeToNextTimer(), Highest) << "the wait saturates too";
}

TEST_F(FiringTest, ActionCanRemoveItselfAndIsNotDestroyedWhileItRuns)
{
    // The long string lives in the action: using it after the removal shows
    // in the sanitizer build if the action was destroyed.
    const std::string payload(100, 'p');
    App.AddRecursiveTimer(
        [this, payload] {
            // The removal comes before payload is read, so the action must be kept until it
            // returns even though its record is gone.
            App.RemoveRecursiveTimer(0);
            Log.push_back(payload);
        },
        1, 0);
    App.AddNumberedTimer(
        [this, payload] {
            App.RemoveTimer(0);
            Log.push_back(payload);
        },
        1, 3, 0);
    EXPECT_EQ(Fire(), (Names{payload, payload}));
    EXPECT_EQ(App.TimeToNextTimer(), std::nullopt);
    EXPECT_EQ(App.AddRecursiveTimer(nullptr, 1, 1), 0u);
    EXPECT_EQ(App.AddNumberedTimer(nullptr, 1, 1, 1), 0u);
}

// Each row removes a timer in its own way and looks at its action at once:
// the action holds the only other reference to a token.
TEST_F(FiringTest, RemovedTimerActionIsDestroyedWhenTheTimerIsRemoved)
{
    enum How { Outside, FromAnotherAction, SingleShotFired, OwnActionReturned };
    struct Case {
        const char* what;
        How how;
    };
    const Case cases[] = {
        {"removed between calls", Outside},
        {"removed by another timer's action", FromAnotherAction},
        {"a single-shot timer once its action returned", SingleShotFired},
        {"removed by its own action, once that returned", OwnActionReturned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        app.SetTimeSource([this] { return Now; });
        const auto token = std::make_shared<int>(0);
        // A weak pointer reads the count without adding to it: 2 while the action lives, 1 when
        // just token is left.
        const std::weak_ptr<int> watched = token;
        long useCountInOwnAction = 0;
        std::function<void()> action = [token] {};
        if (c.how == OwnActionReturned) {
            action = [&app, &useCountInOwnAction, &watched, token] {
                app.RemoveRecursiveTimer(0);
                useCountInOwnAction = watched.use_count();
            };
        }
        // No use count is -1, so a row whose observer did not run fails the check at the end.
        long useCountAfterRemoval = -1;
        switch (c.how) {
        case Outside:
            // exchange leaves the local action empty for certain, while a moved-from std::function
            // may still hold something; a copy left here would keep the count at 2.
            app.AddRecursiveTimer(std::exchange(action, nullptr), 1, 1);
            app.RemoveRecursiveTimer(0);
            useCountAfterRemoval = watched.use_count();
            break;
        case FromAnotherAction:
            app.AddRecursiveTimer(
                [&app, &watched, &useCountAfterRemoval] {
                    app.RemoveRecursiveTimer(1);
                    useCountAfterRemoval = watched.use_count();
                },
                1, 0);
            app.AddRecursiveTimer(std::exchange(action, nullptr), 1, 1);
            app.FireTimers();
            break;
        case SingleShotFired:
            app.AddOnceTimer(std::exchange(action, nullptr), 0);
            // Due one tick after the first, so in the same call it runs right after it and sees
            // whether that action is already gone.
            app.AddOnceTimer([&watched, &useCountAfterRemoval] { useCountAfterRemoval = watched.use_count(); }, 0.001f);
            Now += 1;
            app.FireTimers();
            break;
        case OwnActionReturned:
            app.AddRecursiveTimer(std::exchange(action, nullptr), 1, 0);
            app.AddRecursiveTimer([&watched, &useCountAfterRemoval] { useCountAfterRemoval = watched.use_count(); }, 1,
                                  0);
            app.FireTimers();
            EXPECT_EQ(useCountInOwnAction, 2) << "kept while it runs";
            break;
        }
        EXPECT_EQ(useCountAfterRemoval, 1);
    }
}

TEST_F(FiringTest, WhatAnActionDoesToItsOwnTimerWins)
{
    const unsigned counted = App.AddNumberedTimer([this] { App.SetNextTime(0, 5); }, 1, 3, 0);
    const unsigned repeating = App.AddRecursiveTimer([this] { App.DelayRecursiveTimer(0, 0.5f); }, 1, 0);
    // Each record is stepped before its action runs, so what the action sets is not overwritten:
    // counted goes to 6000 and then to 5000 + 5000 = 10000, repeating to 6000 and then to 6000 +
    // 500 = 6500.
    EXPECT_EQ(App.FireTimers(), 2u);
    EXPECT_EQ(App.FindTimer(counted)->TimeUntilNext, 10000);
    EXPECT_EQ(App.FindTimer(counted)->NumberLeft, 2u);
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->TimeUntilNext, 6500) << "one step, then the delay";
}

TEST_F(FiringTest, TimerRemovedOrMovedPastNowBeforeItsTurnDoesNotRun)
{
    // Due at 4000, so it runs before the others. It moves timer 2 to 6000, past the clock at 5001,
    // and timer 3 to 5001, which is still due.
    App.AddOnceTimer(
        [this] {
            Log.push_back("first");
            App.RemoveTimer(1);
            App.RemoveRecursiveTimer(0);
            App.DelayTimer(2, 1);
            App.DelayTimer(3, 0.001f);
        },
        -1);
    App.AddOnceTimer(Logs("removed"), 0);
    App.AddOnceTimer(Logs("moved past now"), 0);
    App.AddOnceTimer(Logs("moved, still due"), 0);
    App.AddRecursiveTimer(Logs("removed repeating"), 1, 0);
    Now = 5001;
    EXPECT_EQ(Fire(), (Names{"first", "moved, still due"}));
    EXPECT_NE(App.FindTimer(2), nullptr);
    Now = 6000;
    EXPECT_EQ(Fire(), Names{"moved past now"});
}

TEST_F(FiringTest, TimerAddedOrMadeDueDuringACallWaitsForTheNextCall)
{
    App.AddOnceTimer(Logs("later"), 1);
    App.AddRecursiveTimer(
        [this] {
            Log.push_back("adder");
            App.AddOnceTimer(Logs("added"), -1);
            App.SetNextTime(0, 0);
            App.SetNextTimeRecursive(0, -1);
        },
        10, 0);
    // The action leaves three timers due: added at 4000, itself at 4000 and later at 5000. A call
    // runs only timers that were due when it began, so an action that makes itself due again
    // cannot keep one call going forever.
    EXPECT_EQ(Fire(), Names{"adder"}) << "neither the added timer nor the adder again";
    App.RemoveRecursiveTimer(0);
    EXPECT_EQ(Fire(), (Names{"added", "later"}));
}

TEST_F(FiringTest, SingleShotTimerIsGoneBeforeItsActionRuns)
{
    std::vector<unsigned> ids;
    App.AddOnceTimer(
        [this, &ids] {
            ids.push_back(App.FindTimer(0) == nullptr ? 1 : 0);
            ids.push_back(App.AddOnceTimer(nullptr, 1));
            ids.push_back(App.AddOnceTimer(nullptr, 1));
        },
        0);
    EXPECT_EQ(App.FireTimers(), 1u);
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 0, 1})) << "its identifier is free for the timers it adds";
}

TEST_F(FiringTest, NestedCallRunsNothing)
{
    // Starts at a value that the nested call cannot return with two timers, so the check for 0
    // also shows that the call was made.
    std::size_t nested = 99;
    bool firing = false;
    App.AddRecursiveTimer(
        [this, &nested, &firing] {
            nested = App.FireTimers();
            // Read after the nested call, whose return must not end the outer round.
            firing = App.IsFiringTimers();
        },
        1, 0);
    App.AddRecursiveTimer(Logs("second"), 1, 0);
    EXPECT_FALSE(App.IsFiringTimers());
    EXPECT_EQ(App.FireTimers(), 2u);
    EXPECT_EQ(nested, 0u);
    EXPECT_TRUE(firing) << "inside an action";
    EXPECT_FALSE(App.IsFiringTimers()) << "after the call";
    Now += 1000;
    EXPECT_EQ(App.FireTimers(), 2u) << "the outer call ended the round";
}

TEST_F(FiringTest, ThrowingActionCountsAsRunAndTheRestStayDue)
{
    App.AddOnceTimer(Logs("before"), 0);
    App.AddOnceTimer(
        [this] {
            Log.push_back("throws");
            throw std::runtime_error("action failed");
        },
        0.001f);
    App.AddRecursiveTimer(
        [this] {
            Log.push_back("throws repeating");
            throw std::runtime_error("action failed");
        },
        0.1f, 0.002f);
    App.AddOnceTimer(Logs("after"), 0.003f);
    Now = 5003;
    // The clock has reached all four due times, 5000 to 5003. The first call ends in the exception
    // at 5001, and the timers for 5002 and 5003 keep their due times, so each later call goes on
    // where the last one broke off.
    EXPECT_THROW(App.FireTimers(), std::runtime_error);
    EXPECT_FALSE(App.IsFiringTimers()) << "after an action threw";
    EXPECT_EQ(Log, (Names{"before", "throws"}));
    EXPECT_EQ(App.FindTimer(1), nullptr) << "removed before it ran";

    Log.clear();
    EXPECT_THROW(App.FireTimers(), std::runtime_error);
    EXPECT_EQ(Log, Names{"throws repeating"});
    // 5002 + 100 is past the clock, so the throwing timer does not keep the next call from
    // reaching the last one.
    EXPECT_EQ(App.FindRecursiveTimer(0)->TimeUntilNext, 5102) << "stepped before it ran";
    EXPECT_EQ(Fire(), Names{"after"});
    // Freed in firing order: 0, 1, then 2; the last freed comes back first.
    for (unsigned id : {2u, 1u, 0u, 3u}) {
        EXPECT_EQ(App.AddOnceTimer(nullptr, 1), id);
    }
}

// Libstdc++'s debug mode aborts on a copy of an iterator to an erased timer,
// which growing the round's room made before: each row removes a timer whose
// turn is past or still to come, and then adds timers until the room grows.
TEST_F(FiringTest, TimersAddedAfterARemovalInTheSameCallWaitTheirTurn)
{
    struct Case {
        const char* what;
        unsigned removed;  // the numbered timer that the first action removes
    };
    const Case cases[] = {{"a timer still to run", 1}, {"the timer running", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        app.SetTimeSource([this] { return Now; });
        Names log;
        app.AddNumberedTimer(
            [&app, &log, &c] {
                log.push_back("remover");
                app.RemoveTimer(c.removed);
            },
            1, 3, 0);
        app.AddNumberedTimer([&log] { log.push_back("second"); }, 1, 2, 0);
        app.AddRecursiveTimer(
            [&app, &log] {
                log.push_back("adder");
                // The first of these takes the identifier just freed. It has to wait for the next
                // call all the same and must not run in place of the removed timer.
                for (int added = 0; added < 8; ++added) {
                    app.AddOnceTimer([&log] { log.push_back("added"); }, 0);
                }
            },
            1, 0);
        EXPECT_EQ(app.FireTimers(), c.removed == 0 ? 3u : 2u);
        const Names firstCall = c.removed == 0 ? Names{"remover", "second", "adder"} : Names{"remover", "adder"};
        EXPECT_EQ(log, firstCall);
        log.clear();
        // The clock has not moved and the surviving timers are due again at 6000, so only the 8
        // added ones run.
        EXPECT_EQ(app.FireTimers(), 8u) << "the added timers run at the next call";
        EXPECT_EQ(log, Names(8, "added"));
    }
}

// The clock is read before the timer is looked up, so a time source that
// removes the timer leaves nothing to change (the sanitizer build sees a
// write through the record of the removed timer otherwise).
TEST_F(FiringTest, TimeSourceThatRemovesTheTimerBeingSetChangesNothing)
{
    const unsigned numbered = App.AddOnceTimer(nullptr, 1);
    const unsigned repeating = App.AddRecursiveTimer(nullptr, 1, 1);
    const unsigned kept = App.AddOnceTimer(nullptr, 2);
    // Installed after the adds, since they read the clock too and would already remove timers.
    App.SetTimeSource([this, numbered, repeating] {
        App.RemoveTimer(numbered);
        App.RemoveRecursiveTimer(repeating);
        return Now;
    });
    App.SetNextTime(numbered, 5);
    App.SetNextTimeRecursive(repeating, 5);
    EXPECT_EQ(App.FindTimer(numbered), nullptr);
    EXPECT_EQ(App.FindRecursiveTimer(repeating), nullptr);
    EXPECT_EQ(App.FindTimer(kept)->TimeUntilNext, 7000);
}

TEST_F(FiringTest, HostLoopSleepsUntilTheNextTimerAndEndsOnExit)
{
    EXPECT_FALSE(App.QuitRequested());
    App.AddRecursiveTimer(Logs("tick"), 0.25f, 0.25f);
    App.AddNumberedTimer(
        [this] {
            Log.push_back("exit");
            App.Exit();
        },
        0, 1, 0.6f);
    Names log;
    std::vector<clock_t> wakes;
    // Three wakes are due; a fault that never quits ends at the tenth.
    for (int wake = 0; wake < 10 && !App.QuitRequested(); ++wake) {
        const std::optional<clock_t> sleep = App.TimeToNextTimer();
        ASSERT_TRUE(sleep.has_value());
        // Moves the clock by the wait in place of sleeping: 250 to 5250, 250 to 5500, then 100 to
        // 5600, where the exit timer is due before the next tick at 5750.
        Now += *sleep;
        wakes.push_back(Now);
        App.FireTimers();
        log.insert(log.end(), Log.begin(), Log.end());
        Log.clear();
    }
    EXPECT_TRUE(App.QuitRequested());
    EXPECT_EQ(wakes, (std::vector<clock_t>{5250, 5500, 5600}));
    EXPECT_EQ(log, (Names{"tick", "tick", "exit"}));
    // The request from Exit() is still pending, so Wait() returns instead of blocking this
    // single-threaded test.
    App.Wait();
    EXPECT_FALSE(App.QuitRequested()) << "Wait clears the flag";
}

}  // namespace
}  // namespace mox::GUI::Testing
