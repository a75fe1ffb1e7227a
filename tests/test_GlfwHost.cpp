// The GLFW host: its loop, what it draws and when, the trace, a window the
// program made, the clipboard, and its layout (at once, when the window is
// resized and when an object asks for it). Runs on an X server
// (tests/run-under-x.sh); the pointer and keys, where GLFW's own handling of
// them matters, come from xdotool, the rest of a person's input is the
// examples' tests' part.
#include "support/Probe.h"
#include "support/SizedObject.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Clipboard.h>
#include <gui/GlfwHost.h>
#include <gui/InputObserver.h>
#include <gui/Layout.h>
#include <gui/MessageBox.h>
#include <gui/PushButton.h>
#include <gui/Theme.h>
#include <gui/Timer.h>
#include <gui/Trace.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

    glfwSetWindowSize(host.Window(), 300, 200);
    ASSERT_TRUE(HandleEventsUntil([&] { return right.Area().Bottom == 200; }))
        << "the layout did not follow a resize of the height alone";
    glfwSetWindowSize(host.Window(), 300, 150);
    ASSERT_TRUE(HandleEventsUntil([&] { return right.Area().Bottom == 150; }));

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

// Real pointer and key events from the X server, as a person makes them.
void Xdotool(const std::string& arguments)
{
    const std::string command = std::string(MOXGUI_XDOTOOL_PATH) + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Gives window the keyboard focus, as a window manager would.
bool Focus(GLFWwindow* window)
{
    glfwFocusWindow(window);
    return HandleEventsUntil([window] { return glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE; });
}

// A button that fills the window and logs its signals and the moves it is
// offered.
class LoggedButton : public Button {
public:
    LoggedButton(mox::GUI::Application& app, float size) : Button(app, Rect(0, 0, size, size), 0)
    {
        for (const char* signal : {Pressed, Released, Clicked}) {
            Connect(signal, [this, signal](void*) { Signals.emplace_back(signal); });
        }
    }

    std::vector<std::string> Signals;
    int Moves = 0;
    int KeyPresses = 0;
    int KeyRepeats = 0;

protected:
    bool HandlePointerMove(const PointerEvent& event) override
    {
        ++Moves;
        return Button::HandlePointerMove(event);
    }
    bool HandleKeyPress(const KeyEvent& event) override
    {
        ++(event.Repeat ? KeyRepeats : KeyPresses);
        return Button::HandleKeyPress(event);
    }
};

GlfwHost::Options Small(const char* title)
{
    GlfwHost::Options options;
    options.Title = title;
    options.Width = 64;
    options.Height = 64;
    return options;
}

// The screen position of a point of the window.
std::string OnScreen(GLFWwindow* window, int x, int y)
{
    int left = 0;
    int top = 0;
    glfwGetWindowPos(window, &left, &top);
    return std::to_string(left + x) + " " + std::to_string(top + y);
}

// A button held by the pointer or by Space when the window loses the
// keyboard focus ends with "Released" and no "Clicked": GLFW sends the
// releases of what is down right after the focus loss, as if they were made
// in the window, and the pointer's own release comes later. The focus stays.
TEST(GlfwHostTest, LosingTheKeyboardFocusCancelsWhatIsHeld)
{
    for (const bool byPointer : {true, false}) {
        const char* what = byPointer ? "held by the pointer" : "held by Space";
        Application app;
        GlfwHost host(app, Small("holds"));
        LoggedButton button(app, 64);
        GLFWwindow* other = glfwCreateWindow(32, 32, "elsewhere", nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        glfwSetWindowPos(other, 300, 300);
        ASSERT_TRUE(Focus(host.Window())) << what;
        host.Draw();
        app.SetFocus(&button);
        const int moves = button.Moves;
        Xdotool("mousemove " + OnScreen(host.Window(), 32, 32));
        ASSERT_TRUE(HandleEventsUntil([&] { return button.Moves > moves; })) << what;

        Xdotool(byPointer ? "mousedown 1" : "keydown space");
        ASSERT_TRUE(HandleEventsUntil([&] { return !button.Signals.empty(); })) << what;
        ASSERT_TRUE(Focus(other)) << what;
        Xdotool(byPointer ? "mouseup 1" : "keyup space");
        // The X server sends the pointer's release before this move.
        const int movesBefore = button.Moves;
        Xdotool("mousemove " + OnScreen(host.Window(), 30, 30));
        EXPECT_TRUE(HandleEventsUntil([&] { return button.Moves > movesBefore; })) << what;
        EXPECT_EQ(button.Signals, (std::vector<std::string>{"Pressed", "Released"})) << what;
        EXPECT_FALSE(button.IsDown()) << what;
        EXPECT_EQ(app.Focus(), &button) << what;
        glfwDestroyWindow(other);
    }
}

// A key held down repeats (GLFW_REPEAT, from the X server's autorepeat),
// and a repeat is no new press: a held Enter clicks once.
TEST(GlfwHostTest, AHeldKeyRepeatsWithoutPressingAgain)
{
    Application app;
    GlfwHost host(app, Small("repeat"));
    LoggedButton button(app, 64);
    ASSERT_TRUE(Focus(host.Window()));
    host.Draw();
    app.SetFocus(&button);
    Xdotool("keydown Return");
    EXPECT_TRUE(HandleEventsUntil([&] { return button.KeyPresses + button.KeyRepeats >= 3; })) << "no repeats came";
    Xdotool("keyup Return");
    EXPECT_TRUE(HandleEventsUntil([&] { return !button.IsDown(); }));
    EXPECT_EQ(button.KeyPresses, 1);
    EXPECT_GE(button.KeyRepeats, 2);
    EXPECT_EQ(button.Signals, (std::vector<std::string>{"Pressed", "Released", "Clicked"}));
}

// A click goes where the pointer was when it was made, not where it is when
// the program gets to it: here the pointer has moved off the button before
// the program reads the click.
TEST(GlfwHostTest, AClickLandsWhereThePointerWasWhenItWasMade)
{
    Application app;
    GlfwHost host(app, Small("late"));
    LoggedButton button(app, 32);
    host.Draw();
    Xdotool("mousemove " + OnScreen(host.Window(), 16, 16) + " click 1 mousemove " + OnScreen(host.Window(), 48, 48));
    EXPECT_TRUE(HandleEventsUntil([&] { return button.Moves > 0 && app.Hovered() == nullptr; }));
    EXPECT_EQ(button.Signals, (std::vector<std::string>{"Pressed", "Released", "Clicked"}));
}

// The hover ends when the pointer leaves the window, and comes back with it.
TEST(GlfwHostTest, ThePointerLeavingTheWindowEndsTheHover)
{
    Application app;
    GlfwHost host(app, Small("hover"));
    LoggedButton button(app, 64);
    host.Draw();
    Xdotool("mousemove " + OnScreen(host.Window(), 32, 32));
    ASSERT_TRUE(HandleEventsUntil([&] { return app.Hovered() == &button; }));
    Xdotool("mousemove " + OnScreen(host.Window(), 200, 200));
    EXPECT_TRUE(HandleEventsUntil([&] { return app.Hovered() == nullptr; })) << "still hovered outside the window";
    EXPECT_FALSE(button.IsHovered());
    Xdotool("mousemove " + OnScreen(host.Window(), 10, 10));
    EXPECT_TRUE(HandleEventsUntil([&] { return app.Hovered() == &button; })) << "back in the window";
}

// A frame moves the hover to what lies under a still pointer, as after a
// scroll or a layout: the button that moved there is hovered when drawn.
TEST(GlfwHostTest, AFrameHoversWhatMovedUnderTheStillPointer)
{
    Application app;
    GlfwHost host(app, Small("moved"));
    LoggedButton button(app, 20);
    app.PointerMoved(40, 40);
    ASSERT_EQ(app.Hovered(), nullptr);
    button.SetArea(Rect(30, 30, 50, 50));
    host.Draw();
    EXPECT_EQ(app.Hovered(), &button);
    EXPECT_EQ(button.Moves, 0) << "no move is delivered";
}

// The colour under the window's middle in the frame the host draws now.
std::array<int, 3> ClearedTo(GlfwHost& host)
{
    host.Draw();
    std::array<unsigned char, 3> pixel{};
    glReadBuffer(GL_BACK);
    glReadPixels(32, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

// Without a background of the program's, the window is cleared to the
// theme's window colour, the light one from the first widget on, and follows
// SetTheme at run time as the widgets do; black with no theme at all. The
// program's background stays whatever the theme.
TEST(GlfwHostTest, TheBackgroundFollowsTheThemeUnlessTheProgramGivesOne)
{
    const std::array<int, 3> black{0, 0, 0};
    const std::array<int, 3> red{255, 0, 0};
    const std::array<int, 3> light{239, 239, 239};
    const Colour darkWindow = Theme::Dark().Window;
    const std::array<int, 3> dark{darkWindow.Red, darkWindow.Green, darkWindow.Blue};
    struct Case {
        const char* what;
        bool programsOwn;
        std::array<int, 3> noWidget, widget, darkTheme, lightTheme;
    };
    const Case cases[] = {
        {"the theme's", false, black, light, dark, light},
        {"the program's", true, red, red, red, red},
    };
    for (const Case& c : cases) {
        Application app;
        GlfwHost::Options options = Small("background");
        if (c.programsOwn) {
            options.Background = {{1, 0, 0}};
        }
        GlfwHost host(app, options);
        EXPECT_EQ(ClearedTo(host), c.noWidget) << c.what << ", no widget";
        const PushButton ok(app, "OK");
        EXPECT_TRUE(app.NeedsRedraw()) << c.what;
        EXPECT_EQ(ClearedTo(host), c.widget) << c.what << ", a widget";
        app.SetTheme(Theme::Dark());
        EXPECT_TRUE(app.NeedsRedraw()) << c.what;
        EXPECT_EQ(ClearedTo(host), c.darkTheme) << c.what << ", dark";
        app.SetTheme(Theme::Light());
        EXPECT_EQ(ClearedTo(host), c.lightTheme) << c.what << ", light again";
    }
}

// Sets Xft.dpi in the X server's resources, which GLFW reads when it
// starts, while it lives; 96 again at its end.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi) { Set(dpi); }
    ~ScreenDpi() { Set(96); }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    static void Set(int dpi)
    {
        const std::string command = "echo 'Xft.dpi: " + std::to_string(dpi) + "' | " + MOXGUI_XRDB_PATH + " -merge";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// The colour of the pixel x, y of the frame the host drew, from the top left.
std::array<int, 3> PixelAt(GLFWwindow* window, int x, int y)
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    std::array<unsigned char, 3> pixel{};
    glReadBuffer(GL_BACK);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

// At 192 dpi, a content scale of 2, a window of 64 by 64 units opens with
// 128 by 128 pixels: the layout, the drawing and the pointer are in units,
// text rasterised at 2 pixels a unit. A change of the scale lays the window
// out again in the new units.
TEST(GlfwHostTest, OnADenseScreenTheWindowHasItsUnitsTimesTheContentScaleInPixels)
{
    const ScreenDpi dense(192);
    Application app;
    GlfwHost host(app, Small("dense"));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(host.Window(), &width, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    LoggedButton button(app, 0);
    button.SetArea(Rect(40, 10, 60, 30));
    Probe red(app, Rect(10, 10, 20, 20), 0);
    red.OnDraw = [] {
        glColor3ub(255, 0, 0);
        glRectf(-1000, -1000, 1000, 1000);
    };
    SizedObject filling(app, Wide(0, 10));
    Row row;
    row.Add(filling, 1);
    host.SetLayout(row);
    EXPECT_EQ(EdgesOf(filling.Area()), (Edges{0, 0, 64, 64}));

    host.Draw();
    EXPECT_EQ(app.ContentScale(), 2);
    EXPECT_EQ(PixelAt(host.Window(), 21, 21), (std::array<int, 3>{255, 0, 0})) << "units 10 to 20 are pixels 20 to 40";
    EXPECT_EQ(PixelAt(host.Window(), 39, 39), (std::array<int, 3>{255, 0, 0}));
    EXPECT_NE(PixelAt(host.Window(), 41, 30), (std::array<int, 3>{255, 0, 0}));
    Xdotool("mousemove " + OnScreen(host.Window(), 100, 40));
    EXPECT_TRUE(HandleEventsUntil([&] { return app.Hovered() == &button; })) << "pixel (100, 40) is unit (50, 20)";

    GLFWwindowcontentscalefun hosts = glfwSetWindowContentScaleCallback(host.Window(), nullptr);
    glfwSetWindowContentScaleCallback(host.Window(), hosts);
    ASSERT_NE(hosts, nullptr);
    hosts(host.Window(), 1, 1);
    EXPECT_EQ(EdgesOf(filling.Area()), (Edges{0, 0, 128, 128})) << "laid out again at once";
    host.Draw();
    EXPECT_EQ(app.ContentScale(), 1);
    EXPECT_EQ(PixelAt(host.Window(), 19, 19), (std::array<int, 3>{255, 0, 0}));
    EXPECT_NE(PixelAt(host.Window(), 21, 21), (std::array<int, 3>{255, 0, 0}));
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

// RunUntil runs until its condition holds, as a program in Qt's exec()
// style waits for a dialog; it stops on Exit() too. It refuses to run from
// a timer's action, inside which no timer fires.
TEST(GlfwHostTest, RunUntilRunsTheLoopUntilItsConditionHolds)
{
    Application app;
    GlfwHost host(app, Small("until"));
    bool finished = false;
    Timer finish(app);
    finish.StartOnce(milliseconds(100), [&] { finished = true; });
    const Watchdog watchdog(app);
    EXPECT_TRUE(host.RunUntil([&] { return finished; }));
    EXPECT_FALSE(app.QuitRequested());

    Timer quit(app);
    quit.StartOnce(milliseconds(50), [&] { app.Exit(); });
    EXPECT_FALSE(host.RunUntil([] { return false; })) << "Exit() ends it first";

    app.Wait();
    Timer outer(app);
    outer.StartOnce(milliseconds(50), [&] { host.RunUntil([] { return true; }); });
    EXPECT_THROW(host.Run(), std::logic_error) << "from a timer's action";
}

// Sends a key to the window from the X server, as a person types it.
struct RunsOnKey : InputObserver {
    std::function<void()> Run;
    bool KeyDelivered(const KeyEvent& event, bool pressed, bool) override
    {
        if (pressed && event.Key == GLFW_KEY_A) {
            Run();
        }
        return false;
    }
};

// An input handler may run a loop of its own when Run delivers to it, but
// not when the program's own glfwPollEvents does: GLFW calls back from
// there, and cannot wait inside its callbacks. What RunUntil threw in a
// callback comes out of the next Run.
TEST(GlfwHostTest, RunUntilRunsFromAHandlerOutsideGlfwsCallbacks)
{
    Application app;
    GlfwHost host(app, Small("handler"));
    ASSERT_TRUE(Focus(host.Window()));
    int returned = 0;
    bool refused = false;
    RunsOnKey runs;
    runs.Run = [&] {
        try {
            returned += host.RunUntil([] { return true; }) ? 1 : 0;
        } catch (const std::logic_error&) {
            refused = true;
            throw;
        }
    };
    app.AddInputObserver(runs);
    Timer press(app);
    press.StartOnce(milliseconds(50), [&] { Xdotool("key a"); });
    const Watchdog watchdog(app);
    EXPECT_TRUE(host.RunUntil([&] { return returned == 1; })) << "from a handler that Run delivers to";
    EXPECT_FALSE(refused);

    Xdotool("key a");
    ASSERT_TRUE(HandleEventsUntil([&] { return refused; })) << "from the program's own wait for events";
    Timer wake(app);
    wake.StartOnce(milliseconds(10), [] {});
    EXPECT_THROW(host.Run(), std::logic_error);
    EXPECT_EQ(returned, 1);
    app.RemoveInputObserver(runs);
}

// A window with a button that, clicked, asks a question in a message box
// and waits for the answer, as a Qt slot calls QMessageBox::exec(); Asked
// runs once the box is open, and Log tells how each wait ended: "true 4"
// (it closed with Yes), "false 0" (the window closed first), "true gone".
class AskingWindow {
public:
    explicit AskingWindow(const char* title)
        : Host(App, Sized(title, 320, 240)),
          Ask(App, Rect(0, 0, 320, 240), 0, "Ask")
    {
        Ask.Connect(Button::Clicked, [this](void*) { AskAndWait(); });
        Focus(Host.Window());
        Host.Draw();
    }

    static GlfwHost::Options Sized(const char* title, int width, int height)
    {
        GlfwHost::Options options = Small(title);
        options.Width = width;
        options.Height = height;
        return options;
    }

    // Clicks the button, then types keys, which the X server keeps until
    // the host reads them.
    void Click(const std::string& keys = {})
    {
        Xdotool("mousemove " + OnScreen(Host.Window(), 160, 120) + " click 1" + (keys.empty() ? "" : " key " + keys));
    }

    // Runs until every wait ended, or ten seconds pass.
    bool RunUntilAnswered(std::size_t waits = 1)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        return Host.RunUntil([&] { return Log.size() >= waits || std::chrono::steady_clock::now() >= deadline; });
    }

    Application App;
    GlfwHost Host;
    PushButton Ask;
    std::unique_ptr<MessageBox> Box;
    std::function<void()> Asked;
    std::vector<std::string> Log;

private:
    void AskAndWait()
    {
        Box = std::make_unique<MessageBox>(App, "Delete", "Delete the file?", MessageBox::Yes | MessageBox::No);
        Box->Open();
        const GraphicObject::Tracker box(*Box);
        if (Asked) {
            Asked();
        }
        const bool ended = Host.RunWhileOpen(*Box);
        Log.push_back((ended ? "true " : "false ") + (box.Gone() ? "gone" : std::to_string(Box->Result())));
    }
};

// The wait inside the handler delivers the events that came after the
// click in their order, those after the answer going to the loop outside:
// Return answers, and the x typed after it comes once the handler has
// returned.
TEST(GlfwHostTest, AClickedHandlerWaitsForAMessageBox)
{
    AskingWindow window("ask");
    struct KeyLog : InputObserver {
        std::vector<std::string>* Log = nullptr;
        bool KeyDelivered(const KeyEvent& event, bool pressed, bool) override
        {
            if (pressed) {
                Log->push_back(event.Key == GLFW_KEY_ENTER ? "Return" : "key " + std::to_string(event.Key));
            }
            return false;
        }
    } keys;
    keys.Log = &window.Log;
    window.App.AddInputObserver(keys);
    window.Click("Return x");
    ASSERT_TRUE(window.RunUntilAnswered(3));
    EXPECT_EQ(window.Log, (std::vector<std::string>{"Return", "true 4", "key " + std::to_string(GLFW_KEY_X)}));
    window.App.RemoveInputObserver(keys);
}

// While the handler waits, the loop inside it fires the timers and draws
// frames, and ends as the window does: closed, Exit(), the box destroyed,
// the window resized (the box follows it), an exception (which passes out
// of both loops).
TEST(GlfwHostTest, AWaitInAHandlerRunsTheWindowUntilItEnds)
{
    struct Case {
        const char* what;
        std::function<void(AskingWindow&)> during;  // from a timer, once the box is open
        const char* logged;
    };
    const Case cases[] = {
        {"a timer answers", [](AskingWindow& w) { w.Box->Done(MessageBox::No); }, "true 8"},
        {"the window closes", [](AskingWindow& w) { glfwSetWindowShouldClose(w.Host.Window(), GLFW_TRUE); }, "false 0"},
        {"Exit()", [](AskingWindow& w) { w.App.Exit(); }, "false 0"},
        {"the box is destroyed", [](AskingWindow& w) { w.Box.reset(); }, "true gone"},
        {"the window is resized", [](AskingWindow& w) { glfwSetWindowSize(w.Host.Window(), 400, 300); }, "true 4"},
        {"a timer throws", [](AskingWindow&) { throw std::runtime_error("tick"); }, nullptr},
    };
    for (const Case& c : cases) {
        AskingWindow window(c.what);
        Probe probe(window.App, Rect(0, 0, 10, 10), 0);
        Timer during(window.App);
        Timer follows(window.App);
        int drawsAtOpen = 0;
        int drawsWhileWaiting = 0;
        window.Asked = [&] {
            drawsAtOpen = probe.Draws;
            probe.RequestRedraw();
            during.StartOnce(milliseconds(100), [&window, &c] { c.during(window); });
            follows.Start(milliseconds(20), [&] {
                drawsWhileWaiting = probe.Draws - drawsAtOpen;
                if (window.Box && window.App.WindowArea().Right == 400 && window.Box->Area().Right == 400) {
                    window.Box->Done(MessageBox::Yes);
                }
            });
        };
        window.Click();
        if (c.logged == nullptr) {
            EXPECT_THROW(window.RunUntilAnswered(), std::runtime_error) << c.what;
            EXPECT_TRUE(window.Log.empty()) << c.what;
            continue;
        }
        window.RunUntilAnswered();
        EXPECT_EQ(window.Log, std::vector<std::string>{c.logged}) << c.what;
        EXPECT_GE(drawsWhileWaiting, 1) << c.what << ": no frame while waiting";
    }
}

// A handler inside the wait may wait too: a key opens a second box over the
// first; Return answers the inner one, Escape then the outer one.
TEST(GlfwHostTest, WaitsInHandlersNest)
{
    AskingWindow window("nested");
    RunsOnKey inner;
    inner.Run = [&] {
        MessageBox sure(window.App, "Sure?", "Really delete the file?");
        sure.Open();
        const bool ended = window.Host.RunWhileOpen(sure);
        window.Log.push_back(std::string("inner ") + (ended ? "true " : "false ") + std::to_string(sure.Result()));
    };
    window.App.AddInputObserver(inner);
    window.Click("a Return Escape");
    ASSERT_TRUE(window.RunUntilAnswered(2));
    EXPECT_EQ(window.Log, (std::vector<std::string>{"inner true 1", "true 8"}));
    window.App.RemoveInputObserver(inner);
}

// The host tells the application the window's area, where popups go, when
// it opens and at every resize.
TEST(GlfwHostTest, TheApplicationKnowsTheWindowsArea)
{
    Application app;
    GlfwHost host(app, Small("area"));
    EXPECT_EQ(EdgesOf(app.WindowArea()), (Edges{0, 0, 64, 64}));
    glfwSetWindowSize(host.Window(), 120, 90);
    ASSERT_TRUE(HandleEventsUntil([&] { return app.WindowArea().Right == 120; }));
    EXPECT_EQ(EdgesOf(app.WindowArea()), (Edges{0, 0, 120, 90}));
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

// Mesa's GLX, the one under Xvfb, copies part of the back buffer: a frame
// after the first draws only the objects that meet what changed, unless
// every frame is to be whole.
TEST(GlfwHostTest, RunDrawsOnlyWhatMeetsAChangeUnlessFramesAreWhole)
{
    for (const bool whole : {false, true}) {
        Application app;
        GlfwHost::Options options = Small("partial");
        options.WholeFrames = whole;
        GlfwHost host(app, options);
        EXPECT_EQ(host.DrawsPartialFrames(), !whole);
        Probe changing(app, Rect(0, 0, 10, 10), 0);
        Probe still(app, Rect(40, 40, 60, 60), 0);
        int ticks = 0;
        int changingAtSecondTick = 0;
        int stillAtSecondTick = 0;
        Timer timer(app);
        timer.Start(milliseconds(50), [&] {
            if (++ticks == 2) {
                changingAtSecondTick = changing.Draws;
                stillAtSecondTick = still.Draws;
            }
            if (ticks == 5) {
                app.Exit();
            }
            changing.RequestRedraw();
        });
        const Watchdog watchdog(app);
        host.Run();
        // The window's first frames (its first, and one when it is first
        // uncovered) are whole; those of the changes after them are drawn.
        EXPECT_EQ(changing.Draws - changingAtSecondTick, 3);
        EXPECT_EQ(still.Draws - stillAtSecondTick, whole ? 3 : 0);
    }
}

// A layout request with nothing else to draw is enough: Run lays out and
// draws a frame for it.
TEST(GlfwHostTest, RunAppliesALayoutAnObjectAskedForAlone)
{
    Application app;
    GlfwHost host(app, Small("asked"));
    SizedObject left(app, Wide(0, 10));
    SizedObject right(app, Wide(0, 10));
    Row row;
    row.Add(left, 1);
    row.Add(right, 1);
    host.SetLayout(row);
    ASSERT_EQ(right.Area().Right - right.Area().Left, 32);
    Timer ask(app);
    ask.StartOnce(milliseconds(100), [&] {
        right.Given = Wide(0, 10, 10);
        right.RequestLayout();
    });
    float width = 0;
    Timer look(app);
    look.StartOnce(milliseconds(400), [&] {
        width = right.Area().Right - right.Area().Left;
        app.Exit();
    });
    const Watchdog watchdog(app);
    host.Run();
    EXPECT_EQ(width, 10);
}

// Run sleeps until the next timer is due and no longer, also with no event
// to wake it: the timer fires near its time, far before ten times it.
TEST(GlfwHostTest, RunWakesWhenTheNextTimerIsDue)
{
    Application app;
    GlfwHost host(app, Small("wake"));
    const clock_t start = app.Now();
    clock_t fired = start;
    Timer due(app);
    due.StartOnce(milliseconds(500), [&] {
        fired = app.Now();
        app.Exit();
    });
    const Watchdog watchdog(app);
    host.Run();
    EXPECT_GE(fired - start, 500);
    EXPECT_LT(fired - start, 2500) << "Run slept past the timer";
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
