#ifndef MOX_GUI_COLOUR_H
#define MOX_GUI_COLOUR_H

#include <cstdint>

namespace mox::GUI {

// A colour with 8 bits per channel, not premultiplied; opaque by default.
struct Colour {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;
    std::uint8_t Alpha = 255;
};

}  // namespace mox::GUI

#endif
