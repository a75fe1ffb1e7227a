/*
 * Parses the option that asks for a screenshot and captures a drawn frame as a picture. The
 * capture needs the host's OpenGL context to be current, since size and pixels are read from it.
 */
#include <common/Screenshot.h>

#include <gui/GlfwHost.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace examples {

std::optional<std::string> ScreenshotPath(int argc, char** argv, const std::string& program)
{
    // No arguments means a normal run; anything but the exact option with a file throws the usage
    // text.
    if (argc == 1) {
        return std::nullopt;
    }
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        return std::string(argv[2]);
    }
    throw std::invalid_argument("usage: " + program + " [--screenshot FILE]");
}

Picture Screenshot(mox::GUI::GlfwHost& host)
{
    host.Draw();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Picture shot{viewport[2], viewport[3], {}};
    shot.Rgba.resize(static_cast<std::size_t>(shot.Width) * static_cast<std::size_t>(shot.Height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, the picture from the top.
    for (int row = 0; row < shot.Height; ++row) {
        unsigned char* const rowStart = shot.Rgba.data() + static_cast<std::ptrdiff_t>(row) * shot.Width * 4;
        // Row by row, to turn the image over: at height 240, picture row 0 is OpenGL row 239.
        glReadPixels(0, shot.Height - 1 - row, shot.Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rowStart);
    }
    return shot;
}

}  // namespace examples
