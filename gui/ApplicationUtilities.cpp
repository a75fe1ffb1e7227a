#include <gui/ApplicationUtilities.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace mox::GUI::Implementation {

clock_t MillisecondClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<clock_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

clock_t TicksFromSeconds(double base, float seconds)
{
    constexpr auto lowest = std::numeric_limits<clock_t>::min();
    constexpr auto highest = std::numeric_limits<clock_t>::max();
    // Both limits as doubles: -2^(n-1) is exact, and 2^(n-1) is the first
    // value above the range.
    constexpr auto lower = static_cast<double>(lowest);
    constexpr double upper = -lower;

    const double ticks = base + static_cast<double>(seconds) * 1000.0;
    if (std::isnan(ticks) || ticks >= upper) {
        return highest;
    }
    if (ticks <= lower) {
        return lowest;
    }
    return static_cast<clock_t>(ticks);
}

}  // namespace mox::GUI::Implementation
