#include <gui/NotchCounter.h>

#include <algorithm>
#include <cmath>

namespace mox::GUI::Implementation {

namespace {

// Tenths of a notch add up to a whole one despite their rounding.
constexpr float RoundingSlack = 1e-4f;

}  // namespace

float NotchCounter::Notches(const ScrollEvent& event)
{
    // A horizontal swipe to the right (DeltaX < 0) goes forward.
    return event.DeltaY != 0 ? event.DeltaY : -event.DeltaX;
}

int NotchCounter::Add(float notches)
{
    if (!std::isfinite(notches)) {
        return 0;
    }
    const auto most = static_cast<float>(Most);
    const float turned = std::clamp(Rest + notches, -most, most);
    const float whole = std::trunc(turned + std::copysign(RoundingSlack, turned));
    Rest = turned - whole;
    return static_cast<int>(whole);
}

void NotchCounter::Reset()
{
    Rest = 0;
}

}  // namespace mox::GUI::Implementation
