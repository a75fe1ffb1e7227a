// Dialogs: modal over the dimmed window, their buttons, Enter and Escape,
// their result, and their lifetime through their own signal.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/Dialog.h>
#include <gui/Event.h>
#include <gui/Label.h>
#include <gui/Painter.h>
#include <gui/PushButton.h>
#include <gui/TextField.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

// A window of one colour: the theme's base.
class Ground : public GraphicObject {
public:
    using GraphicObject::GraphicObject;

protected:
    // One known colour over the whole area lets the dimming be worked out for any pixel outside
    // the panel.
    void Draw() override { Painter::FillRectangle(Area(), Theme::Of(App()).Base); }
};

// A settings dialog with a name field, OK and Cancel, over a window with a
// button that has the focus.
class DialogTest : public WidgetTest {
protected:
    DialogTest()
    {
        App.SetWindowArea({0, 0, 400, 300});
        Form.Add(Name);
        Settings.SetContentLayout(Form);
        Settings.SetDefaultButton(&Ok);
        Settings.SetCancelButton(&Cancel);
        // Finished carries the dialog's result. It is logged as text, so a button added with 1
        // shows as "1" and a rejection as "0".
        Settings.Connect(Dialog::Finished,
                         Event<int>::MakeCallback([this](int result) { Signals.push_back(std::to_string(result)); },
                                                  std::placeholders::_1));
        // Gives the focus a place to come back to, which the tests check once a dialog has closed
        // or gone.
        App.SetFocus(&Behind);
    }

    Ground Back{App, {0, 0, 400, 300}, 1};
    PushButton Behind{App, {10, 10, 110, 40}, 0, "Behind"};
    // Must stay above Name, Ok and Cancel. Members are initialised in the order they are declared,
    // and those three are built from Settings.
    Dialog Settings{App, "Settings"};
    TextField Name{Settings.Contents()};
    Column Form;
    // A reference to a button that Settings made, not a button of the fixture's own. The number is
    // the result the dialog finishes with when it is pressed.
    PushButton& Ok = Settings.AddButton("OK", 1);
    PushButton& Cancel = Settings.AddButton("Cancel", 2);
};

TEST_F(DialogTest, ADialogOpensModalOverTheWindowAndFinishesWithItsButtons)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        Log signals;
        int result;
    };
    // The same dialog is opened again for every case, so each result must replace the last. Enter
    // gives 1 and Escape 2, the numbers of the buttons they press, while Done passes its own 7
    // through.
    const Case cases[] = {
        {"Enter presses the default button", [&] { Press(Keys::Enter); }, {"1"}, 1},
        {"Escape the cancel one", [&] { Press(Keys::Escape); }, {"2"}, 2},
        {"a click on a button",
         [&] {
             // Read once the dialog is open, when its buttons have been placed.
             const Rectangle cancel = Cancel.Area();
             Click(cancel.Left + 5, cancel.Top + 5);
         },
         {"2"},
         2},
        {"Done", [&] { Settings.Done(7); }, {"7"}, 7},
        {"ClosePopup rejects", [&] { App.ClosePopup(Settings); }, {"0"}, Dialog::Rejected},
    };
    for (const Case& c : cases) {
        Settings.Open();
        ASSERT_TRUE(Settings.IsOpen()) << c.what;
        EXPECT_EQ(App.Focus(), &Ok) << c.what << ": the default button has the focus";
        c.act();
        EXPECT_FALSE(Settings.IsOpen()) << c.what;
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
        EXPECT_EQ(Settings.Result(), c.result) << c.what;
        EXPECT_EQ(App.Focus(), &Behind) << c.what << ": the focus comes back";
    }
}

// The default button knows it is, and says so to assistive technologies;
// setting another moves it, and Enter presses only that one.
TEST_F(DialogTest, TheDefaultButtonIsTheOneEnterPressesAndSaysSo)
{
    // Checks that the accessible description and IsDefault agree before it returns the answer, so
    // each call below tests both.
    const auto isDefault = [](PushButton& button) {
        AccessibleDescription about;
        button.Describe(about);
        EXPECT_EQ(about.States.Has(AccessibleState::Default), button.IsDefault()) << button.Text();
        return button.IsDefault();
    };
    EXPECT_TRUE(isDefault(Ok));
    EXPECT_FALSE(isDefault(Cancel));
    EXPECT_FALSE(isDefault(Behind));
    // Changed while the dialog is closed: Ok must lose the mark as Cancel gains it, and Enter then
    // finishes with Cancel's 2.
    Settings.SetDefaultButton(&Cancel);
    EXPECT_FALSE(isDefault(Ok));
    EXPECT_TRUE(isDefault(Cancel));
    Settings.Open();
    Press(Keys::Enter);
    EXPECT_EQ(TakeSignals(), Log{"2"});
    // Null takes the mark away without giving it to another button, and Enter then leaves the
    // dialog open.
    Settings.SetDefaultButton(nullptr);
    EXPECT_FALSE(isDefault(Cancel));
    Settings.Open();
    Press(Keys::Enter);
    EXPECT_TRUE(Settings.IsOpen()) << "no button is the default";
}

TEST_F(DialogTest, TheWindowIsDeafAndTabStaysInsideWhileItIsOpen)
{
    Watch(Behind, Button::Clicked, "Behind");
    Settings.Open();
    const Rectangle panel = Settings.PanelArea();
    EXPECT_EQ((panel.Left + panel.Right) / 2, 200) << "centred";
    // Rounded because the centre may fall between whole pixels: a centre of 149.6 still counts as
    // 150.
    EXPECT_EQ(std::round((panel.Top + panel.Bottom) / 2), 150);
    EXPECT_EQ(Settings.Area().Right, 400) << "the shade covers the window";
    // (50, 25) lies on Behind, so without the dialog this click would be logged.
    Click(50, 25);
    EXPECT_TRUE(TakeSignals().empty()) << "the button behind takes no click";
    EXPECT_TRUE(Settings.IsOpen()) << "and a click outside the panel closes nothing";
    Log stops;
    // The focus starts on Ok and there are three stops, so the fourth Tab has to come back to the
    // first one reached, Cancel.
    for (int step = 0; step < 4; ++step) {
        Press(Keys::Tab);
        stops.push_back(App.Focus() == &Name         ? "name"
                            : App.Focus() == &Ok     ? "ok"
                            : App.Focus() == &Cancel ? "cancel"
                                                     : "other");
    }
    EXPECT_EQ(stops, (Log{"cancel", "name", "ok", "cancel"})) << "Tab goes round the dialog";
    // A key the dialog has no use for is reported as not handled.
    EXPECT_FALSE(App.KeyPressed('Q', Modifiers::Control));
    // The dialog stays open through the resize and must move by itself: half of 600 is 300.
    App.SetWindowArea({0, 0, 600, 500});
    EXPECT_EQ((Settings.PanelArea().Left + Settings.PanelArea().Right) / 2, 300) << "centred again after a resize";
}

TEST_F(DialogTest, TheDialogFollowsItsContentsWhenTheHostPlacesThePopupsAgain)
{
    Label note(Settings.Contents(), "Short");
    Form.Add(note);
    Settings.Open();
    const float before = Settings.PanelArea().Right - Settings.PanelArea().Left;
    // A new text just marks the layout as out of date. The panel takes its new width when the host
    // calls PlacePopups.
    note.SetText("A note much longer than the name field is wide, so that it widens the panel");
    EXPECT_TRUE(App.NeedsLayout());
    App.PlacePopups();
    EXPECT_GT(Settings.PanelArea().Right - Settings.PanelArea().Left, before + 50);
    EXPECT_EQ((Settings.PanelArea().Left + Settings.PanelArea().Right) / 2, 200) << "centred still";
}

TEST_F(DialogTest, ADialogWithoutAButtonForEscapeIsRejectedByIt)
{
    // Without a cancel button there is no 2 to finish with, so Escape gives Rejected, logged as
    // "0".
    Settings.SetCancelButton(nullptr);
    Settings.Open();
    Press(Keys::Escape);
    EXPECT_FALSE(Settings.IsOpen());
    EXPECT_EQ(TakeSignals(), (Log{"0"}));
}

TEST_F(DialogTest, ADialogMayBeDestroyedFromItsOwnSignal)
{
    auto doomed = std::make_unique<Dialog>(App, "Doomed");
    doomed->AddButton("Go", 3);
    // The dialog is destroyed while it is still sending Finished, so closing it must not depend on
    // the dialog after that.
    doomed->Connect(Dialog::Finished, [&doomed] { doomed.reset(); });
    doomed->Open();
    Press(Keys::Escape);
    EXPECT_EQ(doomed, nullptr);
    // Input after the destruction has to pass the dialog by. The focus must be back on Behind
    // although the dialog that took it is gone.
    App.PointerMoved(1, 1);
    EXPECT_EQ(App.InnermostPopup(), nullptr);
    EXPECT_EQ(App.Focus(), &Behind);

    auto open = std::make_unique<Dialog>(App, "Open");
    open->Open();
    // No signal this time: destroying the open dialog must by itself take it off the popups and
    // hand the focus back.
    open.reset();
    App.PointerMoved(2, 2);
    EXPECT_EQ(App.InnermostPopup(), nullptr) << "a dialog destroyed while open";
    EXPECT_EQ(App.Focus(), &Behind);
}

// The window under the dialog is dimmed by the theme's shade; the panel is
// in the window's colour with its frame.
TEST_F(DialogTest, TheWindowIsDimmedUnderTheDialogInBothThemes)
{
    // The size of the window area, so window coordinates are also pixel coordinates.
    OffscreenContext gl(400, 300);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        App.DrawGUI();
        // A corner the centred panel does not reach. The same pixel is read again under the
        // dialog, so the two can be compared.
        EXPECT_EQ(Pixels(gl).At(390, 290), theme.Base) << "the window alone";
        Settings.Open();
        App.DrawGUI();
        const Pixels dimmed(gl);
        // Alpha as a share of 1: an alpha of 51 would be 0.2, a fifth of the way from the base
        // colour to the shade's.
        const float shade = static_cast<float>(theme.Shade.Alpha) / 255;
        const Colour expected = Mix(theme.Base, {theme.Shade.Red, theme.Shade.Green, theme.Shade.Blue}, shade);
        const Colour seen = dimmed.At(390, 290);
        // Off by 1 is allowed, because blending and Mix may round a channel differently.
        EXPECT_NEAR(seen.Red, expected.Red, 1);
        EXPECT_NEAR(seen.Green, expected.Green, 1);
        EXPECT_NEAR(seen.Blue, expected.Blue, 1);
        // Needed besides the comparison above, which a shade with an alpha of 0 would also pass.
        EXPECT_LT(seen.Red + seen.Green + seen.Blue, theme.Base.Red + theme.Base.Green + theme.Base.Blue) << "darker";
        const Rectangle panel = Settings.PanelArea();
        EXPECT_EQ(dimmed.At(panel.Left, panel.Top + 20), theme.Frame) << "the panel's frame";
        EXPECT_EQ(dimmed.At(panel.Left + 3, panel.Top + 3), theme.Window) << "the panel, not dimmed";
        // Closes the dialog and drops its signal, so the next theme starts with an undimmed
        // window.
        Settings.Done(1);
        TakeSignals();
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
