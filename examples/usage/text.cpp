#include <gui/Application.h>
#include <gui/Font.h>
#include <gui/Label.h>
#include <gui/TextLayout.h>

#include <iostream>

int main()
{
    const mox::GUI::Font font = mox::GUI::Font::Find("DejaVu Sans", 16);

    // Latin, Hebrew (drawn right to left), and a character that DejaVu Sans
    // lacks, from a fallback face; broken into lines 80 pixels wide.
    const mox::GUI::TextLayout layout(font, "abc \u05e9\u05dc\u05d5\u05dd \u4e2d", 80);
    for (const mox::GUI::TextLayout::Line& line : layout.Lines()) {
        std::cout << "line:";
        for (std::size_t i = line.FirstGlyph; i < line.FirstGlyph + line.GlyphCount; ++i) {
            const mox::GUI::PlacedGlyph& glyph = layout.Glyphs()[i];
            std::cout << ' ' << glyph.Cluster << (glyph.Face != 0 ? "+" : "");
        }
        std::cout << '\n';
    }

    // A label draws a text in a pass; it asks for the size of its text.
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    mox::GUI::Label title(app, {0, 0, 200, 30}, 0, "Settings", font);
    const mox::GUI::Size wanted = title.Hint().Preferred;
    std::cout << "label: " << wanted.Width << " x " << wanted.Height << '\n';
}
