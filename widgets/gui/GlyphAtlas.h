#ifndef MOX_GUI_GLYPHATLAS_H
#define MOX_GUI_GLYPHATLAS_H

#include <gui/Export.h>
#include <gui/GlyphRaster.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mox::GUI {

class Application;

namespace Implementation {

class FontFace;

// The glyphs an application has drawn, each rasterised once (GlyphRaster)
// at the size it is shown in device pixels and packed into pages: alpha
// textures for coverage, RGBA textures for colour. The first page of each
// format starts small and doubles while it may; past its largest side the
// glyphs least recently drawn are evicted to make room, and when the
// glyphs of one round of drawing alone fill the pages, another page is
// added, so that no glyph is rasterised twice in a round. It lives with
// the application (Of) and belongs to the OpenGL context the application
// draws in: its calls need that context current.
class MOX_GUI_API GlyphAtlas {
public:
    using Format = GlyphImage::Format;

    // A glyph's image in a page: its texels, where it stands from the
    // glyph's origin (Left to the right, Top up) in device pixels, and how
    // many device pixels a texel covers (1 but for glyphs larger than a page).
    struct Entry {
        int X;
        int Y;
        int Width;
        int Height;
        int Left;
        int Top;
        float Scale;
        Format Kind;
        std::uint32_t Page;
        std::uint64_t LastUse;
    };

    // The atlas of the application, made on first use.
    static GlyphAtlas& Of(Application& app);

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The largest side a page grows to, in pixels (2048 by default); a
    // smaller one evicts at once what does not fit.
    void SetMaximumSide(int side);
    int MaximumSide() const;
    // The side of the pages of a format, and how many there are.
    int Side(Format format = Format::Coverage) const;
    std::size_t PageCount(Format format = Format::Coverage) const;

    // A round of drawing: glyphs found or touched during it are the last to
    // be evicted, and never within it. Every draw of one pass (its Number)
    // is in one round; outside a pass (0), each draw is a round of its own.
    void BeginUse(std::uint64_t pass);
    // The glyph of the face (at its device pixel size), rasterised and
    // stored the first time; a glyph with nothing to draw has an empty
    // entry. An index holds until Generation changes.
    std::size_t Find(const FontFace& face, unsigned glyph);
    const Entry& At(std::size_t index) const { return Entries[index]; }
    void Touch(std::size_t index) { Entries[index].LastUse = Round; }
    // Moves whenever places or the pages' sides change (growth, eviction),
    // so that cached places are found again.
    std::uint64_t Generation() const { return Moves; }

    // Binds the texture of the page, made on first use, to GL_TEXTURE_2D,
    // with what was stored in it since.
    void Bind(Format format, std::uint32_t page);
    // Whether the page's texture holds all that was stored in it, so that
    // binding it again would upload nothing.
    bool IsUploaded(Format format, std::uint32_t page) const;

    // Where painters build the quads they send, reused by every draw.
    std::vector<float>& QuadScratch() { return Scratch; }

    // How many glyphs have been rasterised so far, and how many are held.
    std::size_t RasterisedCount() const { return Rasterised; }
    std::size_t GlyphCount() const { return Index.size(); }
    // The face at the size its glyphs show at a content scale, kept open
    // for the few scales of each face drawn last, and for the faces drawn
    // last of all (64, or more if one round draws more); null when it
    // cannot be opened at that size (said once on standard error).
    const FontFace* DeviceFace(const FontFace& face, float scale);
    std::size_t DeviceFaceCount() const { return ScaledFaces.size(); }

private:
    // A row of the packing, as tall as its first glyph.
    struct Shelf {
        int Y;
        int Height;
        int X;
    };
    struct Region {
        int X;
        int Y;
        int Width;
        int Height;
    };
    struct Page {
        std::vector<unsigned char> Pixels;
        std::vector<Shelf> Shelves;
        unsigned Texture = 0;
        bool Stale = true;
        // What was stored since the texture was last uploaded.
        std::vector<Region> Pending;
    };
    // The pages of one format, all of one side.
    struct Book {
        int Side;
        std::vector<Page> Pages;
    };
    struct ScaledFace {
        std::shared_ptr<FontFace> Face;
        std::uint64_t LastUse;
    };

    Book& BookOf(Format format) { return Books[static_cast<std::size_t>(format)]; }
    const Book& BookOf(Format format) const { return Books[static_cast<std::size_t>(format)]; }
    // Finds room for the image in a page of its format, growing, evicting
    // or adding a page as it must.
    void Place(const GlyphImage& image, Entry& entry);
    bool PlaceIn(Book& book, int width, int height, Entry& entry);
    bool PlaceOnPage(Book& book, std::uint32_t page, int width, int height, Entry& entry);
    void Grow(Format format);
    void AddPage(Format format);
    // Keeps the glyphs of the format from the latest rounds that fill at
    // most half its pages, and every glyph of this round, and packs them
    // anew.
    void Evict(Format format);
    void Store(std::uint64_t key, const Entry& entry, const unsigned char* rows, int pitch);
    void Copy(const Entry& entry, const unsigned char* rows, int pitch);
    void DropScaledFacesBeyond(std::uint64_t serial, std::size_t kept);
    void DropLeastDrawnScaledFaces(std::size_t kept);

    int Largest = 2048;
    std::uint64_t Round = 0;
    std::uint64_t RoundPass = 0;
    std::uint64_t Moves = 0;
    std::size_t Rasterised = 0;
    std::array<Book, 2> Books;
    std::vector<Entry> Entries;
    std::vector<std::uint64_t> Keys;
    // From face serial and glyph index to the entry.
    std::unordered_map<std::uint64_t, std::size_t> Index;
    // Reused for every glyph rasterised, and every label drawn.
    GlyphImage Image;
    std::vector<float> Scratch;
    std::map<std::pair<std::uint64_t, float>, ScaledFace> ScaledFaces;
};

}  // namespace Implementation
}  // namespace mox::GUI

#endif
