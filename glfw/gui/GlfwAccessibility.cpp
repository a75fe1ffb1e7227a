/*
 * Publishes the host's window to assistive technologies over a shared bridge, or gives null where
 * that cannot be done. The host calls BeforeSleep and AfterSleep around each wait for events, and
 * runs clients' actions from its own loop through RunDeferredAction.
 */
#include <gui/GlfwAccessibility.h>

#include <gui/AccessibilityBridge.h>
#include <gui/AccessibleWindow.h>
#include <gui/Application.h>

#include <GLFW/glfw3.h>

#include <utility>

namespace mox::GUI::Implementation {

namespace {

class Published final : public GlfwAccessibility {
public:
    Published(std::shared_ptr<AccessibilityBridge> bridge, mox::GUI::Application& app, const std::string& title,
              const std::function<WindowPlace()>& place)
        : Bridge(std::move(bridge)),
          Window(app, title, [place] {
              // Asked anew at each call, since the user may move or resize the window.
              const WindowPlace at = place();
              return ScreenPlacement{at.Left, at.Top, at.Width, at.Height, at.PixelsPerUnit};
          })
    {
        // Keeps a client's action until the host's loop runs it, so that its handler may wait in a
        // loop of its own.
        Window.SetDefersActions(true);
    }

    std::optional<clock_t> BeforeSleep() override
    {
        Window.Flush();
        // After the flush, so that the wait accounts for what it sent. The callback ends GLFW's
        // wait early.
        const std::optional<std::chrono::milliseconds> wait = Bridge->BeforeSleep([] { glfwPostEmptyEvent(); });
        // An action called while the changes were told runs before any sleep.
        if (Window.HasDeferredActions()) {
            // A wait of 0 is below any timer's, so the host's loop comes round at once.
            return 0;
        }
        // In milliseconds, which the host divides by 1000 for GLFW; with no value, only its timers
        // limit the sleep.
        return wait ? std::optional<clock_t>(static_cast<clock_t>(wait->count())) : std::nullopt;
    }

    void AfterSleep() override { Bridge->AfterSleep(); }
    std::exception_ptr TakeFailure() override { return Window.TakeFailure(); }
    bool RunDeferredAction() override { return Window.RunDeferredAction(); }
    void SetActive(bool active) override { Window.SetActive(active); }

private:
    // Before the window, so that the bridge outlives it.
    std::shared_ptr<AccessibilityBridge> Bridge;
    AccessibleWindow Window;
};

}  // namespace

std::unique_ptr<GlfwAccessibility> GlfwAccessibility::Start(mox::GUI::Application& app, const std::string& title,
                                                            const std::function<WindowPlace()>& place)
{
    // An application that has an observer already keeps it, and is not published twice.
    if (app.AccessibilityObserver() != nullptr || !AccessibilityBridge::BusIsRunning()) {
        return nullptr;
    }
    std::shared_ptr<AccessibilityBridge> bridge = AccessibilityBridge::Join();
    if (!bridge) {
        return nullptr;
    }
    return std::make_unique<Published>(std::move(bridge), app, title, place);
}

GlfwAccessibility::~GlfwAccessibility() = default;

}  // namespace mox::GUI::Implementation
