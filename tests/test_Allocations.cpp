// A drawing pass, an emit, input delivery and a round of timers must not
// touch the heap.
#include "support/FailingAllocator.h"
#include "support/FixedTrace.h"
#include "support/Probe.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Emittable.h>
#include <gui/Event.h>
#include <gui/MemberFunctions.h>
#include <gui/Timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iterator>
#include <list>
#include <string>

namespace mox::GUI::Testing {
namespace {

// The first Wait is not counted and may build whatever later passes reuse. The trace is emptied
// after it, so text found at the end shows that the two counted passes really drew something.
void ExpectPassesAfterTheFirstAllocateNothing(Application& app, FixedTrace& trace)
{
    app.Wait();
    trace.Reset();
    const std::size_t before = AllocationCount();
    app.Wait();
    app.Wait();
    // The count is compared before the trace is read, so nothing that reading does can enter the
    // difference.
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_NE(trace.Text(), "");
}

TEST(AllocationCountTest, DrawingPassOverABuiltTreeAllocatesNothing)
{
    FixedTrace trace;
    Application app;
    // A list keeps its elements in place as it grows. The children are built on references to
    // earlier buttons, which a growing vector would move.
    std::list<Button> buttons;
    for (unsigned plane = 0; plane < 4; ++plane) {
        Button& top = buttons.emplace_back(app, Rect(0, 0, 10, 10), plane);
        Button& child = buttons.emplace_back(Rect(1, 1, 5, 5), plane, top);
        buttons.emplace_back(Rect(2, 2, 3, 3), 0, child);
    }
    // Hides the top button of plane 0, so the counted passes also meet an object that is not
    // visible.
    buttons.front().Visible = false;
    ExpectPassesAfterTheFirstAllocateNothing(app, trace);
}

// Registration makes the room that the pass takes to list each registry's
// objects in drawing order again after objects come and go.
TEST(AllocationCountTest, FirstPassAfterObjectsComeAndGoAllocatesNothing)
{
    FixedTrace trace;
    Application app;
    std::list<Button> buttons;
    Button& top = buttons.emplace_back(app, Rect(0, 0, 10, 10), 0);
    for (unsigned child = 0; child < 40; ++child) {
        buttons.emplace_back(Rect(1, 1, 5, 5), child % 3, top);
        buttons.emplace_back(app, Rect(1, 1, 5, 5), child % 3);
    }
    // No pass comes before the first count, so round 0 measures the application's very first one.
    // Round 0 removes a top-level button and round 1 the child added in round 0, so objects leave
    // both the application and a parent.
    for (int round = 0; round < 2; ++round) {
        buttons.pop_back();
        buttons.emplace_back(Rect(1, 1, 5, 5), 1, top);
        trace.Reset();
        // The count starts after the removal and the addition, which may allocate; only the pass
        // may not.
        const std::size_t before = AllocationCount();
        app.Wait();
        EXPECT_EQ(AllocationCount() - before, 0u);
        EXPECT_NE(trace.Text(), "");
    }
}

// The index of the rows under a clip is built by the first pass and kept.
TEST(AllocationCountTest, PassOverAScrollAreaAllocatesNothingOnceItsRowsAreIndexed)
{
    FixedTrace trace;
    Application app;
    Button viewport(app, Rect(0, 0, 100, 100), 0);
    viewport.SetClipsChildren(true);
    std::list<Button> rows;
    for (int row = 0; row < 100; ++row) {
        // Rows are 10 high and lie end to end, so row 12 spans 120 to 130. The viewport ends at
        // 100, which leaves about ten of the hundred rows in view.
        const float top = 10 * static_cast<float>(row);
        rows.emplace_back(Rect(0, top, 100, top + 10), 0, viewport);
    }
    ExpectPassesAfterTheFirstAllocateNothing(app, trace);
}

TEST(AllocationCountTest, DeliveringInputAllocatesNothing)
{
    FixedTrace trace;
    Application app;
    std::list<Button> buttons;
    for (unsigned plane = 0; plane < 4; ++plane) {
        Button& top = buttons.emplace_back(app, Rect(0, 0, 100, 100), plane);
        buttons.emplace_back(Rect(10, 10, 50, 50), plane, top);
    }
    int clicks = 0;
    // The child of the plane-0 button: drawn last, so it is the one hit.
    Button& clicked = *std::next(buttons.begin());
    clicked.Connect("Clicked", [&clicks](void*) { ++clicks; });
    // Puts the pointer outside every button, so that the first counted move enters one.
    app.PointerMoved(200, 200);

    const std::size_t before = AllocationCount();
    app.PointerMoved(20, 20);
    // Press and release fall at different points, 20 and 30, but both inside the child's 10 to 50,
    // so they make one click. The press also moves the focus there, which is why Space clicks the
    // same button and Shift+Tab starts from it.
    app.PointerPressed(20, 20, PointerButtons::Left);
    app.PointerMoved(30, 30);
    app.PointerReleased(30, 30, PointerButtons::Left);
    app.KeyPressed(Keys::Space, 0);
    app.KeyReleased(Keys::Space, 0);
    app.KeyPressed(Keys::Tab, Modifiers::Shift);
    app.TextEntered(U'x');
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(clicks, 2) << "a click and a Space";
    EXPECT_EQ(app.Focus(), &buttons.front()) << "Shift+Tab goes back from the clicked button to its parent";
}

class Counter {
public:
    int Add(int a, int b)
    {
        Total += a + b;
        return Total;
    }
    int Total = 0;
};

TEST(AllocationCountTest, EmitAllocatesNothingWhenNothingIsConnectedOrDisconnectedDuringIt)
{
    Counter counter;
    Emittable<int> signals;
    for (int callback = 0; callback < 8; ++callback) {
        signals.Connect(
            "click",
            Event<>::MakeCallback(MemberFunction1<Counter, int, int, int>(&counter, &Counter::Add), callback, 1));
    }
    const std::string name = "click";
    const Event<> event;
    // One emit before the count; it still adds to the total checked below.
    signals.Emit(name);

    const std::size_t before = AllocationCount();
    signals.Emit(name);
    signals.Emit(name, event);
    signals.Emit("unknown");
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Callback n adds n + 1, so one emit adds 0 + 1 + ... + 7 = 28 plus 8 ones, 36 in all. Three
    // emits of "click", counting the one before the measurement, make 108; the unknown name adds
    // nothing.
    EXPECT_EQ(counter.Total, 3 * (28 + 8));
}

TEST(AllocationCountTest, FiringTimersAllocatesNothingEvenWhenItRemovesThem)
{
    Application app;
    clock_t now = 0;
    app.SetTimeSource([&now] { return now; });
    int runs = 0;
    for (int timer = 0; timer < 8; ++timer) {
        app.AddRecursiveTimer([&runs] { ++runs; }, 0.01f * static_cast<float>(timer + 1), 0);
        app.AddNumberedTimer([&runs] { ++runs; }, 0.01f, 100, 0.01f * static_cast<float>(timer));
        app.AddNumberedTimer([&runs] { ++runs; }, 0.01f, 2, 0.01f * static_cast<float>(timer));
        app.AddOnceTimer([&runs] { ++runs; }, 0.01f * static_cast<float>(timer));
    }

    const std::size_t before = AllocationCount();
    std::size_t ran = 0;
    clock_t waited = 0;
    // The time source reads now by reference, so the loop variable is the application's clock.
    for (now = 0; now <= 200; now += 5) {
        ran += app.FireTimers();
        // There is always a next timer to ask for, as the recursive ones and those of 100 runs are
        // still there when the loop ends.
        waited += app.TimeToNextTimer().value();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // FireTimers returns how many callbacks it ran.
    EXPECT_EQ(ran, static_cast<std::size_t>(runs));
    EXPECT_GT(ran, 100u);
    EXPECT_GT(waited, 0);
    // Recursive timers have identifiers of their own, so each turn of the loop above used three
    // here: for turn 2, 6 is the timer of 100 runs, 7 that of 2 runs and 8 the single shot.
    for (unsigned id = 0; id < 24; id += 3) {
        EXPECT_NE(app.FindTimer(id), nullptr);
        EXPECT_EQ(app.FindTimer(id + 1), nullptr) << "the counted timers of 2 runs are gone";
        EXPECT_EQ(app.FindTimer(id + 2), nullptr) << "the single-shot timers are gone";
    }
}

TEST(AllocationCountTest, RestartingATimerAllocatesNothing)
{
    Application app;
    clock_t now = 0;
    app.SetTimeSource([&now] { return now; });
    int runs = 0;
    Timer once(app);
    Timer repeating(app);
    once.StartOnce(std::chrono::milliseconds(700), [&runs] { ++runs; });
    repeating.Start(std::chrono::milliseconds(700), [&runs] { ++runs; });
    const std::size_t before = AllocationCount();
    for (now = 0; now < 5000; now += 100) {
        once.Restart();
        // The new interval goes through 400, 500 and 600 ms: at now = 400 it is 400 % 300 + 400 =
        // 500. Restarting with another interval must not allocate either.
        repeating.Restart(std::chrono::milliseconds(now % 300 + 400));
        app.FireTimers();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(runs, 0) << "each restart pushed both back";
}

TEST(AllocationCountTest, RemovingATimerAllocatesNothingAndFreesItsIdentifier)
{
    Application app;
    for (int timer = 0; timer < 3; ++timer) {
        // Null callbacks will do, as nothing fires here. The loop gives out 0, 1 and 2 in each of
        // the two identifier spaces.
        app.AddNumberedTimer(nullptr, 1, 2, 3);
        app.AddRecursiveTimer(nullptr, 1, 2);
    }
    const std::size_t before = AllocationCount();
    app.RemoveTimer(1);
    app.RemoveTimer(0);
    app.RemoveRecursiveTimer(2);
    // Identifier 7 was not given out; removing it does nothing and must not put it among the free
    // ones.
    app.RemoveTimer(7);
    EXPECT_EQ(AllocationCount() - before, 0u);
    // 1 was freed before 0, so 0 comes back first, then 1. With 2 still in use, the next new one
    // is 3. The recursive space freed only 2, so it gives 2 and then 3.
    EXPECT_EQ(app.AddOnceTimer(nullptr, 1), 0u) << "the last freed first";
    EXPECT_EQ(app.AddOnceTimer(nullptr, 1), 1u);
    EXPECT_EQ(app.AddOnceTimer(nullptr, 1), 3u);
    EXPECT_EQ(app.AddRecursiveTimer(nullptr, 1, 1), 2u);
    EXPECT_EQ(app.AddRecursiveTimer(nullptr, 1, 1), 3u);
}

}  // namespace
}  // namespace mox::GUI::Testing
