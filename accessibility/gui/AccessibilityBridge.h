#ifndef MOX_GUI_ACCESSIBILITYBRIDGE_H
#define MOX_GUI_ACCESSIBILITYBRIDGE_H

#include <gui/AccessibilityExport.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mox::GUI {

namespace Implementation {
class MainContextPump;
}  // namespace Implementation

// The process's place on the AT-SPI bus, through ATK's bridge
// (atk_bridge_adaptor_init), where assistive technologies find the
// application object and the AccessibleWindow objects under it. The
// bridge serves the bus from GLib's default main context, which a host's
// loop runs through BeforeSleep and AfterSleep, on the host's thread: a
// thread of the bridge's own only watches the bus's sockets and wakes the
// host. Clients' queries are served between frames, at most ServingBudget
// at a time, so that one never holds the window up for longer.
class MOX_GUI_ACCESSIBILITY_API AccessibilityBridge {
public:
    static constexpr std::chrono::milliseconds ServingBudget{8};

    // Whether assistive technologies listen: an AT-SPI bus is given
    // (AT_SPI_BUS_ADDRESS) or its launcher runs on the session bus (the
    // name org.a11y.Bus has an owner), asked without starting either, nor
    // a session bus.
    static bool BusIsRunning();
    // The bridge, joining the bus once per process; null when it cannot
    // (no bus, or NO_AT_BRIDGE=1). The bridge stays joined for the
    // process's life; the object ends the watch of its sockets.
    static std::shared_ptr<AccessibilityBridge> Join();
    // The name the application object is published under: the program's
    // file name until one is set.
    static void SetApplicationName(std::string name);

    ~AccessibilityBridge();
    AccessibilityBridge(const AccessibilityBridge&) = delete;
    AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

    // Before the host sleeps: the longest it may sleep for the bridge (none:
    // as long as it likes; 0 while requests wait), with a watch that calls
    // wake, from another thread, when a request comes. wake must be callable
    // from any thread (glfwPostEmptyEvent).
    std::optional<std::chrono::milliseconds> BeforeSleep(std::function<void()> wake);
    // After the sleep, whatever ended it: serves the requests that came.
    void AfterSleep();

private:
    AccessibilityBridge();

    std::unique_ptr<Implementation::MainContextPump> Pump;
};

}  // namespace mox::GUI

#endif
