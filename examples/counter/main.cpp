#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/GlfwHost.h>
#include <gui/Timer.h>

#include <GL/gl.h>

#include <chrono>
#include <exception>
#include <iostream>

// A button that shows its state: lighter under the pointer, orange while
// held, with a yellow frame while it has the keyboard focus.
class CounterButton : public mox::GUI::Button {
public:
    using Button::Button;

protected:
    void Draw() override
    {
        const mox::GUI::Rectangle& area = Area();
        const float frame = App().Focus() == this ? 4 : 0;
        glColor3ub(252, 233, 79);
        glRectf(area.Left, area.Top, area.Right, area.Bottom);
        if (IsDown()) {
            glColor3ub(206, 92, 0);
        } else if (IsHovered()) {
            glColor3ub(136, 138, 133);
        } else {
            glColor3ub(85, 87, 83);
        }
        glRectf(area.Left + frame, area.Top + frame, area.Right - frame, area.Bottom - frame);
    }
};

int main()
{
    try {
        mox::GUI::Application app;
        mox::GUI::GlfwHost host(app, {"Counter", 320, 120});  // opens the window
        // Tab visits them in this order; a click, Space or Enter presses one.
        CounterButton less(app, {20, 20, 100, 100}, 0);
        CounterButton more(app, {120, 20, 200, 100}, 0);
        CounterButton automatic(app, {220, 20, 300, 100}, 0);

        int count = 0;
        const auto add = [&count](int step) { std::cerr << "count " << (count += step) << "\n"; };
        less.Connect(mox::GUI::Button::Clicked, [&](void*) { add(-1); });
        more.Connect(mox::GUI::Button::Clicked, [&](void*) { add(1); });
        // The third button starts and stops counting up four times a second.
        mox::GUI::Timer ticking(app);
        automatic.Connect(mox::GUI::Button::Clicked, [&](void*) {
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
