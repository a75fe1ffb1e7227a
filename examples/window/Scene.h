#ifndef MOX_GUI_EXAMPLES_WINDOW_SCENE_H
#define MOX_GUI_EXAMPLES_WINDOW_SCENE_H

#include <window/Widgets.h>

#include <gui/Application.h>
#include <gui/Layout.h>
#include <gui/Timer.h>

#include <array>
#include <iosfwd>
#include <memory>
#include <string>

namespace window {

// The window's objects and their layouts (see Design.h), and what their
// buttons do: the toggle button shows and hides the info panel, the timer
// button starts and stops a repeating timer that moves the bar, the reset
// button puts the bar back at the start, and the close button destroys the
// dialog. The info panel tells the bar's steps and the window's size. Every
// signal of a button, every focus it gains, every tick and every layout
// writes one line to log: "pressed toggle", "released toggle",
// "clicked toggle", "focus toggle", "timer tick 1", "layout 640x480", ...
class Scene {
public:
    Scene(mox::GUI::Application& app, std::ostream& log);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Lays the objects out over the window's area, as GlfwHost::SetLayout
    // asks of a layout.
    void Apply(const mox::GUI::Rectangle& area);

private:
    void BuildLayouts();
    void Report(ColourButton& button, const std::string& name);
    void Say(const std::string& line);
    void ToggleInfo();
    void StartOrStopTimer();
    void Tick();
    void CloseDialog();

    std::ostream& Log;
    Panel Sidebar;
    Panel Back;
    Panel Main;
    Panel Title;
    Track Bar;
    Panel Info;
    std::unique_ptr<Dialog> SmallDialog;
    ColourButton Toggle;
    ColourButton Timer;
    ColourButton Reset;
    Caption ButtonCaptions[ButtonCount];
    Caption TitleText;
    WrappedCaption InfoText;
    Caption FactNames[FactCount];
    Caption FactValues[FactCount];
    mox::GUI::Timer Ticker;

    mox::GUI::Row Page;
    mox::GUI::Column Controls;
    mox::GUI::Row ButtonInsides[ButtonCount];
    mox::GUI::Column Content;
    mox::GUI::Column MainInside;
    mox::GUI::Row TitleInside;
    mox::GUI::Column TrackBox;
    mox::GUI::Column InfoInside;
    mox::GUI::Grid Facts;
};

}  // namespace window

#endif
