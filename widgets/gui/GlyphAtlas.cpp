/*
 * Keeps rasterised glyphs packed in rows, called shelves, in a CPU-side pixel buffer that mirrors
 * one OpenGL alpha texture. Find returns a held glyph or renders it, making room by growing first
 * and evicting second, and Store records it as pending. Nothing reaches OpenGL until Bind, which
 * uploads the pending glyphs, or the whole buffer after growth or eviction. Eviction goes by the
 * round stamped on each entry, so BeginUse has to come before the lookups of a new round.
 */
#include <gui/GlyphAtlas.h>

#include <gui/Application.h>
#include <gui/FontFace.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace mox::GUI::Implementation {

namespace {

// Space left around each glyph, so that no neighbour shows at its edges.
constexpr int Padding = 1;
constexpr int SmallestSide = 16;

std::uint64_t KeyOf(const FontFace& face, unsigned glyph)
{
    // The serial fills the high 32 bits and the glyph index the low ones: serial 3 with glyph 5
    // gives 0x300000005.
    return (face.Serial() << 32U) | glyph;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Of(Application& app)
{
    // Only the address matters: it is unique in the process, so it serves as the key of the
    // application's slot.
    static const char key = 0;
    std::shared_ptr<void>& slot = app.Extension(&key);
    if (!slot) {
        slot = std::make_shared<GlyphAtlas>();
    }
    return *static_cast<GlyphAtlas*>(slot.get());
}

GlyphAtlas::GlyphAtlas() : Pixels(static_cast<std::size_t>(CurrentSide) * CurrentSide, 0)
{
}

GlyphAtlas::~GlyphAtlas()
{
    // Without a Bind there is no texture, and so no OpenGL call here.
    if (Texture != 0) {
        glDeleteTextures(1, &Texture);
    }
}

void GlyphAtlas::SetMaximumSide(int side)
{
    Largest = std::max(side, SmallestSide);
    if (CurrentSide > Largest) {
        // Evict repacks into the smaller of the current side and Largest, which is what shrinks
        // the buffer. Raising the limit changes nothing until a glyph needs the room.
        Evict();
    }
}

int GlyphAtlas::MaximumSide() const
{
    return Largest;
}

int GlyphAtlas::Side() const
{
    return CurrentSide;
}

void GlyphAtlas::BeginUse()
{
    ++Round;
}

std::size_t GlyphAtlas::Find(const FontFace& face, unsigned glyph)
{
    const std::uint64_t key = KeyOf(face, glyph);
    const auto found = Index.find(key);
    if (found != Index.end()) {
        Touch(found->second);
        return found->second;
    }
    FT_Face ftFace = face.FreeTypeFace();
    ++Rasterised;
    // A glyph that fails to load or is not 8-bit grey keeps a zero size and is stored like a
    // space, so later lookups find it and do not try again.
    const bool rendered = FT_Load_Glyph(ftFace, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0 &&
        ftFace->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    Entry entry{0, 0, 0, 0, 0, 0, Round};
    const unsigned char* rows = nullptr;
    int pitch = 0;
    if (rendered) {
        const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
        entry.Width = static_cast<int>(bitmap.width);
        entry.Height = static_cast<int>(bitmap.rows);
        entry.Left = ftFace->glyph->bitmap_left;
        entry.Top = ftFace->glyph->bitmap_top;
        rows = bitmap.buffer;
        pitch = bitmap.pitch;
    }
    // A glyph with nothing to draw (a space) takes no room.
    if (entry.Width > 0 && entry.Height > 0) {
        bool placed = Place(entry.Width, entry.Height, entry.X, entry.Y);
        // Growth keeps every entry's position and index, while eviction renumbers them, so
        // eviction waits until the side has reached its limit.
        while (!placed && CurrentSide < Largest) {
            Grow();
            placed = Place(entry.Width, entry.Height, entry.X, entry.Y);
        }
        if (!placed) {
            Evict();
            placed = Place(entry.Width, entry.Height, entry.X, entry.Y);
        }
        if (!placed) {
            // Nothing is stored for the glyph, so the next Find rasterises it again.
            return Missing;
        }
    }
    Store(key, entry, rows, pitch);
    return Entries.size() - 1;
}

// A shelf whose height suits the glyph and has room, or a new one below.
bool GlyphAtlas::Place(int width, int height, int& x, int& y)
{
    const int w = width + Padding;
    const int h = height + Padding;
    for (Shelf& shelf : Shelves) {
        // The upper bound keeps small glyphs from wasting tall shelves: with h at 10, shelves 10
        // to 17 pixels tall are accepted.
        if (shelf.Height >= h && shelf.Height <= h + h / 2 + 2 && shelf.X + w <= CurrentSide) {
            x = shelf.X;
            y = shelf.Y;
            shelf.X += w;
            return true;
        }
    }
    // Shelves are stacked downwards without gaps, so the last one marks where free space starts.
    const int top = Shelves.empty() ? 0 : Shelves.back().Y + Shelves.back().Height;
    if (top + h > CurrentSide || w > CurrentSide) {
        return false;
    }
    Shelves.push_back({top, h, w});
    x = 0;
    y = top;
    return true;
}

void GlyphAtlas::Grow()
{
    // The last step may be less than a doubling: 256 with a limit of 300 grows to 300.
    const int side = std::min(CurrentSide * 2, Largest);
    std::vector<unsigned char> grown(static_cast<std::size_t>(side) * side, 0);
    for (int row = 0; row < CurrentSide; ++row) {
        // Rows are copied one by one because the stride changes. Glyphs stay at the same x and y,
        // and existing shelves gain the new width on their right.
        std::memcpy(&grown[static_cast<std::size_t>(row) * side], &Pixels[static_cast<std::size_t>(row) * CurrentSide],
                    static_cast<std::size_t>(CurrentSide));
    }
    Pixels = std::move(grown);
    CurrentSide = side;
    TextureStale = true;
    ++Moves;
}

void GlyphAtlas::Evict()
{
    std::vector<std::size_t> order(Entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return Entries[a].LastUse > Entries[b].LastUse; });
    const int side = std::min(CurrentSide, Largest);
    // Filling only half leaves room for new glyphs, so that evictions do not follow one another
    // closely. A side of 256 gives a budget of 32768 pixels, padding included.
    const long budget = static_cast<long>(side) * side / 2;
    long used = 0;
    std::vector<std::size_t> kept;
    for (const std::size_t i : order) {
        const Entry& entry = Entries[i];
        used += static_cast<long>(entry.Width + Padding) * (entry.Height + Padding);
        // Entries come newest first, so once one from an earlier round exceeds the budget, all
        // that follow are as old or older. Those of the current round are kept here even beyond
        // it.
        if (used > budget && entry.LastUse != Round) {
            break;
        }
        kept.push_back(i);
    }
    // Tall glyphs first pack best on shelves.
    std::sort(kept.begin(), kept.end(),
              [this](std::size_t a, std::size_t b) { return Entries[a].Height > Entries[b].Height; });

    const std::vector<unsigned char> old = std::move(Pixels);
    const int oldSide = CurrentSide;
    const std::vector<Entry> oldEntries = std::move(Entries);
    const std::vector<std::uint64_t> oldKeys = std::move(Keys);
    CurrentSide = side;
    Pixels.assign(static_cast<std::size_t>(side) * side, 0);
    Shelves.clear();
    Entries.clear();
    Keys.clear();
    Index.clear();
    Pending.clear();
    for (const std::size_t i : kept) {
        Entry entry = oldEntries[i];
        // The source must be taken before Place overwrites X and Y with the new position.
        const unsigned char* rows = &old[static_cast<std::size_t>(entry.Y) * oldSide + entry.X];
        if (entry.Width > 0 && !Place(entry.Width, entry.Height, entry.X, entry.Y)) {
            continue;
        }
        Store(oldKeys[i], entry, rows, oldSide);
    }
    // Store has queued every kept glyph, but the stale texture is uploaded whole anyway.
    Pending.clear();
    TextureStale = true;
    ++Moves;
}

void GlyphAtlas::Store(std::uint64_t key, Entry entry, const unsigned char* rows, int pitch)
{
    // An empty glyph has no pixels to copy, yet still gets an entry, so that Find can return it.
    if (entry.Width > 0) {
        Copy(rows, pitch, entry.Width, entry.Height, entry.X, entry.Y);
    }
    // Index, Entries and Keys must stay in step: the entry's index is the length of Entries before
    // the push.
    Index.emplace(key, Entries.size());
    Pending.push_back(Entries.size());
    Entries.push_back(entry);
    Keys.push_back(key);
}

void GlyphAtlas::Copy(const unsigned char* rows, int pitch, int width, int height, int x, int y)
{
    for (int row = 0; row < height; ++row) {
        // The pitch is the distance between source rows: FreeType's for a new glyph, the old side
        // when Evict repacks.
        std::memcpy(&Pixels[static_cast<std::size_t>(y + row) * CurrentSide + x], rows + static_cast<long>(row) * pitch,
                    static_cast<std::size_t>(width));
    }
}

void GlyphAtlas::Bind()
{
    if (Texture == 0) {
        glGenTextures(1, &Texture);
        TextureStale = true;
    }
    glBindTexture(GL_TEXTURE_2D, Texture);
    if (!TextureStale && Pending.empty()) {
        return;
    }
    // Saves the caller's unpack settings, which the pop below restores.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the whole buffer's width as row length, a glyph's rectangle can be uploaded straight
    // from its place in Pixels. The alignment of 1 fits sides that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, CurrentSide);
    if (TextureStale) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // This covers the pending glyphs too, so they need no upload of their own.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, CurrentSide, CurrentSide, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     Pixels.data());
    } else {
        for (const std::size_t index : Pending) {
            const Entry& entry = Entries[index];
            if (entry.Width > 0) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, entry.X, entry.Y, entry.Width, entry.Height, GL_ALPHA,
                                GL_UNSIGNED_BYTE, &Pixels[static_cast<std::size_t>(entry.Y) * CurrentSide + entry.X]);
            }
        }
    }
    glPopClientAttrib();
    TextureStale = false;
    Pending.clear();
}

const FontFace& GlyphAtlas::DeviceFace(const FontFace& face, float scale)
{
    if (scale == 1) {
        return face;
    }
    // The strong pointer keeps the scaled face open and its serial unchanged; a face reopened
    // later would get a new serial, and its glyphs would be rasterised again. If Open throws, the
    // slot stays null and the next call tries again.
    std::shared_ptr<FontFace>& held = ScaledFaces[{face.Serial(), scale}];
    if (!held) {
        held = FontFace::Open(face.Path(), face.Index(), face.PixelSize() * scale);
    }
    return *held;
}

}  // namespace mox::GUI::Implementation
