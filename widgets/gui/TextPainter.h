#ifndef MOX_GUI_TEXTPAINTER_H
#define MOX_GUI_TEXTPAINTER_H

#include <gui/Alignment.h>
#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/Font.h>
#include <gui/TextLayout.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace mox::GUI {

class Application;

namespace Implementation {
class GlyphAtlas;
}

// Draws text layouts inside a Draw, from the application's glyph atlas: one
// textured quad per glyph, tinted and alpha-blended for coverage, blended
// as it is for colour glyphs (emoji), sent as one client-side vertex array
// per page of the atlas, so the pass's clip planes clip it as they clip
// everything. Glyphs are rasterised at the application's content scale;
// each line's origin is rounded to a whole device pixel and each glyph's
// offset on it too: text is never stretched. OpenGL's state is left as it
// was found.
//
// A painter keeps what it drew of a layout (its glyphs, their places and
// their entries in the atlas): hold one for each text a widget shows.
// Drawing the same layout again, at the same place or another, allocates,
// shapes and rasterises nothing, and DrawAgain draws it with no layout at
// all, so that a widget may keep the layout no longer than its first draw.
// Asked for part of a layout (DrawColumns, DrawLines), it keeps that part
// alone, as placed: a long text costs what is shown, and showing another
// part (or the same part placed elsewhere) takes its glyphs anew.
class MOX_GUI_API TextPainter {
public:
    // What is sent: the glyphs of the lines from FirstLine to EndLine
    // (excluded) that stand within the columns from Left to Right.
    struct Shown {
        float Left;
        float Right;
        std::size_t FirstLine;
        std::size_t EndLine;
    };
    static constexpr Shown Everything{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                      0, static_cast<std::size_t>(-1)};

    // The layout with its top left at (x, y).
    void Draw(Application& app, const TextLayout& layout, float x, float y, Colour colour);
    // The layout's lines placed in the box: each line along the width by
    // horizontal, the lines together along the height by vertical.
    void Draw(Application& app, const TextLayout& layout, const Rectangle& box, Alignment horizontal,
              Alignment vertical, Colour colour);
    // The layout with its top left at (x, y), sending only the glyphs that
    // stand within the columns from left to right: a frame of a long line
    // of which a widget shows a part (a text field) costs what is shown.
    void DrawColumns(Application& app, const TextLayout& layout, float x, float y, float left, float right,
                     Colour colour);
    // Only the layout's lines from first to end (excluded), each where Draw
    // with a vertical alignment of Start places it, and only their glyphs
    // within the columns from left to right: the part of a long text in
    // view, or one line in another colour.
    void DrawLines(Application& app, const TextLayout& layout, const Rectangle& box, Alignment horizontal,
                   Colour colour, const Shown& shown);
    // What the last Draw drew (the part it kept), placed in box as Draw
    // places it; nothing before the first.
    void DrawAgain(Application& app, const Rectangle& box, Alignment horizontal, Alignment vertical, Colour colour);
    // Whether the glyphs held are all of the layout's.
    bool Holds(const TextLayout& layout) const { return Held && Layout == layout.Identity() && !Part; }

    // How far the layout's ink, drawn at its glyphs' places, reaches past
    // its box (0 to Width() across, 0 to Height() down) on each side, in
    // whole pixels: the dots of "Ü" above the first line, a Devanagari
    // vowel sign before a line's start. From the outlines' extents.
    struct Overhang {
        float Left;
        float Top;
        float Right;
        float Bottom;
    };
    static Overhang InkOverhang(const TextLayout& layout);

    // How many glyphs with something to draw the last Draw sent.
    std::size_t QuadCount() const;
    // The quads that the last Draw would send placed in box: x, y, u, v
    // for each corner, four corners a quad, for GL_QUADS, one page after
    // the other; none once the atlas moved its glyphs since.
    std::vector<float> Quads(Application& app, const Rectangle& box, Alignment horizontal, Alignment vertical) const;

private:
    // A glyph of the layout: its glyph and face, and its origin from its
    // line's start and the layout's top.
    struct Glyph {
        std::uint32_t Index;
        std::uint32_t Face;
        float X;
        float Y;
    };
    // A line: where its glyphs end in Glyphs, its paragraph's direction
    // (for Start and End), and its width.
    struct LineSpan {
        std::uint32_t End : 31;
        std::uint32_t RightToLeft : 1;
        float Width;
    };
    // What a part was taken for: the place and alignment it was drawn at.
    struct Placing {
        Rectangle Box;
        Alignment Horizontal;
        Shown Part;
    };
    static constexpr std::uint32_t NoEntry = 0xFFFFFFFFU;

    bool HoldsFor(const TextLayout& layout, const Rectangle& box, Alignment horizontal, const Shown& shown) const;
    // All of the layout's glyphs, or those of the lines and columns shown
    // when drawn at the box.
    void Take(const TextLayout& layout, const Rectangle& box, Alignment horizontal, const Shown& shown);
    // The atlas's entries of the glyphs, found again when the atlas moved
    // them or the content scale changed.
    void FindEntries(Implementation::GlyphAtlas& atlas, float scale);
    // The quads of the glyphs on one page, placed in box, appended to out;
    // the next page any glyph is on, or none.
    std::uint64_t AppendPage(const Implementation::GlyphAtlas& atlas, std::uint64_t page, const Rectangle& box,
                             Alignment horizontal, Alignment vertical, float scale, const Shown& shown,
                             std::vector<float>& out) const;
    void Send(Application& app, const Rectangle& box, Alignment horizontal, Alignment vertical, Colour colour,
              const Shown& shown = Everything);

    bool Held = false;
    std::uint64_t Layout = 0;
    std::optional<Font> TextFont;
    float Height = 0;
    std::vector<Glyph> Glyphs;
    // The layout's lines from FirstLine on.
    std::size_t FirstLine = 0;
    std::vector<LineSpan> Lines;
    // Where the part held was taken for; none when it is the whole layout.
    std::optional<Placing> Part;
    // Per glyph, valid for the atlas, its generation and the scale below.
    std::vector<std::uint32_t> Entries;
    const Implementation::GlyphAtlas* EntriesAtlas = nullptr;
    std::uint64_t EntriesGeneration = 0;
    float EntriesScale = 0;
};

}  // namespace mox::GUI

#endif
