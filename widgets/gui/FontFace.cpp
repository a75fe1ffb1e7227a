#include <gui/FontFace.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <exception>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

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

// Once per face: a face left out is left out wherever it would serve, and
// text falls back further or shows the missing-glyph box.
void ReportUnusable(const std::string& path, int index, const std::exception& error)
{
    static std::set<std::pair<std::string, int>> reported;
    if (reported.emplace(path, index).second) {
        std::cerr << "mox GUI: leaving out the font " << path << " (face " << index << "): " << error.what() << '\n';
    }
}

// The strike whose size is nearest to the one asked, the larger of two as
// near: a bitmap shrinks with less loss than it grows.
int NearestStrike(const FT_FaceRec_& face, float pixelSize)
{
    int nearest = 0;
    float distance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < face.num_fixed_sizes; ++i) {
        const float size = static_cast<float>(face.available_sizes[i].y_ppem) / 64.0f;
        const float off = std::fabs(size - pixelSize);
        if (off < distance || (off == distance && size > pixelSize)) {
            nearest = i;
            distance = off;
        }
    }
    return nearest;
}

}  // namespace

void FontFace::RequireMeasurableSize(float pixelSize)
{
    if (!(pixelSize >= SmallestPixelSize && pixelSize <= LargestPixelSize)) {
        throw std::invalid_argument("a font's pixel size must lie between 1/64 and 65535, not " +
                                    std::to_string(pixelSize));
    }
}

std::shared_ptr<FontFace> FontFace::Open(const std::string& path, int index, float pixelSize)
{
    RequireMeasurableSize(pixelSize);
    auto& faces = OpenFaces();
    const FaceKey key{path, index, pixelSize};
    const auto found = faces.find(key);
    if (found != faces.end()) {
        if (std::shared_ptr<FontFace> face = found->second.lock()) {
            return face;
        }
    }
    std::shared_ptr<FontFace> face(new FontFace(path, index, pixelSize));
    faces[key] = face;
    return face;
}

std::shared_ptr<FontFace> FontFace::TryOpen(const std::string& path, int index, float pixelSize)
{
    try {
        return Open(path, index, pixelSize);
    } catch (const std::runtime_error& error) {
        ReportUnusable(path, index, error);
    } catch (const std::invalid_argument& error) {
        ReportUnusable(path, index, error);
    }
    return nullptr;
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
    if (!SetSize(pixelSize)) {
        FT_Done_Face(Face);
        throw std::runtime_error("the font " + File + " has no size " + std::to_string(pixelSize));
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(File.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    Shaper = hb_font_create(face);
    hb_face_destroy(face);
    // HarfBuzz then measures in 26.6 pixels, as FreeType does.
    const int scale = static_cast<int>(std::lround(pixelSize * 64.0f));
    hb_font_set_scale(Shaper, scale, scale);
}

FontFace::~FontFace()
{
    hb_font_destroy(Shaper);
    FT_Done_Face(Face);
    // The entry is expired now; dropping it keeps the table to faces in use.
    auto& faces = OpenFaces();
    const auto found = faces.find(FaceKey{File, FaceIndex, Size});
    if (found != faces.end() && found->second.expired()) {
        faces.erase(found);
    }
}

// Outlines at the size in 26.6 fixed point at 72 dots per inch (pixelSize
// pixels per em); a face of bitmaps alone at its nearest strike.
bool FontFace::SetSize(float pixelSize)
{
    if (FT_IS_SCALABLE(Face) || Face->num_fixed_sizes == 0) {
        return FT_Set_Char_Size(Face, 0, std::lround(pixelSize * 64.0f), 72, 72) == 0;
    }
    const int strike = NearestStrike(*Face, pixelSize);
    if (FT_Select_Size(Face, strike) != 0) {
        return false;
    }
    StrikeScale = pixelSize / (static_cast<float>(Face->available_sizes[strike].y_ppem) / 64.0f);
    return true;
}

float FontFace::Ascent() const
{
    return static_cast<float>(Face->size->metrics.ascender) / 64.0f * StrikeScale;
}

float FontFace::Descent() const
{
    return -static_cast<float>(Face->size->metrics.descender) / 64.0f * StrikeScale;
}

float FontFace::LineHeight() const
{
    return static_cast<float>(Face->size->metrics.height) / 64.0f * StrikeScale;
}

unsigned FontFace::GlyphIndex(char32_t character) const
{
    return FT_Get_Char_Index(Face, character);
}

}  // namespace mox::GUI::Implementation
