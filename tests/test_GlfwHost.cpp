// The GLFW host: its loop, what it draws and when, the trace, a window the
// program made, the clipboard, and its layout (at once, when the window is
// resized and when an object asks for it). Runs on an X server
// (tests/run-under-x.sh); input from a person is the examples' tests' part.
#include "support/Probe.h"
#include "support/SizedObject.h"

#include <gui/Application.h>
#include <gui/Clipboard.h>
#include <gui/GlfwHost.h>
#include <gui/Layout.h>
#include <gui/Timer.h>
#include <gui/Trace.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mox::GUI::Testing {
namespace {

// Handles the window's events until done() is true or ten seconds pass.
template <class Done>
bool HandleEventsUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        glfwWaitEventsTimeout(0.05);
    }
    return true;
}

TEST(GlfwHostTest, LayoutIsAppliedAtOnceOnEveryResizeAndWhenAnObjectAsks)
{
    Application app;
    GlfwHost::Options options;
    options.Title = "layout";
    options.Width = 200;
    options.Height = 100;
    GlfwHost host(app, options);
    SizedObject left(app, Wide(0, 50));
    SizedObject right(app, Wide(0, 50));
    Row row;
    row.Add(left, 1);
    row.Add(right, 1);

    host.SetLayout(row);
    EXPECT_EQ(EdgesOf(left.Area()), (Edges{0, 0, 100, 100}));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{100, 0, 200, 100}));
    EXPECT_FALSE(app.NeedsLayout());

    glfwSetWindowSize(host.Window(), 300, 150);
    ASSERT_TRUE(HandleEventsUntil([&] { return right.Area().Right == 300; })) << "the layout did not follow the resize";
    EXPECT_EQ(EdgesOf(left.Area()), (Edges{0, 0, 150, 150}));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{150, 0, 300, 150}));

    right.Given = Wide(0, 50, 50);
    right.RequestLayout();
    EXPECT_TRUE(app.NeedsLayout());
    host.Draw();
    EXPECT_FALSE(app.NeedsLayout());
    EXPECT_EQ(EdgesOf(left.Area()), (Edges{0, 0, 250, 150}));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{250, 0, 300, 150}));

    // Without a layout, a resize moves nothing.
    host.SetLayout(nullptr);
    glfwSetWindowSize(host.Window(), 400, 150);
    ASSERT_TRUE(HandleEventsUntil([&] {
        int width = 0;
        int height = 0;
        glfwGetWindowSize(host.Window(), &width, &height);
        return width == 400;
    }));
    host.Draw();
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{250, 0, 300, 150}));
}

using std::chrono::milliseconds;

GlfwHost::Options Small(const char* title)
{
    GlfwHost::Options options;
    options.Title = title;
    options.Width = 64;
    options.Height = 64;
    return options;
}

// Ends a Run that nothing else ends, so that a fault fails the test rather
// than hanging it.
class Watchdog {
public:
    explicit Watchdog(Application& app) : Bite(app)
    {
        Bite.StartOnce(std::chrono::seconds(10), [] { throw std::runtime_error("Run did not return"); });
    }

private:
    Timer Bite;
};

// How Run ends: a timer's action exits the application, or throws, or a
// Draw throws; the exception passes to Run's caller.
TEST(GlfwHostTest, RunReturnsOnExitAndPassesOnWhatTheToolkitThrows)
{
    struct Case {
        const char* what;
        std::function<void(Application&)> tick;
        std::function<void()> draw;
        const char* thrown;  // null: Run returns
    };
    const Case cases[] = {
        {"Exit() from a timer", [](Application& app) { app.Exit(); }, nullptr, nullptr},
        {"a timer that throws", [](Application&) { throw std::runtime_error("tick"); }, nullptr, "tick"},
        {"a Draw that throws", [](Application& app) { app.RequestRedraw(); }, [] { throw std::runtime_error("draw"); },
         "draw"},
    };
    for (const Case& c : cases) {
        Application app;
        GlfwHost host(app, Small("run"));
        Probe probe(app, Rect(0, 0, 10, 10), 0);
        bool drawnOnce = false;
        probe.OnDraw = [&] {
            if (drawnOnce && c.draw) {
                c.draw();
            }
            drawnOnce = true;
        };
        Timer tick(app);
        tick.StartOnce(milliseconds(50), [&] { c.tick(app); });
        const Watchdog watchdog(app);
        if (c.thrown == nullptr) {
            EXPECT_NO_THROW(host.Run()) << c.what;
            EXPECT_TRUE(app.QuitRequested()) << c.what;
        } else {
            try {
                host.Run();
                ADD_FAILURE() << c.what << ": Run returned";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), c.thrown) << c.what;
            }
        }
    }
}

// Between two ticks of a timer, Run draws a frame only for a tick that asked
// for one; a tick that changes nothing draws nothing.
TEST(GlfwHostTest, RunDrawsOnlyWhenTheApplicationNeedsARedraw)
{
    for (const bool asks : {false, true}) {
        Application app;
        GlfwHost host(app, Small("redraw"));
        Probe probe(app, Rect(0, 0, 10, 10), 0);
        int ticks = 0;
        int drawsAtSecondTick = 0;
        Timer timer(app);
        timer.Start(milliseconds(100), [&] {
            ++ticks;
            if (ticks == 2) {
                drawsAtSecondTick = probe.Draws;
            }
            if (ticks == 5) {
                app.Exit();
            }
            if (asks) {
                probe.RequestRedraw();
            }
        });
        const Watchdog watchdog(app);
        host.Run();
        EXPECT_GE(drawsAtSecondTick, 1) << "the first frame";
        EXPECT_EQ(probe.Draws - drawsAtSecondTick, asks ? 3 : 0) << (asks ? "ticks that ask" : "ticks that do not ask");
    }
}

// The trace is silenced while a host lives, unless asked otherwise, and goes
// back where it went when the host ends.
TEST(GlfwHostTest, TraceIsSilencedWhileTheHostLivesUnlessKept)
{
    std::ostringstream trace;
    SetTraceOutput(&trace);
    for (const bool keep : {false, true}) {
        Application app;
        {
            GlfwHost::Options options = Small("trace");
            options.KeepTrace = keep;
            const GlfwHost host(app, options);
            EXPECT_EQ(TraceOutput(), keep ? &trace : nullptr) << (keep ? "kept" : "silenced");
        }
        EXPECT_EQ(TraceOutput(), &trace) << "after the host";
    }
    SetTraceOutput(&std::cout);
}

// A host attached to the program's window: the program's callbacks still
// run, its user pointer stays, and both are as they were after the host.
TEST(GlfwHostTest, AttachedHostChainsTheProgramsCallbacksAndGivesThemBack)
{
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(100, 50, "attached", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    static int programResizes = 0;
    int owner = 0;
    glfwSetWindowUserPointer(window, &owner);
    const GLFWframebuffersizefun program = [](GLFWwindow*, int, int) { ++programResizes; };
    glfwSetFramebufferSizeCallback(window, program);
    {
        Application app;
        GlfwHost host(app, window);
        EXPECT_EQ(host.Window(), window);
        SizedObject filling(app, Wide(0, 10));
        Row row;
        row.Add(filling, 1);
        host.SetLayout(row);

        glfwSetWindowSize(window, 120, 60);
        ASSERT_TRUE(HandleEventsUntil([&] { return programResizes > 0 && filling.Area().Right == 120; }))
            << "the program's callback and the host's layout both follow the resize";
        EXPECT_EQ(glfwGetWindowUserPointer(window), &owner);

        app.Clipboard().SetText("copied");
        const char* text = glfwGetClipboardString(window);
        EXPECT_EQ(std::string(text != nullptr ? text : ""), "copied") << "the system's clipboard";
    }
    EXPECT_EQ(glfwSetFramebufferSizeCallback(window, nullptr), program) << "the program's callback, given back";
    EXPECT_EQ(glfwSetCursorPosCallback(window, nullptr), nullptr) << "no callback of the host is left";
    EXPECT_EQ(glfwGetWindowUserPointer(window), &owner);
    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace
}  // namespace mox::GUI::Testing
