/*
 * Keeps rasterised glyphs packed on square pages, one book of pages per format, each page held
 * both as pixels in memory and as an OpenGL texture. Find hands out an entry's index, rasterising,
 * placing and storing the glyph on a miss; Bind later uploads what changed. When a page is full,
 * Place grows it, then evicts, then adds a page. BeginUse sets the round that glyphs and scaled
 * faces are stamped with, and eviction spares the latest. Eviction renumbers the entries, so
 * indexes and positions taken before Moves changes no longer hold.
 */
#include <gui/GlyphAtlas.h>

#include <gui/Application.h>
#include <gui/FontFace.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace mox::GUI::Implementation {

namespace {

// Space left around each glyph, so that no neighbour shows at its edges.
constexpr int Padding = 1;
constexpr int SmallestSide = 16;
constexpr int FirstSide = 256;
// A program shows a face at a few content scales at once at most (windows
// on screens of different densities); more stay open only while drawn.
constexpr std::size_t ScalesPerFace = 4;
// And faces whose fonts are gone would stay open: beyond this many, those
// drawn least recently close (unless drawn in this round).
constexpr std::size_t MostScaledFaces = 64;

// Face serial in the upper half, glyph in the lower: serial 3 and glyph 5 give 3 * 2^32 + 5.
// Serials are not reused, so a closed face's entries never answer for a newer face, as long as
// serials stay below 2^32.
std::uint64_t KeyOf(const FontFace& face, unsigned glyph)
{
    return (face.Serial() << 32U) | glyph;
}

std::size_t BytesPerTexel(GlyphAtlas::Format format)
{
    return format == GlyphAtlas::Format::Colour ? 4 : 1;
}

// Counts the padding, as PlaceOnPage does: a glyph of 10 by 12 costs 11 * 13 = 143 texels.
long AreaOf(const GlyphAtlas::Entry& entry)
{
    return entry.Width == 0 ? 0 : static_cast<long>(entry.Width + Padding) * (entry.Height + Padding);
}

}  // namespace

GlyphAtlas& GlyphAtlas::Of(Application& app)
{
    // Only the address matters: it is unique in the process and so names the atlas's slot in the
    // application.
    static const char key = 0;
    std::shared_ptr<void>& slot = app.Extension(&key);
    if (!slot) {
        // The shared_ptr<void> remembers how to destroy a GlyphAtlas, so the textures go when the
        // slot is released.
        slot = std::make_shared<GlyphAtlas>();
    }
    return *static_cast<GlyphAtlas*>(slot.get());
}

GlyphAtlas::GlyphAtlas() : Books{{{FirstSide, {}}, {FirstSide, {}}}}
{
}

// Deleting textures needs the OpenGL context they belong to to be current, so the atlas must go
// before that context does.
GlyphAtlas::~GlyphAtlas()
{
    for (const Book& book : Books) {
        for (const Page& page : book.Pages) {
            if (page.Texture != 0) {
                glDeleteTextures(1, &page.Texture);
            }
        }
    }
}

void GlyphAtlas::SetMaximumSide(int side)
{
    Largest = std::max(side, SmallestSide);
    for (const Format format : {Format::Coverage, Format::Colour}) {
        // Lowering the limit repacks a larger book at once; raising it changes nothing until Place
        // next needs room.
        if (BookOf(format).Side > Largest) {
            Evict(format);
        }
    }
}

int GlyphAtlas::MaximumSide() const
{
    return Largest;
}

int GlyphAtlas::Side(Format format) const
{
    return std::min(BookOf(format).Side, Largest);
}

std::size_t GlyphAtlas::PageCount(Format format) const
{
    return BookOf(format).Pages.size();
}

// Calls with the same non-zero pass share a round, while 0 always starts a new one: after pass 3,
// the calls 7, 7, 0, 0 start three rounds.
void GlyphAtlas::BeginUse(std::uint64_t pass)
{
    if (pass == 0 || pass != RoundPass) {
        ++Round;
        RoundPass = pass;
    }
}

// A miss may evict and so renumber entries: an index from an earlier call holds only while Moves
// is unchanged.
std::size_t GlyphAtlas::Find(const FontFace& face, unsigned glyph)
{
    const std::uint64_t key = KeyOf(face, glyph);
    const auto found = Index.find(key);
    if (found != Index.end()) {
        Touch(found->second);
        return found->second;
    }
    ++Rasterised;
    // The limit leaves room for the padding: with a largest side of 256 an image may measure 255.
    Rasterise(face, glyph, Largest - Padding, Image);
    Entry entry{0, 0, Image.Width, Image.Height, Image.Left, Image.Top, Image.Scale, Image.Kind, 0, Round};
    // A glyph with nothing to draw (a space) takes no room.
    if (entry.Width > 0 && entry.Height > 0) {
        Place(Image, entry);
    } else {
        // Still stored below, so that the next Find hits instead of rasterising the space again.
        entry.Width = entry.Height = 0;
    }
    // Stored only after Place, which may evict and rebuild Entries; the new entry is then last, at
    // the index returned.
    Store(key, entry, Image.Pixels.data(), entry.Width * Image.BytesPerPixel());
    return Entries.size() - 1;
}

// Every image fits an empty page of the largest side, since Rasterise
// keeps it within that.
void GlyphAtlas::Place(const GlyphImage& image, Entry& entry)
{
    Book& book = BookOf(image.Kind);
    if (book.Pages.empty()) {
        AddPage(image.Kind);
    }
    if (PlaceIn(book, image.Width, image.Height, entry)) {
        return;
    }
    // Growing comes first because it keeps entries and their texel positions. It serves a single
    // page only, since Grow carries over just the front one.
    while (book.Pages.size() == 1 && book.Side < Largest) {
        Grow(image.Kind);
        if (PlaceIn(book, image.Width, image.Height, entry)) {
            return;
        }
    }
    // Frees nothing when all the glyphs were drawn in this round, and may leave no page at all; a
    // new page covers both cases.
    Evict(image.Kind);
    if (PlaceIn(book, image.Width, image.Height, entry)) {
        return;
    }
    AddPage(image.Kind);
    PlaceIn(book, image.Width, image.Height, entry);
}

bool GlyphAtlas::PlaceIn(Book& book, int width, int height, Entry& entry)
{
    for (std::uint32_t page = 0; page < book.Pages.size(); ++page) {
        if (PlaceOnPage(book, page, width, height, entry)) {
            return true;
        }
    }
    return false;
}

// A shelf whose height suits the glyph and has room, or a new one below.
bool GlyphAtlas::PlaceOnPage(Book& book, std::uint32_t page, int width, int height, Entry& entry)
{
    std::vector<Shelf>& shelves = book.Pages[page].Shelves;
    const int side = std::min(book.Side, Largest);
    const int w = width + Padding;
    const int h = height + Padding;
    entry.Page = page;
    for (Shelf& shelf : shelves) {
        // The upper bound keeps small glyphs from wasting tall shelves: a padded height of 20
        // accepts shelves from 20 to 32.
        if (shelf.Height >= h && shelf.Height <= h + h / 2 + 2 && shelf.X + w <= side) {
            entry.X = shelf.X;
            entry.Y = shelf.Y;
            shelf.X += w;
            return true;
        }
    }
    // Shelves stack without gaps, so the last one's bottom is the first free row. On an empty page
    // a glyph of 10 by 12 opens a shelf of height 13, and the next such glyph goes at X 11.
    const int top = shelves.empty() ? 0 : shelves.back().Y + shelves.back().Height;
    if (top + h > side || w > side) {
        return false;
    }
    shelves.push_back({top, h, w});
    entry.X = 0;
    entry.Y = top;
    return true;
}

void GlyphAtlas::Grow(Format format)
{
    Book& book = BookOf(format);
    const int side = std::min(book.Side * 2, Largest);
    if (!book.Pages.empty()) {
        Page& page = book.Pages.front();
        const std::size_t bytes = BytesPerTexel(format);
        std::vector<unsigned char> grown(static_cast<std::size_t>(side) * side * bytes, 0);
        // Row by row, because the stride changes: in a coverage page going from 256 to 512, row 1
        // moves from byte 256 to byte 512.
        for (int row = 0; row < book.Side; ++row) {
            std::memcpy(&grown[static_cast<std::size_t>(row) * side * bytes],
                        &page.Pixels[static_cast<std::size_t>(row) * book.Side * bytes], book.Side * bytes);
        }
        page.Pixels = std::move(grown);
        page.Stale = true;
    }
    book.Side = side;
    // Texel positions stay, but texture coordinates do not: X 128 is 0.5 of a side of 256 and 0.25
    // of 512.
    ++Moves;
}

void GlyphAtlas::AddPage(Format format)
{
    Book& book = BookOf(format);
    book.Side = std::min(book.Side, Largest);
    Page page;
    page.Pixels.assign(static_cast<std::size_t>(book.Side) * book.Side * BytesPerTexel(format), 0);
    book.Pages.push_back(std::move(page));
}

// Keeps the most recently used glyphs up to half the pages' area, plus those of this round
// whatever they take, and packs them anew from the old pixels without rasterising. One page of 256
// gives a budget of 32,768 texels, or 229 older glyphs of 143 each.
void GlyphAtlas::Evict(Format format)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].Kind == format) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return Entries[a].LastUse > Entries[b].LastUse; });
    Book& book = BookOf(format);
    const int side = std::min(book.Side, Largest);
    const long budget =
        static_cast<long>(side) * side * static_cast<long>(std::max<std::size_t>(book.Pages.size(), 1)) / 2;
    long used = 0;
    std::vector<std::size_t> kept;
    for (const std::size_t i : order) {
        used += AreaOf(Entries[i]);
        // Stopping here loses no glyph of this round, since the order puts them all first.
        if (used > budget && Entries[i].LastUse != Round) {
            break;
        }
        kept.push_back(i);
    }
    // Tall glyphs first pack best on shelves.
    std::stable_sort(kept.begin(), kept.end(),
                     [this](std::size_t a, std::size_t b) { return Entries[a].Height > Entries[b].Height; });

    // The other format's glyphs keep their places; this one's are packed
    // anew into pages that take over the old ones' textures.
    std::vector<Page> old = std::move(book.Pages);
    // The old pixels are laid out with this stride, which may differ from the new side.
    const int oldSide = book.Side;
    const std::vector<Entry> oldEntries = std::move(Entries);
    const std::vector<std::uint64_t> oldKeys = std::move(Keys);
    book.Side = side;
    book.Pages.clear();
    Entries.clear();
    Keys.clear();
    Index.clear();
    for (std::size_t i = 0; i < oldEntries.size(); ++i) {
        if (oldEntries[i].Kind != format) {
            Index.emplace(oldKeys[i], Entries.size());
            Entries.push_back(oldEntries[i]);
            Keys.push_back(oldKeys[i]);
        }
    }
    const std::size_t bytes = BytesPerTexel(format);
    for (const std::size_t i : kept) {
        Entry entry = oldEntries[i];
        const unsigned char* rows = nullptr;
        if (entry.Width > 0) {
            // Taken before PlaceIn, which overwrites the entry's page and position.
            rows = &old[entry.Page].Pixels[(static_cast<std::size_t>(entry.Y) * oldSide + entry.X) * bytes];
            if (!PlaceIn(book, entry.Width, entry.Height, entry)) {
                // A lowered limit can leave a glyph too large for any page; it is forgotten, and
                // the next Find rasterises it to the new limit.
                if (entry.Width + Padding > side || entry.Height + Padding > side) {
                    continue;
                }
                AddPage(format);
                PlaceIn(book, entry.Width, entry.Height, entry);
            }
        }
        Store(oldKeys[i], entry, rows, oldSide * static_cast<int>(bytes));
    }
    for (std::size_t page = 0; page < book.Pages.size(); ++page) {
        // The whole page is uploaded at the next Bind, which makes the regions queued by Store
        // needless.
        book.Pages[page].Stale = true;
        book.Pages[page].Pending.clear();
        if (page < old.size()) {
            // The swap leaves the old page with 0 or an unneeded texture, so the loop below
            // deletes just those not taken over.
            std::swap(book.Pages[page].Texture, old[page].Texture);
        }
    }
    for (const Page& unused : old) {
        if (unused.Texture != 0) {
            glDeleteTextures(1, &unused.Texture);
        }
    }
    ++Moves;
}

// Expects an entry already placed and a key not yet indexed. Entries and Keys stay parallel, which
// Evict relies on to index the survivors again.
void GlyphAtlas::Store(std::uint64_t key, const Entry& entry, const unsigned char* rows, int pitch)
{
    if (entry.Width > 0) {
        Copy(entry, rows, pitch);
        BookOf(entry.Kind).Pages[entry.Page].Pending.push_back({entry.X, entry.Y, entry.Width, entry.Height});
    }
    Index.emplace(key, Entries.size());
    Entries.push_back(entry);
    Keys.push_back(key);
}

void GlyphAtlas::Copy(const Entry& entry, const unsigned char* rows, int pitch)
{
    Book& book = BookOf(entry.Kind);
    std::vector<unsigned char>& pixels = book.Pages[entry.Page].Pixels;
    const std::size_t bytes = BytesPerTexel(entry.Kind);
    const std::size_t stride = static_cast<std::size_t>(book.Side) * bytes;
    // The padding is not written: it keeps the zeros the page was made with.
    for (int row = 0; row < entry.Height; ++row) {
        std::memcpy(&pixels[(static_cast<std::size_t>(entry.Y) + row) * stride + entry.X * bytes],
                    rows + static_cast<long>(row) * pitch, entry.Width * bytes);
    }
}

void GlyphAtlas::Bind(Format format, std::uint32_t page)
{
    Book& book = BookOf(format);
    Page& held = book.Pages[page];
    if (held.Texture == 0) {
        glGenTextures(1, &held.Texture);
        held.Stale = true;
    }
    glBindTexture(GL_TEXTURE_2D, held.Texture);
    if (!held.Stale && held.Pending.empty()) {
        return;
    }
    const GLenum layout = format == Format::Colour ? GL_RGBA : GL_ALPHA;
    // Saves the caller's unpack settings, restored by the pop below.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the page's side as row length, a region is read straight out of the page's pixels,
    // without a copy.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, book.Side);
    if (held.Stale) {
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, format == Format::Colour ? GL_RGBA8 : GL_ALPHA8, book.Side, book.Side, 0, layout,
                     GL_UNSIGNED_BYTE, held.Pixels.data());
    } else {
        const std::size_t bytes = BytesPerTexel(format);
        for (const Region& region : held.Pending) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, region.X, region.Y, region.Width, region.Height, layout, GL_UNSIGNED_BYTE,
                            &held.Pixels[(static_cast<std::size_t>(region.Y) * book.Side + region.X) * bytes]);
        }
    }
    glPopClientAttrib();
    held.Stale = false;
    held.Pending.clear();
}

bool GlyphAtlas::IsUploaded(Format format, std::uint32_t page) const
{
    const Page& held = BookOf(format).Pages[page];
    return held.Texture != 0 && !held.Stale && held.Pending.empty();
}

// Opens the face at its size times the scale, so 12 pixels at 1.5 gives 18. Null when that cannot
// be opened, and the null is remembered too, so the file is not tried at each draw. The atlas
// holds the face: a later call may close it, so the pointer should not be kept.
const FontFace* GlyphAtlas::DeviceFace(const FontFace& face, float scale)
{
    if (scale == 1) {
        return &face;
    }
    const std::pair<std::uint64_t, float> key{face.Serial(), scale};
    auto found = ScaledFaces.find(key);
    if (found == ScaledFaces.end()) {
        // One less than the limit, to leave room for the face about to be added. This drop does
        // not spare scales drawn in this round, as the next one does.
        DropScaledFacesBeyond(face.Serial(), ScalesPerFace - 1);
        DropLeastDrawnScaledFaces(MostScaledFaces - 1);
        found =
            ScaledFaces
                .emplace(key, ScaledFace{FontFace::TryOpen(face.Path(), face.Index(), face.PixelSize() * scale), Round})
                .first;
    }
    found->second.LastUse = Round;
    return found->second.Face.get();
}

// Keeps the face's scales drawn last, kept of them.
void GlyphAtlas::DropScaledFacesBeyond(std::uint64_t serial, std::size_t kept)
{
    std::vector<decltype(ScaledFaces)::iterator> scales;
    // The map sorts by serial and then scale, so minus infinity lands on the face's first scale.
    for (auto it = ScaledFaces.lower_bound({serial, -std::numeric_limits<float>::infinity()});
         it != ScaledFaces.end() && it->first.first == serial; ++it) {
        scales.push_back(it);
    }
    if (scales.size() <= kept) {
        return;
    }
    std::sort(scales.begin(), scales.end(), [](auto a, auto b) { return a->second.LastUse > b->second.LastUse; });
    for (std::size_t i = kept; i < scales.size(); ++i) {
        // Erasing from a map leaves its other iterators valid, so those collected can be erased in
        // turn.
        ScaledFaces.erase(scales[i]);
    }
}

// Closes the faces drawn least recently, but none drawn in this round,
// until kept are left.
void GlyphAtlas::DropLeastDrawnScaledFaces(std::size_t kept)
{
    if (ScaledFaces.size() <= kept) {
        return;
    }
    std::vector<decltype(ScaledFaces)::iterator> faces;
    for (auto it = ScaledFaces.begin(); it != ScaledFaces.end(); ++it) {
        if (it->second.LastUse != Round) {
            faces.push_back(it);
        }
    }
    std::sort(faces.begin(), faces.end(), [](auto a, auto b) { return a->second.LastUse < b->second.LastUse; });
    // More than kept may remain when too few faces are from earlier rounds.
    for (auto face = faces.begin(); face != faces.end() && ScaledFaces.size() > kept; ++face) {
        ScaledFaces.erase(*face);
    }
}

}  // namespace mox::GUI::Implementation
