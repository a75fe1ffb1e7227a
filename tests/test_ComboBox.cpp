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
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

class ComboBoxTest : public WidgetTest {
protected:
    ComboBoxTest()
    {
        App.SetTimeSource([this] { return Clock; });
        for (const char* item : {"Small", "Medium", "Large"}) {
            Size.AddItem(item);
        }
        Size.Connect(ComboBox::CurrentChanged,
                     Event<int>::MakeCallback([this](int index) { Signals.push_back(std::to_string(index)); },
                                              std::placeholders::_1));
        App.SetFocus(&Size);
    }

    clock_t Clock = 0;
    ComboBox Size{App, {10, 10, 150, 40}, 0};
};

TEST_F(ComboBoxTest, KeysChangeTheCurrentItemWithoutOpeningAsQtsDo)
{
    struct Step {
        int key;
        unsigned modifiers;
        bool handled;
        int current;
    };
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
        Size.SetCurrentIndex(c.start);
        TakeSignals();
        for (const Step& step : c.steps) {
            EXPECT_EQ(App.KeyPressed(step.key, step.modifiers), step.handled) << c.what << " " << step.key;
            EXPECT_EQ(Size.CurrentIndex(), step.current) << c.what << " " << step.key;
        }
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
    const Step steps[] = {{U'l', 0, 2}, {U'm', 1000, 1}, {U's', 2000, 0}, {U'M', 3000, 1}, {U'x', 4000, 1}};
    for (const Step& step : steps) {
        Clock = step.at;
        EXPECT_TRUE(App.TextEntered(step.typed));
        EXPECT_EQ(Size.CurrentIndex(), step.current) << static_cast<char>(step.typed);
    }
    EXPECT_EQ(TakeSignals(), (Log{"2", "1", "0", "1"}));
    EXPECT_FALSE(App.TextEntered(U'\t')) << "control characters are not typed";
}

TEST_F(ComboBoxTest, TheWheelStepsThroughTheItemsByWholeNotches)
{
    App.PointerMoved(20, 20);
    struct Step {
        float dy;
        int current;
    };
    const Step steps[] = {{-1, 1}, {-0.5F, 1}, {-0.5F, 2}, {-3, 2}, {1, 1}, {5, 0}};
    for (const Step& step : steps) {
        EXPECT_TRUE(App.PointerScrolled(0, step.dy));
        EXPECT_EQ(Size.CurrentIndex(), step.current) << step.dy;
    }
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
    EXPECT_EQ(TakeSignals(), (Log{"-1", "2", "-1", "0"}));
}

TEST_F(ComboBoxTest, ACallbackMayDestroyTheComboBox)
{
    auto doomed = std::make_unique<ComboBox>(App);
    doomed->AddItem("One");
    doomed->AddItem("Two");
    doomed->Connect(ComboBox::CurrentChanged, [&doomed](void*) { doomed.reset(); });
    App.SetFocus(doomed.get());
    EXPECT_TRUE(App.KeyPressed(Keys::Down, 0));
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(ComboBoxTest, TheHintFitsTheWidestItemAndTheArrow)
{
    const SizeHint before = Size.Hint();
    Size.AddItem("A much longer size than the others");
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
        App.SetFocus(nullptr);
        App.DrawGUI();
        Pixels normal(gl);
        EXPECT_EQ(normal.At(12, 38), theme.Button) << "the face";
        EXPECT_EQ(normal.At(10, 25), theme.Frame) << "the edge";
        // The arrow: a triangle in the line-high box left of the padding.
        EXPECT_GT(normal.Count(110, 15, 144, 35, theme.Text), 20) << "the arrow";
        EXPECT_GT(normal.CountOther(16, 15, 100, 35, theme.Button), 20) << "the current text";

        App.SetFocus(&Size);
        App.DrawGUI();
        EXPECT_EQ(Pixels(gl).At(11, 11), theme.FocusFrame);

        Size.SetEnabled(false);
        App.DrawGUI();
        Pixels disabled(gl);
        EXPECT_EQ(disabled.At(12, 38), theme.Window) << "a disabled face";
        EXPECT_EQ(disabled.Count(110, 15, 144, 35, theme.Text), 0);
        EXPECT_GT(disabled.Count(110, 15, 144, 35, theme.DisabledText), 20) << "a disabled arrow";
        Size.SetEnabled(true);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
