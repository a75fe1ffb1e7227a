// A small text editor in a window: a menu bar, the text, a status line.
// Each file event writes a line to standard error; the program ends when
// the window closes or Quit is chosen, once unsaved changes are saved or
// discarded.
//
//   mox-gui-editor [FILE] [--screenshot PICTURE]
//
// FILE is opened at the start. With --screenshot, the window's last frame
// is written to PICTURE as a PNG.
#include <editor/Editor.h>

#include <common/Picture.h>
#include <common/Screenshot.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>

#include <GLFW/glfw3.h>

#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct Arguments {
    std::optional<std::string> File;
    std::optional<std::string> Screenshot;
};

Arguments Parse(int argc, char** argv)
{
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--screenshot" && index + 1 < argc && !arguments.Screenshot) {
            arguments.Screenshot = argv[++index];
        } else if (argument.rfind("--", 0) != 0 && !arguments.File) {
            arguments.File = argument;
        } else {
            throw std::invalid_argument("usage: mox-gui-editor [FILE] [--screenshot PICTURE]");
        }
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Arguments arguments = Parse(argc, argv);
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost::Options options;
        options.Title = "Editor";
        options.Width = editor::Width;
        options.Height = editor::Height;
        mox::GUI::GlfwHost host(app, options);
        editor::Editor page(app, std::cerr);
        host.SetLayout(page.Page());
        if (arguments.File) {
            page.Load(*arguments.File);
        }
        // A close of the window with unsaved changes asks first; the answer
        // quits, or the window stays.
        for (;;) {
            host.Run();
            if (app.QuitRequested() || page.MayClose()) {
                break;
            }
            glfwSetWindowShouldClose(host.Window(), GLFW_FALSE);
        }
        if (arguments.Screenshot) {
            examples::WritePng(*arguments.Screenshot, examples::Screenshot(host));
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-editor: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
