/*
 * Opens font faces and shares them through a process-wide table keyed by path, index and size.
 * Each face loads its file twice, into FreeType for metrics and glyph lookup and into HarfBuzz for
 * shaping, with both set to the same 26.6 scale. The table holds weak pointers, so a face closes
 * with its last holder, and every face keeps the FreeType library alive.
 */
#include <gui/FontFace.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace mox::GUI::Implementation {

namespace {

// The FreeType library, made on first use and kept while a face needs it.
std::shared_ptr<FT_LibraryRec_> Library()
{
    static std::weak_ptr<FT_LibraryRec_> shared;
    std::shared_ptr<FT_LibraryRec_> library = shared.lock();
    if (!library) {
        FT_Library handle = nullptr;
        if (FT_Init_FreeType(&handle) != 0) {
            throw std::runtime_error("FreeType cannot start");
        }
        // The deleter shuts FreeType down when the last face lets go; the weak pointer then
        // expires and the next call starts it again.
        library.reset(handle, FT_Done_FreeType);
        shared = library;
    }
    return library;
}

using FaceKey = std::tuple<std::string, int, float>;

std::map<FaceKey, std::weak_ptr<FontFace>>& OpenFaces()
{
    static std::map<FaceKey, std::weak_ptr<FontFace>> faces;
    return faces;
}

std::uint64_t NextSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& path, int index, float pixelSize)
{
    auto& faces = OpenFaces();
    const FaceKey key{path, index, pixelSize};
    const auto found = faces.find(key);
    if (found != faces.end()) {
        // An expired entry falls through, and the new face replaces it under the same key.
        if (std::shared_ptr<FontFace> face = found->second.lock()) {
            return face;
        }
    }
    std::shared_ptr<FontFace> face(new FontFace(path, index, pixelSize));
    faces[key] = face;
    return face;
}

FontFace::FontFace(std::string path, int index, float pixelSize)
    : File(std::move(path)),
      FaceIndex(index),
      Size(pixelSize),
      Number(NextSerial()),
      FreeType(Library())
{
    if (FT_New_Face(FreeType.get(), File.c_str(), index, &Face) != 0) {
        Face = nullptr;
        throw std::runtime_error("cannot open the font " + File);
    }
    // The size in 26.6 fixed point at 72 dots per inch: pixelSize pixels per em.
    if (FT_Set_Char_Size(Face, 0, std::lround(pixelSize * 64.0f), 72, 72) != 0) {
        // A constructor that throws never reaches the destructor, so the face is released by hand
        // here.
        FT_Done_Face(Face);
        throw std::runtime_error("the font " + File + " has no size " + std::to_string(pixelSize));
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(File.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    // The HarfBuzz face holds its own reference to the blob, as the font does to the face, so the
    // local ones are dropped.
    hb_blob_destroy(blob);
    Shaper = hb_font_create(face);
    hb_face_destroy(face);
    // HarfBuzz then measures in 26.6 pixels, as FreeType does.
    const int scale = static_cast<int>(std::lround(pixelSize * 64.0f));
    // A size of 12.5 pixels gives a scale of 800.
    hb_font_set_scale(Shaper, scale, scale);
}

FontFace::~FontFace()
{
    // FreeType, a member, is released after this body, so the library outlives the face closed
    // here.
    hb_font_destroy(Shaper);
    FT_Done_Face(Face);
}

float FontFace::Ascent() const
{
    return static_cast<float>(Face->size->metrics.ascender) / 64.0f;
}

float FontFace::Descent() const
{
    // FreeType gives the descender as negative below the baseline; -192 becomes 3 pixels.
    return -static_cast<float>(Face->size->metrics.descender) / 64.0f;
}

float FontFace::LineHeight() const
{
    return static_cast<float>(Face->size->metrics.height) / 64.0f;
}

unsigned FontFace::GlyphIndex(char32_t character) const
{
    return FT_Get_Char_Index(Face, character);
}

}  // namespace mox::GUI::Implementation
