#ifndef MOX_GUI_EXAMPLES_COMMON_PICTURE_H
#define MOX_GUI_EXAMPLES_COMMON_PICTURE_H

#include <iosfwd>
#include <string>
#include <vector>

namespace examples {

struct Colour {
    unsigned char Red, Green, Blue;
};

bool operator==(const Colour& a, const Colour& b);
bool operator!=(const Colour& a, const Colour& b);
// Writes rgb(r, g, b), for the messages of the tests.
std::ostream& operator<<(std::ostream& out, const Colour& colour);

// An RGBA image, top row first, four bytes a pixel.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgba;

    // The colour of the pixel in column x and row y, rows counted from the top.
    Colour At(int x, int y) const;
};

// Throw std::runtime_error, with libpng's message, when the file cannot be written or read.
void WritePng(const std::string& path, const Picture& picture);
Picture ReadPng(const std::string& path);

}  // namespace examples

#endif
