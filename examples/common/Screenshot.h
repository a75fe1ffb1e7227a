#ifndef MOX_GUI_EXAMPLES_COMMON_SCREENSHOT_H
#define MOX_GUI_EXAMPLES_COMMON_SCREENSHOT_H

#include <common/Picture.h>

#include <optional>
#include <string>

namespace mox::GUI {
class GlfwHost;
}

namespace examples {

// The file of "program [--screenshot FILE]", if one is given; throws
// std::invalid_argument, with the usage, on any other arguments.
std::optional<std::string> ScreenshotPath(int argc, char** argv, const std::string& program);

// Draws the host's last frame again and reads it back from where it is
// drawn: Mesa's software rasteriser on a plain X server reads the front
// buffer as zeros, and a swap leaves the back buffer undefined.
Picture Screenshot(mox::GUI::GlfwHost& host);

}  // namespace examples

#endif
