#ifndef MOX_GUI_TESTS_PIXELS_H
#define MOX_GUI_TESTS_PIXELS_H

#include "support/OffscreenContext.h"

#include <gui/Colour.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Testing {

// An offscreen context's frame, read back once, for the widgets' pixel tests.
class Pixels {
public:
    explicit Pixels(const OffscreenContext& gl) : Width(gl.Width()), Height(gl.Height()), Rows(gl.ReadRows()) {}

    // The colour in column x and row y, rows counted from the top, taken at
    // the pixel that holds the point; opaque black outside the frame.
    Colour At(float x, float y) const
    {
        const int column = static_cast<int>(x);
        const int row = static_cast<int>(y);
        if (x < 0 || y < 0 || column >= Width || row >= Height) {
            return {0, 0, 0};
        }
        const std::size_t offset =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(column)) * 4;
        return {Rows[offset], Rows[offset + 1], Rows[offset + 2]};
    }
    // How many pixels of the rectangle from (left, top) to (right, bottom),
    // whole pixels, have the colour.
    int Count(int left, int top, int right, int bottom, Colour colour) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += At(static_cast<float>(x), static_cast<float>(y)) == colour ? 1 : 0;
            }
        }
        return count;
    }
    // How many of them have another colour.
    int CountOther(int left, int top, int right, int bottom, Colour colour) const
    {
        return (right - left) * (bottom - top) - Count(left, top, right, bottom, colour);
    }

private:
    int Width;
    int Height;
    std::vector<unsigned char> Rows;
};

}  // namespace mox::GUI::Testing

#endif
