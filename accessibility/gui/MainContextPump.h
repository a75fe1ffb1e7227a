#ifndef MOX_GUI_MAINCONTEXTPUMP_H
#define MOX_GUI_MAINCONTEXTPUMP_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <glib.h>

namespace mox::GUI::Implementation {

// Runs GLib's default main context, where ATK's bridge serves the AT-SPI
// bus, from a host's own loop, on the host's thread: before the host
// sleeps, Arm tells how long it may sleep for the context's timeouts and
// starts a watch, on a thread of its own, of the context's sockets, which
// calls wake (glfwPostEmptyEvent) when one is ready; after the sleep,
// Disarm ends the watch and dispatches what is ready. The watching thread
// polls file descriptors and calls wake, nothing else: every source is
// dispatched on the host's thread.
class MainContextPump {
public:
    MainContextPump();
    // Ends the watch and its thread.
    ~MainContextPump();
    MainContextPump(const MainContextPump&) = delete;
    MainContextPump& operator=(const MainContextPump&) = delete;

    // Dispatches the sources that are ready now, round after round, until
    // none is or budget has passed.
    void Dispatch(std::chrono::milliseconds budget);
    // The longest the host may sleep, none for as long as it likes: 0 when
    // a source is ready already. wake must be callable from any thread.
    std::optional<std::chrono::milliseconds> Arm(std::function<void()> wake);
    // Ends the watch that Arm started and dispatches what is ready, within
    // budget. Does nothing without an Arm before.
    void Disarm(std::chrono::milliseconds budget);

private:
    enum class Watching { Idle, Armed, Polling, Stopping };

    void Watch();
    void Interrupt() const;
    void DrainInterrupt() const;

    GMainContext* Context;
    int Wakeup[2] = {-1, -1};
    std::mutex Lock;
    std::condition_variable Changed;
    Watching State = Watching::Idle;
    std::function<void()> Wake;
    // The context's descriptors, as its last query gave them, and the priority
    // of that round.
    std::vector<GPollFD> Descriptors;
    gint Priority = 0;
    bool Prepared = false;
    std::thread Watcher;
};

}  // namespace mox::GUI::Implementation

#endif
