/*
 * Turns a laid-out text into textured quads and sends them to OpenGL, reusing the quads while
 * nothing they depend on has changed. Drawing compares a key of layout, box, alignment, scale and
 * atlas state with the cached one. On a match it only marks the atlas entries as used again;
 * otherwise it rebuilds the vertices. Colour is applied at sending, so a new tint needs no
 * rebuild.
 */
#include <gui/TextPainter.h>

#include <gui/Application.h>
#include <gui/FontFace.h>
#include <gui/GlyphAtlas.h>

#include <GL/gl.h>

#include <cmath>

namespace mox::GUI {

namespace {

// The part of the spare space that goes before the text: none, half or all of it.
float Share(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Start:
        return 0;
    case Alignment::Center:
        return 0.5f;
    case Alignment::End:
        return 1;
    }
    return 0;
}

// Growth or eviction in the atlas while quads are built moves places; a
// build that saw that happen runs again, a few times at most.
constexpr int BuildAttempts = 3;

}  // namespace

bool TextPainter::Placement::operator==(const Placement& other) const
{
    return Layout == other.Layout && Left == other.Left && Top == other.Top && Right == other.Right &&
        Bottom == other.Bottom && Horizontal == other.Horizontal && Vertical == other.Vertical &&
        Scale == other.Scale && Atlas == other.Atlas && Generation == other.Generation;
}

void TextPainter::Draw(Application& app, const TextLayout& layout, float x, float y, Colour colour)
{
    // A box without extent works because Start multiplies the spare space, here negative, by zero,
    // leaving the text at (x, y).
    Draw(app, layout, Rectangle(x, y, x, y), Alignment::Start, Alignment::Start, colour);
}

void TextPainter::Draw(Application& app, const TextLayout& layout, const Rectangle& box, Alignment horizontal,
                       Alignment vertical, Colour colour)
{
    Implementation::GlyphAtlas& atlas = Implementation::GlyphAtlas::Of(app);
    Placement placement{layout.Identity(), box.Left,           box.Top, box.Right,         box.Bottom, horizontal,
                        vertical,          app.ContentScale(), &atlas,  atlas.Generation()};
    if (Built && placement == Cached) {
        // The cached path skips Find, so the entries behind the old quads are reported to the
        // atlas here instead.
        atlas.BeginUse();
        for (const std::size_t index : Used) {
            atlas.Touch(index);
        }
    } else {
        for (int attempt = 0; attempt < BuildAttempts; ++attempt) {
            // Read afresh for each attempt, so that the check after Build detects only changes
            // made during that attempt.
            placement.Generation = atlas.Generation();
            Build(atlas, layout, placement);
            if (atlas.Generation() == placement.Generation) {
                break;
            }
        }
        Cached = placement;
        // Stays false if the last attempt also saw the atlas change: its quads are still sent now,
        // but the next Draw builds again.
        Built = atlas.Generation() == placement.Generation;
    }
    if (!Vertices.empty()) {
        Send(atlas, colour);
    }
}

void TextPainter::Build(Implementation::GlyphAtlas& atlas, const TextLayout& layout, const Placement& placement)
{
    atlas.BeginUse();
    Vertices.clear();
    Used.clear();
    const float scale = placement.Scale;
    const auto side = static_cast<float>(atlas.Side());
    const Font& font = layout.LayoutFont();
    // With a box from 10 to 50, a height of 20 and Center, top is 10 + (40 - 20) * 0.5 = 20. A
    // layout taller than the box gives a negative spare space and overflows, equally at both ends
    // for Center.
    const float top = placement.Top + (placement.Bottom - placement.Top - layout.Height()) * Share(placement.Vertical);
    for (const TextLayout::Line& line : layout.Lines()) {
        const float left =
            placement.Left + (placement.Right - placement.Left - line.Width) * Share(placement.Horizontal);
        for (std::size_t i = line.FirstGlyph; i < line.FirstGlyph + line.GlyphCount; ++i) {
            const PlacedGlyph& glyph = layout.Glyphs()[i];
            const std::size_t index = atlas.Find(atlas.DeviceFace(font.Face(glyph.Face), scale), glyph.Glyph);
            if (index == Implementation::GlyphAtlas::Missing) {
                continue;
            }
            // Recorded before the width test, so entries without a bitmap are touched on later
            // draws too, though they add no quad.
            Used.push_back(index);
            const Implementation::GlyphAtlas::Entry& entry = atlas.At(index);
            if (entry.Width == 0) {
                continue;
            }
            // The origin on a whole device pixel, the bitmap's texels on the pixels.
            const float x0 = (std::round((left + glyph.X) * scale) + static_cast<float>(entry.Left)) / scale;
            // Top is subtracted because it counts upwards from the origin while y grows downwards.
            // At scale 2, an origin at 10.3 becomes 20.6, rounds to 21, and with a Top of 9 gives
            // 12 / 2 = 6.
            const float y0 = (std::round((top + glyph.Y) * scale) - static_cast<float>(entry.Top)) / scale;
            const float x1 = x0 + static_cast<float>(entry.Width) / scale;
            const float y1 = y0 + static_cast<float>(entry.Height) / scale;
            const float u0 = static_cast<float>(entry.X) / side;
            const float v0 = static_cast<float>(entry.Y) / side;
            const float u1 = static_cast<float>(entry.X + entry.Width) / side;
            const float v1 = static_cast<float>(entry.Y + entry.Height) / side;
            // Sixteen floats a quad, clockwise from the top left; QuadCount and the stride in Send
            // depend on this layout.
            Vertices.insert(Vertices.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1, x0, y1, u0, v1});
        }
    }
}

void TextPainter::Send(Implementation::GlyphAtlas& atlas, Colour colour) const
{
    // Server and client state live on separate stacks, so both are pushed here and both must be
    // popped before returning.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_TEXTURE_2D);
    atlas.Bind();
    // The texture's alpha scales the colour's, which blends over the pixels.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(colour.Red, colour.Green, colour.Blue, colour.Alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    constexpr GLsizei stride = 4 * sizeof(float);
    glVertexPointer(2, GL_FLOAT, stride, Vertices.data());
    glTexCoordPointer(2, GL_FLOAT, stride, Vertices.data() + 2);
    // Counts corners, not quads: 32 floats make 8 corners, which is two quads.
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(Vertices.size() / 4));
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace mox::GUI
