// Tooltips: when they show and hide, on the application's settable clock,
// with Qt's wake-up rule.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/Button.h>
#include <gui/Theme.h>
#include <gui/ToolTip.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// All tests run on Clock, which moves only when a test sets it, so each delay can be checked to
// the millisecond. The three buttons of the application stand side by side with y from 0 to 30; a
// pointer at y 15 is over Ok at x 50, over Cancel at x 150 and over Plain at x 250.
class ToolTipTest : public WidgetTest {
protected:
    ToolTipTest()
    {
        // The source reads Clock anew at each call, so assigning the member is enough to move the
        // application's time.
        App.SetTimeSource([this] { return Clock; });
        ToolTip::Set(Ok, "Accept the name");
        ToolTip::Set(Cancel, "Leave");
    }

    // Jumps to an absolute time, not by an interval. Clock is set before the timers fire, so that
    // they see the new time; the times in between are skipped.
    void At(clock_t time)
    {
        Clock = time;
        App.FireTimers();
    }

    clock_t Clock = 0;
    Button Ok{App, {0, 0, 100, 30}, 0};
    Button Cancel{App, {100, 0, 200, 30}, 0};
    // Without a tooltip until a test sets one.
    Button Plain{App, {200, 0, 300, 30}, 0};
    // Inside "OK", with no tooltip of its own.
    Button Inner{{10, 10, 20, 20}, 0, Ok};
};

// The steps are one continuous story: each starts from the pointer position, the time and the
// tooltip the one before left, so a changed time shifts all that follow.
TEST_F(ToolTipTest, ATooltipShowsAfterTheRestAndFollowsQtsWakeUpRule)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        const GraphicObject* shown;
    };
    // In steps that move and then call At, the move happens at the time of the step before. Cancel
    // is entered at 800, so its short delay of 20 ms ends at 820.
    const Step steps[] = {
        {"onto OK", [&] { App.PointerMoved(50, 15); }, nullptr},
        {"699 ms of rest", [&] { At(699); }, nullptr},
        {"700 ms of rest", [&] { At(700); }, &Ok},
        {"a move within OK keeps it", [&] { App.PointerMoved(60, 15), At(800); }, &Ok},
        {"onto Cancel, within 2 s of showing", [&] { App.PointerMoved(150, 15), At(819); }, nullptr},
        {"shows at once: 20 ms", [&] { At(820); }, &Cancel},
        {"onto OK more than 2 s after Cancel showed",
         [&] {
             // Cancel showed at 820, so 2821 is 2001 ms later and just past the 2 s. The move to
             // OK then waits the full delay: nothing at 3520, shown at 3521.
             At(2821);
             App.PointerMoved(50, 15);
             At(3520);
         },
         nullptr},
        {"waits the whole delay again", [&] { At(3521); }, &Ok},
        {"a modifier key keeps it", [&] { App.KeyPressed(340, 0); }, &Ok},
        {"a press hides it", [&] { App.PointerPressed(50, 15, PointerButtons::Right), At(3700); }, nullptr},
        {"and puts tooltips to sleep: a move waits 700 ms",
         [&] {
             // The move comes at 3700, only 179 ms after OK's tooltip showed at 3521. Without the
             // press it would have waited 20 ms; after it the wait is 700 ms, to 4400.
             App.PointerReleased(50, 15, PointerButtons::Right);
             App.PointerMoved(150, 15);
             At(4399);
         },
         nullptr},
        {"then Cancel shows", [&] { At(4400); }, &Cancel},
        {"a key hides it", [&] { App.KeyPressed('Q', 0), At(4500); }, nullptr},
        {"a move shows it 700 ms later", [&] { App.PointerMoved(151, 15), At(5200); }, &Cancel},
        {"the wheel hides it", [&] { App.PointerScrolled(0, 1), At(5300); }, nullptr},
        {"over an object inside OK, OK's", [&] { App.PointerMoved(15, 15), At(6000); }, &Ok},
        {"onto an object with none hides it for good",
         [&] {
             // The pointer rests on Plain from 6000 to 9000, far longer than either delay.
             App.PointerMoved(250, 15);
             At(9000);
         },
         nullptr},
        {"back over OK more than 2 s later: 700 ms", [&] { App.PointerMoved(50, 15), At(9700); }, &Ok},
        {"the pointer leaving the window hides it",
         [&] {
             // Leaves at 9700 and looks 2300 ms later, so a tooltip coming back after the 700 ms
             // would be seen too.
             App.PointerLeft();
             At(12000);
         },
         nullptr},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(ToolTip::Shown(App), step.shown) << step.what;
    }
}

// A tooltip hides by itself its show time after the pointer last came to
// rest over its object, as Qt's: 10 s, longer for a long text; a rest after
// a move shows it again for as long.
TEST_F(ToolTipTest, ATooltipHidesByItselfOnceItsTimeIsUp)
{
    // Qt adds 40 ms for each character past 100, so 150 characters give 10000 + 50 * 40 = 12000
    // ms.
    const std::string longText(150, 'x');
    Button Long{App, {300, 0, 400, 30}, 0};
    ToolTip::Set(Long, longText);
    // Sets the time without firing timers, so the move itself is the first thing the application
    // sees at that time.
    const auto moveAt = [&](clock_t time, float x) {
        Clock = time;
        App.PointerMoved(x, 15);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const GraphicObject* shown;
    };
    // The time runs from the end of the rest, not from the move: a move at 0 shows the tooltip at
    // 700, and 10 s later is 10700.
    const Step steps[] = {
        {"shown after the rest", [&] { moveAt(0, 50), At(700); }, &Ok},
        {"still there just before 10 s", [&] { At(10699); }, &Ok},
        {"gone after 10 s", [&] { At(10700); }, nullptr},
        {"the pointer resting on does not bring it back", [&] { At(30000); }, nullptr},
        {"a move and a rest do", [&] { moveAt(30000, 51), At(30700); }, &Ok},
        {"a rest after a move within OK counts again from there",
         [&] {
             // OK's tooltip has been up since 30700 and would end at 40700. The move at 35000 and
             // the rest until 35700 push that end to 45700.
             moveAt(35000, 52), At(35700);
             At(45699);
         },
         &Ok},
        {"and ends 10 s after it", [&] { At(45700); }, nullptr},
        {"a neighbour's has its own 10 s",
         [&] {
             // Cancel is entered 300 ms after OK's tooltip showed, so its own shows after 20 ms,
             // at 51020, and lasts until 61020.
             moveAt(50000, 53), At(50700);
             moveAt(51000, 150), At(51020);
             At(61019);
         },
         &Cancel},
        {"which end", [&] { At(61020); }, nullptr},
        {"a text of 150 characters stays 2 s longer", [&] { moveAt(70000, 350), At(70700), At(70700 + 11999); }, &Long},
        {"then goes", [&] { At(70700 + 12000); }, nullptr},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(ToolTip::Shown(App), step.shown) << step.what;
    }
    EXPECT_EQ(ToolTip::Popup(App), nullptr);
    EXPECT_EQ(ToolTip::ShowTimeOf("Accept the name"), ToolTip::ShowTime);
    EXPECT_EQ(ToolTip::ShowTimeOf(longText), std::chrono::milliseconds(12000));
    // 60 characters of two bytes each in UTF-8. Counted as 120 bytes they would pass 100 and
    // lengthen the time.
    std::string accented;
    for (int character = 0; character < 60; ++character) {
        accented += "\xc3\xa9";
    }
    EXPECT_EQ(ToolTip::ShowTimeOf(accented), ToolTip::ShowTime) << "characters, not bytes";
}

TEST_F(ToolTipTest, NoTooltipWhileThePointerIsGrabbed)
{
    // The press over Cancel is not released, so the pointer stays grabbed while it rests on OK for
    // 5 s.
    App.PointerMoved(150, 15);
    App.PointerPressed(150, 15, PointerButtons::Left);
    App.PointerMoved(50, 15);
    At(5000);
    EXPECT_EQ(ToolTip::Shown(App), nullptr);
}

TEST_F(ToolTipTest, TextsAndTheirEnd)
{
    EXPECT_EQ(ToolTip::Text(Ok), "Accept the name");
    EXPECT_EQ(ToolTip::Text(Plain), "");
    App.PointerMoved(50, 15);
    At(700);
    // The tooltip is up at this moment, so an empty text has to hide it at once, without a timer
    // or a move.
    ToolTip::Set(Ok, "");
    EXPECT_EQ(ToolTip::Shown(App), nullptr) << "taking the text away hides it";
    EXPECT_EQ(ToolTip::Text(Ok), "");

    // Held by a pointer so that it can be destroyed while its tooltip shows. It lies below the
    // fixture's buttons, apart from them.
    auto doomed = std::make_unique<Button>(App, Rectangle{0, 100, 100, 130}, 0);
    ToolTip::Set(*doomed, "Soon gone");
    App.PointerMoved(50, 115);
    At(2000);
    EXPECT_EQ(ToolTip::Shown(App), doomed.get());
    doomed.reset();
    EXPECT_EQ(ToolTip::Shown(App), nullptr) << "an object destroyed takes its tooltip with it";
    Button next(App, Rectangle{0, 100, 100, 130}, 0);
    EXPECT_EQ(ToolTip::Text(next), "") << "whatever its address";

    // No text was ever set in this second application, and both questions must still have an
    // answer there.
    Application other;
    Button elsewhere(other, {0, 0, 10, 10}, 0);
    EXPECT_EQ(ToolTip::Shown(other), nullptr) << "an application without tooltips";
    EXPECT_EQ(ToolTip::Text(elsewhere), "");
}

TEST_F(ToolTipTest, ATooltipIsDrawnByThePointerInsideTheWindowWrapped)
{
    // The context has the size of the window area set below, so that window coordinates are also
    // pixel coordinates.
    OffscreenContext gl(320, 200);
    App.SetWindowArea({0, 0, 320, 200});
    ToolTip::Set(Plain,
                 "A tooltip long enough to wrap at the width that tooltips keep to, which is some twenty "
                 "lines of text wide, so that it takes more than one line");
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        App.PointerMoved(50, 15);
        // Relative to Clock, as the second theme's pass goes on from the time the first one ended.
        At(Clock + 700);
        const GraphicObject* popup = ToolTip::Popup(App);
        ASSERT_NE(popup, nullptr);
        // The popup stands 2 right of the pointer and 20 below it: 50 + 2 and 15 + 20.
        EXPECT_EQ(popup->Area().Left, 52) << "below right of the pointer";
        EXPECT_EQ(popup->Area().Top, 35);
        App.DrawGUI();
        Pixels shown(gl);
        // A tooltip swaps the theme's colours: its ground is the text colour and its text the base
        // colour.
        EXPECT_EQ(shown.At(popup->Area().Left + 1, popup->Area().Top + 1), theme.Text) << "its ground";
        EXPECT_GT(
            shown.Count(popup->Area().Left, popup->Area().Top, popup->Area().Right, popup->Area().Bottom, theme.Base),
            10)
            << "its text";

        App.PointerMoved(290, 15);
        // OK's tooltip has only just shown, so 20 ms are enough here.
        At(Clock + 20);
        popup = ToolTip::Popup(App);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(ToolTip::Shown(App), &Plain);
        // From x 290 the popup would start at 292 and have 28 left, too little for this text, so
        // it has to shift left.
        EXPECT_LE(popup->Area().Right, 320) << "moved inside the window";
        EXPECT_GT(popup->Area().Bottom - popup->Area().Top, 2 * theme.Font.LineHeight()) << "wrapped";
        EXPECT_LE(popup->Area().Right - popup->Area().Left,
                  std::ceil(ToolTip::MaximumWidthInLines * theme.Font.LineHeight()) + 2 * theme.Padding);
        // The popup's area is still read after hiding, to know where to look. Its top at 35 is
        // below the buttons, which end at 30, so black there means that nothing was drawn.
        App.PointerLeft();
        App.DrawGUI();
        EXPECT_EQ(Pixels(gl).At(popup->Area().Left + 1, popup->Area().Top + 1), (Colour{0, 0, 0})) << "hidden";
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
