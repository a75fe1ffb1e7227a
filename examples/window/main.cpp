// The toolkit in a real window: panels, buttons that click, a timer and a
// dialog that closes, driven by the mouse and the keyboard. Each button
// signal and timer tick writes a line to standard error; Escape or closing
// the window ends the program.
//
//   mox-gui-window [--screenshot FILE]
//
// With --screenshot, the window's last frame is written to FILE as a PNG.
#include <window/Host.h>
#include <window/Layout.h>
#include <window/Scene.h>

#include <common/Picture.h>
#include <gui/Application.h>
#include <gui/Trace.h>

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

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::optional<std::string> screenshot = ScreenshotPath(argc, argv);
        // A frame would trace every object it draws.
        mox::GUI::SetTraceOutput(nullptr);
        mox::GUI::Application app;
        const window::Scene scene(app, std::cerr);
        window::Host host(app, window::Width, window::Height, "mox GUI", window::Background);
        host.Run();
        if (screenshot) {
            examples::WritePng(*screenshot, host.Screenshot());
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-window: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
