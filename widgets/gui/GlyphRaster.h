#ifndef MOX_GUI_GLYPHRASTER_H
#define MOX_GUI_GLYPHRASTER_H

#include <gui/Export.h>

#include <vector>

namespace mox::GUI::Implementation {

class FontFace;

// A glyph's picture as the atlas keeps it: coverage (one byte a pixel) for
// outlines and grey or 1-bit bitmaps, premultiplied RGBA for colour
// bitmaps and colour layers. Rows run top down with no padding.
struct GlyphImage {
    enum class Format { Coverage, Colour };

    Format Kind = Format::Coverage;
    int Width = 0;
    int Height = 0;
    // From the glyph's origin to the image's top left corner, right and up,
    // in device pixels.
    int Left = 0;
    int Top = 0;
    // Device pixels per pixel of the image: 1 but for a glyph larger than
    // the atlas holds, which is made smaller and drawn stretched.
    float Scale = 1;
    std::vector<unsigned char> Pixels;

    int BytesPerPixel() const { return Kind == Format::Colour ? 4 : 1; }
};

// Rasterises the face's glyph as FreeType renders it (hinted lightly, in
// colour where the face has colour), a bitmap of a face opened at another
// strike scaled to the face's size, into image, reusing its storage; at
// most largest pixels on each side. A glyph that FreeType cannot load
// gives an empty image.
MOX_GUI_API void Rasterise(const FontFace& face, unsigned glyph, int largest, GlyphImage& image);

}  // namespace mox::GUI::Implementation

#endif
