/*
 * Checks where trace messages go: to standard output by default, to another stream, or nowhere.
 * The output is one setting shared by the whole program, so the fixture puts it back after each
 * test. Most tests set an output, build and draw some objects, then compare what reached the
 * stream with what TakeTrace captured from standard output. TakeTrace also empties the capture, so
 * each call returns only what was written since the last one.
 */
#include "support/Probe.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Trace.h>
#include <gui/Utilities.h>

#include <gtest/gtest.h>

#include <iostream>
#include <list>
#include <sstream>
#include <string>
#include <typeinfo>

namespace mox::GUI::Testing {
namespace {

// Restores the default trace output after each test.
class TraceOutputTest : public TraceTest {
protected:
    // Some tests leave the output pointing at a stream local to their body, which is destroyed by
    // now. It is replaced before the base class tears down.
    void TearDown() override
    {
        SetTraceOutput(&std::cout);
        TraceTest::TearDown();
    }

    // A button built on an application and drawn once, with a child.
    static void BuildAndDraw()
    {
        // Built afresh at each call, so that two calls write the same bytes and can be compared.
        Application app;
        Button button(app, Rect(0, 0, 1, 1), 0);
        Probe child(Rect(0, 0, 1, 1), 0, button);
        app.Wait();
    }
};

TEST_F(TraceOutputTest, StandardOutputIsTheDefault)
{
    EXPECT_EQ(TraceOutput(), &std::cout);
}

TEST_F(TraceOutputTest, RedirectedTraceHasTheBytesOfTheDefaultOne)
{
    BuildAndDraw();
    const std::string standard = TakeTrace();
    // Two empty traces would also be equal and prove nothing.
    ASSERT_NE(standard, "");

    std::ostringstream redirected;
    SetTraceOutput(&redirected);
    EXPECT_EQ(TraceOutput(), &redirected);
    BuildAndDraw();
    EXPECT_EQ(redirected.str(), standard);
    EXPECT_EQ(TakeTrace(), "") << "nothing reaches standard output";
}

// The virtual destructor makes the type polymorphic, so typeid looks at the object itself and
// throws std::bad_typeid for a null pointer.
struct Unnamed {
    virtual ~Unnamed() = default;
    void Visit() { ++Visits; }
    int Visits = 0;
};

TEST_F(TraceOutputTest, SilencedTraceWritesNothingButEverythingStillRuns)
{
    SetTraceOutput(nullptr);
    EXPECT_EQ(TraceOutput(), nullptr);
    BuildAndDraw();

    Implementation::Sorted<Unnamed*, unsigned, std::list> registry;
    Unnamed item;
    registry.AddElement(&item, 0);
    registry.ForEach(&Unnamed::Visit);
    EXPECT_EQ(item.Visits, 1);
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(TraceOutputTest, NullObjectThrowsBadTypeidWhetherTracedOrNot)
{
    for (std::ostream* output : {static_cast<std::ostream*>(&std::cout), static_cast<std::ostream*>(nullptr)}) {
        SetTraceOutput(output);
        Implementation::Sorted<Unnamed*, unsigned, std::list> registry;
        EXPECT_THROW(registry.AddElement(nullptr, 0), std::bad_typeid);
        // The refused null must not have been stored: the pass finds nothing to visit.
        registry.ForEach(&Unnamed::Visit);
        EXPECT_EQ(TakeTrace(), "");
    }
}

TEST_F(TraceOutputTest, OutputChangedDuringAPassTakesEffectAtTheNextMessage)
{
    Application app;
    Probe first(app, Rect(0, 0, 1, 1), 1);
    Probe second(app, Rect(0, 0, 1, 1), 0);
    std::ostringstream later;
    // Runs while first is being drawn, after its two messages are out, so those of second go to
    // the new stream.
    first.OnDraw = [&later] { SetTraceOutput(&later); };
    // Drops the messages of the construction.
    TakeTrace();
    app.Wait();
    const std::string firstLines = Line("\nObjectTypeForEach=", typeid(Probe)) + Line("\nCalling ", typeid(Probe));
    EXPECT_EQ(TakeTrace(), firstLines);
    EXPECT_EQ(later.str(), firstLines);
}

// An application built without the trace silences it before its first
// object, and its end gives the trace back its output, unless the program
// set another meanwhile.
TEST_F(TraceOutputTest, AnApplicationWithoutTraceSilencesItFromItsConstructionOn)
{
    struct Case {
        const char* what;
        std::ostream* setMeanwhile;  // null: nothing set
        std::ostream* afterwards;
    };
    std::ostringstream other;
    const Case cases[] = {
        {"left as it was", nullptr, &std::cout},
        {"set meanwhile", &other, &other},
    };
    for (const Case& c : cases) {
        // The second case leaves its own stream set, so each starts from the default.
        SetTraceOutput(&std::cout);
        {
            Application app(Application::WithoutTrace);
            EXPECT_EQ(TraceOutput(), nullptr) << c.what;
            Button button(app, Rect(0, 0, 1, 1), 0);
            app.Wait();
            EXPECT_EQ(TakeTrace(), "") << c.what;
            if (c.setMeanwhile != nullptr) {
                SetTraceOutput(c.setMeanwhile);
            }
        }
        EXPECT_EQ(TraceOutput(), c.afterwards) << c.what;
    }
    // Counts on the last case having left other as the output.
    Application::Options traced;
    const Application app(traced);
    EXPECT_EQ(TraceOutput(), &other) << "the default options keep the trace";
}

// Counts the flushes that reach it and keeps nothing.
class FlushCounter : public std::streambuf {
public:
    int Flushes = 0;

protected:
    // Flushing a stream ends up here; 0 reports success.
    int sync() override
    {
        ++Flushes;
        return 0;
    }
    // There is no buffer, so written characters arrive here. Returning anything but eof keeps the
    // stream good.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

TEST_F(TraceOutputTest, TheTraceNeverFlushesItsStream)
{
    FlushCounter counter;
    std::ostream output(&counter);
    SetTraceOutput(&output);
    BuildAndDraw();
    EXPECT_EQ(counter.Flushes, 0);
    output.flush();
    EXPECT_EQ(counter.Flushes, 1) << "the counter sees a flush";
}

}  // namespace
}  // namespace mox::GUI::Testing
