#include <gui/Font.h>

#include <gui/FontFace.h>

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mox::GUI {

namespace Implementation {

// The place in a chain of each character sought so far, for all of
// Unicode: a table of pages of 256 characters, each made when a character
// in it is first sought, since text keeps to a few blocks.
class FacePlaces {
public:
    // The place kept for the character, or the one seek finds, then kept;
    // the font's own face for what lies past Unicode.
    template <class Seek>
    std::size_t Find(char32_t character, Seek seek)
    {
        if (character > LastCharacter) {
            return 0;
        }
        if (const std::uint8_t place = (*this)[character]; place != Unknown) {
            return place;
        }
        const std::size_t found = seek();
        if (found < Unknown) {
            (*this)[character] = static_cast<std::uint8_t>(found);
        }
        return found;
    }

private:
    static constexpr char32_t LastCharacter = 0x10FFFF;
    static constexpr std::uint8_t Unknown = 0xFF;
    static constexpr unsigned PageBits = 8;
    static constexpr std::size_t PageSize = std::size_t{1} << PageBits;
    using Page = std::array<std::uint8_t, PageSize>;

    std::uint8_t& operator[](char32_t character)
    {
        const std::size_t page = character >> PageBits;
        if (page >= Pages.size()) {
            Pages.resize(page + 1);
        }
        std::unique_ptr<Page>& held = Pages[page];
        if (!held) {
            held = std::make_unique<Page>();
            held->fill(Unknown);
        }
        return (*held)[character & (PageSize - 1)];
    }

    std::vector<std::unique_ptr<Page>> Pages;
};

// What the copies of a Font share: its faces, in the order they are tried.
struct FontChain {
    float PixelSize;
    // The family asked of fontconfig, which fallbacks are sought near.
    std::string Family;
    std::vector<std::shared_ptr<FontFace>> Faces;
    // Characters that no face of the system offered at this size gave, so
    // they are not sought again.
    std::unordered_set<char32_t> Missing;
    // A table beats asking every face for every character; emoji shown as
    // emoji are sought apart, in colour first.
    FacePlaces Places;
    FacePlaces EmojiPlaces;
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
Pattern PatternFor(const std::string& family, FcCharSet* characters, const char* language = nullptr)
{
    Pattern pattern(FcPatternCreate());
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    if (characters != nullptr) {
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
    }
    if (language != nullptr) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Characters that no font of the system covers: asking fontconfig again for
// them, for every chain, would cost a sort of every font each time.
std::unordered_set<char32_t>& CoveredByNoFont()
{
    static std::unordered_set<char32_t> characters;
    return characters;
}

// The face in the file, at the index, that a matched pattern names; a
// fallback's face is one that text may do without (FontFace::TryOpen).
enum class Need { Required, Fallback };
std::shared_ptr<FontFace> OpenMatch(FcPattern* match, float pixelSize, Need need)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const std::string path = reinterpret_cast<const char*>(file);
    return need == Need::Required ? FontFace::Open(path, index, pixelSize) : FontFace::TryOpen(path, index, pixelSize);
}

// The place in the chain of a face of the same file and index, or none.
std::optional<std::size_t> PlaceIn(const FontChain& chain, const FontFace& face)
{
    for (std::size_t place = 0; place < chain.Faces.size(); ++place) {
        const FontFace& held = *chain.Faces[place];
        if (held.Path() == face.Path() && held.Index() == face.Index()) {
            return place;
        }
    }
    return std::nullopt;
}

// Pango's language for emoji, which fontconfig's rules rank colour emoji
// fonts first for.
constexpr const char* EmojiLanguage = "und-zsye";

// The first font fontconfig ranks for the family (and the language, when
// given) that has the character and that takes says it takes, or null.
template <class Takes>
std::shared_ptr<FontFace> FirstRanked(const FontChain& chain, char32_t character, const char* language, Takes takes)
{
    if (CoveredByNoFont().count(character) != 0) {
        return nullptr;
    }
    CharSet characters(FcCharSetCreate());
    FcCharSetAddChar(characters.get(), character);
    Pattern pattern = PatternFor(chain.Family, characters.get(), language);
    FcResult result = FcResultNoMatch;
    FontSet fonts(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    if (!fonts) {
        return nullptr;
    }
    bool covered = false;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            FcCharSetHasChar(charset, character) == FcFalse) {
            continue;
        }
        covered = true;
        std::shared_ptr<FontFace> face = OpenMatch(fonts->fonts[i], chain.PixelSize, Need::Fallback);
        if (face && face->HasCharacter(character) && takes(*face)) {
            return face;
        }
    }
    if (!covered) {
        CoveredByNoFont().insert(character);
    }
    return nullptr;
}

// A fallback is a face not in the chain yet.
std::shared_ptr<FontFace> FallbackFor(const FontChain& chain, char32_t character)
{
    return FirstRanked(chain, character, nullptr,
                       [&chain](const FontFace& face) { return !PlaceIn(chain, face).has_value(); });
}

}  // namespace

Font::Font(std::shared_ptr<Implementation::FontChain> chain) : Chain(std::move(chain))
{
}

Font Font::Load(const std::string& path, float pixelSize)
{
    FontFace::RequireMeasurableSize(pixelSize);
    auto chain = std::make_shared<FontChain>();
    chain->PixelSize = pixelSize;
    chain->Faces.push_back(FontFace::Open(path, 0, pixelSize));
    return Font(std::move(chain));
}

Font Font::Find(const std::string& family, float pixelSize)
{
    FontFace::RequireMeasurableSize(pixelSize);
    Pattern pattern = PatternFor(family, nullptr);
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    std::shared_ptr<FontFace> face = match ? OpenMatch(match.get(), pixelSize, Need::Required) : nullptr;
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
    return Chain->Places.Find(character, [&] { return SeekFace(character); });
}

std::size_t Font::EmojiFaceFor(char32_t character) const
{
    return Chain->EmojiPlaces.Find(character, [&] { return SeekEmojiFace(character); });
}

std::size_t Font::SeekEmojiFace(char32_t character) const
{
    const std::shared_ptr<FontFace> emoji =
        FirstRanked(*Chain, character, EmojiLanguage, [](const FontFace&) { return true; });
    if (!emoji) {
        return FaceFor(character);
    }
    if (const std::optional<std::size_t> held = PlaceIn(*Chain, *emoji)) {
        return *held;
    }
    Chain->Faces.push_back(emoji);
    return Chain->Faces.size() - 1;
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
