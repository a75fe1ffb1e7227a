#ifndef MOX_GUI_TESTS_SCREENSPOTS_H
#define MOX_GUI_TESTS_SCREENSPOTS_H

#include <common/Picture.h>
#include <gui/Colour.h>
#include <gui/Utilities.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

// What the tests of the examples under X share: spots on the screen, the
// colours of pictures there, and the lines a program wrote.
namespace mox::GUI::Testing {

struct Spot {
    int X, Y;
};

inline Spot Middle(const Rectangle& area)
{
    return {static_cast<int>(std::floor((area.Left + area.Right) / 2)),
            static_cast<int>(std::floor((area.Top + area.Bottom) / 2))};
}

inline Colour ColourAt(const examples::Picture& picture, Spot spot)
{
    const examples::Colour colour = picture.At(spot.X, spot.Y);
    return {colour.Red, colour.Green, colour.Blue};
}

// "r,g,b", as the drivers' shot compares.
inline std::string Channels(Colour colour)
{
    return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," + std::to_string(colour.Blue);
}

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace mox::GUI::Testing

#endif
