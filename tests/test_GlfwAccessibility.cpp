// The GLFW host's window published on a private AT-SPI bus
// (tests/run-under-at-spi.sh): a screen reader's review walks it through
// pyatspi while the host runs, served from the host's loop, which wakes
// for each request and draws nothing for one.
#include "support/ChildProcess.h"

#include <gui/AccessibilityBridge.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/ListView.h>
#include <gui/PushButton.h>
#include <gui/StringListModel.h>
#include <gui/Timer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace mox::GUI::Testing {
namespace {

// A button that counts the passes that draw it.
class Counted : public GraphicObject {
public:
    Counted(mox::GUI::Application& app, const Rectangle& area) : GraphicObject(app, area, 0) {}

    void Describe(AccessibleDescription& about) const override
    {
        about.Role = AccessibleRole::PushButton;
        about.Name = "Counted";
    }

    int Draws = 0;

protected:
    void Draw() override { ++Draws; }
};

TEST(GlfwAccessibilityTest, TheBusIsServedFromTheLoopWhichDrawsNothingForIt)
{
    ASSERT_TRUE(AccessibilityBridge::BusIsRunning()) << "run under tests/run-under-at-spi.sh";
    Application app(Application::WithoutTrace);
    GlfwHost::Options options;
    options.Title = "Served";
    options.Width = 200;
    options.Height = 100;
    GlfwHost host(app, options);
    Counted counted(app, {10, 10, 110, 60});

    // Once the window has drawn and rests, the client walks it; the loop
    // looks only once a second whether the walk ended, so that the walk's
    // hundreds of requests get through in time only if each wakes it.
    std::atomic<bool> walked{false};
    RunResult walk{};
    std::thread client;
    int drawsBefore = -1;
    Timer start(app);
    Timer poll(app);
    start.StartOnce(std::chrono::milliseconds(300), [&] {
        drawsBefore = counted.Draws;
        client = std::thread([&] {
            walk = RunProgram("/usr/bin/python3", {MOXGUI_WALK_ACCESSIBLE, "moxgui_glfw_accessibility_tests", "20"});
            walked = true;
        });
    });
    poll.Start(std::chrono::seconds(1), [&] {
        if (walked) {
            app.Exit();
        }
    });
    host.Run();
    client.join();

    EXPECT_EQ(walk.ExitStatus, 0) << walk.Output;
    EXPECT_FALSE(walk.TimedOut);
    // Each round read the window and the button.
    EXPECT_EQ(walk.Output, "2\n");
    EXPECT_GE(drawsBefore, 1);
    EXPECT_EQ(counted.Draws, drawsBefore) << "the requests drew frames";
}

// The client sees a list's rows come and go as the program adds and
// removes them: it hears of each from the bridge and reads the list anew.
TEST(GlfwAccessibilityTest, AClientHearsOfAListsNewRowsAndOfThoseThatGo)
{
    ASSERT_TRUE(AccessibilityBridge::BusIsRunning()) << "run under tests/run-under-at-spi.sh";
    Application app(Application::WithoutTrace);
    GlfwHost::Options options;
    options.Title = "Rows";
    options.Width = 300;
    options.Height = 200;
    GlfwHost host(app, options);
    StringListModel rows{"Row 1", "Row 2", "Row 3"};
    ListView list(app, {10, 10, 150, 190}, 0, rows);
    PushButton add(app, {160, 10, 290, 40}, 0, "Add");
    PushButton remove(app, {160, 50, 290, 80}, 0, "Remove");
    add.Connect(PushButton::Clicked, [&] { rows.Append("Row " + std::to_string(rows.RowCount() + 1)); });
    remove.Connect(PushButton::Clicked, [&] { rows.Remove(0); });

    std::atomic<bool> done{false};
    RunResult client{};
    std::thread thread;
    Timer start(app);
    Timer poll(app);
    start.StartOnce(std::chrono::milliseconds(300), [&] {
        thread = std::thread([&] {
            client = RunProgram("/usr/bin/python3", {MOXGUI_LIST_ROWS, "moxgui_glfw_accessibility_tests"});
            done = true;
        });
    });
    poll.Start(std::chrono::milliseconds(100), [&] {
        if (done) {
            app.Exit();
        }
    });
    host.Run();
    thread.join();

    EXPECT_EQ(client.ExitStatus, 0) << client.Output;
    EXPECT_FALSE(client.TimedOut);
    EXPECT_EQ(rows.RowCount(), 3U);
}

}  // namespace
}  // namespace mox::GUI::Testing
