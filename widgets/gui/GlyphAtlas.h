#ifndef MOX_GUI_GLYPHATLAS_H
#define MOX_GUI_GLYPHATLAS_H

#include <gui/Export.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mox::GUI {

class Application;

namespace Implementation {

class FontFace;

// The glyphs an application has drawn, each rasterised once by FreeType
// (hinted, 8-bit coverage) at the size it is shown in device pixels, packed
// into one alpha texture. The texture starts small and doubles while it may;
// past its largest side the glyphs least recently drawn are evicted to make
// room. It lives with the application (Of) and belongs to the OpenGL
// context the application draws in: its calls need that context current.
class MOX_GUI_API GlyphAtlas {
public:
    // A glyph's bitmap in the texture, and where it stands from the glyph's
    // origin (Left to the right, Top up), in device pixels.
    struct Entry {
        int X;
        int Y;
        int Width;
        int Height;
        int Left;
        int Top;
        std::uint64_t LastUse;
    };
    static constexpr std::size_t Missing = std::numeric_limits<std::size_t>::max();

    // The atlas of the application, made on first use.
    static GlyphAtlas& Of(Application& app);

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The largest side the texture grows to, in pixels (2048 by default);
    // a smaller one evicts at once what does not fit.
    void SetMaximumSide(int side);
    int MaximumSide() const;
    int Side() const;

    // A new round of drawing: glyphs found or touched during it are the
    // last to be evicted, and never within it.
    void BeginUse();
    // The glyph of the face (at its device pixel size), rasterised and
    // uploaded the first time; Missing when even an emptied atlas has no
    // room for it. An index holds until Generation changes.
    std::size_t Find(const FontFace& face, unsigned glyph);
    const Entry& At(std::size_t index) const { return Entries[index]; }
    void Touch(std::size_t index) { Entries[index].LastUse = Round; }
    // Moves whenever places or the texture's side change (growth,
    // eviction), so that cached quads are built again.
    std::uint64_t Generation() const { return Moves; }

    // Binds the texture, made on first use, to GL_TEXTURE_2D.
    void Bind();

    // How many glyphs have been rasterised so far, and how many are held.
    std::size_t RasterisedCount() const { return Rasterised; }
    std::size_t GlyphCount() const { return Index.size(); }
    // The face at the size its glyphs show at a content scale, kept open.
    const FontFace& DeviceFace(const FontFace& face, float scale);

private:
    // A row of the packing, as tall as its first glyph.
    struct Shelf {
        int Y;
        int Height;
        int X;
    };

    bool Place(int width, int height, int& x, int& y);
    void Grow();
    // Keeps the glyphs of the latest rounds that fill at most half the
    // texture, and packs them anew.
    void Evict();
    void Store(std::uint64_t key, Entry entry, const unsigned char* rows, int pitch);
    void Copy(const unsigned char* rows, int pitch, int width, int height, int x, int y);

    int Largest = 2048;
    int CurrentSide = 256;
    std::uint64_t Round = 0;
    std::uint64_t Moves = 0;
    std::size_t Rasterised = 0;
    unsigned Texture = 0;
    bool TextureStale = true;
    // The texture's contents, kept to grow and repack it.
    std::vector<unsigned char> Pixels;
    std::vector<Shelf> Shelves;
    std::vector<Entry> Entries;
    std::vector<std::uint64_t> Keys;
    // From face serial and glyph index to the entry.
    std::unordered_map<std::uint64_t, std::size_t> Index;
    // Glyphs stored since the texture was last uploaded.
    std::vector<std::size_t> Pending;
    std::map<std::pair<std::uint64_t, float>, std::shared_ptr<FontFace>> ScaledFaces;
};

}  // namespace Implementation
}  // namespace mox::GUI

#endif
