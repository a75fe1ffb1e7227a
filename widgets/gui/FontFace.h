#ifndef MOX_GUI_FONTFACE_H
#define MOX_GUI_FONTFACE_H

#include <gui/Export.h>

#include <cstdint>
#include <memory>
#include <string>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace mox::GUI::Implementation {

// One face of a font file at one pixel size: the FreeType face that
// rasterises it and the HarfBuzz font that shapes with it. Faces are shared:
// Open gives the face already open for the same file, index and size while
// anything still holds it.
class MOX_GUI_API FontFace {
public:
    // Throws std::runtime_error naming the path when the file is missing or
    // holds no font.
    static std::shared_ptr<FontFace> Open(const std::string& path, int index, float pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return File; }
    int Index() const { return FaceIndex; }
    float PixelSize() const { return Size; }
    // A number no other face opened by this process carries.
    std::uint64_t Serial() const { return Number; }

    // In pixels: above and below the baseline (both positive), and from one
    // baseline to the next.
    float Ascent() const;
    float Descent() const;
    float LineHeight() const;

    // The face's glyph for the character, 0 when it has none.
    unsigned GlyphIndex(char32_t character) const;
    bool HasCharacter(char32_t character) const { return GlyphIndex(character) != 0; }

    FT_FaceRec_* FreeTypeFace() const { return Face; }
    hb_font_t* HarfBuzzFont() const { return Shaper; }

private:
    FontFace(std::string path, int index, float pixelSize);

    std::string File;
    int FaceIndex;
    float Size;
    std::uint64_t Number;
    // Shared by every face, and released after the last.
    std::shared_ptr<FT_LibraryRec_> FreeType;
    FT_FaceRec_* Face = nullptr;
    hb_font_t* Shaper = nullptr;
};

}  // namespace mox::GUI::Implementation

#endif
