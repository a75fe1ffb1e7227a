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
#include <common/Screenshot.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>

#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace {

float Intensity(unsigned char channel)
{
    return static_cast<float>(channel) / 255;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::optional<std::string> screenshot = examples::ScreenshotPath(argc, argv, "mox-gui-window");
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost::Options options;
        options.Width = window::Width;
        options.Height = window::Height;
        options.Background = {{Intensity(window::Background.Red), Intensity(window::Background.Green),
                               Intensity(window::Background.Blue)}};
        mox::GUI::GlfwHost host(app, options);
        window::Scene scene(app, std::cerr);
        host.SetLayout(scene);
        host.Run();
        if (screenshot) {
            examples::WritePng(*screenshot, examples::Screenshot(host));
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-window: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
