/*
 * Numbers each press by comparing its time and place with the press just before it, not with the
 * first of the run.
 */
#include <gui/ClickCounter.h>

#include <cmath>
#include <type_traits>

namespace mox::GUI::Implementation {

namespace {

bool IsSoonAfter(clock_t now, clock_t then)
{
    using Ticks = std::make_unsigned_t<clock_t>;
    // Unsigned subtraction gives the true distance even where now - then would overflow a signed
    // clock_t; the test before it rules out a negative distance.
    return now >= then &&
        static_cast<Ticks>(now) - static_cast<Ticks>(then) <=
        static_cast<Ticks>(ClickCounter::MultipleClickMilliseconds);
}

}  // namespace

unsigned ClickCounter::Press(clock_t now, float x, float y)
{
    const bool again = Clicks > 0 && IsSoonAfter(now, LastTime) && std::abs(x - LastX) <= MultipleClickDistance &&
        std::abs(y - LastY) <= MultipleClickDistance;
    // A run goes 1, 2, 3 and then 1 again, since 3 % 3 + 1 is 1.
    Clicks = again ? Clicks % 3 + 1 : 1;
    LastTime = now;
    LastX = x;
    LastY = y;
    return Clicks;
}

}  // namespace mox::GUI::Implementation
