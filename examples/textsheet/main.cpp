// Draws the text sheet of the README, the widgets library's text in nine
// scripts and styles at 1x and 2x in both themes, into an offscreen OpenGL
// context and writes it to a PNG file: mox-gui-text-sheet [output.png]
#include <offscreen/OffscreenContext.h>
#include <textsheet/Sheet.h>

#include <common/Picture.h>

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string output = argc > 1 ? argv[1] : "text.png";
    try {
        offscreen::Context gl(textsheet::Width, textsheet::Height);
        textsheet::Draw();
        examples::WritePng(output, {gl.Width(), gl.Height(), gl.ReadRows()});
    } catch (const std::exception& error) {
        std::cerr << "mox-gui-text-sheet: " << error.what() << "\n";
        return 1;
    }
    std::cout << "wrote " << output << "\n";
    return 0;
}
