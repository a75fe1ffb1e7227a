// A file browser: the directories under a root (the current directory by
// default) in a tree, and the chosen directory's files in a table that
// sorts by a click on a title and filters by the text above it. Each
// change writes a line to standard error; closing the window ends the
// program.
//
//   mox-gui-browser [--screenshot FILE] [ROOT]
//
// With --screenshot, the window's last frame is written to FILE as a PNG.
#include <browser/Browser.h>

#include <common/Picture.h>
#include <common/Screenshot.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The arguments but the root, which comes last when there is one.
std::filesystem::path TakeRoot(int& argc, char** argv)
{
    const bool rooted = argc > 1 && std::string(argv[argc - 1]).rfind("--", 0) != 0 &&
        (argc < 3 || std::string(argv[argc - 2]) != "--screenshot");
    if (!rooted) {
        return std::filesystem::current_path();
    }
    --argc;
    return argv[argc];
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::filesystem::path root = TakeRoot(argc, argv);
        const std::optional<std::string> screenshot = examples::ScreenshotPath(argc, argv, "mox-gui-browser");
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost::Options options;
        options.Title = "Browser";
        options.Width = browser::Width;
        options.Height = browser::Height;
        mox::GUI::GlfwHost host(app, options);
        browser::Browser page(app, root, std::cerr);
        host.SetLayout(page.Page());
        host.Run();
        if (screenshot) {
            examples::WritePng(*screenshot, examples::Screenshot(host));
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-browser: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
