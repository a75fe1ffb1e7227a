#include "support/OffscreenContext.h"
#include "support/Probe.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

class ApplicationTest : public TraceTest {
protected:
    OffscreenContext Gl{16, 16};
};

const std::string& ButtonPass()
{
    static const std::string pass =
        Line("\nObjectTypeForEach=", typeid(Button)) + Line("\nCalling ", typeid(Button)) + "\nDerived Draw Called";
    return pass;
}

// An application with one button, its construction trace already taken.
class OneButtonTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        TakeTrace();
    }

    Application App;
    Button OnlyButton{App, Rect(0, 0, 1, 1), 0};
};

TEST_F(ApplicationTest, NewApplicationWritesNothingAndStartsBothTimerSpacesAtZero)
{
    Application app;
    app.Wait();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(app.AddOnceTimer([] {}, 1), 0u);
    EXPECT_EQ(app.AddRecursiveTimer([] {}, 1, 1), 0u);
}

TEST_F(OneButtonTest, EveryWaitRunsExactlyOnePass)
{
    App.Wait();
    EXPECT_EQ(TakeTrace(), ButtonPass());
    App.Wait();
    App.Wait();
    EXPECT_EQ(TakeTrace(), ButtonPass() + ButtonPass());
}

TEST_F(OneButtonTest, ExitDoesNotStopTheNextWaitFromRunningItsPass)
{
    App.Exit();
    App.Wait();
    EXPECT_EQ(TakeTrace(), ButtonPass());
}

TEST_F(ApplicationTest, ExitFromADrawStandsAfterWait)
{
    Application app;
    Probe exits(app, Rect(0, 0, 1, 1), 0);
    exits.OnDraw = [&app] { app.Exit(); };
    app.Wait();
    EXPECT_TRUE(app.QuitRequested()) << "Wait clears the flag before its pass, not after";
    EXPECT_EQ(exits.Draws, 1);
}

TEST_F(OneButtonTest, DrawGUIAndDrawGUIAndActualiseRunTheSamePassAsWait)
{
    App.DrawGUI();
    App.DrawGUIAndActualise();
    EXPECT_EQ(TakeTrace(), ButtonPass() + ButtonPass());
}

TEST_F(ApplicationTest, HigherPlanesAreDrawnFirstAndTheNewestFirstOnEqualPlanes)
{
    Application app;
    Probe low(app, Rect(0, 0, 1, 1), 0);
    Probe high(app, Rect(0, 0, 1, 1), 1);
    Probe newerLow(app, Rect(0, 0, 1, 1), 0);
    Probe top(app, Rect(0, 0, 1, 1), UINT_MAX);
    Probe belowTop(app, Rect(0, 0, 1, 1), UINT_MAX - 1);
    std::string order;
    low.OnDraw = [&] { order += "low "; };
    high.OnDraw = [&] { order += "high "; };
    newerLow.OnDraw = [&] { order += "newerLow "; };
    top.OnDraw = [&] { order += "top "; };
    belowTop.OnDraw = [&] { order += "belowTop "; };
    app.Wait();
    EXPECT_EQ(order, "top belowTop high newerLow low ");
}

TEST_F(ApplicationTest, DestroyingTheApplicationWritesNothingAndLeavesItsObjectsAlone)
{
    auto app = std::make_unique<Application>();
    Probe probe(*app, Rect(0, 0, 1, 1), 0);
    TakeTrace();
    app.reset();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(probe.Visible);
    EXPECT_EQ(probe.Draws, 0);
}

// A host clipboard that logs its calls and tells when it is destroyed.
class HostClipboard : public Clipboard {
public:
    explicit HostClipboard(std::vector<std::string>& log) : Log(log) {}
    ~HostClipboard() override { Log.emplace_back("destroyed"); }
    std::string Text() override
    {
        Log.emplace_back("read");
        return Held;
    }
    void SetText(const std::string& text) override
    {
        Log.emplace_back("set " + text);
        Held = text;
    }

private:
    std::vector<std::string>& Log;
    std::string Held = "from the host";
};

TEST_F(ApplicationTest, WithoutAHostClipboardTheApplicationKeepsTheTextItself)
{
    Application app;
    const Application& constApp = app;
    EXPECT_EQ(constApp.Clipboard().Text(), "");
    constApp.Clipboard().SetText("copied \xc3\xa9");
    EXPECT_EQ(app.Clipboard().Text(), "copied \xc3\xa9");
    Application other;
    EXPECT_EQ(other.Clipboard().Text(), "") << "each application keeps its own";
}

TEST_F(ApplicationTest, TheHostClipboardServesOnceSetAndIsOwnedByTheApplication)
{
    std::vector<std::string> log;
    {
        Application app;
        app.Clipboard().SetText("kept");
        app.SetClipboard(std::make_unique<HostClipboard>(log));
        EXPECT_EQ(app.Clipboard().Text(), "from the host");
        app.Clipboard().SetText("x");
        EXPECT_EQ(log, (std::vector<std::string>{"read", "set x"}));

        app.SetClipboard(nullptr);
        EXPECT_EQ(log.back(), "destroyed") << "replacing the host clipboard destroys it";
        EXPECT_EQ(app.Clipboard().Text(), "kept") << "back to the application's own";

        app.SetClipboard(std::make_unique<HostClipboard>(log));
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed"}));
}

TEST_F(ApplicationTest, NowReadsTheTimersClock)
{
    Application app;
    clock_t ticks = 1234;
    app.SetTimeSource([&ticks] { return ticks; });
    EXPECT_EQ(app.Now(), 1234);
    ticks = 1300;
    EXPECT_EQ(app.Now(), 1300);
}

TEST_F(ApplicationTest, GlPositionStartsAtZero)
{
    const Application app;
    const Rect& position = app.GlPosition();
    EXPECT_EQ(position.Left, 0);
    EXPECT_EQ(position.Right, 0);
    EXPECT_EQ(position.Top, 0);
    EXPECT_EQ(position.Bottom, 0);
}

}  // namespace
}  // namespace mox::GUI::Testing
