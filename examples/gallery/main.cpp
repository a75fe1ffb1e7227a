// Every widget of the toolkit in a resizable window, under a menu bar
// (File, Edit, View ▸ Theme, Help ▸ About), on three tabs: "Basics" with a
// name field, push buttons ("OK" with a tooltip), check boxes, radio
// buttons, a slider with a progress bar and a label that follow it, a list
// of a thousand rows in a scroll area and a combo box; "Data" with a list
// view and a table; "More" with spin boxes, a group box of options and a
// splitter between an image and a plot. "Dark theme" switches the theme.
// Each signal writes a line to standard error; closing the window or
// Ctrl+Q ends the program.
//
//   mox-gui-gallery [--tab INDEX] [--screenshot FILE]
//
// With --tab, the gallery starts on that tab (0, 1 or 2), as if it were
// chosen; with --screenshot, the window's last frame is written to FILE as a
// PNG.
#include <gallery/Gallery.h>

#include <common/Picture.h>
#include <common/Screenshot.h>
#include <gui/Application.h>
#include <gui/GlfwHost.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The tab of "--tab INDEX" at the start of the arguments, which it takes out.
int TakeTab(int& argc, char**& argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--tab") != 0) {
        return 0;
    }
    const int tab = std::stoi(argv[2]);
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
    return tab;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const int tab = TakeTab(argc, argv);
        const std::optional<std::string> screenshot = examples::ScreenshotPath(argc, argv, "mox-gui-gallery");
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost::Options options;
        options.Title = "Gallery";
        options.Width = gallery::Width;
        options.Height = gallery::Height;
        mox::GUI::GlfwHost host(app, options);
        gallery::Gallery page(app, std::cerr);
        page.Tabs.SetCurrentIndex(tab);
        host.SetLayout(page.Page());
        host.Run();
        if (screenshot) {
            examples::WritePng(*screenshot, examples::Screenshot(host));
        }
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-gallery: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
