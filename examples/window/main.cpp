// The toolkit in a real window: panels, buttons that click, a timer and a
// dialog that closes, driven by the mouse and the keyboard. Each button
// signal, focus change, timer tick and layout writes a line to standard
// error; closing the window ends the program.
//
//   mox-gui-window [--screenshot FILE]
//
// With --screenshot, the window's last frame is written to FILE as a PNG.
#include <window/Design.h>
#include <window/Scene.h>

#include <common/Picture.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The screenshot's file, if asked for; throws std::invalid_argument on anything else.
std::optional<std::string> ScreenshotPath(int argc, char** argv)
{
    if (argc == 1) {
        return std::nullopt;
    }
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        return std::string(argv[2]);
    }
    throw std::invalid_argument("usage: mox-gui-window [--screenshot FILE]");
}

float Intensity(unsigned char channel)
{
    return static_cast<float>(channel) / 255;
}

// Draws the last frame again and reads it back from where it is drawn: Mesa's
// software rasteriser on a plain X server reads the front buffer as zeros,
// and a swap leaves the back buffer undefined.
examples::Picture Screenshot(mox::GUI::GlfwHost& host)
{
    host.Draw();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    examples::Picture shot{viewport[2], viewport[3], {}};
    shot.Rgba.resize(static_cast<std::size_t>(shot.Width) * static_cast<std::size_t>(shot.Height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, the picture from the top.
    for (int row = 0; row < shot.Height; ++row) {
        unsigned char* const rowStart = shot.Rgba.data() + static_cast<std::ptrdiff_t>(row) * shot.Width * 4;
        glReadPixels(0, shot.Height - 1 - row, shot.Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rowStart);
    }
    return shot;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::optional<std::string> screenshot = ScreenshotPath(argc, argv);
        mox::GUI::Application app;
        mox::GUI::GlfwHost::Options options;
        options.Width = window::Width;
        options.Height = window::Height;
        options.Background[0] = Intensity(window::Background.Red);
        options.Background[1] = Intensity(window::Background.Green);
        options.Background[2] = Intensity(window::Background.Blue);
        mox::GUI::GlfwHost host(app, options);
        window::Scene scene(app, std::cerr);
        host.SetLayout(scene);
        host.Run();
        if (screenshot) {
            examples::WritePng(*screenshot, Screenshot(host));
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-window: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
