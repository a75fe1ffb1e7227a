// The combo box: its keys as Qt's QComboBox answers the same sequences,
// typing, the wheel, its signal and its looks.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/ComboBox.h>
#include <gui/Event.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

// Each test gets a fresh combo box with three items and the focus, so that keys reach it at once.
// Every CurrentChanged index goes into Signals as text. TakeSignals returns that log and empties
// it, so a test can drop what its own setup has logged.
class ComboBoxTest : public WidgetTest {
protected:
    ComboBoxTest()
    {
        // The lambda reads Clock through this at every call, so a test moves time on by assigning
        // to Clock. Time stands at 0 until then.
        App.SetTimeSource([this] { return Clock; });
        for (const char* item : {"Small", "Medium", "Large"}) {
            Size.AddItem(item);
        }
        // Connected after the items are added: the first item added becomes current and signals 0,
        // which would otherwise open every log. ItemsAndTheCurrentOne counts on a log that starts
        // empty.
        Size.Connect(ComboBox::CurrentChanged,
                     Event<int>::MakeCallback([this](int index) { Signals.push_back(std::to_string(index)); },
                                              std::placeholders::_1));
        App.SetFocus(&Size);
    }

    clock_t Clock = 0;
    // The rectangle is left, top, right, bottom: 140 wide and 30 high. The pointer positions and
    // pixel samples in the tests below are worked out from it.
    ComboBox Size{App, {10, 10, 150, 40}, 0};
};

TEST_F(ComboBoxTest, KeysChangeTheCurrentItemWithoutOpeningAsQtsDo)
{
    // handled is what App.KeyPressed must return: false means that neither the combo box nor a
    // parent took the key. current is the index after the key.
    struct Step {
        int key;
        unsigned modifiers;
        bool handled;
        int current;
    };
    // signals holds changes, not key presses: three Downs from item 0 reach 1, 2 and 2 again, and
    // log just "1" and "2".
    struct Case {
        const char* what;
        int start;
        std::vector<Step> steps;
        Log signals;
    };
    constexpr unsigned Control = Modifiers::Control;
    const Case cases[] = {
        {"Down to the end, where it stops",
         0,
         {{Keys::Down, 0, true, 1}, {Keys::Down, 0, true, 2}, {Keys::Down, 0, true, 2}},
         {"1", "2"}},
        {"Up to the start, where it stops",
         2,
         {{Keys::Up, 0, true, 1}, {Keys::Up, 0, true, 0}, {Keys::Up, 0, true, 0}},
         {"1", "0"}},
        {"Page Down and Page Up step by one item",
         0,
         {{Keys::PageDown, 0, true, 1}, {Keys::PageUp, 0, true, 0}},
         {"1", "0"}},
        {"End and Home", 0, {{Keys::End, 0, true, 2}, {Keys::Home, 0, true, 0}}, {"2", "0"}},
        {"Ctrl with the arrows is left to the parents",
         0,
         {{Keys::Down, Control, false, 0}, {Keys::Up, Control, false, 0}},
         {}},
        {"Enter, Escape, Left and Right are left to the parents",
         0,
         {{Keys::Enter, 0, false, 0},
          {Keys::Escape, 0, false, 0},
          {Keys::Left, 0, false, 0},
          {Keys::Right, 0, false, 0}},
         {}},
        {"Shift does not count", 0, {{Keys::Down, Modifiers::Shift, true, 1}}, {"1"}},
    };
    for (const Case& c : cases) {
        // Setting the index signals too when it changes, so the log is emptied after it. Otherwise
        // the start of a case would show up among its signals.
        Size.SetCurrentIndex(c.start);
        TakeSignals();
        for (const Step& step : c.steps) {
            EXPECT_EQ(App.KeyPressed(step.key, step.modifiers), step.handled) << c.what << " " << step.key;
            EXPECT_EQ(Size.CurrentIndex(), step.current) << c.what << " " << step.key;
        }
        // Compared once after all the steps, so a key that left the index alone must have logged
        // nothing.
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
    }
}

TEST_F(ComboBoxTest, TypingPicksByTheStartOfTheText)
{
    struct Step {
        char32_t typed;
        clock_t at;
        int current;
    };
    // The letters come 1000 apart on the fixture's clock and each picks by itself: 'm' after 'l'
    // goes to Medium, whereas a joined "lm" would start no item. 'M' finds Medium too, so case
    // does not count. 'x' starts no item: it is still taken, but the index stays at 1.
    const Step steps[] = {{U'l', 0, 2}, {U'm', 1000, 1}, {U's', 2000, 0}, {U'M', 3000, 1}, {U'x', 4000, 1}};
    for (const Step& step : steps) {
        Clock = step.at;
        EXPECT_TRUE(App.TextEntered(step.typed));
        EXPECT_EQ(Size.CurrentIndex(), step.current) << static_cast<char>(step.typed);
    }
    // Five letters but four entries, since 'x' changed nothing.
    EXPECT_EQ(TakeSignals(), (Log{"2", "1", "0", "1"}));
    EXPECT_FALSE(App.TextEntered(U'\t')) << "control characters are not typed";
}

TEST_F(ComboBoxTest, TheWheelStepsThroughTheItemsByWholeNotches)
{
    // PointerScrolled carries no position, so the pointer has to be over the combo box first.
    App.PointerMoved(20, 20);
    struct Step {
        float dy;
        int current;
    };
    // A negative dy moves down the list. The first -0.5 is kept and moves nothing; the second
    // completes a notch and goes from 1 to 2. -3 stops at the last item and leaves nothing over,
    // as the next +1 goes straight to 1. 5 stops at the first item.
    const Step steps[] = {{-1, 1}, {-0.5F, 1}, {-0.5F, 2}, {-3, 2}, {1, 1}, {5, 0}};
    for (const Step& step : steps) {
        EXPECT_TRUE(App.PointerScrolled(0, step.dy));
        EXPECT_EQ(Size.CurrentIndex(), step.current) << step.dy;
    }
    // One signal for each change of the index, whatever the number of notches: 5 gives a single
    // "0", while the lone half notch and the -3 at the end give none.
    EXPECT_EQ(TakeSignals(), (Log{"1", "2", "1", "0"}));
}

TEST_F(ComboBoxTest, ItemsAndTheCurrentOne)
{
    EXPECT_EQ(Size.Count(), 3u);
    EXPECT_EQ(Size.CurrentText(), "Small");
    Size.SetCurrentIndex(7);
    EXPECT_EQ(Size.CurrentIndex(), -1) << "an index out of range makes none current";
    EXPECT_EQ(Size.CurrentText(), "");
    Size.SetCurrentIndex(2);
    EXPECT_EQ(Size.CurrentText(), "Large");
    Size.Clear();
    EXPECT_EQ(Size.CurrentIndex(), -1);
    EXPECT_TRUE(App.KeyPressed(Keys::Down, 0)) << "an empty combo box still takes its keys";
    Size.AddItem("Only");
    EXPECT_EQ(Size.CurrentIndex(), 0) << "the first item added becomes current";
    // In order: index 7 gives "-1", index 2 gives "2", Clear gives "-1" and the first item added
    // gives "0". Down on the empty combo box logs nothing.
    EXPECT_EQ(TakeSignals(), (Log{"-1", "2", "-1", "0"}));
}

TEST_F(ComboBoxTest, ACallbackMayDestroyTheComboBox)
{
    // A combo box of its own, since it is destroyed within the test. It needs two items: Down must
    // really change the index from 0 to 1 for the signal to be sent.
    auto doomed = std::make_unique<ComboBox>(App);
    doomed->AddItem("One");
    doomed->AddItem("Two");
    // The reset runs while KeyPressed is still sending the signal, so on the way back nothing may
    // touch the combo box, and the key must still count as handled.
    doomed->Connect(ComboBox::CurrentChanged, [&doomed](void*) { doomed.reset(); });
    App.SetFocus(doomed.get());
    EXPECT_TRUE(App.KeyPressed(Keys::Down, 0));
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(ComboBoxTest, TheHintFitsTheWidestItemAndTheArrow)
{
    const SizeHint before = Size.Hint();
    Size.AddItem("A much longer size than the others");
    // A margin of 50 rather than an exact width, so the check does not hang on the measures of the
    // font.
    EXPECT_GT(Size.Hint().Preferred.Width, before.Preferred.Width + 50);
    EXPECT_EQ(Size.Hint().Preferred.Height, before.Preferred.Height);
    EXPECT_EQ(Size.Hint().Maximum.Height, before.Preferred.Height) << "it does not grow taller";
    EXPECT_TRUE(App.NeedsLayout());
}

TEST_F(ComboBoxTest, LooksComeFromTheTheme)
{
    OffscreenContext gl(160, 50);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        // Without this the edge would wear the focus colour, and the sample at (10, 25) would not
        // be the plain frame. It matters in the second round too, which starts with the focus
        // still set by the first.
        App.SetFocus(nullptr);
        App.DrawGUI();
        Pixels normal(gl);
        // Two pixels inside the bottom left corner, clear of the edge, the text and the arrow.
        EXPECT_EQ(normal.At(12, 38), theme.Button) << "the face";
        EXPECT_EQ(normal.At(10, 25), theme.Frame) << "the edge";
        // The arrow: a triangle in the line-high box left of the padding.
        EXPECT_GT(normal.Count(110, 15, 144, 35, theme.Text), 20) << "the arrow";
        // Counts pixels that differ from the face instead of those in the text colour, because
        // smoothed glyph edges blend the two.
        EXPECT_GT(normal.CountOther(16, 15, 100, 35, theme.Button), 20) << "the current text";

        App.SetFocus(&Size);
        App.DrawGUI();
        EXPECT_EQ(Pixels(gl).At(11, 11), theme.FocusFrame);

        Size.SetEnabled(false);
        App.DrawGUI();
        Pixels disabled(gl);
        EXPECT_EQ(disabled.At(12, 38), theme.Window) << "a disabled face";
        // The arrow must change colour, not just gain some: no pixel of the enabled text colour
        // may be left in its box.
        EXPECT_EQ(disabled.Count(110, 15, 144, 35, theme.Text), 0);
        EXPECT_GT(disabled.Count(110, 15, 144, 35, theme.DisabledText), 20) << "a disabled arrow";
        // Enabled again, so that the second theme starts from the normal look.
        Size.SetEnabled(true);
    }
}

// The list opens under the combo box; the current item is highlighted, the
// highlight moves without changing the choice, and only a pick changes it.
TEST_F(ComboBoxTest, TheListOpensAndPicksAsQtsPopupDoes)
{
    // Leaves room for the list under the combo box, and for a press at (350, 250) that is in the
    // window but off the list.
    App.SetWindowArea({0, 0, 400, 300});
    Size.SetCurrentIndex(1);
    TakeSignals();
    // current and highlighted are checked apart because they differ while the list is open: Down
    // moves the highlight from 1 to 2, and current stays 1 until Enter.
    struct Step {
        std::function<void()> act;
        bool open;
        int current;
        int highlighted;  // in the open list, -1 when closed
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Log signals;
    };
    // Returns an action instead of pressing the key, because the whole table is built before its
    // first step runs.
    const auto key = [this](int key, unsigned modifiers = 0) {
        return [this, key, modifiers] { Press(key, modifiers); };
    };
    // The cases run on from one another: the first starts at item 1 and ends at 2, where the F4
    // case opens, and the Space case leaves 0 for the two click cases. Moving or dropping a case
    // changes the indices that the later ones must expect.
    const Case cases[] = {
        {"Alt+Down opens on the current item; Down moves the highlight; Enter picks",
         {{key(Keys::Down, Modifiers::Alt), true, 1, 1},
          {key(Keys::Down), true, 1, 2},
          {key(Keys::Enter), false, 2, -1}},
         {"2"}},
        {"F4 opens; Up moves; Escape leaves the choice",
         {{key(Keys::F4), true, 2, 2}, {key(Keys::Up), true, 2, 1}, {key(Keys::Escape), false, 2, -1}},
         {}},
        {"Space opens; Home, End; Enter picks the first",
         {{key(Keys::Space), true, 2, 2}, {key(Keys::Home), true, 2, 0}, {key(Keys::Enter), false, 0, -1}},
         {"0"}},
        {"a click opens; a click on the combo box closes it",
         {{[&] { Click(50, 25); }, true, 0, 0}, {[&] { Click(50, 25); }, false, 0, -1}},
         {}},
        {"a click on a row picks it",
         {{[&] { Click(50, 25); }, true, 0, 0},
          {[&] {
               // Asked for when the step runs, not when the table is built: the list that holds
               // the row is opened by the step before.
               const Rectangle row = Size.PopupList()->RowArea(2);
               Click(row.Left + 10, (row.Top + row.Bottom) / 2);
           },
           false, 2, -1}},
         {"2"}},
        {"the highlight follows the pointer; a press elsewhere leaves the choice",
         {{[&] { Click(50, 25); }, true, 2, 2},
          {[&] {
               // A move without a press: the highlight goes to row 0 while the choice stays at 2,
               // and the press elsewhere then closes the list without picking row 0.
               const Rectangle row = Size.PopupList()->RowArea(0);
               App.PointerMoved(row.Left + 10, (row.Top + row.Bottom) / 2);
           },
           true, 2, 0},
          {[&] { Click(350, 250); }, false, 2, -1}},
         {}},
        {"Ctrl+Down does not open", {{key(Keys::Down, Modifiers::Control), false, 2, -1}}, {}},
    };
    for (const Case& c : cases) {
        for (const Step& step : c.steps) {
            step.act();
            EXPECT_EQ(Size.IsPopupOpen(), step.open) << c.what;
            EXPECT_EQ(Size.CurrentIndex(), step.current) << c.what;
            if (step.open) {
                // CurrentRow is optional, so a list without a current row fails here as well. The
                // -1 of a closed list is not compared.
                EXPECT_EQ(Size.PopupList()->CurrentRow(), std::optional<std::size_t>(step.highlighted)) << c.what;
                EXPECT_EQ(App.Focus(), Size.PopupList()) << c.what << ": the list has the keys";
            }
        }
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
        // Also what the next case needs, since its first key has to reach the combo box.
        EXPECT_EQ(App.Focus(), &Size) << c.what << ": the focus comes back";
    }
}

// The open list has the keys: its current row wears the focus frame, which
// the arrows, typing and the pointer move, and the list has no focus frame
// around it, only its edge, in both themes.
TEST_F(ComboBoxTest, TheOpenListFramesItsCurrentRowWhereTheKeysMoveIt)
{
    // As large as the window area, so everything the open list draws lands on the canvas at the
    // same coordinates.
    OffscreenContext gl(200, 160);
    App.SetWindowArea({0, 0, 200, 160});
    const auto pointAt = [this](std::size_t row) {
        return [this, row] {
            const Rectangle area = Size.PopupList()->RowArea(row);
            App.PointerMoved(area.Left + 10, (area.Top + area.Bottom) / 2);
        };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int framed;
    };
    // One open list takes all the steps, each starting from the row the last one left: 0, then 1
    // by Down, 2 by End, 1 by 'm' for Medium, 0 by the pointer, and 0 again because Up stops
    // there.
    const Step steps[] = {
        {"opened on the current item", [this] { Press(Keys::Down, Modifiers::Alt); }, 0},
        {"Down", [this] { Press(Keys::Down); }, 1},
        {"End", [this] { Press(Keys::End); }, 2},
        {"typing", [this] { App.TextEntered(U'm'); }, 1},
        {"the pointer", pointAt(0), 0},
        {"Up on the first row stays", [this] { Press(Keys::Up); }, 0},
    };
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        Size.SetCurrentIndex(0);
        for (const Step& step : steps) {
            step.act();
            // Fatal, because the lines below dereference PopupList().
            ASSERT_TRUE(Size.IsPopupOpen()) << step.what;
            App.DrawGUI();
            const Pixels shown(gl);
            const ListView& list = *Size.PopupList();
            // Each row is sampled at its middle height in the viewport's first column, where the
            // left side of a focus frame around the row would run.
            const float inside = list.Viewport().Left;
            for (std::size_t row = 0; row < list.RowCount(); ++row) {
                const Rectangle area = list.RowArea(row);
                const float middle = (area.Top + area.Bottom) / 2;
                // Compares two truths, so it checks both ways: the expected row must show the
                // focus colour there, and every other row must not.
                EXPECT_EQ(shown.At(inside, middle) == theme.FocusFrame, static_cast<int>(row) == step.framed)
                    << step.what << ": row " << row;
                EXPECT_EQ(shown.At(list.Area().Left, middle), theme.Frame) << step.what << ": the list's edge";
            }
        }
        // Closes the list without a pick, so that Alt+Down opens it anew under the next theme.
        Press(Keys::Escape);
    }
}

TEST_F(ComboBoxTest, TheListLiesUnderTheComboBoxAtLeastAsWideAndScrollsALongList)
{
    App.SetWindowArea({0, 0, 400, 300});
    Size.ShowPopup();
    const Rectangle list = Size.PopupList()->Area();
    EXPECT_EQ(list.Left, 10);
    EXPECT_EQ(list.Top, 40) << "under the combo box";
    EXPECT_GE(list.Right, 150) << "at least as wide";
    EXPECT_EQ(Size.PopupList()->RowCount(), 3u);
    Size.HidePopup();

    // Adds 37 items to the three, so the last index is 39 and the list is much longer than the
    // rows it may show.
    for (int item = 3; item < 40; ++item) {
        Size.AddItem("Size " + std::to_string(item));
    }
    // Far below the first ten rows, so the list has to open already scrolled.
    Size.SetCurrentIndex(30);
    Size.ShowPopup();
    const ListView& view = *Size.PopupList();
    // Row height is the distance between the tops of two neighbouring rows, which stays the same
    // however far the list is scrolled.
    const float row = view.RowArea(1).Top - view.RowArea(0).Top;
    // The 4 is an allowance for what the list has around its rows, such as its edge.
    EXPECT_LE(view.Area().Bottom - view.Area().Top, row * ComboBox::MaximumVisibleItems + 4) << "ten rows high";
    const Rectangle current = view.RowArea(30);
    EXPECT_GE(current.Top, view.Viewport().Top) << "the current item is in view";
    EXPECT_LE(current.Bottom, view.Viewport().Bottom);
}

// A combo box that runs a callback when it loses the focus.
class Blurred : public ComboBox {
public:
    using ComboBox::ComboBox;

    std::function<void()> OnBlur;

protected:
    void HandleFocus(bool gained) override
    {
        // The base class goes first because OnBlur may destroy this object; nothing in this method
        // comes after that call.
        ComboBox::HandleFocus(gained);
        // An empty std::function would throw when called, so a Blurred without a callback acts as
        // a plain ComboBox.
        if (!gained && OnBlur) {
            OnBlur();
        }
    }
};

TEST_F(ComboBoxTest, TheComboBoxMayGoWhileItsListIsOpen)
{
    auto doomed = std::make_unique<ComboBox>(App, Rectangle{10, 50, 150, 80}, 0);
    doomed->AddItem("One");
    doomed->AddItem("Two");
    doomed->ShowPopup();
    ASSERT_NE(App.InnermostPopup(), nullptr);
    doomed.reset();
    // Input after the destruction makes App look for what is under the pointer, which must no
    // longer lead to the combo box or its list.
    App.PointerMoved(1, 1);
    EXPECT_EQ(App.InnermostPopup(), nullptr);

    auto picking = std::make_unique<ComboBox>(App, Rectangle{10, 50, 150, 80}, 0);
    picking->AddItem("One");
    picking->AddItem("Two");
    picking->Connect(ComboBox::CurrentChanged, [&picking] { picking.reset(); });
    App.SetFocus(picking.get());
    Press(Keys::F4);
    // Moves just the highlight, so no signal is sent and the combo box must outlive this key. The
    // assertion below makes sure that it is Enter which destroys it.
    Press(Keys::Down);
    ASSERT_NE(picking, nullptr);
    Press(Keys::Enter);
    EXPECT_EQ(picking, nullptr) << "a pick may destroy the combo box";

    // The list takes the focus as it opens: the combo box, losing it, goes.
    auto blurred = std::make_unique<Blurred>(App, Rectangle{10, 50, 150, 80}, 0);
    blurred->AddItem("One");
    blurred->OnBlur = [&blurred] { blurred.reset(); };
    App.SetFocus(blurred.get());
    // A click inside the combo box opens the list, which takes the focus. OnBlur then destroys the
    // combo box while it is still opening its list.
    Click(20, 60);
    EXPECT_EQ(blurred, nullptr);
    App.PointerMoved(1, 1);
}

}  // namespace
}  // namespace mox::GUI::Testing
