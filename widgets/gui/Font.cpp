#include <gui/Font.h>

#include <gui/FontFace.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace mox::GUI {

namespace Implementation {

// What the copies of a Font share: its faces, in the order they are tried.
struct FontChain {
    float PixelSize;
    // The family asked of fontconfig, which fallbacks are sought near.
    std::string Family;
    std::vector<std::shared_ptr<FontFace>> Faces;
    // Characters that no face of the system has, so they are not sought again.
    std::unordered_set<char32_t> Missing;
    // The place found for each of the first characters, Unknown until sought:
    // most text is made of them, and a table beats asking every face.
    static constexpr std::uint8_t Unknown = 0xFF;
    static constexpr char32_t Tabled = 0x800;
    std::array<std::uint8_t, Tabled> Places;

    FontChain() { Places.fill(Unknown); }
};

}  // namespace Implementation

namespace {

using Implementation::FontChain;
using Implementation::FontFace;

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

// A pattern for the family (any when empty), with fontconfig's defaults.
Pattern PatternFor(const std::string& family, FcCharSet* characters)
{
    Pattern pattern(FcPatternCreate());
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    if (characters != nullptr) {
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The file and the face index that a matched pattern names.
std::shared_ptr<FontFace> OpenMatch(FcPattern* match, float pixelSize)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return FontFace::Open(reinterpret_cast<const char*>(file), index, pixelSize);
}

bool InChain(const FontChain& chain, const FontFace& face)
{
    for (const std::shared_ptr<FontFace>& held : chain.Faces) {
        if (held->Path() == face.Path() && held->Index() == face.Index()) {
            return true;
        }
    }
    return false;
}

// The first font fontconfig ranks for the family that has the character and
// is not in the chain yet, or null.
std::shared_ptr<FontFace> FallbackFor(const FontChain& chain, char32_t character)
{
    CharSet characters(FcCharSetCreate());
    FcCharSetAddChar(characters.get(), character);
    Pattern pattern = PatternFor(chain.Family, characters.get());
    FcResult result = FcResultNoMatch;
    FontSet fonts(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    if (!fonts) {
        return nullptr;
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        FcCharSet* covered = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch ||
            FcCharSetHasChar(covered, character) == FcFalse) {
            continue;
        }
        std::shared_ptr<FontFace> face = OpenMatch(fonts->fonts[i], chain.PixelSize);
        if (face && face->HasCharacter(character) && !InChain(chain, *face)) {
            return face;
        }
    }
    return nullptr;
}

// A size of no pixels, or none at all, draws nothing and measures nothing.
void RequireDrawableSize(float pixelSize)
{
    if (!(pixelSize > 0) || !std::isfinite(pixelSize)) {
        throw std::invalid_argument("a font's pixel size must be positive and finite, not " +
                                    std::to_string(pixelSize));
    }
}

}  // namespace

Font::Font(std::shared_ptr<Implementation::FontChain> chain) : Chain(std::move(chain))
{
}

Font Font::Load(const std::string& path, float pixelSize)
{
    RequireDrawableSize(pixelSize);
    auto chain = std::make_shared<FontChain>();
    chain->PixelSize = pixelSize;
    chain->Faces.push_back(FontFace::Open(path, 0, pixelSize));
    return Font(std::move(chain));
}

Font Font::Find(const std::string& family, float pixelSize)
{
    RequireDrawableSize(pixelSize);
    Pattern pattern = PatternFor(family, nullptr);
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    std::shared_ptr<FontFace> face = match ? OpenMatch(match.get(), pixelSize) : nullptr;
    if (!face) {
        throw std::runtime_error("fontconfig finds no font for the family " + family);
    }
    auto chain = std::make_shared<FontChain>();
    chain->PixelSize = pixelSize;
    chain->Family = family;
    chain->Faces.push_back(std::move(face));
    return Font(std::move(chain));
}

float Font::PixelSize() const
{
    return Chain->PixelSize;
}

float Font::Ascent() const
{
    return Chain->Faces.front()->Ascent();
}

float Font::Descent() const
{
    return Chain->Faces.front()->Descent();
}

float Font::LineHeight() const
{
    return Chain->Faces.front()->LineHeight();
}

std::size_t Font::FaceFor(char32_t character) const
{
    if (character >= FontChain::Tabled) {
        return SeekFace(character);
    }
    std::uint8_t& place = Chain->Places[character];
    if (place == FontChain::Unknown) {
        place = static_cast<std::uint8_t>(std::min<std::size_t>(SeekFace(character), FontChain::Unknown - 1));
    }
    return place;
}

std::size_t Font::SeekFace(char32_t character) const
{
    std::vector<std::shared_ptr<FontFace>>& faces = Chain->Faces;
    for (std::size_t place = 0; place < faces.size(); ++place) {
        if (faces[place]->HasCharacter(character)) {
            return place;
        }
    }
    if (Chain->Missing.count(character) != 0) {
        return 0;
    }
    std::shared_ptr<FontFace> fallback = FallbackFor(*Chain, character);
    if (!fallback) {
        Chain->Missing.insert(character);
        return 0;
    }
    faces.push_back(std::move(fallback));
    return faces.size() - 1;
}

std::size_t Font::FaceCount() const
{
    return Chain->Faces.size();
}

const Implementation::FontFace& Font::Face(std::size_t place) const
{
    return *Chain->Faces.at(place);
}

}  // namespace mox::GUI
