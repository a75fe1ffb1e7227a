/*
 * A process-wide counter of layout requests, raised and read atomically.
 */
#include <gui/Arrangement.h>

#include <atomic>

namespace mox::GUI::Implementation {

namespace {

std::atomic<std::uint64_t> Requests{0};

}  // namespace

std::uint64_t LayoutRequests() noexcept
{
    return Requests.load(std::memory_order_relaxed);
}

void CountLayoutRequest() noexcept
{
    // Relaxed order: the count is exact but orders no other data.
    Requests.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace mox::GUI::Implementation
