#ifndef MOX_GUI_TEXTPAINTER_H
#define MOX_GUI_TEXTPAINTER_H

#include <gui/Alignment.h>
#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/TextLayout.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mox::GUI {

class Application;

namespace Implementation {
class GlyphAtlas;
}

// Draws text layouts inside a Draw, from the application's glyph atlas: one
// textured, tinted and alpha-blended quad per glyph, sent as one client-side
// vertex array, so the pass's clip planes clip it as they clip everything.
// Glyphs are rasterised at the application's content scale, and each
// glyph's origin is rounded to a whole device pixel: text is never
// stretched. OpenGL's state is left as it was found.
//
// A painter keeps the quads it built: hold one for each text a widget
// shows. Drawing the same layout at the same place again allocates,
// shapes and rasterises nothing.
class MOX_GUI_API TextPainter {
public:
    // The layout with its top left at (x, y).
    void Draw(Application& app, const TextLayout& layout, float x, float y, Colour colour);
    // The layout's lines placed in the box: each line along the width by
    // horizontal, the lines together along the height by vertical.
    void Draw(Application& app, const TextLayout& layout, const Rectangle& box, Alignment horizontal,
              Alignment vertical, Colour colour);

    // How many quads the last Draw sent, and the quads themselves: x, y,
    // u, v for each corner, four corners a quad, for GL_QUADS.
    std::size_t QuadCount() const { return Vertices.size() / 16; }
    const std::vector<float>& Quads() const { return Vertices; }

private:
    // What the quads were built for.
    struct Placement {
        std::uint64_t Layout;
        float Left;
        float Top;
        float Right;
        float Bottom;
        Alignment Horizontal;
        Alignment Vertical;
        float Scale;
        const Implementation::GlyphAtlas* Atlas;
        std::uint64_t Generation;
        bool operator==(const Placement& other) const;
    };

    void Build(Implementation::GlyphAtlas& atlas, const TextLayout& layout, const Placement& placement);
    void Send(Implementation::GlyphAtlas& atlas, Colour colour) const;

    bool Built = false;
    Placement Cached{};
    // x, y, u, v for each corner of each quad.
    std::vector<float> Vertices;
    // The atlas entries the quads show, touched at every draw.
    std::vector<std::size_t> Used;
};

}  // namespace mox::GUI

#endif
