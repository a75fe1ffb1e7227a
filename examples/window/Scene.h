#ifndef MOX_GUI_EXAMPLES_WINDOW_SCENE_H
#define MOX_GUI_EXAMPLES_WINDOW_SCENE_H

#include <window/Widgets.h>

#include <gui/Application.h>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace window {

// The window's objects (see Layout.h) and what their buttons do: the toggle
// button shows and hides the info panel, the timer button starts and stops a
// repeating timer that moves the bar, and the close button destroys the
// dialog. Every signal of a button, and every tick, writes one line to log:
// "pressed toggle", "released toggle", "clicked toggle", "timer tick 1", ...
class Scene {
public:
    Scene(mox::GUI::Application& app, std::ostream& log);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    void Report(ColourButton& button, const std::string& name);
    void Say(const std::string& line);
    void ToggleInfo();
    void StartOrStopTimer();
    void Tick();
    void CloseDialog();

    mox::GUI::Application& App;
    std::ostream& Log;
    Panel Back;
    Panel Sidebar;
    Panel Main;
    Panel Title;
    Panel Badge;
    Track Bar;
    Panel Info;
    std::unique_ptr<Dialog> SmallDialog;
    ColourButton Toggle;
    ColourButton Timer;
    std::optional<unsigned> TimerId;
};

}  // namespace window

#endif
