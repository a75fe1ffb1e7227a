// The group box against Qt's QGroupBox: its contents placed inside the
// frame below the title, a checkable one whose unchecking disables them;
// its looks in both themes, and its lifetime through its own signal and its
// contents' layout.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/GroupBox.h>
#include <gui/Layout.h>
#include <gui/Painter.h>
#include <gui/PushButton.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Fixture with a titled group box at (10, 10) to (310, 150), holding two buttons in a column.
// Members are built in the order declared: the buttons need Options.Contents(), so Options comes
// before them. They are destroyed in reverse, so in every test the layout and the buttons go
// before the box that uses them.
class GroupBoxTest : public WidgetTest {
protected:
    GroupBoxTest()
    {
        Buttons.Add(First);
        Buttons.Add(Second);
        Options.SetContentLayout(Buttons);
        // Each Toggled appends the state read at that moment, so Seen records both how often the
        // signal came and what the box then reported.
        Options.Connect(GroupBox::Toggled, [this] { Seen.push_back(Options.IsChecked()); });
    }

    // Rectangles hold edges, not a size: {10, 10, 310, 150} has its centre at (160, 80).
    static Point Centre(const Rectangle& area) { return {(area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2}; }

    GroupBox Options{App, {10, 10, 310, 150}, 0, "Options"};
    PushButton First{Options.Contents(), "First"};
    PushButton Second{Options.Contents(), "Second"};
    Column Buttons;
    std::vector<bool> Seen;
};

TEST_F(GroupBoxTest, TheContentsLieInsideTheFrameBelowTheTitle)
{
    const Theme& theme = Theme::Of(App);
    const Rectangle inside = Options.ContentArea();
    EXPECT_EQ(inside.Left, 10 + theme.FrameWidth + theme.Padding);
    EXPECT_EQ(inside.Right, 310 - theme.FrameWidth - theme.Padding);
    EXPECT_EQ(inside.Bottom, 150 - theme.FrameWidth - theme.Padding);
    // Only a lower bound, since the title's band may be taller than one line of text.
    EXPECT_GE(inside.Top, 10 + theme.Font.LineHeight()) << "below the title";
    EXPECT_EQ(First.Area().Top, inside.Top);
    EXPECT_EQ(First.Area().Left, inside.Left);
    EXPECT_EQ(Second.Area().Top, First.Area().Bottom);
    EXPECT_FALSE(Options.IsCheckable());
    EXPECT_FALSE(Options.IsChecked());
    // The box already reports unchecked here, so this call must change nothing: the contents stay
    // enabled and no signal comes.
    Options.SetChecked(false);
    EXPECT_TRUE(First.IsEnabled()) << "a group box that is not checkable cannot be unchecked";
    EXPECT_TRUE(Seen.empty());

    const SizeHint hint = Options.Hint();
    const SizeHint contents = Buttons.Hint();
    EXPECT_EQ(hint.Preferred.Width, contents.Preferred.Width + 2 * (theme.FrameWidth + theme.Padding));
    // The band above the contents is measured as inside.Top - 10, because its height depends on
    // the font; below them only the frame and the padding are added.
    EXPECT_EQ(hint.Preferred.Height, contents.Preferred.Height + (inside.Top - 10) + theme.FrameWidth + theme.Padding);
    // Changed last, because the width is compared with the hint copied before.
    Options.SetTitle("A title much wider than the two buttons that it frames");
    EXPECT_GT(Options.Hint().Preferred.Width, hint.Preferred.Width) << "as wide as its title at least";
}

// As Qt's: checked at first once checkable; unchecking disables the
// contents, never the check box, and Space and a click toggle it.
TEST_F(GroupBoxTest, ACheckableGroupBoxDisablesItsContentsWhenUnchecked)
{
    Options.SetCheckable(true);
    EXPECT_TRUE(Options.IsChecked());
    EXPECT_TRUE(First.IsEnabled());
    const Rectangle title = Options.TitleCheck().Area();
    EXPECT_EQ(title.Top, 10) << "the check box stands in the title";
    struct Case {
        const char* what;
        std::function<void()> act;
        bool checked;
    };
    // The cases run in order on one box, each from the state the last one left: checked at first,
    // a click gives false, Space gives true, SetChecked(false) gives false and stays there. Space
    // has no focus set for it, so it relies on the click before it.
    const Case cases[] = {
        {"a click on the title", [&] { Click(Centre(title).X, Centre(title).Y); }, false},
        {"Space", [&] { Press(Keys::Space); }, true},
        {"SetChecked", [&] { Options.SetChecked(false); }, false},
        {"SetChecked again", [&] { Options.SetChecked(false); }, false},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Options.IsChecked(), c.checked) << c.what;
        EXPECT_EQ(First.IsEnabled(), c.checked) << c.what;
        EXPECT_TRUE(Options.TitleCheck().IsEnabled()) << c.what;
    }
    // Four acts but three entries, as the repeated SetChecked(false) changes nothing. Becoming
    // checkable also turned IsChecked() to true without a signal, or the list would begin with
    // true.
    EXPECT_EQ(Seen, (std::vector<bool>{false, true, false}));
    Click(Centre(First.Area()).X, Centre(First.Area()).Y);
    EXPECT_NE(App.Focus(), &First) << "a disabled button takes no focus";
    // TitleCheck() gives a const reference while SetFocus wants a pointer it may change, hence the
    // cast.
    App.SetFocus(const_cast<CheckBox*>(&Options.TitleCheck()));
    Press(Keys::Tab);
    EXPECT_EQ(App.Focus(), &Options.TitleCheck()) << "Tab passes over the disabled contents";
    // Called while the box is unchecked, so it must also undo the disabling that unchecking
    // brought.
    Options.SetCheckable(false);
    EXPECT_TRUE(First.IsEnabled()) << "no longer checkable, the contents are enabled";
    EXPECT_FALSE(Options.TitleCheck().Visible);
}

TEST_F(GroupBoxTest, AGroupBoxDestroyedFromItsOwnSignalOrItsLayoutFirstLeavesNothingBehind)
{
    auto box = std::make_unique<GroupBox>(App, Rectangle{10, 200, 310, 300}, 0, "Doomed");
    box->SetCheckable(true);
    // Captures the owning pointer by reference, so the handler destroys the box while the box is
    // still emitting the signal. Neither the emission nor the click handling that led to it may
    // touch the box afterwards.
    box->Connect(GroupBox::Toggled, [&box] { box.reset(); });
    const Rectangle title = box->TitleCheck().Area();
    Click(Centre(title).X, Centre(title).Y);
    EXPECT_EQ(box, nullptr);
    // The click may have given the focus to the check box that is now gone; a key press must not
    // reach it.
    Press(Keys::Space);

    auto layout = std::make_unique<Column>();
    GroupBox other(App, {10, 200, 310, 300}, 0, "Other");
    PushButton inside(other.Contents(), "Inside");
    layout->Add(inside);
    other.SetContentLayout(*layout);
    // The layout goes before the group box that was given it. The SetArea below makes the box
    // arrange its contents again, which would follow a dangling pointer had it kept one.
    layout.reset();
    other.SetArea({10, 200, 400, 400});
    EXPECT_EQ(other.Hint().Preferred.Height, other.Hint().Minimum.Height) << "an empty group asks for its frame alone";
    // Buttons already belongs to Options through the fixture's constructor.
    EXPECT_THROW(other.SetContentLayout(Buttons), std::logic_error) << "a layout in one place only";
}

// The frame in the frame colour, broken by the title in the ink of the
// state; the check box's indicator where it is checkable.
TEST_F(GroupBoxTest, DrawsTheFrameBrokenByTheTitleInEachThemeAndState)
{
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        for (const bool enabled : {true, false}) {
            Options.SetEnabled(enabled);
            // A new context for each theme and state, so no pixel of an earlier drawing can
            // satisfy a check.
            OffscreenContext gl(320, 160);
            App.DrawGUI();
            const Pixels pixels(gl);
            const Rectangle inside = Options.ContentArea();
            // The top edge runs through the middle of the title's line, not along the top of the
            // area. A line height of 16.4 is raised to 17, its half 8.5 rounds to 9, and the edge
            // lies at 19.
            const float frameTop = 10 + std::round(std::ceil(theme.Font.LineHeight()) / 2);
            EXPECT_EQ(pixels.At(10, 100), theme.Frame) << enabled;
            // Right and Bottom are exclusive, so the last column of the box is 309 and its last
            // row 149.
            EXPECT_EQ(pixels.At(309, 100), theme.Frame) << enabled;
            EXPECT_EQ(pixels.At(200, 149), theme.Frame) << enabled;
            EXPECT_EQ(pixels.At(290, frameTop), theme.Frame) << "the top edge, right of the title";
            EXPECT_EQ(pixels.At(17, frameTop), theme.Window) << "broken where the title stands";
            const Colour ink = enabled ? theme.Text : theme.DisabledText;
            // Counts pixels of exactly the ink colour in the title's band, rather than testing
            // fixed places, because the shapes of the letters depend on the font.
            EXPECT_GT(pixels.Count(16, 10, 90, static_cast<int>(inside.Top), ink), 10) << "the title, " << enabled;
        }
        Options.SetEnabled(true);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
