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
//
// A face made of bitmaps alone (a colour emoji font, a pixel font) is opened
// at its strike nearest to the size asked, and its bitmaps and metrics are
// scaled from there to that size.
class MOX_GUI_API FontFace {
public:
    // The sizes FreeType and HarfBuzz measure: from 1/64 of a pixel, their
    // unit, to 65,535 pixels, FreeType's largest.
    static constexpr float SmallestPixelSize = 1.0f / 64;
    static constexpr float LargestPixelSize = 65535;

    // Throws std::invalid_argument for a pixel size outside those, or not a
    // number.
    static void RequireMeasurableSize(float pixelSize);
    // Throws as RequireMeasurableSize does, and std::runtime_error naming
    // the path when the file is missing, holds no font, or cannot be shown
    // at that size.
    static std::shared_ptr<FontFace> Open(const std::string& path, int index, float pixelSize);
    // Open for a face that text may do without (a fallback, a face at a
    // content scale): null when it cannot be opened, which is said once per
    // face on standard error.
    static std::shared_ptr<FontFace> TryOpen(const std::string& path, int index, float pixelSize);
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

    // How much the face's bitmaps grow to show at its pixel size: 1 for
    // outlines, the size asked over the strike's for a face of bitmaps.
    float BitmapScale() const { return StrikeScale; }

    // The face's glyph for the character, 0 when it has none.
    unsigned GlyphIndex(char32_t character) const;
    bool HasCharacter(char32_t character) const { return GlyphIndex(character) != 0; }

    FT_FaceRec_* FreeTypeFace() const { return Face; }
    hb_font_t* HarfBuzzFont() const { return Shaper; }

private:
    FontFace(std::string path, int index, float pixelSize);
    bool SetSize(float pixelSize);

    std::string File;
    int FaceIndex;
    float Size;
    std::uint64_t Number;
    float StrikeScale = 1;
    // Shared by every face, and released after the last.
    std::shared_ptr<FT_LibraryRec_> FreeType;
    FT_FaceRec_* Face = nullptr;
    hb_font_t* Shaper = nullptr;
};

}  // namespace mox::GUI::Implementation

#endif
