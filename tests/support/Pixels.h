#ifndef MOX_GUI_TESTS_PIXELS_H
#define MOX_GUI_TESTS_PIXELS_H

#include "support/OffscreenContext.h"

#include <gui/Colour.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mox::GUI::Testing {

// The offscreen framebuffer as read once, looked at pixel by pixel.
class Pixels {
public:
    explicit Pixels(const OffscreenContext& gl) : Rows(gl.ReadRows()), Width(gl.Width()), Height(gl.Height()) {}

    // The colour in column x and row y, rows counted from the top.
    Colour At(int x, int y) const
    {
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
        return {Rows[at], Rows[at + 1], Rows[at + 2]};
    }
    // How many pixels of the columns left <= x < right and the rows top <= y
    // < bottom have the colour.
    int Count(int left, int top, int right, int bottom, Colour colour) const
    {
        return CountWhere(left, top, right, bottom, [colour](Colour c) { return c == colour; });
    }
    // How many of them have another colour.
    int CountOther(int left, int top, int right, int bottom, Colour colour) const
    {
        return CountWhere(left, top, right, bottom, [colour](Colour c) { return c != colour; });
    }

private:
    template <class Test>
    int CountWhere(int left, int top, int right, int bottom, Test test) const
    {
        int count = 0;
        for (int y = std::max(top, 0); y < bottom && y < Height; ++y) {
            for (int x = std::max(left, 0); x < right && x < Width; ++x) {
                count += test(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    std::vector<unsigned char> Rows;
    int Width;
    int Height;
};

}  // namespace mox::GUI::Testing

#endif
