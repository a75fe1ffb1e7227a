// The GLFW host's window published on a private AT-SPI bus
// (tests/run-under-at-spi.sh): a screen reader's review walks it through
// pyatspi while the host runs, served from the host's loop, which wakes
// for each request and draws nothing for one.
#include "support/ChildProcess.h"

#include <gui/AccessibilityBridge.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/ListView.h>
#include <gui/MessageBox.h>
#include <gui/PushButton.h>
#include <gui/StringListModel.h>
#include <gui/Timer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

GlfwHost::Options WindowOf(const char* title, int width, int height)
{
    GlfwHost::Options options;
    options.Title = title;
    options.Width = width;
    options.Height = height;
    return options;
}

// Runs the host's loop while a client runs the script with its arguments,
// started once the window has drawn and rests (just after atStart), until
// the loop, looking every poll, finds that it ended.
RunResult RunClient(Application& app, GlfwHost& host, std::vector<std::string> script, std::chrono::milliseconds poll,
                    const std::function<void()>& atStart = nullptr)
{
    std::atomic<bool> ended{false};
    RunResult result{};
    std::thread client;
    Timer start(app);
    Timer look(app);
    start.StartOnce(std::chrono::milliseconds(300), [&] {
        if (atStart) {
            atStart();
        }
        client = std::thread([&] {
            result = RunProgram("/usr/bin/python3", std::move(script));
            ended = true;
        });
    });
    look.Start(poll, [&] {
        if (ended) {
            app.Exit();
        }
    });
    host.Run();
    client.join();
    return result;
}

TEST(GlfwAccessibilityTest, TheBusIsServedFromTheLoopWhichDrawsNothingForIt)
{
    ASSERT_TRUE(AccessibilityBridge::BusIsRunning()) << "run under tests/run-under-at-spi.sh";
    Application app(Application::WithoutTrace);
    GlfwHost host(app, WindowOf("Served", 200, 100));
    Counted counted(app, {10, 10, 110, 60});

    // The client walks the window; the loop looks only once a second
    // whether the walk ended, so that the walk's hundreds of requests get
    // through in time only if each wakes it.
    int drawsBefore = -1;
    const RunResult walk = RunClient(app, host, {MOXGUI_WALK_ACCESSIBLE, "moxgui_glfw_accessibility_tests", "20"},
                                     std::chrono::seconds(1), [&] { drawsBefore = counted.Draws; });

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
    GlfwHost host(app, WindowOf("Rows", 300, 200));
    StringListModel rows{"Row 1", "Row 2", "Row 3"};
    ListView list(app, {10, 10, 150, 190}, 0, rows);
    PushButton add(app, {160, 10, 290, 40}, 0, "Add");
    PushButton remove(app, {160, 50, 290, 80}, 0, "Remove");
    add.Connect(PushButton::Clicked, [&] { rows.Append("Row " + std::to_string(rows.RowCount() + 1)); });
    remove.Connect(PushButton::Clicked, [&] { rows.Remove(0); });

    const RunResult client =
        RunClient(app, host, {MOXGUI_LIST_ROWS, "moxgui_glfw_accessibility_tests"}, std::chrono::milliseconds(100));

    EXPECT_EQ(client.ExitStatus, 0) << client.Output;
    EXPECT_FALSE(client.TimedOut);
    EXPECT_EQ(rows.RowCount(), 3U);
}

// A client presses a button whose handler waits for a message box, as
// exec() in a Qt slot: the press returns at once, and while the handler
// waits the client reads the box and answers it.
TEST(GlfwAccessibilityTest, AClientReadsAndAnswersADialogThatAHandlerWaitsFor)
{
    ASSERT_TRUE(AccessibilityBridge::BusIsRunning()) << "run under tests/run-under-at-spi.sh";
    Application app(Application::WithoutTrace);
    GlfwHost host(app, WindowOf("Ask", 400, 240));
    PushButton remove(app, {20, 20, 140, 60}, 0, "Delete…");
    std::vector<std::string> answers;
    remove.Connect(Button::Clicked, [&] {
        MessageBox sure(app, "Delete", "Delete the file?", MessageBox::Yes | MessageBox::No);
        sure.Open();
        const bool answered = host.RunWhileOpen(sure);
        answers.emplace_back(!answered ? "Not answered" : sure.Result() == MessageBox::Yes ? "Deleted" : "Kept");
    });

    const RunResult client =
        RunClient(app, host, {MOXGUI_ANSWER_DIALOG, "moxgui_glfw_accessibility_tests"}, std::chrono::milliseconds(100));

    EXPECT_EQ(client.ExitStatus, 0) << client.Output;
    EXPECT_FALSE(client.TimedOut);
    EXPECT_EQ(answers, (std::vector<std::string>{"Deleted"}));
}

}  // namespace
}  // namespace mox::GUI::Testing
