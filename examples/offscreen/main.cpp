// Draws a small widget tree into an offscreen OpenGL context and writes the
// picture to a PNG file: mox-gui-offscreen [output.png]
#include <offscreen/OffscreenContext.h>
#include <offscreen/Scene.h>

#include <gui/Application.h>

#include <png.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rows)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) == 0) {
        throw std::runtime_error("writing " + path + ": " + image.message);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string output = argc > 1 ? argv[1] : "offscreen.png";
    try {
        offscreen::Context gl(offscreen::Width, offscreen::Height);
        mox::GUI::Application app;
        const auto panels = offscreen::BuildScene(app);
        app.Wait();
        WritePng(output, gl.Width(), gl.Height(), gl.ReadRows());
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-offscreen: " << error.what() << "\n";
        return 1;
    }
    std::cout << "\nwrote " << output << "\n";
    return 0;
}
