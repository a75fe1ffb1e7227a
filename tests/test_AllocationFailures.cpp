// Fails each allocation of an operation in turn and checks that the failure
// is the standard std::bad_alloc and leaves everything as it was. Leaks show
// in the sanitizer build.
#include "support/FailingAllocator.h"
#include "support/FixedTrace.h"
#include "support/Probe.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Emittable.h>
#include <gui/Event.h>
#include <gui/MemberFunctions.h>
#include <gui/SpatialIndex.h>
#include <gui/Utilities.h>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// For n = 1, 2, ...: makes a fresh state, runs operation on it with its nth
// allocation failing and, when that throws, checks with unchanged that the
// state is as it was. Stops at the first n that the operation survives and
// returns how many allocations the operation made.
template <class Setup, class Operation, class Unchanged>
std::size_t SweepAllocationFailures(Setup setup, Operation operation, Unchanged unchanged)
{
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        // Built before the failure is armed, so the allocations of setup are not counted in n. A
        // fresh state each round keeps one failed attempt from hiding the damage of another.
        auto state = setup();
        bool failed = false;
        {
            // The failure is disarmed at the end of this block, so that unchanged may allocate and
            // repeat the operation.
            const InjectedFailure failure(n);
            try {
                operation(*state);
            } catch (const std::bad_alloc& error) {
                failed = true;
                // The handler also catches classes derived from std::bad_alloc; comparing the type
                // demands the standard one itself.
                EXPECT_EQ(typeid(error), typeid(std::bad_alloc));
            }
        }
        // An operation with two allocations throws for n = 1 and n = 2 and survives n = 3, which
        // gives 2.
        if (!failed) {
            return n - 1;
        }
        unchanged(*state);
        // One broken round is enough: going on would repeat the report for later allocations. The
        // n returned here is where the sweep stopped, not a count of allocations.
        if (::testing::Test::HasFailure()) {
            return n;
        }
    }
}

// Something large enough that copying it allocates.
const std::string Payload(200, 'x');

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    return text;
}

std::string Named(const char* message, const std::type_info& type)
{
    return std::string(message) + type.name();
}

// A construction cut short may have written none, some or all of its messages, so an empty text
// also passes.
bool IsPrefixOf(const std::string& text, const std::string& whole)
{
    return text.size() <= whole.size() && whole.compare(0, text.size(), text) == 0;
}

// An application with one button, and room for the one under test. Trace is declared first, so
// that it takes std::cout before the application is built and gives it back after the application
// is gone. PassBefore is the trace of a pass with Existing alone.
struct TreeState {
    FixedTrace Trace;
    Application App;
    Button Existing{App, Rect(0, 0, 1, 1), 1};
    std::optional<Button> Added;
    std::string PassBefore;

    TreeState() { PassBefore = Pass(); }

    std::string Pass()
    {
        // Cleared before and after, so that the result holds the trace of this one Wait() and a
        // following operation starts with an empty trace.
        Trace.Reset();
        App.Wait();
        std::string pass = Trace.Text();
        Trace.Reset();
        return pass;
    }
};

// State starts without an application, so the sweep covers the whole constructor. An optional
// whose emplace throws stays empty.
TEST(AllocationFailureTest, BuildingAnApplicationFailsWhole)
{
    struct State {
        FixedTrace Trace;
        std::optional<Application> App;
    };
    const std::size_t allocations =
        SweepAllocationFailures([] { return std::make_unique<State>(); }, [](State& s) { s.App.emplace(); },
                                [](State& s) {
                                    EXPECT_FALSE(s.App.has_value());
                                    EXPECT_EQ(s.Trace.Text(), "");
                                });
    // With no allocation the first round would succeed and the checks of the failed state would
    // not run at all; this makes sure that they did. The other sweeps end with a check of their
    // count for the same reason.
    EXPECT_GT(allocations, 0u);
}

TEST(AllocationFailureTest, ButtonOnTheApplicationIsNotRegisteredAndItsTraceStops)
{
    // The messages of a complete construction, in order. They name GraphicObject although a Button
    // is built.
    const std::string construction =
        Lines({Named("\nTypeConstrcutor : ", typeid(GraphicObject)), Named("\nRegister : ", typeid(GraphicObject)),
               Named("\nObjectTypeAddElement=", typeid(GraphicObject))});
    const std::size_t allocations = SweepAllocationFailures(
        [] { return std::make_unique<TreeState>(); }, [](TreeState& s) { s.Added.emplace(s.App, Rect(0, 0, 1, 1), 0); },
        [&](TreeState& s) {
            EXPECT_FALSE(s.Added.has_value());
            // The trace has to be read before Pass(), which clears it.
            EXPECT_TRUE(IsPrefixOf(s.Trace.Text(), construction)) << s.Trace.Text();
            // The failed button must leave no mark on the next pass: its trace has to equal the
            // one taken with Existing alone.
            EXPECT_EQ(s.Pass(), s.PassBefore);
        });
    EXPECT_GT(allocations, 0u);
}

TEST(AllocationFailureTest, ChildIsNotRegisteredWithItsParent)
{
    // Building under a parent is expected to write this one message, without the two that come
    // first for a button placed on the application.
    const std::string construction = Named("\nObjectTypeAddElement=", typeid(GraphicObject));
    const std::size_t allocations =
        SweepAllocationFailures([] { return std::make_unique<TreeState>(); },
                                [](TreeState& s) { s.Added.emplace(Rect(0, 0, 1, 1), 0, s.Existing); },
                                [&](TreeState& s) {
                                    EXPECT_FALSE(s.Added.has_value());
                                    EXPECT_TRUE(IsPrefixOf(s.Trace.Text(), construction)) << s.Trace.Text();
                                    EXPECT_EQ(s.Pass(), s.PassBefore);
                                });
    EXPECT_GT(allocations, 0u);
}

// An entry that records its visits. The record is static because the walk is given just the member
// function, and the nodes have to write to one common list to show their order; Walk() clears it
// first.
struct Node {
    explicit Node(int id) : Id(id) {}
    virtual ~Node() = default;
    void Visit() { Visits.push_back(Id); }

    int Id;
    static std::vector<int> Visits;
};
std::vector<int> Node::Visits;

// A registry on planes 1 to Planes, one entry each, the same object in all.
struct RegistryState {
    FixedTrace Trace;
    Node Filler{0}, Added{1}, Later{2};
    Implementation::Sorted<Node*, unsigned, std::list> Registry;
    std::vector<int> Before;

    explicit RegistryState(unsigned planes)
    {
        // Starting at plane 1 leaves plane 0 free, so that the test can add an entry below all the
        // others as well as one above them.
        for (unsigned plane = 1; plane <= planes; ++plane) {
            Registry.AddElement(&Filler, plane);
        }
        Node::Visits.reserve(planes + 8);
        Before = Walk();
    }
    std::vector<int> Walk()
    {
        Node::Visits.clear();
        Registry.ForEach(&Node::Visit);
        return Node::Visits;
    }
};

TEST(AllocationFailureTest, AddElementLeavesTheRegistryAsItWas)
{
    // A new plane takes a list node, and nodes of the plane index when its
    // room runs out: none while the registry keeps the planes itself (2), a
    // first node (3rd plane), a second one and a root above the two (33rd),
    // and a third level (1025th, above 32 full nodes of 32).
    const struct {
        unsigned Planes;
        std::size_t Allocations;
    } cases[] = {{1, 1}, {2, 2}, {32, 3}, {1024, 4}};
    for (const auto& size : cases) {
        SCOPED_TRACE(std::to_string(size.Planes) + " planes");
        // One above the highest plane in use, so the entry needs a new plane: with 32 planes it
        // goes on the 33rd.
        const unsigned top = size.Planes + 1;
        const std::size_t allocations =
            SweepAllocationFailures([&] { return std::make_unique<RegistryState>(size.Planes); },
                                    [&](RegistryState& s) { s.Registry.AddElement(&s.Added, top); },
                                    [&](RegistryState& s) {
                                        EXPECT_EQ(s.Walk(), s.Before);
                                        // The index still places the next entries right.
                                        s.Registry.AddElement(&s.Added, top);
                                        s.Registry.AddElement(&s.Later, top);
                                        s.Registry.AddElement(&s.Later, 0);
                                        // The walk goes from the highest plane down and, within a
                                        // plane, from the latest entry to the earliest. With two
                                        // planes Before is 0, 0 and the result is 2, 1, 0, 0, 2:
                                        // Later and Added on plane 3, the fillers, then Later on
                                        // plane 0.
                                        std::vector<int> after{2, 1};
                                        after.insert(after.end(), s.Before.begin(), s.Before.end());
                                        after.push_back(2);
                                        EXPECT_EQ(s.Walk(), after);
                                    });
        // An exact count, unlike in the other sweeps: it shows that each size really reaches the
        // growth of the index described above. A change to the index's node size or inline room
        // has to change the cases too.
        EXPECT_EQ(allocations, size.Allocations);
    }
}

TEST(AllocationFailureTest, SpatialIndexInsertLeavesTheIndexAsItWas)
{
    using Index = Implementation::SpatialIndex<int>;
    // An index with item 1 in place. First and Second are the slots that Insert fills for an item;
    // Remove needs them again, together with the same rectangle.
    struct State {
        Index Spatial;
        Index::Slots First{};
        Index::Slots Second{};
        // Two by two cells of its level, so that it takes four cells.
        const Rect Straddling{60, 60, 70, 70};
        State() { Spatial.Insert(1, Rect(0, 0, 10, 10), First); }
        std::vector<int> At(float x, float y) const
        {
            std::vector<int> items;
            Spatial.VisitAt(x, y, [&items](int item) { items.push_back(item); });
            return items;
        }
    };
    // The bound of 4 stands for the four cells that Straddling takes, so the sweep also fails
    // inserts that have already entered some of them.
    EXPECT_GE(SweepAllocationFailures([] { return std::make_unique<State>(); },
                                      [](State& s) { s.Spatial.Insert(2, s.Straddling, s.Second); },
                                      [](State& s) {
                                          EXPECT_EQ(s.At(5, 5), std::vector<int>{1});
                                          // The middle of Straddling: a cell entered before the
                                          // failure must not still hold item 2.
                                          EXPECT_TRUE(s.At(65, 65).empty());
                                          // The same Second is used again, so a failed insert must
                                          // also leave the slots fit for another try.
                                          s.Spatial.Insert(2, s.Straddling, s.Second);
                                          EXPECT_EQ(s.At(61, 69), std::vector<int>{2});
                                          s.Spatial.Remove(s.Straddling, s.Second);
                                          s.Spatial.Remove(Rect(0, 0, 10, 10), s.First);
                                          // Both items are out by now, so anything left over from
                                          // the failed insert would show here.
                                          EXPECT_TRUE(s.Spatial.IsEmpty());
                                      }),
              4u);
}

// An application with timers 0 and 2 of each kind, and 1 freed.
struct TimerState {
    Application App;
    // Capturing a copy of Payload makes each copy of the action allocate, so the sweep also
    // reaches the copying of the function into a timer.
    std::function<void()> Action = [copy = Payload] {};

    TimerState()
    {
        // A constant clock gives timers in separately built states the same times, without which
        // their snapshots could not be compared.
        App.SetTimeSource([] { return clock_t{1000}; });
        for (int timer = 0; timer < 3; ++timer) {
            App.AddNumberedTimer(Action, 1, 2, 3);
            App.AddRecursiveTimer(Action, 1, 2);
        }
        // Each kind now has 1 as its freed identifier, and the next add is expected to hand it out
        // again.
        App.RemoveTimer(1);
        App.RemoveRecursiveTimer(1);
    }

    using Record = std::tuple<bool, unsigned, clock_t, clock_t, unsigned>;
    // The first field tells the two kinds apart, and recursive timers, which have no count, get 0
    // as their last one. Looking up to 7, beyond the identifiers 0 to 2 handed out so far, also
    // finds a timer added past the end.
    std::vector<Record> Snapshot() const
    {
        std::vector<Record> records;
        for (unsigned id = 0; id < 8; ++id) {
            if (const auto* timer = App.FindTimer(id)) {
                records.emplace_back(false, id, timer->TimeUntilNext, timer->Step, timer->NumberLeft);
            }
            if (const auto* timer = App.FindRecursiveTimer(id)) {
                records.emplace_back(true, id, timer->TimeUntilNext, timer->Step, 0);
            }
        }
        return records;
    }
};

TEST(AllocationFailureTest, TimerAddsLeaveTheListsAndFreeListsAsTheyWere)
{
    using Add = std::function<unsigned(TimerState&)>;
    const std::pair<const char*, Add> adds[] = {
        {"AddOnceTimer", [](TimerState& s) { return s.App.AddOnceTimer(s.Action, 1); }},
        {"AddNumberedTimer", [](TimerState& s) { return s.App.AddNumberedTimer(s.Action, 1, 4, 2); }},
        {"AddRecursiveTimer", [](TimerState& s) { return s.App.AddRecursiveTimer(s.Action, 1, 2); }},
    };
    for (const auto& named : adds) {
        SCOPED_TRACE(named.first);
        const Add& add = named.second;
        // Taken from another state, which is equal because the setup and the clock are fixed.
        const std::vector<TimerState::Record> before = TimerState().Snapshot();
        const std::size_t allocations = SweepAllocationFailures(
            [] { return std::make_unique<TimerState>(); }, [&add](TimerState& s) { EXPECT_EQ(add(s), 1u); },
            [&](TimerState& s) {
                EXPECT_EQ(s.Snapshot(), before);
                EXPECT_EQ(add(s), 1u) << "the freed identifier is still the next one";
                // With 0, 1 and 2 in use the next identifier is a new one. Another value would
                // mean that the failed add had used one up or freed one twice.
                EXPECT_EQ(add(s), 3u);
            });
        EXPECT_GT(allocations, 0u);
    }
}

// A registry with callbacks 0 and 2 under "a", and 1 freed.
struct SignalState {
    FixedTrace Trace;
    Emittable<int> Signals;
    std::vector<std::string> Log;

    SignalState()
    {
        // Room for more entries than a test logs, so that logging does not have to grow the vector
        // while a failure is armed.
        Log.reserve(16);
        for (int callback = 0; callback < 3; ++callback) {
            Connect("a", "a" + std::to_string(callback));
        }
        Signals.Disconnect("a", 1);
    }

    unsigned Connect(const std::string& signal, std::string name)
    {
        // The callback keeps a pointer to this state, which therefore must not move; the tests
        // hold it by unique_ptr. The captured Payload makes storing or copying the callback
        // allocate.
        return Signals.Connect(signal, [this, name = std::move(name), copy = Payload](void*) { Log.push_back(name); });
    }

    std::vector<std::string> Emitted(const std::string& signal)
    {
        Log.clear();
        Signals.Emit(signal);
        // Returns a copy, so a sweep that calls Emitted() also fails the allocation of this
        // vector, after the emit itself has finished.
        return Log;
    }
};

// What emitting "a" logs after the setup: connection order, without the disconnected a1.
const std::vector<std::string> Connected{"a0", "a2"};

TEST(AllocationFailureTest, ConnectLeavesTheRegistryAsItWas)
{
    const std::size_t known = SweepAllocationFailures([] { return std::make_unique<SignalState>(); },
                                                      [](SignalState& s) { EXPECT_EQ(s.Connect("a", "new"), 1u); },
                                                      [](SignalState& s) {
                                                          EXPECT_EQ(s.Emitted("a"), Connected);
                                                          // The freed identifier must still be on offer after
                                                          // the failure, neither lost nor taken by the
                                                          // callback that was not connected.
                                                          EXPECT_EQ(s.Connect("a", "later"), 1u);
                                                      });
    EXPECT_GT(known, 0u);
    const std::size_t unknown = SweepAllocationFailures([] { return std::make_unique<SignalState>(); },
                                                        [](SignalState& s) { EXPECT_EQ(s.Connect("b", "new"), 0u); },
                                                        [](SignalState& s) {
                                                            EXPECT_TRUE(s.Emitted("b").empty());
                                                            // Identifiers count from 0 for each signal name.
                                                            // Getting 0 shows that the failed first connection
                                                            // to "b" did not use it up.
                                                            EXPECT_EQ(s.Connect("b", "later"), 0u);
                                                            EXPECT_EQ(s.Emitted("a"), Connected);
                                                        });
    EXPECT_GT(unknown, known) << "a new name allocates its entries too";
}

TEST(AllocationFailureTest, DisconnectLeavesTheRegistryAsItWas)
{
    const std::size_t allocations = SweepAllocationFailures(
        [] { return std::make_unique<SignalState>(); }, [](SignalState& s) { s.Signals.Disconnect("a", 0); },
        [](SignalState& s) {
            EXPECT_EQ(s.Emitted("a"), Connected);
            EXPECT_EQ(s.Connect("a", "later"), 1u) << "0 was not freed";
            // Only 1 was free, so the second connection gets a new identifier. Had the failed call
            // freed 0, it could come back here.
            EXPECT_EQ(s.Connect("a", "later"), 3u);
        });
    EXPECT_GT(allocations, 0u);
}

TEST(AllocationFailureTest, DisconnectDuringAnEmitLeavesTheRegistryAsItWas)
{
    const auto setup = [] {
        auto state = std::make_unique<SignalState>();
        // The pointer stays good when setup returns: moving the unique_ptr does not move the state
        // it owns. The failure arises inside this callback, so it has to pass through Emit to
        // reach the sweep.
        state->Signals.Connect("b", [s = state.get()](void*) { s->Signals.Disconnect("a", 2); });
        return state;
    };
    const std::size_t allocations = SweepAllocationFailures(
        setup, [](SignalState& s) { s.Signals.Emit("b"); },
        [](SignalState& s) {
            // Emits again after an emit that ended by an exception: a2 must still be connected,
            // and the registry must not behave as if the first emit were still running.
            EXPECT_EQ(s.Emitted("a"), Connected);
            EXPECT_EQ(s.Connect("a", "later"), 1u);
        });
    EXPECT_GT(allocations, 0u);
}

TEST(AllocationFailureTest, EmitPassesOnWhatACallbackThrowsAndLeavesTheRegistryAsItWas)
{
    const std::size_t allocations = SweepAllocationFailures(
        [] { return std::make_unique<SignalState>(); }, [](SignalState& s) { EXPECT_EQ(s.Emitted("a"), Connected); },
        [](SignalState& s) {
            EXPECT_EQ(s.Emitted("a"), Connected);
            EXPECT_EQ(s.Connect("a", "later"), 1u);
        });
    EXPECT_GT(allocations, 0u) << "the logging callbacks allocate";
}

class Target {
public:
    std::string Join(int a, int b) { return std::to_string(a) + std::to_string(b); }
};

TEST(AllocationFailureTest, MakingOrCopyingACallbackLeavesTheOthersAsTheyWere)
{
    struct State {
        Target Object;
        std::vector<std::string> Log;
        // 7 is fixed when the callback is made, and the pointer it is called with is not used. It
        // captures this, so State has to stay where it was built.
        std::function<void(void*)> Existing =
            Event<>::MakeCallback([this, copy = Payload](int a) { Log.push_back(std::to_string(a)); }, 7);
        std::function<void(void*)> Made;

        void CheckExisting()
        {
            Log.clear();
            Existing(nullptr);
            EXPECT_EQ(Log, std::vector<std::string>{"7"});
        }
    };
    const std::size_t made =
        SweepAllocationFailures([] { return std::make_unique<State>(); },
                                [](State& s) {
                                    s.Made = Event<>::MakeCallback(
                                        MemberFunction1<Target, std::string, int, int>(&s.Object, &Target::Join), 1, 2);
                                    // The second assignment replaces the first. A failure here
                                    // leaves the callback made from Join in Made, which is why the
                                    // check looks at Existing alone. Payload is also the fixed
                                    // value, so storing it allocates as well.
                                    s.Made = Event<>::MakeCallback([copy = Payload](const std::string&) {}, Payload);
                                },
                                [](State& s) { s.CheckExisting(); });
    EXPECT_GT(made, 0u);
    const std::size_t copied =
        SweepAllocationFailures([] { return std::make_unique<State>(); }, [](State& s) { s.Made = s.Existing; },
                                [](State& s) {
                                    // Assigning to a std::function copies the source before it
                                    // replaces the target, so a copy that throws leaves Made
                                    // empty.
                                    EXPECT_FALSE(s.Made);
                                    s.CheckExisting();
                                });
    EXPECT_GT(copied, 0u);
}

}  // namespace
}  // namespace mox::GUI::Testing
