#include <gui/Application.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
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
    EXPECT_EQ(App.AddRecursiveTimer([] {}, 1, 1), 2u);
}

TEST_F(TimersTest, RemovingAMissingIdentifierFreesNothing)
{
    App.AddOnceTimer([] {}, 1);
    App.RemoveTimer(0);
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
    Now = 20000000;
    const auto* timer = App.FindTimer(App.AddOnceTimer([] {}, 0.001f));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimeUntilNext, 20000001);
}

TEST(TicksFromSecondsTest, TruncatesTowardZeroAndSaturates)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        double base;
        float seconds;
        clock_t ticks;
    };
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
    const auto* timer = App.FindTimer(App.AddNumberedTimer([] {}, -infinity, 2, std::nanf("")));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimeUntilNext, Highest);
    EXPECT_EQ(timer->Step, Lowest);
}

TEST_F(TimersTest, EmptyActionAndZeroCountAreStoredAsGiven)
{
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
    App.DelayTimer(once, 0.25f);
    App.DelayRecursiveTimer(repeating, -2);
    EXPECT_EQ(App.FindTimer(once)->TimeUntilNext, 6250);
    EXPECT_EQ(App.FindRecursiveTimer(repeating)->TimeUntilNext, 4000);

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
    EXPECT_GT(std::abs(calendar - static_cast<long long>(previous)), oneDay);
}

}  // namespace
}  // namespace mox::GUI::Testing
