#ifndef MOX_GUI_FONT_H
#define MOX_GUI_FONT_H

#include <gui/Export.h>

#include <cstddef>
#include <memory>
#include <string>

namespace mox::GUI {

namespace Implementation {
class FontFace;
struct FontChain;
}  // namespace Implementation

// A font at one pixel size, a cheap-to-copy handle: copies share the face
// and its fallback chain. The chain starts with the font's own face (place
// 0); a character that none of its faces has adds, the first time it is
// looked for, the face that fontconfig offers for it.
class MOX_GUI_API Font {
public:
    // The font in a file. Throws std::runtime_error naming the path when the
    // file is missing or is not a font.
    static Font Load(const std::string& path, float pixelSize);
    // The font that fontconfig matches for the family; an unknown family
    // gives the system's default sans-serif, as fontconfig does. Throws
    // std::runtime_error when the system has no font at all.
    // Both throw std::invalid_argument for a pixel size outside
    // FontFace::SmallestPixelSize to LargestPixelSize (1/64 to 65,535), or
    // not a number.
    static Font Find(const std::string& family, float pixelSize);

    float PixelSize() const;
    // In pixels, from the font's own face: above and below the baseline
    // (both positive), and from one baseline to the next.
    float Ascent() const;
    float Descent() const;
    float LineHeight() const;

    // The place in the fallback chain of the first face that has the
    // character, growing the chain when none has it yet; 0 when no face of
    // the system has it either (the font's own face then draws its
    // missing-glyph box).
    std::size_t FaceFor(char32_t character) const;
    // The place of the face that shows the character as an emoji, as Pango
    // picks it: the first font fontconfig ranks for the family and the
    // emoji language ("und-zsye"), which puts colour emoji fonts first,
    // that has it; FaceFor's when no font does.
    std::size_t EmojiFaceFor(char32_t character) const;
    // The faces looked up so far; place 0 is the font's own face.
    std::size_t FaceCount() const;
    const Implementation::FontFace& Face(std::size_t place) const;

    // Whether both handles share one font.
    bool operator==(const Font& other) const { return Chain == other.Chain; }
    bool operator!=(const Font& other) const { return Chain != other.Chain; }

private:
    explicit Font(std::shared_ptr<Implementation::FontChain> chain);
    std::size_t SeekFace(char32_t character) const;
    std::size_t SeekEmojiFace(char32_t character) const;

    std::shared_ptr<Implementation::FontChain> Chain;
};

}  // namespace mox::GUI

#endif
