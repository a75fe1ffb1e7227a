#ifndef MOX_GUI_COLOUR_H
#define MOX_GUI_COLOUR_H

#include <cmath>
#include <cstdint>

namespace mox::GUI {

// A colour with 8 bits per channel, not premultiplied; opaque by default.
struct Colour {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;
    std::uint8_t Alpha = 255;
};

constexpr bool operator==(Colour a, Colour b);
constexpr bool operator!=(Colour a, Colour b);
// The colour amount of the way from from to to, channel by channel, rounded:
// 0 gives from, 1 gives to. Widgets derive their shades of hover and press
// from the theme's colours with it.
Colour Mix(Colour from, Colour to, float amount);

}  // namespace mox::GUI

#include <gui/Colour.inl>

#endif
