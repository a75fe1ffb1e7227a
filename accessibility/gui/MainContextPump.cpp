/*
 * Splits one iteration of GLib's main context around the host's sleep: Arm acquires, prepares and
 * queries, and Disarm polls, checks, dispatches and releases. In between, a second thread blocks
 * on a copy of the descriptors, while State, guarded by Lock, goes from Idle through Armed and
 * Polling back to Idle. A byte in the Wakeup pipe breaks that thread out of its poll. Arm and
 * Disarm must run on the same thread, since it owns the context between them.
 */
#include <gui/MainContextPump.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace mox::GUI::Implementation {

namespace {

using Clock = std::chrono::steady_clock;

// Polls until a descriptor is ready, through interruptions by signals.
void PollForever(std::vector<GPollFD>& descriptors)
{
    while (g_poll(descriptors.data(), static_cast<guint>(descriptors.size()), -1) < 0 && errno == EINTR) {}
}

}  // namespace

MainContextPump::MainContextPump() : Context(g_main_context_default())
{
    // Non-blocking at both ends: DrainInterrupt's loop ends once the pipe is empty, and Interrupt
    // cannot hang on a full one.
    if (pipe2(Wakeup, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "MainContextPump: cannot make a pipe");
    }
    Watcher = std::thread([this] { Watch(); });
}

MainContextPump::~MainContextPump()
{
    {
        const std::lock_guard<std::mutex> guard(Lock);
        State = Watching::Stopping;
    }
    Interrupt();
    Changed.notify_all();
    Watcher.join();
    // An Arm without its Disarm left a round open; the check closes it without dispatching, and
    // the release gives up the ownership.
    if (Prepared) {
        g_main_context_check(Context, Priority, nullptr, 0);
        g_main_context_release(Context);
    }
    close(Wakeup[0]);
    close(Wakeup[1]);
}

void MainContextPump::Dispatch(std::chrono::milliseconds budget)
{
    const Clock::time_point deadline = Clock::now() + budget;
    // The deadline is tested only after a round that dispatched something, so even a budget of 0
    // runs one round, and a slow source can overrun it.
    while (g_main_context_iteration(Context, FALSE) == TRUE && Clock::now() < deadline) {}
}

std::optional<std::chrono::milliseconds> MainContextPump::Arm(std::function<void()> wake)
{
    // Here none means that no watch was started and wake was dropped: a round is open already, or
    // another thread owns the context.
    if (Prepared || g_main_context_acquire(Context) == FALSE) {
        return std::nullopt;
    }
    Prepared = true;
    const bool ready = g_main_context_prepare(Context, &Priority) == TRUE;
    gint timeout = -1;
    auto size = static_cast<gint>(Descriptors.size());
    gint count = g_main_context_query(Context, Priority, &timeout, Descriptors.data(), size);
    // The query returns how many descriptors there are, not how many fitted: with 2 slots and 5
    // descriptors it gives 5, and the second call fills them all.
    if (count > size) {
        Descriptors.resize(static_cast<std::size_t>(count));
        count = g_main_context_query(Context, Priority, &timeout, Descriptors.data(), count);
    }
    Descriptors.resize(static_cast<std::size_t>(count));
    // No watch is needed, but Prepared stays true, so Disarm must still follow to close the round.
    if (ready || timeout == 0) {
        return std::chrono::milliseconds(0);
    }
    {
        const std::lock_guard<std::mutex> guard(Lock);
        Wake = std::move(wake);
        State = Watching::Armed;
    }
    Changed.notify_all();
    if (timeout < 0) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(timeout);
}

void MainContextPump::Disarm(std::chrono::milliseconds budget)
{
    if (!Prepared) {
        return;
    }
    const Clock::time_point start = Clock::now();
    {
        std::unique_lock<std::mutex> guard(Lock);
        if (State == Watching::Armed || State == Watching::Polling) {
            // An Armed watch has not been taken up yet and can be cancelled here; a Polling one
            // must end by itself, and the wait lets go of Lock so that it can. Once the wait is
            // over, no wake is still running.
            State = State == Watching::Armed ? Watching::Idle : State;
            Interrupt();
            Changed.wait(guard, [this] { return State == Watching::Idle; });
        }
    }
    // A byte left behind would end the next watch's poll at once, without a wake, and its sockets
    // would go unwatched.
    DrainInterrupt();
    for (GPollFD& descriptor : Descriptors) {
        descriptor.revents = 0;
    }
    // The watcher polled a copy, so these descriptors have no results yet; the zero timeout
    // collects them without blocking.
    g_poll(Descriptors.data(), static_cast<guint>(Descriptors.size()), 0);
    if (g_main_context_check(Context, Priority, Descriptors.data(), static_cast<gint>(Descriptors.size())) == TRUE) {
        g_main_context_dispatch(Context);
    }
    g_main_context_release(Context);
    Prepared = false;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // Of a budget of 8 ms with 3 spent, 5 remain; with 12 spent it is clamped to 0.
    Dispatch(std::max(budget - spent, std::chrono::milliseconds(0)));
}

void MainContextPump::Watch()
{
    std::unique_lock<std::mutex> guard(Lock);
    for (;;) {
        Changed.wait(guard, [this] { return State == Watching::Armed || State == Watching::Stopping; });
        if (State == Watching::Stopping) {
            return;
        }
        State = Watching::Polling;
        std::vector<GPollFD> descriptors = Descriptors;
        // Counted before the pipe's end is appended, so that an interrupt alone does not count as
        // ready and calls no wake.
        const std::size_t traffic = descriptors.size();
        descriptors.push_back(GPollFD{Wakeup[0], G_IO_IN, 0});
        const std::function<void()> wake = Wake;
        guard.unlock();
        PollForever(descriptors);
        const bool ready = std::any_of(descriptors.begin(), descriptors.begin() + static_cast<std::ptrdiff_t>(traffic),
                                       [](const GPollFD& descriptor) { return descriptor.revents != 0; });
        if (ready && wake) {
            wake();
        }
        guard.lock();
        // Stopping, set by the destructor during the poll, must not be overwritten, or the thread
        // would wait on and the join never return.
        if (State == Watching::Polling) {
            State = Watching::Idle;
        }
        Changed.notify_all();
    }
}

void MainContextPump::Interrupt() const
{
    const char byte = 0;
    // A full pipe has a byte waiting already, which interrupts as well.
    [[maybe_unused]] const ssize_t written = write(Wakeup[1], &byte, 1);
}

void MainContextPump::DrainInterrupt() const
{
    char bytes[64];
    while (read(Wakeup[0], bytes, sizeof bytes) > 0) {}
}

}  // namespace mox::GUI::Implementation
