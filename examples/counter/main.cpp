#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/Label.h>
#include <gui/PushButton.h>
#include <gui/Timer.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <string>

int main()
{
    try {
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost host(app, {"Counter", 320, 120});
        // Braces: left, top, right, bottom.
        mox::GUI::Label shown(app, {20, 10, 300, 40}, 0, "0");
        // Tab visits the buttons in this order; a click, Space or Enter presses one.
        mox::GUI::PushButton less(app, {20, 50, 100, 100}, 0, "-");
        mox::GUI::PushButton more(app, {120, 50, 200, 100}, 0, "+");
        mox::GUI::PushButton automatic(app, {220, 50, 300, 100}, 0, "Auto");
        int count = 0;
        const auto add = [&](int step) {
            shown.SetText(std::to_string(count += step));
            std::cerr << "count " << count << "\n";
        };
        less.Connect(mox::GUI::Button::Clicked, [&] { add(-1); });
        more.Connect(mox::GUI::Button::Clicked, [&] { add(1); });
        // "Auto" starts and stops counting up four times a second.
        mox::GUI::Timer ticking(app);
        automatic.Connect(mox::GUI::Button::Clicked, [&] {
            if (ticking.IsActive()) {
                ticking.Stop();
            } else {
                ticking.Start(std::chrono::milliseconds(250), [&] { add(1); });
            }
        });
        host.Run();  // until the window is closed
    } catch (const std::exception& error) {
        std::cerr << "counter: " << error.what() << "\n";
        return 1;
    }
}
