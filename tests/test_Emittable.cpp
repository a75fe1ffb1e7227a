/*
 * Checks a registry that connects callbacks to signal names and calls them when a name is emitted.
 * The first tests cover order, arguments, identifiers, lifetime and copies with the registry at
 * rest. The later ones change it from inside its own callbacks: a disconnected callback is skipped
 * at once, but it is destroyed and its identifier freed only when the outermost emit ends. Most
 * tests record calls in a shared log and compare its order, and use counts of shared pointers show
 * when a callback is destroyed.
 */
#include <gui/Emittable.h>
#include <gui/Event.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Registry = Emittable<int>;

class EmittableTest : public ::testing::Test {
protected:
    // A callback that logs its name and the pointer it was given.
    Registry::Callback Logger(std::string name)
    {
        // The "@" marks a call that received a pointer, so the log tells an emit with an event
        // from one by name alone.
        return
            [this, name = std::move(name)](void* argument) { Log.push_back(argument == nullptr ? name : name + "@"); };
    }

    // Returns a copy of the log, so a later call may clear it. Tests that call Emit themselves
    // must clear the log first if earlier entries would spoil the comparison.
    std::vector<std::string> EmitAndTakeLog(const std::string& signal)
    {
        Log.clear();
        Signals.Emit(signal);
        return Log;
    }

    Registry Signals;
    std::vector<std::string> Log;
};

TEST_F(EmittableTest, EmitCallsTheCallbacksOfTheNameInConnectionOrderWithANullPointer)
{
    // Names are matched exactly: "Click" finds nothing, and a name never connected is no error.
    Signals.Connect("click", Logger("a"));
    Signals.Connect("other", Logger("x"));
    Signals.Connect("click", Logger("b"));
    Signals.Connect("click", Logger("c"));
    EXPECT_EQ(EmitAndTakeLog("click"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(EmitAndTakeLog("other"), std::vector<std::string>{"x"});
    EXPECT_TRUE(EmitAndTakeLog("unknown").empty());
    EXPECT_TRUE(EmitAndTakeLog("Click").empty());
}

TEST_F(EmittableTest, EmitWithAnEventPassesItsAddress)
{
    // The callback sees the caller's own event, not a copy, as the equal addresses show. Emitting
    // through a const reference must compile as well.
    const Event<> event;
    const void* received = nullptr;
    Signals.Connect("s", [&received](void* argument) { received = argument; });
    const Registry& constSignals = Signals;
    constSignals.Emit("s", event);
    EXPECT_EQ(received, &event);
}

// A callable of no argument is called as the others are, with or without an
// event, and shares their identifiers and their order.
TEST_F(EmittableTest, ACallableOfNoArgumentIsConnectedBesideTheOthers)
{
    Signals.Connect("s", Logger("a"));
    // The identifier is 1 because the logger before it took 0: both kinds of callable draw from
    // one sequence.
    const unsigned id = Signals.Connect("s", [this] { Log.emplace_back("none"); });
    std::function<void()> stored = [this] { Log.emplace_back("stored"); };
    Signals.Connect("s", stored);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"a", "none", "stored"}));
    Log.clear();
    Signals.Emit("s", Event<int>(3));
    EXPECT_EQ(Log, (std::vector<std::string>{"a@", "none", "stored"}));
    Signals.Disconnect("s", id);
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"a", "stored"}));
}

TEST_F(EmittableTest, IdentifiersStartAtZeroPerNameAndFreedOnesComeBackLastFreedFirst)
{
    struct Step {
        bool connect;
        unsigned id;  // returned by a connect, given to a disconnect
    };
    // After 0 and then 2 are freed, connects return 2, then 0, and only then the unused 3. The
    // second disconnect of 2 must be ignored: freeing it twice would hand out 2 to two callbacks.
    // Identifier 7 was never given out, and disconnecting it does nothing.
    const Step steps[] = {{true, 0},  {true, 1}, {true, 2}, {false, 0}, {false, 2},
                          {false, 2}, {true, 2}, {true, 0}, {true, 3},  {false, 7}};
    for (const Step& step : steps) {
        if (step.connect) {
            EXPECT_EQ(Signals.Connect("s", Logger("")), step.id);
        } else {
            Signals.Disconnect("s", step.id);
        }
    }
    EXPECT_EQ(Signals.Connect("t", Logger("")), 0u) << "each name has identifiers of its own";
    Signals.Disconnect("unknown", 0);
    EXPECT_EQ(Signals.Connect("unknown", Logger("")), 0u);
}

TEST_F(EmittableTest, DisconnectRemovesOnlyThatCallbackOfThatName)
{
    // Both "a" and "t" get identifier 0, each under its own name. Disconnecting 0 under "nothing"
    // must therefore leave "t" alone, and 99 matches no callback.
    const unsigned a = Signals.Connect("s", Logger("a"));
    Signals.Connect("s", Logger("b"));
    const unsigned other = Signals.Connect("t", Logger("t"));
    Signals.Disconnect("s", a);
    Signals.Disconnect("s", 99);
    Signals.Disconnect("nothing", other);
    EXPECT_EQ(EmitAndTakeLog("s"), std::vector<std::string>{"b"});
    EXPECT_EQ(EmitAndTakeLog("t"), std::vector<std::string>{"t"});
}

TEST_F(EmittableTest, DestroyingTheRegistryDestroysEachCallbackExactlyOnce)
{
    const auto resource = std::make_shared<int>(0);
    {
        Registry signals;
        signals.Connect("a", [resource](void*) {});
        signals.Connect("a", [resource](void*) {});
        signals.Connect("b", [resource](void*) {});
        const unsigned gone = signals.Connect("b", [resource](void*) {});
        signals.Disconnect("b", gone);
        // The local pointer and the three callbacks still connected make 4. With no emit running,
        // the disconnected one is destroyed immediately.
        EXPECT_EQ(resource.use_count(), 4);
    }
    EXPECT_EQ(resource.use_count(), 1);
}

TEST_F(EmittableTest, CopiesAreIndependent)
{
    // The copied callback keeps its captured pointer to this fixture, so both registries write to
    // the same log. That is why it is cleared before the copy emits.
    Signals.Connect("s", Logger("a"));
    Registry copy = Signals;
    copy.Connect("s", Logger("b"));
    EXPECT_EQ(EmitAndTakeLog("s"), std::vector<std::string>{"a"});
    Log.clear();
    copy.Emit("s");
    EXPECT_EQ(Log, (std::vector<std::string>{"a", "b"}));
}

// Reentrancy: callbacks that change the registry that is emitting them.

TEST_F(EmittableTest, CallbackThatDisconnectsItselfKeepsRunningAndIsGoneAfterTheEmit)
{
    const auto resource = std::make_shared<std::string>("alive");
    unsigned self = 0;
    // The identifier is known only once Connect returns, so the callback captures the variable by
    // reference and reads it when it runs.
    self = Signals.Connect("s", [this, resource, &self](void*) {
        Signals.Disconnect("s", self);
        Signals.Disconnect("s", self);  // a second time: nothing more happens
        Log.push_back(*resource);  // still runs on its own captures
    });
    Signals.Connect("s", Logger("next"));
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"alive", "next"}));
    EXPECT_EQ(resource.use_count(), 1) << "destroyed once the emit returned";
    EXPECT_EQ(EmitAndTakeLog("s"), std::vector<std::string>{"next"});
}

TEST_F(EmittableTest, CallbackDisconnectedBeforeItsTurnIsNotCalled)
{
    // On the first emit "earlier" has already run when it is disconnected, while "later" is still
    // to come and is skipped. On the second the same two disconnects find nothing and do no harm.
    unsigned later = 0;
    unsigned earlier = Signals.Connect("s", Logger("earlier"));
    Signals.Connect("s", [this, &later, &earlier](void*) {
        Log.emplace_back("middle");
        Signals.Disconnect("s", later);
        Signals.Disconnect("s", earlier);
    });
    later = Signals.Connect("s", Logger("later"));
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"earlier", "middle"}));
    EXPECT_EQ(EmitAndTakeLog("s"), std::vector<std::string>{"middle"});
}

TEST_F(EmittableTest, CallbackConnectedDuringAnEmitWaitsForTheNextOne)
{
    // The flag limits this to one new callback, as otherwise each emit would add another and the
    // second log would not show the rule alone.
    bool connected = false;
    Signals.Connect("s", [this, &connected](void*) {
        Log.emplace_back("connector");
        if (!connected) {
            connected = true;
            Signals.Connect("s", Logger("new"));
        }
    });
    EXPECT_EQ(EmitAndTakeLog("s"), std::vector<std::string>{"connector"});
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"connector", "new"}));
}

TEST_F(EmittableTest, IdentifierFreedDuringAnEmitIsNotHandedOutBeforeItsCallbackIsGone)
{
    unsigned self = 0;
    std::vector<unsigned> handedOut;
    // The running callback still occupies its slot after the disconnect, so the replacement must
    // get another identifier. Once the emit has returned the old one is free and is the next
    // handed out.
    self = Signals.Connect("s", [this, &self, &handedOut](void*) {
        Signals.Disconnect("s", self);
        handedOut.push_back(Signals.Connect("s", Logger("replacement")));
    });
    Signals.Emit("s");
    ASSERT_EQ(handedOut.size(), 1u);
    EXPECT_NE(handedOut[0], self);
    EXPECT_EQ(Signals.Connect("s", Logger("after")), self) << "freed once the emit returned";
}

TEST_F(EmittableTest, NestedEmitsSkipWhatWasDisconnectedAndFinishOnlyAtTheOutermost)
{
    const auto resource = std::make_shared<int>(0);
    unsigned victim = 0;
    int depth = 0;
    // The first call logs "outer0" and emits again, which logs "outer1", "victim" and
    // "disconnector". Back in the outer emit the victim is skipped, although it was connected when
    // that emit began, and "disconnector" is logged a second time. Only the depth counter stops
    // the recursion.
    Signals.Connect("s", [this, &depth, &victim](void*) {
        Log.emplace_back("outer" + std::to_string(depth));
        if (depth++ == 0) {
            Signals.Emit("s");
            Signals.Disconnect("s", victim);
        }
    });
    victim = Signals.Connect("s", [this, resource](void*) { Log.emplace_back("victim"); });
    Signals.Connect("s", [this, &victim, resource](void*) {
        Signals.Disconnect("s", victim);
        Log.emplace_back("disconnector");
    });
    EXPECT_EQ(EmitAndTakeLog("s"),
              (std::vector<std::string>{"outer0", "outer1", "victim", "disconnector", "disconnector"}));
    // One count is the local pointer, the other the disconnector's capture, held just to show that
    // it survived.
    EXPECT_EQ(resource.use_count(), 2) << "only the victim is gone";
}

TEST_F(EmittableTest, CallbackThatDisconnectsItselfAndEmitsAgainRunsOnUntilTheOutermostEmitReturns)
{
    const auto resource = std::make_shared<std::string>("alive");
    unsigned self = 0;
    std::vector<unsigned> handedOut;
    // The nested emit logs "next" first, then this callback logs "alive" from its own capture,
    // which would be gone had the inner emit cleaned up. The outer emit goes on to "next", but not
    // to "new", which was connected while it ran.
    self = Signals.Connect("s", [this, resource, &self, &handedOut](void*) {
        Signals.Disconnect("s", self);
        Signals.Emit("s");  // skips this callback, and must not destroy it on return
        Log.push_back(*resource);
        handedOut.push_back(Signals.Connect("s", Logger("new")));
    });
    Signals.Connect("s", Logger("next"));
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"next", "alive", "next"}));
    ASSERT_EQ(handedOut.size(), 1u);
    EXPECT_NE(handedOut[0], self) << "the identifier stays taken until the outermost emit returns";
    EXPECT_EQ(resource.use_count(), 1);
}

TEST_F(EmittableTest, DisconnectionsAcrossNamesDuringAnEmit)
{
    Signals.Connect("b", Logger("b0"));
    const unsigned b1 = Signals.Connect("b", Logger("b1"));
    unsigned self = 0;
    // Pending on "a" when "b" is disconnected, then both pending while the
    // rest of "a" and a nested emit of "b" run.
    self = Signals.Connect("a", [this, &self, b1](void*) {
        Signals.Disconnect("a", self);
        Signals.Disconnect("b", b1);
        Signals.Disconnect("b", b1);
        Signals.Emit("b");
    });
    Signals.Connect("a", Logger("a1"));
    Signals.Connect("a", Logger("a2"));
    EXPECT_EQ(EmitAndTakeLog("a"), (std::vector<std::string>{"b0", "a1", "a2"}));
    EXPECT_EQ(EmitAndTakeLog("a"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(EmitAndTakeLog("b"), std::vector<std::string>{"b0"});
    // Both names give their freed identifiers back, so the cleanup at the end of the outermost
    // emit reached "b" as well as "a".
    EXPECT_EQ(Signals.Connect("b", Logger("")), b1);
    EXPECT_EQ(Signals.Connect("a", Logger("")), self);
}

// The registry sits on the heap, outside the fixture, so that a callback can destroy it. The emit
// is still on the stack at that moment and must return without touching the registry again, hence
// no "never". The log is declared first and outlives it.
TEST(EmittableLifetimeTest, ACallbackThatDestroysTheRegistryEndsTheEmitAtOnce)
{
    std::vector<std::string> log;
    auto signals = std::make_unique<Registry>();
    signals->Connect("s", [&log](void*) { log.emplace_back("first"); });
    signals->Connect("s", [&log, &signals](void*) {
        log.emplace_back("destroyer");
        signals.reset();
    });
    signals->Connect("s", [&log](void*) { log.emplace_back("never"); });
    signals->Emit("s");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "destroyer"}));
}

TEST_F(EmittableTest, NameWhoseCallbacksWereAllDisconnectedEmitsNothing)
{
    // The name has been used before, which differs from one never connected: whatever is left
    // under it must be harmless to both forms of emit.
    const unsigned only = Signals.Connect("s", Logger("only"));
    Signals.Disconnect("s", only);
    EXPECT_TRUE(EmitAndTakeLog("s").empty());
    const Event<> event;
    Signals.Emit("s", event);
    EXPECT_TRUE(Log.empty());
}

// A name is connected while a callback is under it and not disconnected,
// also during an emit that disconnected it.
TEST_F(EmittableTest, IsConnectedTellsWhetherAnEmitOfTheNameWouldCallAnything)
{
    // The shorter name is a prefix of the connected one, so a comparison that stopped early would
    // wrongly report it as connected.
    EXPECT_FALSE(Signals.IsConnected("a name longer than the short buffer"));
    const unsigned first = Signals.Connect("a name longer than the short buffer", Logger("first"));
    Signals.Connect("other", Logger("other"));
    EXPECT_TRUE(Signals.IsConnected("a name longer than the short buffer"));
    EXPECT_FALSE(Signals.IsConnected("a name longer than the short"));
    EXPECT_FALSE(Signals.IsConnected(""));

    // Starts as true so that false afterwards proves that the callback ran and asked. The callback
    // disconnects the literal identifier 0, which the assertion below confirms to be its own.
    bool duringEmit = true;
    const unsigned disconnecting = Signals.Connect("self", [&](void*) {
        Signals.Disconnect("self", 0);
        duringEmit = Signals.IsConnected("self");
    });
    ASSERT_EQ(disconnecting, 0u);
    Signals.Emit("self");
    EXPECT_FALSE(duringEmit) << "its only callback is disconnected, though it runs on";
    EXPECT_FALSE(Signals.IsConnected("self"));

    Signals.Disconnect("a name longer than the short buffer", first);
    EXPECT_FALSE(Signals.IsConnected("a name longer than the short buffer"));
    EXPECT_TRUE(Signals.IsConnected("other"));
}

TEST_F(EmittableTest, ExceptionOutOfACallbackEndsTheEmitAndLeavesTheRegistryIntact)
{
    bool fail = true;
    unsigned doomed = 0;
    // The first emit calls "doomed", then the thrower disconnects it and throws, so "last" is not
    // reached. The exception passes out to the caller of Emit, yet the pending removal is still
    // completed: the next emit skips "doomed", and its identifier is handed out again.
    doomed = Signals.Connect("s", Logger("doomed"));
    Signals.Connect("s", [this, &fail, &doomed](void*) {
        Log.emplace_back("thrower");
        Signals.Disconnect("s", doomed);
        if (fail) {
            throw std::runtime_error("callback failed");
        }
    });
    Signals.Connect("s", Logger("last"));
    Log.clear();
    EXPECT_THROW(Signals.Emit("s"), std::runtime_error);
    EXPECT_EQ(Log, (std::vector<std::string>{"doomed", "thrower"}));
    fail = false;
    EXPECT_EQ(EmitAndTakeLog("s"), (std::vector<std::string>{"thrower", "last"}));
    EXPECT_EQ(Signals.Connect("s", Logger("")), doomed) << "the disconnection made before the throw took effect";
}

TEST_F(EmittableTest, EmptyCallbackThrowsBadFunctionCallWhenEmitted)
{
    // Connecting an empty callback is accepted, and the error appears only when the emit tries to
    // call it.
    Signals.Connect("s", Registry::Callback());
    EXPECT_THROW(Signals.Emit("s"), std::bad_function_call);
}

}  // namespace
}  // namespace mox::GUI::Testing
