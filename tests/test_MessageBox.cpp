// Message boxes: their buttons, which of them Enter and Escape press, and
// their text.
#include "support/WidgetTest.h"

#include <gui/MessageBox.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// The fixture gives the application a window of 640 by 480 units before a test builds its box.
class MessageBoxTest : public WidgetTest {
protected:
    MessageBoxTest() { App.SetWindowArea({0, 0, 640, 480}); }
};

// Each case builds its own box, checks which buttons it has, then opens it twice, because either
// key closes it: once for Enter and once for Escape.
TEST_F(MessageBoxTest, ButtonsStandInOrderAndEnterAndEscapePressTheExpectedOnes)
{
    using Box = MessageBox;
    struct Case {
        const char* what;
        int buttons;
        // The captions from left to right. They must be listed in the order Cancel, No, Yes, OK,
        // since the loop below collects them in that order.
        std::vector<std::string> order;
        int enter;
        int escape;
    };
    const Case cases[] = {
        {"OK alone", Box::Ok, {"OK"}, Box::Ok, Box::Ok},
        {"none asked: OK", 0, {"OK"}, Box::Ok, Box::Ok},
        {"OK and Cancel", Box::Ok | Box::Cancel, {"Cancel", "OK"}, Box::Ok, Box::Cancel},
        {"Yes and No", Box::Yes | Box::No, {"No", "Yes"}, Box::Yes, Box::No},
        {"Yes, No and Cancel", Box::Yes | Box::No | Box::Cancel, {"Cancel", "No", "Yes"}, Box::Yes, Box::Cancel},
        {"Cancel alone: Enter presses it as it has the focus", Box::Cancel, {"Cancel"}, Box::Cancel, Box::Cancel},
    };
    for (const Case& c : cases) {
        MessageBox box(App, "Question", "Go on?", c.buttons);
        std::vector<std::string> order;
        // Left of the window's edge at 0, so that the first button passes the comparison wherever
        // it stands.
        float left = -1;
        for (const char* text : {"Cancel", "No", "Yes", "OK"}) {
            for (const Box::Button answer : {Box::Cancel, Box::No, Box::Yes, Box::Ok}) {
                PushButton* button = box.ButtonOf(answer);
                // An answer the box was not built with has no button, so null is passed over: for
                // Yes and No, only "No" and "Yes" are collected.
                if (button != nullptr && button->Text() == text) {
                    order.emplace_back(text);
                }
            }
        }
        EXPECT_EQ(order, c.order) << c.what;
        // Places are compared only once the box is open; the loop above compared captions alone.
        box.Open();
        for (const std::string& text : c.order) {
            for (const Box::Button answer : {Box::Cancel, Box::No, Box::Yes, Box::Ok}) {
                PushButton* button = box.ButtonOf(answer);
                if (button != nullptr && button->Text() == text) {
                    EXPECT_GT(button->Area().Left, left) << c.what << ": " << text << " stands after the one before";
                    left = button->Area().Left;
                }
            }
        }
        Press(Keys::Enter);
        EXPECT_FALSE(box.IsOpen()) << c.what;
        EXPECT_EQ(box.Result(), c.enter) << c.what;
        // The same box again: where the two answers differ, a result left over from Enter would
        // fail the check after Escape.
        box.Open();
        Press(Keys::Escape);
        EXPECT_FALSE(box.IsOpen()) << c.what;
        EXPECT_EQ(box.Result(), c.escape) << c.what;
    }
}

TEST_F(MessageBoxTest, ALongTextWrapsInAPanelOfBoundedWidth)
{
    MessageBox box(App, "About", "Short.");
    box.Open();
    const Rectangle short_ = box.PanelArea();
    // Closes the box so that it can be opened again with the long text; the short panel's area is
    // already copied.
    box.Done(MessageBox::Ok);
    std::string text;
    for (int word = 0; word < 60; ++word) {
        text += "wrapping ";
    }
    box.SetText(text);
    box.Open();
    const Rectangle wrapped = box.PanelArea();
    const float line = Theme::Of(App).Font.LineHeight();
    // Rounded up, as a bound counted in lines may fall between whole pixels.
    EXPECT_LE(wrapped.Right - wrapped.Left, std::ceil(Dialog::MaximumWidthInLines * line));
    EXPECT_GT(wrapped.Bottom - wrapped.Top, short_.Bottom - short_.Top + 2 * line) << "taller, by its lines";
    EXPECT_EQ(box.Text(), text);
}

}  // namespace
}  // namespace mox::GUI::Testing
