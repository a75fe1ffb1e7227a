// The push button, the check box and the radio buttons: their pointer and
// key input, their signals, their looks from the theme, and their lifetime
// through their own signals.
#include "support/OffscreenContext.h"
#include "support/WidgetTest.h"

#include <gui/CheckBox.h>
#include <gui/FontFace.h>
#include <gui/Look.h>
#include <gui/PushButton.h>
#include <gui/RadioButton.h>
#include <gui/RadioGroup.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

// Adds to WidgetTest a watcher for buttons that hold a state. Its lines go into the same Signals
// log that TakeSignals returns, so a test can compare the order of signals across several buttons.
class ButtonsTest : public WidgetTest {
protected:
    // Logs the state a check box or a radio button has when it toggles.
    template <class Checkable>
    void WatchToggles(Checkable& box)
    {
        // The state is read while the signal runs, so "Toggled 1" in a log also shows that the
        // button had changed before it told anyone.
        box.Connect(Checkable::Toggled, [this, &box](void*) {
            Signals.push_back(box.Text() + " Toggled " + (box.IsChecked() ? "1" : "0"));
        });
        // Clicked is logged without the state; with both signals in one log, the tests can require
        // Toggled to come before Clicked.
        box.Connect(Button::Clicked, [this, &box](void*) { Signals.push_back(box.Text() + " Clicked"); });
    }
};

TEST_F(ButtonsTest, APushButtonClicksByPointerAndKeysAsAButton)
{
    // The keys are sent with no SetFocus before them: they reach the button because the click has
    // focused it, so the click must come first.
    PushButton ok(App, {10, 10, 90, 40}, 0, "OK");
    Watch(ok, Button::Clicked, "OK");
    Click(50, 25);
    Press(Keys::Space);
    Press(Keys::Enter);
    ok.SetEnabled(false);
    Click(50, 25);
    Press(Keys::Space);
    EXPECT_EQ(TakeSignals(), (Log{"OK Clicked", "OK Clicked", "OK Clicked"})) << "a disabled button does nothing";
}

TEST_F(ButtonsTest, ACheckBoxTogglesOnAClickAnywhereOnItAndOnSpaceButNotOnEnter)
{
    CheckBox remember(App, {10, 10, 200, 40}, 0, "Remember me");
    WatchToggles(remember);
    struct Case {
        const char* what;
        std::function<void()> act;
        Log signals;
    };
    // The rows run in order on one check box, and each starts from the state the last one left:
    // the clicks and Space give 1, 0, 1, the next three rows change nothing, SetChecked gives 0
    // and Click() gives 1 again. Moving a row changes the digits expected after it. SetChecked
    // emits Toggled alone, and only on a real change.
    const Case cases[] = {
        {"a click on the box", [&] { Click(20, 25); }, {"Remember me Toggled 1", "Remember me Clicked"}},
        {"a click on the caption", [&] { Click(150, 25); }, {"Remember me Toggled 0", "Remember me Clicked"}},
        {"Space", [&] { Press(Keys::Space); }, {"Remember me Toggled 1", "Remember me Clicked"}},
        {"Enter", [&] { Press(Keys::Enter); }, {}},
        {"keypad Enter", [&] { Press(Keys::KeypadEnter); }, {}},
        {"a press dragged off", [&] { Drag(20, 25, 20, 80); }, {}},
        {"SetChecked", [&] { remember.SetChecked(false); }, {"Remember me Toggled 0"}},
        {"SetChecked to the same", [&] { remember.SetChecked(false); }, {}},
        {"Click()", [&] { remember.Click(); }, {"Remember me Toggled 1", "Remember me Clicked"}},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
    }
    // The last row's Click() left the box checked.
    EXPECT_TRUE(remember.IsChecked());
    EXPECT_FALSE(App.KeyPressed(Keys::Enter, 0)) << "Enter goes on to the parents";
}

// Three radio buttons in a column, as the gallery has them.
class RadioTest : public ButtonsTest {
protected:
    // The watchers are connected before Medium is checked, so that change is logged too, and
    // TakeSignals throws it away. Each test then starts with Medium checked and an empty log.
    RadioTest()
    {
        for (RadioButton* radio : {&Small, &Medium, &Large}) {
            WatchToggles(*radio);
        }
        Medium.SetChecked(true);
        TakeSignals();
    }

    // Panel is declared before the buttons because they take it as their parent when they are
    // built. Members are destroyed in reverse order, so the buttons also go before it. With no
    // SetGroup, sharing this parent is what makes the three rivals.
    GraphicObject Panel{App, {0, 0, 300, 300}, 0};
    RadioButton Small{{10, 10, 200, 40}, 0, Panel, "Small"};
    RadioButton Medium{{10, 40, 200, 70}, 0, Panel, "Medium"};
    RadioButton Large{{10, 70, 200, 100}, 0, Panel, "Large"};
};

TEST_F(RadioTest, AClickPicksTheButtonAndUnchecksTheOtherOneOfItsParent)
{
    // The point lies in Large, which spans 70 to 100 downwards. The rival is unchecked before the
    // clicked button is checked, so no callback sees two checked at once.
    Click(150, 85);
    EXPECT_EQ(TakeSignals(), (Log{"Medium Toggled 0", "Large Toggled 1", "Large Clicked"}));
    Click(150, 85);
    EXPECT_EQ(TakeSignals(), Log{"Large Clicked"}) << "a checked button stays checked";
    // Code may clear the choice where a click cannot; no other button is then checked in its
    // place.
    Large.SetChecked(false);
    EXPECT_EQ(TakeSignals(), Log{"Large Toggled 0"});
    EXPECT_FALSE(Small.IsChecked() || Medium.IsChecked() || Large.IsChecked());
}

// As in Qt and GTK: the arrows stop at the ends, and in a column only Up and
// Down move; a key that moves nothing goes on to the parents.
TEST_F(RadioTest, ArrowsMoveTheChoiceAndTheFocusAlongTheColumnAndStopAtTheEnds)
{
    struct Case {
        int key;
        bool handled;
        const char* checked;
    };
    // The rows follow one another from Medium: Down reaches Large, a second Down finds the end,
    // two Ups reach Small, and the last Down returns to Medium. The steps after the loop count on
    // the focus being there.
    const Case cases[] = {
        {Keys::Down, true, "Large"},  {Keys::Down, false, "Large"}, {Keys::Right, false, "Large"},
        {Keys::Left, false, "Large"}, {Keys::Up, true, "Medium"},   {Keys::Up, true, "Small"},
        {Keys::Up, false, "Small"},   {Keys::Left, false, "Small"}, {Keys::Down, true, "Medium"},
    };
    App.SetFocus(&Medium);
    for (const Case& c : cases) {
        EXPECT_EQ(App.KeyPressed(c.key, 0), c.handled) << c.key << " to " << c.checked;
        // The assertion must stop the test here, as the next lines read through the pointer, which
        // is null when nothing or another kind of widget has the focus.
        const auto* focus = dynamic_cast<const RadioButton*>(App.Focus());
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->Text(), c.checked);
        EXPECT_TRUE(focus->IsChecked());
    }
    // Large is the only button below Medium, so with it disabled there is nowhere to go: the key
    // is not handled and the focus stays.
    Large.SetEnabled(false);
    EXPECT_FALSE(App.KeyPressed(Keys::Down, 0)) << "a disabled button is passed over, here to the end";
    EXPECT_EQ(App.Focus(), &Medium);
    Large.SetEnabled(true);
    // From Small, the nearest button below would be Medium; hiding it leaves Large as the one to
    // take.
    Medium.SetVisible(false);
    App.SetFocus(&Small);
    EXPECT_TRUE(App.KeyPressed(Keys::Down, 0));
    EXPECT_EQ(App.Focus(), &Large) << "a hidden button is passed over";

    Medium.SetVisible(true);
    // This group ends with the test while Small and Large, members of the fixture, live on, so its
    // end has to release them. Medium is shown again but is not put in the group, so it cannot be
    // the one the arrow takes.
    RadioGroup sizes;
    GraphicObject box({0, 45, 300, 65}, 0, Panel);
    RadioButton under({10, 45, 200, 65}, 0, box, "Under");
    for (RadioButton* radio : {&Small, &under, &Large}) {
        radio->SetGroup(&sizes);
    }
    // Only the parent is hidden; nothing is called on the button itself, so passing over it takes
    // a look at its parents too.
    box.SetVisible(false);
    App.SetFocus(&Small);
    EXPECT_TRUE(App.KeyPressed(Keys::Down, 0));
    EXPECT_EQ(App.Focus(), &Large) << "a button under a hidden parent is passed over";
}

TEST_F(RadioTest, InARowLeftAndRightMoveTheChoiceAndUpAndDownGoOn)
{
    // The middle button is shorter than the others, 310 to 330 against 300 to 340, but all three
    // are centred on 320. They count as one row although their tops and bottoms differ.
    GraphicObject row(App, {0, 300, 600, 340}, 0);
    RadioButton left({0, 300, 150, 340}, 0, row, "Left");
    RadioButton middle({150, 310, 320, 330}, 0, row, "Middle");
    RadioButton right({320, 300, 600, 340}, 0, row, "Right");
    middle.SetChecked(true);
    App.SetFocus(&middle);
    struct Case {
        int key;
        bool handled;
        const RadioButton* focus;
    };
    // Left and Right stay inside the row and report false at its end; Up and Down report false and
    // leave the focus where it was.
    const Case cases[] = {
        {Keys::Right, true, &right}, {Keys::Right, false, &right}, {Keys::Down, false, &right},
        {Keys::Left, true, &middle}, {Keys::Left, true, &left},    {Keys::Up, false, &left},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(App.KeyPressed(c.key, 0), c.handled) << c.key << " to " << c.focus->Text();
        EXPECT_EQ(App.Focus(), c.focus) << c.focus->Text();
        EXPECT_TRUE(c.focus->IsChecked());
    }
}

TEST_F(RadioTest, InAGridTheArrowTakesTheNearestLevelButtonThatWay)
{
    // The buttons are made in reading order, which is not the order the arrows take. Down from the
    // top right must give the bottom right, though the bottom left was made next, and Up from the
    // bottom left must give the top left, though the top right was made just before.
    GraphicObject grid(App, {0, 300, 400, 400}, 0);
    RadioButton topLeft({0, 300, 200, 330}, 0, grid, "Top left");
    RadioButton topRight({200, 300, 400, 330}, 0, grid, "Top right");
    RadioButton bottomLeft({0, 330, 200, 360}, 0, grid, "Bottom left");
    RadioButton bottomRight({200, 330, 400, 360}, 0, grid, "Bottom right");
    // No button is checked yet, so the arrows start from the focus and not from a choice.
    App.SetFocus(&topLeft);
    struct Case {
        int key;
        const RadioButton* focus;
    };
    const Case cases[] = {
        {Keys::Right, &topRight},
        {Keys::Down, &bottomRight},
        {Keys::Left, &bottomLeft},
        {Keys::Up, &topLeft},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(App.KeyPressed(c.key, 0));
        EXPECT_EQ(App.Focus(), c.focus) << c.focus->Text();
    }
}

// A Toggled callback that checks the unchecked button again wins: it ends
// checked, alone, and the button clicked ends unchecked.
TEST_F(RadioTest, AToggledCallbackThatTakesTheChoiceBackKeepsIt)
{
    int takenBack = 0;
    Medium.Connect(RadioButton::Toggled, [&](void*) {
        // The counter rises only when Medium is found unchecked, as && stops before it otherwise.
        // The SetChecked inside emits Toggled again, now with Medium checked, and that call does
        // nothing. A final count of 1 therefore means that the click did not uncheck Medium a
        // second time after the callback took the choice back.
        if (!Medium.IsChecked() && takenBack++ == 0) {
            Medium.SetChecked(true);
        }
    });
    Click(150, 85);
    EXPECT_EQ(takenBack, 1);
    EXPECT_TRUE(Medium.IsChecked());
    EXPECT_FALSE(Large.IsChecked());
    EXPECT_FALSE(Small.IsChecked());
}

TEST_F(RadioTest, AnExplicitGroupSpansParentsAndLeavesTheParentsGroup)
{
    RadioGroup sizes;
    GraphicObject other(App, {400, 0, 600, 100}, 0);
    RadioButton huge({410, 10, 590, 40}, 0, other, "Huge");
    WatchToggles(huge);
    // Huge has another parent than Large, so only the explicit group can make them rivals. Medium
    // stays in the group of Panel and must keep its check through both clicks.
    huge.SetGroup(&sizes);
    Large.SetGroup(&sizes);
    Click(500, 25);
    EXPECT_EQ(TakeSignals(), (Log{"Huge Toggled 1", "Huge Clicked"})) << "Medium is in the parent's group";
    Click(150, 85);
    EXPECT_EQ(TakeSignals(), (Log{"Huge Toggled 0", "Large Toggled 1", "Large Clicked"}));
    EXPECT_EQ(sizes.Checked(), &Large);
    EXPECT_TRUE(Medium.IsChecked());
    EXPECT_EQ(sizes.Buttons(), (std::vector<RadioButton*>{&huge, &Large}));
}

TEST_F(RadioTest, AGroupOrAButtonMayGoFirst)
{
    // Both are held by pointers so that the test can choose which goes first: the button while its
    // group lives, then the group while Large is still in it.
    auto sizes = std::make_unique<RadioGroup>();
    auto extra = std::make_unique<RadioButton>(Rectangle{10, 100, 200, 130}, 0, Panel, "Extra");
    extra->SetGroup(sizes.get());
    Large.SetGroup(sizes.get());
    // The button takes itself out of the group as it goes, or the group would be left with a
    // dangling pointer.
    extra.reset();
    EXPECT_EQ(sizes->Buttons(), std::vector<RadioButton*>{&Large});
    sizes.reset();
    EXPECT_EQ(Large.Group(), nullptr) << "back to its parent's group";
    // Medium has been checked since the fixture was built; that this click on Large unchecks it
    // shows that the two are rivals again.
    Click(150, 85);
    EXPECT_FALSE(Medium.IsChecked());
}

TEST_F(RadioTest, AButtonDestroyedFromItsOwnOrItsRivalsSignalEndsTheChange)
{
    struct Case {
        const char* what;
        bool destroyTheRival;  // the checked one, which the click unchecks
    };
    // Each round makes new buttons under Panel. Checking the rival takes the choice from whichever
    // button had it, so the click on the other one has exactly one button to uncheck.
    for (const Case c : {Case{"the clicked button", false}, Case{"the rival", true}}) {
        auto clicked = std::make_unique<RadioButton>(Rectangle{10, 100, 200, 130}, 0, Panel, "Doomed");
        auto rival = std::make_unique<RadioButton>(Rectangle{10, 130, 200, 160}, 0, Panel, "Rival");
        rival->SetChecked(true);
        // This refers to the owning pointer, not to the button, so the callback can destroy the
        // button and the test can then see that the pointer is null.
        auto& doomed = c.destroyTheRival ? rival : clicked;
        // The button goes while its own signal is being emitted, so the code that emits it may not
        // touch the button once the callback returns.
        doomed->Connect(RadioButton::Toggled, [&doomed](void*) { doomed.reset(); });
        Click(150, 115);
        EXPECT_EQ(doomed, nullptr) << c.what;
        // Only in the second round is the clicked button still there. It must end checked although
        // its rival went halfway through the change.
        if (clicked != nullptr) {
            EXPECT_TRUE(clicked->IsChecked()) << c.what;
        }
        // The grab may not outlive the button, or the next pointer event would go to a destroyed
        // widget.
        EXPECT_EQ(App.PointerGrab(), nullptr);
    }
}

// A push button, three radio buttons and a check box, in Tab order.
class RadioTabTest : public ButtonsTest {
protected:
    // The captions the focus shows after each of count Tabs (or Shift+Tabs).
    Log Walk(int count, bool backward)
    {
        Log stops;
        for (int step = 0; step < count; ++step) {
            Press(Keys::Tab, backward ? Modifiers::Shift : 0);
            // The cast is to the base that all three kinds of button share. With no focus, or with
            // the focus on another widget, it gives null, and the walk records "none" instead of
            // stopping the test.
            const auto* focus = dynamic_cast<const Implementation::CaptionedButton*>(App.Focus());
            stops.push_back(focus != nullptr ? focus->Text() : "none");
        }
        return stops;
    }

    // Unlike in RadioTest, nothing is checked at the start, so at first the group's stop is its
    // first button, Small.
    PushButton Ok{App, {220, 10, 300, 40}, 0, "OK"};
    GraphicObject Panel{App, {0, 0, 210, 300}, 0};
    RadioButton Small{{10, 10, 200, 40}, 0, Panel, "Small"};
    RadioButton Medium{{10, 40, 200, 70}, 0, Panel, "Medium"};
    RadioButton Large{{10, 70, 200, 100}, 0, Panel, "Large"};
    CheckBox Remember{App, {220, 50, 400, 80}, 0, "Remember me"};
};

TEST_F(RadioTabTest, TabStopsOncePerGroupOnTheCheckedOrTheFirstShownEnabledButton)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        bool backward;
        Log stops;
    };
    // The walks are one step longer than the number of stops, so each also shows that Tab wraps
    // round to where it began. A checked button that is disabled or hidden loses the stop to the
    // first usable one, and a group with no usable button has no stop at all.
    const Case cases[] = {
        {"none checked", [] {}, false, {"OK", "Small", "Remember me", "OK"}},
        {"none checked, backwards", [] {}, true, {"Remember me", "Small", "OK", "Remember me"}},
        {"the middle checked", [&] { Medium.SetChecked(true); }, false, {"OK", "Medium", "Remember me", "OK"}},
        {"the middle checked, backwards",
         [&] { Medium.SetChecked(true); },
         true,
         {"Remember me", "Medium", "OK", "Remember me"}},
        {"the checked one disabled",
         [&] {
             Medium.SetChecked(true);
             Medium.SetEnabled(false);
         },
         false,
         {"OK", "Small", "Remember me", "OK"}},
        {"the checked first one hidden",
         [&] {
             Small.SetChecked(true);
             Small.SetVisible(false);
         },
         true,
         {"Remember me", "Medium", "OK", "Remember me"}},
        {"the first one disabled, none checked",
         [&] { Small.SetEnabled(false); },
         false,
         {"OK", "Medium", "Remember me", "OK"}},
        {"every one disabled",
         [&] {
             for (RadioButton* radio : {&Small, &Medium, &Large}) {
                 radio->SetEnabled(false);
             }
         },
         false,
         {"OK", "Remember me", "OK"}},
    };
    for (const Case& c : cases) {
        // Every row starts with all buttons enabled, shown and unchecked, so the rows do not
        // depend on each other. Clearing the focus makes Tab begin at the first stop and Shift+Tab
        // at the last.
        for (RadioButton* radio : {&Small, &Medium, &Large}) {
            radio->SetEnabled(true);
            radio->SetVisible(true);
            radio->SetChecked(false);
        }
        App.SetFocus(nullptr);
        c.set();
        EXPECT_EQ(Walk(static_cast<int>(c.stops.size()), c.backward), c.stops) << c.what;
    }
}

TEST_F(RadioTabTest, AClickOrTheArrowsStillReachEveryButtonAndTabThenLeavesTheGroup)
{
    // With nothing checked the stop is Small, yet the click reaches Large.
    Click(150, 85);
    EXPECT_EQ(App.Focus(), &Large) << "a click focuses a button that is no stop";
    EXPECT_TRUE(Large.IsChecked());
    Press(Keys::Up);
    EXPECT_EQ(App.Focus(), &Medium);
    EXPECT_TRUE(Medium.IsChecked());
    // Tab goes straight from Medium to Remember me, without stopping at Large, which comes between
    // them.
    EXPECT_EQ(Walk(2, false), (Log{"Remember me", "OK"}));
    EXPECT_EQ(Walk(1, false), Log{"Medium"}) << "the choice the arrows made is the stop";
    // SetFocus moves the focus but not the choice: Medium stays checked. Tab from Small, in either
    // direction, must therefore skip Medium as well, or it would stop twice in one group.
    App.SetFocus(&Small);
    EXPECT_EQ(App.Focus(), &Small) << "SetFocus reaches a button that is no stop";
    EXPECT_EQ(Walk(1, true), Log{"OK"}) << "Shift+Tab leaves the group, past its checked button";
    App.SetFocus(&Small);
    EXPECT_EQ(Walk(1, false), Log{"Remember me"});
}

TEST_F(RadioTabTest, DestroyingButtonsLeavesExactlyOneStopInTheGroup)
{
    RadioGroup sizes;
    GraphicObject other(App, {400, 0, 600, 100}, 0);
    auto extra = std::make_unique<RadioButton>(Rectangle{410, 10, 590, 40}, 0, other, "Extra");
    auto huge = std::make_unique<RadioButton>(Rectangle{410, 40, 590, 70}, 0, other, "Huge");
    // This leaves two groups: Small and Medium by their parent, and Large, Extra and Huge by
    // sizes. Each has one stop, and the explicit group's stop is wherever its checked button
    // stands in the Tab order.
    for (RadioButton* radio : {&Large, extra.get(), huge.get()}) {
        radio->SetGroup(&sizes);
    }
    huge->SetChecked(true);
    EXPECT_EQ(Walk(5, false), (Log{"OK", "Small", "Remember me", "Huge", "OK"})) << "a group that spans parents";
    // Each walk goes on from where the last one stopped, here OK. Extra becomes the stop and not
    // Large, which joined the group first, because Extra is higher up, at 10 against 70.
    huge.reset();
    EXPECT_EQ(Walk(5, false), (Log{"Small", "Remember me", "Extra", "OK", "Small"}))
        << "the checked one gone: the first in reading order";
    // The choice moves the stop to Large before Extra goes, so destroying a button that is not the
    // stop must change nothing.
    Large.SetChecked(true);
    extra.reset();
    EXPECT_EQ(Walk(4, false), (Log{"Large", "Remember me", "OK", "Small"}));
    // Tiny joins Small and Medium through Panel and, being checked, takes the stop from Small. It
    // comes after Remember me in the walk, though it is a child of Panel, as it was made later.
    auto tiny = std::make_unique<RadioButton>(Rectangle{10, 100, 200, 130}, 0, Panel, "Tiny");
    tiny->SetChecked(true);
    EXPECT_EQ(Walk(4, false), (Log{"Large", "Remember me", "Tiny", "OK"})) << "a parent's group";
    // The focus is on the button when it goes. The next Tab must still find its way, to OK, and
    // Small has to become the stop of its group again.
    App.SetFocus(tiny.get());
    tiny.reset();
    EXPECT_EQ(Walk(4, false), (Log{"OK", "Small", "Large", "Remember me"})) << "the focused checked one gone";
}

TEST_F(ButtonsTest, ACheckBoxDestroyedFromItsOwnToggledEmitsNoClicked)
{
    auto doomed = std::make_unique<CheckBox>(App, Rectangle{10, 10, 200, 40}, 0, "Doomed");
    bool clicked = false;
    // Toggled comes first in a click, so the box is gone by the time Clicked would be due. The
    // flag is a local of the test and can still be read then.
    doomed->Connect(CheckBox::Toggled, [&doomed](void*) { doomed.reset(); });
    doomed->Connect(Button::Clicked, [&clicked](void*) { clicked = true; });
    Click(20, 25);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(App.PointerGrab(), nullptr);
}

TEST_F(ButtonsTest, HintsFitTheCaptionAndGrowWithIt)
{
    // The areas are empty because a hint depends on the caption and the theme, not on the area a
    // widget has now.
    PushButton ok(App, {0, 0, 0, 0}, 0, "OK");
    CheckBox box(App, {0, 0, 0, 0}, 0, "Remember me");
    const SizeHint before = ok.Hint();
    EXPECT_GE(before.Preferred.Width, before.Minimum.Width);
    EXPECT_EQ(before.Maximum.Height, before.Preferred.Height) << "buttons do not grow taller";
    ok.SetText("A much longer caption than before");
    EXPECT_GT(ok.Hint().Preferred.Width, before.Preferred.Width);
    EXPECT_TRUE(App.NeedsLayout()) << "a new caption size asks for a layout";
    EXPECT_GT(box.Hint().Preferred.Width, Theme::Of(App).Font.LineHeight() * 3) << "box, caption and padding";
    // The button gets exactly its minimum width, and its glyphs are counted against a layout of
    // the same caption that has no width to fit. A minimum that left out some of the padding would
    // cut the caption here.
    for (const char* caption : {"OK", "Cancel", "Remember me", "Wide caption"}) {
        ok.SetText(caption);
        const SizeHint hint = ok.Hint();
        ok.SetArea({0, 0, hint.Minimum.Width, hint.Minimum.Height});
        EXPECT_EQ(ok.CaptionLayout().Glyphs().size(), TextLayout(Theme::Of(App).Font, caption).Glyphs().size())
            << caption << ": at its minimum width, the whole caption shows";
    }
    // The literal is split because a hexadecimal escape takes in every hex digit after it: written
    // in one piece, the b would become part of the escape.
    ok.SetText("\u05d0\x1c"
               "b");
    EXPECT_NO_THROW(ok.Hint()) << "a paragraph separator beside right-to-left text";
}

// The colour of a pixel, rows from the top.
Colour PixelAt(const std::vector<unsigned char>& rows, int width, int x, int y)
{
    // There are four bytes to a pixel, of which the last is not read. In a picture 220 wide, the
    // pixel at 15, 35 starts at (35 * 220 + 15) * 4 = 30860. The width must be that of the context
    // the rows came from, or the rows are counted wrongly.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rows[at], rows[at + 1], rows[at + 2]};
}

TEST_F(ButtonsTest, LooksComeFromTheThemeForEachState)
{
    OffscreenContext gl(220, 100);
    PushButton ok(App, {10, 10, 110, 40}, 0, "OK");
    CheckBox box(App, {10, 50, 210, 80}, 0, "Remember me");
    box.SetChecked(true);
    // The same widgets go through both themes, so each round has to put back the states it
    // changes.
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        struct Case {
            const char* what;
            std::function<void()> set;
            Colour face;
        };
        // The order matters: the press needs the pointer that the row before moved over the
        // button, and the last row releases it before disabling the button.
        const Case cases[] = {
            {"normal", [&] { App.PointerMoved(0, 0); }, theme.Button},
            {"hovered", [&] { App.PointerMoved(15, 15); }, Mix(theme.Button, theme.Highlight, 0.15f)},
            {"down", [&] { App.PointerPressed(15, 15, PointerButtons::Left); },
             Mix(theme.Button, theme.Highlight, 0.4f)},
            {"disabled",
             [&] {
                 App.PointerReleased(15, 15, PointerButtons::Left);
                 ok.SetEnabled(false);
             },
             theme.Window},
        };
        for (const Case& c : cases) {
            c.set();
            App.DrawGUI();
            // The pixel is 5 in from the button's left edge and 5 up from its bottom, clear of
            // both the frame and the caption, so it shows the face alone.
            EXPECT_EQ(PixelAt(gl.ReadRows(), 220, 15, 35), c.face) << c.what;
        }
        ok.SetEnabled(true);
        box.SetEnabled(false);
        // Both flags are passed as true on purpose: the disabled state has to override them, and
        // the edge then takes the plain frame's colour.
        const Look::State held = Look::StateOf(box, true, true);
        EXPECT_FALSE(held.Hovered || held.Down) << "a disabled widget is neither hovered nor down, whatever it says";
        EXPECT_EQ(Look::Edge(theme, held), theme.Frame);
        box.SetEnabled(true);
        // The pointer leaves the button first, so what is seen at the corner comes from the focus
        // and not from hovering.
        App.PointerMoved(0, 0);
        App.SetFocus(&ok);
        App.DrawGUI();
        const std::vector<unsigned char> rows = gl.ReadRows();
        EXPECT_EQ(PixelAt(rows, 220, 10, 10), theme.FocusFrame) << "the focus frame";
        // The second pixel along the diagonal shows that the focus frame is at least two pixels
        // thick.
        EXPECT_EQ(PixelAt(rows, 220, 11, 11), theme.FocusFrame);
        // The box is drawn one padding in from the widget's left edge, at 10; two pixels more
        // lands inside it, past its edge. Row 65 is the middle of 50 to 80.
        const int tick = static_cast<int>(10 + theme.Padding) + 2;
        EXPECT_EQ(PixelAt(rows, 220, tick, 65), theme.Highlight) << "a ticked box";
        box.SetEnabled(false);
        App.DrawGUI();
        EXPECT_EQ(PixelAt(gl.ReadRows(), 220, tick, 65), theme.DisabledText) << "a disabled ticked box";
        box.SetEnabled(true);
    }
}

// Whether no pixel of the columns from left to right (both included), in
// the rows from top to bottom, differs from colour.
bool AllOf(const std::vector<unsigned char>& rows, int width, int left, int right, int top, int bottom, Colour colour)
{
    // A range with no pixels in it counts as being all of the colour.
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!(PixelAt(rows, width, x, y) == colour)) {
                return false;
            }
        }
    }
    return true;
}

// A caption wider than its box shows its start and "…", within the box:
// nothing of it is drawn in the padding on either side.
// A caption is laid out once per text and font: a button at its hint builds
// one layout up to its first draw, an elided one two (the whole caption and
// the cut one), and frames after that none, as it keeps no layout but its
// painter's glyphs.
TEST_F(ButtonsTest, ACaptionIsLaidOutOncePerTextAndWidth)
{
    OffscreenContext gl(240, 100);
    const Font& font = Theme::Of(App).Font;
    // Each layout takes the next number, and the probe made here takes one too, hence the 1 taken
    // off. If the first probe was 40 and the button built two layouts, this probe is 43, and 43 -
    // 40 - 1 = 2.
    const auto layoutsSince = [&font](std::uint64_t serial) { return TextLayout(font, "").Identity() - serial - 1; };
    struct Case {
        const char* What;
        float Width;
        std::uint64_t Layouts;
    };
    // A width of 0 stands for the width the hint prefers.
    const Case cases[] = {{"at its hint", 0, 1}, {"elided", 50, 2}};
    for (const Case& c : cases) {
        // The number is taken before the button exists, so layouts built by its constructor or by
        // Hint are counted as well.
        const std::uint64_t serial = TextLayout(font, "").Identity();
        PushButton button(App, {0, 0, 0, 0}, 0, "A caption of some length");
        const SizeHint hint = button.Hint();
        button.SetArea({0, 0, c.Width > 0 ? c.Width : hint.Preferred.Width, hint.Preferred.Height});
        // The second pass is there to catch a layout that is built again for each frame.
        App.Wait();
        App.Wait();
        EXPECT_EQ(layoutsSince(serial), c.Layouts) << c.What;
        // The button started at 0, 0, so its right and bottom are its width and height. It moves
        // by 10 each way and keeps its size, and the cut caption stays valid.
        button.SetArea({10, 10, 10 + button.Area().Right, 10 + button.Area().Bottom});
        const std::uint64_t moved = TextLayout(font, "").Identity();
        App.Wait();
        EXPECT_EQ(layoutsSince(moved), 0u) << c.What << ": moved, it lays nothing out";
    }
}

// The elided caption follows a new font of the theme, as the whole one
// does, rather than keeping the old font's glyphs.
TEST_F(ButtonsTest, AnElidedCaptionFollowsTheThemesFont)
{
    OffscreenContext gl(240, 100);
    PushButton button(App, {0, 0, 60, 30}, 0, "A caption far too long for its button");
    // This pass lets the button cut and draw its caption in the old font, so there are old glyphs
    // that it could wrongly keep.
    App.Wait();
    ASSERT_EQ(button.CaptionLayout().LayoutFont(), Theme::Of(App).Font);
    Theme bigger = Theme::Light();
    // The font comes from the same file, and only the number passed with it differs, so a mismatch
    // below is about the size and not about another face.
    bigger.Font = Font::Load(Theme::Light().Font.Face(0).Path(), 20);
    App.SetTheme(bigger);
    const unsigned ellipsis = bigger.Font.Face(0).GlyphIndex(U'\u2026');
    // The first round asks straight after SetTheme, before any pass has run, so CaptionLayout
    // itself has to notice the new font.
    for (const char* when : {"before a pass", "after it"}) {
        EXPECT_EQ(button.CaptionLayout().LayoutFont(), bigger.Font) << when;
        EXPECT_EQ(button.CaptionLayout().Glyphs().back().Glyph, ellipsis) << when;
        EXPECT_LE(button.CaptionLayout().Width(), 60 - 2 * bigger.Padding) << when;
        App.Wait();
    }
}

TEST_F(ButtonsTest, ACaptionTooWideForItsButtonKeepsItsStartAndEndsWithAnEllipsis)
{
    constexpr int width = 240;
    OffscreenContext gl(width, 100);
    const Theme& theme = Theme::Of(App);
    const std::string text = "A caption far too long for its button";
    PushButton push(App, {10, 10, 90, 40}, 0, text);
    CheckBox box(App, {10, 50, 110, 80}, 0, text);
    RadioButton radio(App, {120, 50, 220, 80}, 0, text);
    const TextLayout whole(theme.Font, text);
    const unsigned ellipsis = theme.Font.Face(0).GlyphIndex(U'\u2026');
    // Glyph 0 is what a font gives for a character it lacks; without a real ellipsis, the
    // comparisons of the last glyph would prove nothing.
    ASSERT_NE(ellipsis, 0u);
    // The list's type is spelled out because the three pointers have different types, and a plain
    // braced list could not deduce a common one.
    for (const Implementation::CaptionedButton* button :
         std::initializer_list<const Implementation::CaptionedButton*>{&push, &box, &radio}) {
        const TextLayout& shown = button->CaptionLayout();
        // More than three glyphs means that part of the text is shown and not just the ellipsis.
        ASSERT_GT(shown.Glyphs().size(), 3u) << "as much of the caption as fits";
        EXPECT_EQ(shown.Glyphs().front().Glyph, whole.Glyphs().front().Glyph) << "its start stays";
        EXPECT_EQ(shown.Glyphs().back().Glyph, ellipsis);
        EXPECT_EQ(shown.LineCount(), 1u);
    }

    App.PointerMoved(0, 0);
    App.DrawGUI();
    const std::vector<unsigned char> rows = gl.ReadRows();
    const int padding = static_cast<int>(theme.Padding);
    // Rounded up, so that a pixel the frame covers only in part is left out of the strips: a width
    // of 1.5 skips 2 pixels.
    const int frame = static_cast<int>(std::ceil(theme.FrameWidth));
    // The strip runs from inside the frame to the last pixel before the caption may start. The
    // face must show there unbroken, so a single stray glyph pixel fails the test.
    EXPECT_TRUE(AllOf(rows, width, 10 + frame, 10 + padding - 1, 10 + frame, 40 - frame - 1, theme.Button))
        << "the push button's left padding";
    EXPECT_TRUE(AllOf(rows, width, 90 - padding, 90 - frame - 1, 10 + frame, 40 - frame - 1, theme.Button))
        << "the push button's right padding";
    // A check box paints no face, so its padding shows the black background. The strip goes on
    // through the gap to 119, just before the radio button at 120.
    EXPECT_TRUE(AllOf(rows, width, 110 - padding, 119, 50, 79, Colour{0, 0, 0})) << "right of the check box";
    EXPECT_TRUE(AllOf(rows, width, 220 - padding, width - 1, 50, 79, Colour{0, 0, 0})) << "right of the radio button";

    // The cut is made only for showing: given room, the button has its whole text to lay out
    // again.
    push.SetArea({10, 10, 400, 40});
    EXPECT_EQ(push.CaptionLayout().Glyphs().size(), whole.Glyphs().size()) << "wide enough again";
}

}  // namespace
}  // namespace mox::GUI::Testing
