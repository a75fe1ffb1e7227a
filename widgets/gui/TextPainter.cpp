/*
 * Draws laid-out text as textured quads cut from a glyph atlas, with fixed-function OpenGL. Take
 * copies glyphs and line ends out of a layout, and Send turns that copy into quads and draws them,
 * so a repeated draw of the same layout needs no new copy. Places in the atlas are found apart
 * from this and kept until the atlas's generation, the scale or the glyphs change. Quads go out
 * one atlas page at a time through a GL state that can stay set from one label to the next within
 * a pass.
 */
#include <gui/TextPainter.h>

#include <gui/Application.h>
#include <gui/Capacity.h>
#include <gui/DrawingPass.h>
#include <gui/FontFace.h>
#include <gui/GlyphAtlas.h>

#include <GL/gl.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace mox::GUI {

namespace {

using Implementation::GlyphAtlas;

// How much of the room is left before what is placed: Start and End from
// the right in a right-to-left paragraph.
float Share(Alignment alignment, bool rightToLeft = false)
{
    switch (alignment) {
    case Alignment::Start:
        return rightToLeft ? 1.0f : 0.0f;
    case Alignment::Center:
        return 0.5f;
    case Alignment::End:
        return rightToLeft ? 0.0f : 1.0f;
    case Alignment::Left:
        return 0;
    case Alignment::Right:
        return 1;
    }
    return 0;
}

// The greatest value, so that it both ends the walk over pages and loses to any real page when the
// lowest is sought. As a remembered page or blending it equals no real one.
constexpr std::uint64_t NoPage = std::numeric_limits<std::uint64_t>::max();

// Pages sort by format, then number: coverage first, colour over it.
std::uint64_t PageOf(const GlyphAtlas::Entry& entry)
{
    // Kind 1 with page 2 gives 0x100000002, which is above every page of kind 0.
    return (static_cast<std::uint64_t>(entry.Kind) << 32U) | entry.Page;
}

// What text drawing sets, once for a run of labels in a pass: texturing
// from the atlas, blending, the vertex arrays, pushed so that it all goes
// back as it was. It remembers the page bound, the blending and the array
// given, so that the next draw of the run sets only what differs.
class TextState final : public Implementation::SharedDrawState {
public:
    static TextState& Of(Application& app)
    {
        // Only the address of key matters: it names this state's slot in the application, so each
        // application has a state of its own, made on first use.
        static const char key = 0;
        std::shared_ptr<void>& slot = app.Extension(&key);
        if (!slot) {
            slot = std::make_shared<TextState>();
        }
        return *static_cast<TextState*>(slot.get());
    }

    void Enter()
    {
        // Later labels of a run come through here too; returning early keeps one push for the one
        // pop in Reset.
        if (Entered) {
            return;
        }
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        Entered = true;
        // What was bound or set before the push is unknown here, so everything remembered is
        // forgotten and the next Draw sets it all.
        Bound = NoPage;
        Blending = NoPage;
        Array = nullptr;
    }

    // The quads of one page, in the colour.
    void Draw(GlyphAtlas& atlas, std::uint64_t page, Colour colour, const std::vector<float>& quads)
    {
        const auto format = static_cast<GlyphAtlas::Format>(page >> 32U);
        const auto number = static_cast<std::uint32_t>(page & 0xFFFFFFFFU);
        // Being bound is not enough: Bind also runs when the atlas reports the page as not
        // uploaded.
        if (Bound != page || !atlas.IsUploaded(format, number)) {
            atlas.Bind(format, number);
            Bound = page;
        }
        const bool coloured = format == GlyphAtlas::Format::Colour;
        if (Blending != static_cast<std::uint64_t>(format)) {
            // The texture's alpha scales the colour's, which blends over the
            // pixels; colour glyphs are premultiplied.
            glBlendFunc(coloured ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            Blending = static_cast<std::uint64_t>(format);
        }
        if (coloured) {
            // Colour glyphs are faded by the text's alpha alone.
            glColor4ub(colour.Alpha, colour.Alpha, colour.Alpha, colour.Alpha);
        } else {
            glColor4ub(colour.Red, colour.Green, colour.Blue, colour.Alpha);
        }
        // GL reads a client array when it draws, so new quads written into the same buffer need no
        // new pointers. Only a buffer that has moved, as a vector does when it grows, must be
        // given again.
        if (Array != quads.data()) {
            constexpr GLsizei stride = 4 * sizeof(float);
            glVertexPointer(2, GL_FLOAT, stride, quads.data());
            glTexCoordPointer(2, GL_FLOAT, stride, quads.data() + 2);
            Array = quads.data();
        }
        // The count is of vertices, each x, y, u, v: two quads are 32 floats and 8 vertices.
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads.size() / 4));
    }

    void Reset() override
    {
        // Does nothing unless entered, so a second call cannot pop what somebody else pushed.
        if (Entered) {
            glPopClientAttrib();
            glPopAttrib();
            Entered = false;
        }
    }

private:
    bool Entered = false;
    std::uint64_t Bound = NoPage;
    std::uint64_t Blending = NoPage;
    const float* Array = nullptr;
};

// Growth or eviction in the atlas while entries are found moves places;
// finding them again after that happened runs a few times at most: the
// first page doubles three times at most, then evicts.
constexpr int FindAttempts = 6;

}  // namespace

// The box has no width, so the room left is minus the line's width; the Left and Start shares of 0
// cancel it and the text begins exactly at x, y.
void TextPainter::Draw(Application& app, const TextLayout& layout, float x, float y, Colour colour)
{
    // Each line from x, whatever its direction.
    Draw(app, layout, Rectangle(x, y, x, y), Alignment::Left, Alignment::Start, colour);
}

void TextPainter::Draw(Application& app, const TextLayout& layout, const Rectangle& box, Alignment horizontal,
                       Alignment vertical, Colour colour)
{
    if (!Holds(layout)) {
        // A whole take ignores the box and alignment, which only Send applies, so the same copy
        // can later be drawn elsewhere.
        Take(layout, box, horizontal, Everything);
    }
    Send(app, box, horizontal, vertical, colour);
}

void TextPainter::DrawLines(Application& app, const TextLayout& layout, const Rectangle& box, Alignment horizontal,
                            Colour colour, const Shown& shown)
{
    if (!HoldsFor(layout, box, horizontal, shown)) {
        Take(layout, box, horizontal, shown);
    }
    Send(app, box, horizontal, Alignment::Start, colour, shown);
}

void TextPainter::DrawColumns(Application& app, const TextLayout& layout, float x, float y, float left, float right,
                              Colour colour)
{
    const Rectangle box(x, y, x, y);
    // left and right are in the coordinates of x, not offsets from it; every line is kept, but
    // only its glyphs near that span.
    const Shown shown{left, right, Everything.FirstLine, Everything.EndLine};
    if (!HoldsFor(layout, box, Alignment::Left, shown)) {
        Take(layout, box, Alignment::Left, shown);
    }
    Send(app, box, Alignment::Left, Alignment::Start, colour, shown);
}

namespace {

bool SamePlace(const Rectangle& a, const Rectangle& b)
{
    // Exact comparison is enough: a tiny difference merely costs another Take.
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

bool SamePart(const TextPainter::Shown& a, const TextPainter::Shown& b)
{
    return a.Left == b.Left && a.Right == b.Right && a.FirstLine == b.FirstLine && a.EndLine == b.EndLine;
}

}  // namespace

bool TextPainter::HoldsFor(const TextLayout& layout, const Rectangle& box, Alignment horizontal,
                           const Shown& shown) const
{
    if (!Held || Layout != layout.Identity()) {
        return false;
    }
    return !Part || (SamePlace(Part->Box, box) && Part->Horizontal == horizontal && SamePart(Part->Part, shown));
}

// Works from the last Take without the layout, and draws nothing before the first. After a partial
// take only the lines and glyphs held can appear.
void TextPainter::DrawAgain(Application& app, const Rectangle& box, Alignment horizontal, Alignment vertical,
                            Colour colour)
{
    if (Held) {
        Send(app, box, horizontal, vertical, colour);
    }
}

// Each glyph at its origin rounded as Send rounds it (to a whole pixel at
// a scale of 1, which covers what finer devices round to), its extents
// outward to whole pixels.
TextPainter::Overhang TextPainter::InkOverhang(const TextLayout& layout)
{
    // Starting from the layout's own rectangle keeps every overhang from going below zero: ink
    // that stays inside leaves 0.
    float left = 0;
    float top = 0;
    float right = layout.Width();
    float bottom = layout.Height();
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        hb_glyph_extents_t extents{};
        const Implementation::FontFace& face = layout.LayoutFont().Face(glyph.Face);
        if (hb_font_get_glyph_extents(face.HarfBuzzFont(), glyph.Glyph, &extents) == 0 || extents.width == 0) {
            continue;
        }
        // HarfBuzz measures y upwards, here in 64ths of a pixel, and gives a negative height,
        // hence both subtractions. With the origin at 20, a y_bearing of 640 and a height of -768,
        // the ink runs from 10 down to 22.
        const float x = std::round(glyph.X) + static_cast<float>(extents.x_bearing) / 64.0f;
        const float y = std::round(glyph.Y) - static_cast<float>(extents.y_bearing) / 64.0f;
        left = std::min(left, std::floor(x));
        right = std::max(right, std::ceil(x + static_cast<float>(extents.width) / 64.0f));
        top = std::min(top, std::floor(y));
        bottom = std::max(bottom, std::ceil(y - static_cast<float>(extents.height) / 64.0f));
    }
    return {-left, -top, right - layout.Width(), bottom - layout.Height()};
}

std::size_t TextPainter::QuadCount() const
{
    std::size_t count = 0;
    for (const std::uint32_t entry : Entries) {
        count += entry != NoEntry ? 1 : 0;
    }
    return count;
}

std::vector<float> TextPainter::Quads(Application& app, const Rectangle& box, Alignment horizontal,
                                      Alignment vertical) const
{
    std::vector<float> quads;
    const GlyphAtlas& atlas = GlyphAtlas::Of(app);
    // Finds no entries itself: they must come from an earlier draw and still match the atlas's
    // generation, as an old index may no longer lead to its glyph. After a Take the result is
    // empty until the next draw.
    if (EntriesAtlas != &atlas || EntriesGeneration != atlas.Generation()) {
        return quads;
    }
    for (std::uint64_t page = 0; page != NoPage;) {
        page = AppendPage(atlas, page, box, horizontal, vertical, app.ContentScale(), Everything, quads);
    }
    return quads;
}

void TextPainter::Take(const TextLayout& layout, const Rectangle& box, Alignment horizontal, const Shown& shown)
{
    Held = true;
    Layout = layout.Identity();
    TextFont = layout.LayoutFont();
    Height = layout.Height();
    Glyphs.clear();
    Lines.clear();
    Entries.clear();
    // Entries run parallel to Glyphs, so new glyphs void them; the null atlas makes FindEntries
    // look them all up again.
    EntriesAtlas = nullptr;
    const bool whole = SamePart(shown, Everything);
    Part.reset();
    if (!whole) {
        Part = Placing{box, horizontal, shown};
    }
    const std::vector<TextLayout::Line>& lines = layout.Lines();
    FirstLine = std::min(shown.FirstLine, lines.size());
    const std::size_t endLine = std::min(shown.EndLine, lines.size());
    const TextLayout::PlacedGlyphs placed = layout.Glyphs();
    if (whole) {
        Implementation::GrowCapacity(Glyphs, placed.size());
    }
    Implementation::GrowCapacity(Lines, endLine - FirstLine);
    // As far as Send looks for ink, and a pixel more for its rounding.
    const float reach = 2 * TextFont->LineHeight() + 1;
    for (std::size_t index = FirstLine; index < endLine; ++index) {
        const TextLayout::Line& line = lines[index];
        auto glyph = placed.begin() + static_cast<std::ptrdiff_t>(line.FirstGlyph);
        auto end = glyph + static_cast<std::ptrdiff_t>(line.GlyphCount);
        if (!whole) {
            const float origin = box.Left + (box.Right - box.Left - line.Width) * Share(horizontal, line.RightToLeft);
            const float from = shown.Left - reach - origin;
            const float to = shown.Right + reach - origin;
            // The binary search relies on a line's glyphs being ordered by X.
            glyph = std::partition_point(glyph, end, [from](const PlacedGlyph& g) { return g.X < from; });
            end = std::partition_point(glyph, end, [to](const PlacedGlyph& g) { return g.X <= to; });
        }
        for (; glyph != end; ++glyph) {
            const PlacedGlyph shownGlyph = *glyph;
            Glyphs.push_back(
                {shownGlyph.Glyph, static_cast<std::uint32_t>(shownGlyph.Face), shownGlyph.X, shownGlyph.Y});
        }
        // Only the end is stored, as a line begins where the one before ends: lines of 5, 0 and 3
        // glyphs end at 5, 5 and 8.
        Lines.push_back({static_cast<std::uint32_t>(Glyphs.size()), line.RightToLeft ? 1U : 0U, line.Width});
    }
}

void TextPainter::FindEntries(GlyphAtlas& atlas, float scale)
{
    if (EntriesAtlas == &atlas && EntriesGeneration == atlas.Generation() && EntriesScale == scale &&
        Entries.size() == Glyphs.size()) {
        return;
    }
    bool stable = false;
    for (int attempt = 0; attempt < FindAttempts && !stable; ++attempt) {
        // Finding a glyph may move others found earlier in the same round. Only an unchanged
        // generation at the end shows that all the indices belong together; otherwise the whole
        // round is repeated.
        const std::uint64_t generation = atlas.Generation();
        Implementation::GrowCapacity(Entries, Glyphs.size());
        Entries.resize(Glyphs.size());
        for (std::size_t i = 0; i < Glyphs.size(); ++i) {
            const Implementation::FontFace* face = atlas.DeviceFace(TextFont->Face(Glyphs[i].Face), scale);
            const std::size_t index = face != nullptr ? atlas.Find(*face, Glyphs[i].Index) : NoEntry;
            // A glyph with no device face, no place or no width, such as a space, is marked
            // NoEntry and gets no quad.
            Entries[i] = index != NoEntry && atlas.At(index).Width > 0 ? static_cast<std::uint32_t>(index) : NoEntry;
        }
        stable = atlas.Generation() == generation;
    }
    if (!stable) {
        // Places moved while the last of them were found: none is trusted,
        // nothing is drawn, and the next draw finds them again.
        std::fill(Entries.begin(), Entries.end(), NoEntry);
        EntriesAtlas = nullptr;
        return;
    }
    EntriesAtlas = &atlas;
    EntriesGeneration = atlas.Generation();
    EntriesScale = scale;
}

// The line's origin on a whole device pixel, each glyph's offset from it
// too, and the bitmap's texels on the pixels.
std::uint64_t TextPainter::AppendPage(const GlyphAtlas& atlas, std::uint64_t page, const Rectangle& box,
                                      Alignment horizontal, Alignment vertical, float scale, const Shown& shown,
                                      std::vector<float>& out) const
{
    // Collects the lowest page above the present one while its quads are made, so that one walk
    // over the glyphs also tells the caller where to go next.
    std::uint64_t next = NoPage;
    const float top = std::round((box.Top + (box.Bottom - box.Top - Height) * Share(vertical)) * scale);
    // A glyph's ink may reach this far from its origin.
    const float reach = 2 * TextFont->LineHeight();
    const std::size_t end = std::min(shown.EndLine, FirstLine + Lines.size());
    const std::size_t begin = std::max(shown.FirstLine, FirstLine);
    // The first shown line begins where the held line before it ends: with lines held from 10 and
    // shown from 12, that is Lines[1].End. The bound keeps the lookup inside Lines when the shown
    // lines begin beyond those held.
    std::size_t first = begin > FirstLine && begin - FirstLine <= Lines.size() ? Lines[begin - FirstLine - 1].End : 0;
    for (std::size_t index = begin; index < end; ++index) {
        const LineSpan& line = Lines[index - FirstLine];
        const float share = Share(horizontal, line.RightToLeft != 0);
        const float left = std::round((box.Left + (box.Right - box.Left - line.Width) * share) * scale);
        // The line's glyphs go left to right: those shown are found by
        // binary search.
        const auto lineGlyphs = Glyphs.begin() + static_cast<std::ptrdiff_t>(first);
        const auto lineEnd = Glyphs.begin() + static_cast<std::ptrdiff_t>(line.End);
        // The same limits as in Take, but in device pixels, since left is already scaled and
        // rounded.
        const float lowest = (shown.Left - reach) * scale - left;
        const float highest = (shown.Right + reach) * scale - left;
        const auto from =
            std::partition_point(lineGlyphs, lineEnd, [&](const Glyph& g) { return g.X * scale < lowest; });
        const auto to = std::partition_point(from, lineEnd, [&](const Glyph& g) { return g.X * scale <= highest; });
        for (auto i = static_cast<std::size_t>(from - Glyphs.begin());
             i < static_cast<std::size_t>(to - Glyphs.begin()); ++i) {
            if (Entries[i] == NoEntry) {
                continue;
            }
            const GlyphAtlas::Entry& entry = atlas.At(Entries[i]);
            const std::uint64_t on = PageOf(entry);
            if (on != page) {
                // With page 0 being drawn and glyphs on pages 3 and 2, next becomes 3 and then 2.
                // Lower pages have had their turn.
                next = on > page && on < next ? on : next;
                continue;
            }
            const auto side = static_cast<float>(atlas.Side(entry.Kind));
            // Rounding happens in device pixels, and the division goes back to layout units. At a
            // scale of 1.5, a left of 15, a glyph X of 7 (10.5, rounded to 11) and an entry.Left
            // of 1 make 27, so x0 is 18.
            const float x0 = (left + std::round(Glyphs[i].X * scale) + static_cast<float>(entry.Left)) / scale;
            const float y0 = (top + std::round(Glyphs[i].Y * scale) - static_cast<float>(entry.Top)) / scale;
            // The entry's own scale takes texels to device pixels: 64 texels at 0.5 cover 32
            // pixels, which are 16 units at a content scale of 2.
            const float x1 = x0 + static_cast<float>(entry.Width) * entry.Scale / scale;
            const float y1 = y0 + static_cast<float>(entry.Height) * entry.Scale / scale;
            // Texture coordinates are fractions of the page's present side, so they are worked out
            // for each draw and not stored: growth would change them.
            const float u0 = static_cast<float>(entry.X) / side;
            const float v0 = static_cast<float>(entry.Y) / side;
            const float u1 = static_cast<float>(entry.X + entry.Width) / side;
            const float v1 = static_cast<float>(entry.Y + entry.Height) / side;
            out.insert(out.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1, x0, y1, u0, v1});
        }
        first = line.End;
    }
    return next;
}

void TextPainter::Send(Application& app, const Rectangle& box, Alignment horizontal, Alignment vertical, Colour colour,
                       const Shown& shown)
{
    Implementation::DrawingPass* pass = app.RunningPass();
    GlyphAtlas& atlas = GlyphAtlas::Of(app);
    atlas.BeginUse(pass != nullptr ? pass->Number() : 0);
    const float scale = app.ContentScale();
    // All places must be settled before the first quad is made, as finding a glyph can still move
    // others.
    FindEntries(atlas, scale);
    for (const std::uint32_t entry : Entries) {
        if (entry != NoEntry) {
            // FindEntries returns early while its entries hold and then asks the atlas for
            // nothing, so this is where the atlas learns that they are still in use.
            atlas.Touch(entry);
        }
    }
    TextState& text = TextState::Of(app);
    // Another kind of drawing's state must be undone before Enter pushes. GL's attribute stacks
    // are last in, first out, so undoing it later would pop the text's attributes instead.
    if (pass != nullptr && pass->KeptDrawState() != nullptr && pass->KeptDrawState() != &text) {
        pass->ResetDrawState();
    }
    text.Enter();
    std::vector<float>& quads = atlas.QuadScratch();
    // Page 0 is tried even if no glyph lies on it: AppendPage then adds no quads but still returns
    // the first page in use, or NoPage when there is none.
    for (std::uint64_t page = 0; page != NoPage;) {
        quads.clear();
        const std::uint64_t next = AppendPage(atlas, page, box, horizontal, vertical, scale, shown, quads);
        if (!quads.empty()) {
            text.Draw(atlas, page, colour, quads);
        }
        page = next;
    }
    // Outside a pass, or when the pass does not keep the state, nobody would undo it later, so it
    // is undone at once.
    if (pass == nullptr || !pass->KeepDrawState(text)) {
        text.Reset();
    }
}

}  // namespace mox::GUI
