// Draws a small widget tree into an offscreen OpenGL context and writes the
// picture to a PNG file: mox-gui-offscreen [output.png]
#include <offscreen/OffscreenContext.h>
#include <offscreen/Scene.h>

#include <common/Picture.h>
#include <gui/Application.h>

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string output = argc > 1 ? argv[1] : "offscreen.png";
    try {
        offscreen::Context gl(offscreen::Width, offscreen::Height);
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        const auto panels = offscreen::BuildScene(app);
        app.Wait();
        examples::WritePng(output, {gl.Width(), gl.Height(), gl.ReadRows()});
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-offscreen: " << error.what() << "\n";
        return 1;
    }
    std::cout << "\nwrote " << output << "\n";
    return 0;
}
