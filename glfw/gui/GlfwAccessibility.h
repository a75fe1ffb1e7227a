#ifndef MOX_GUI_GLFWACCESSIBILITY_H
#define MOX_GUI_GLFWACCESSIBILITY_H

#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mox::GUI {
class Application;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// Where the host's window is and how many of the screen's pixels a unit
// takes: its content's top left corner and size in pixels.
struct WindowPlace {
    int Left;
    int Top;
    int Width;
    int Height;
    double PixelsPerUnit;
};

// The GLFW host's window published to assistive technologies, and the
// AT-SPI bridge served from the host's loop: built only when the
// accessibility component is (GlfwAccessibility.cpp), else never made
// (GlfwNoAccessibility.cpp).
class GlfwAccessibility {
public:
    // The window published, when the component is built, an accessibility
    // bus runs and the bridge joins it; null otherwise.
    static std::unique_ptr<GlfwAccessibility> Start(mox::GUI::Application& app, const std::string& title,
                                                    const std::function<WindowPlace()>& place);
    virtual ~GlfwAccessibility();

    // Before the host sleeps: tells what waits for the end of the round, and
    // how long the host may sleep at most, in milliseconds, for the bridge.
    virtual std::optional<clock_t> BeforeSleep() = 0;
    // After the sleep: serves what came.
    virtual void AfterSleep() = 0;
    // The first exception a client's call raised, for the host's loop.
    virtual std::exception_ptr TakeFailure() = 0;
    // Runs the oldest action that a client called, which waits for the
    // loop as the window's events do; whether there was one.
    virtual bool RunDeferredAction() = 0;
    // The window has the keyboard, or no longer has it.
    virtual void SetActive(bool active) = 0;

protected:
    GlfwAccessibility() = default;
    GlfwAccessibility(const GlfwAccessibility&) = default;
    GlfwAccessibility& operator=(const GlfwAccessibility&) = default;
};

}  // namespace mox::GUI::Implementation

#endif
