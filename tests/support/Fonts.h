#ifndef MOX_GUI_TESTS_FONTS_H
#define MOX_GUI_TESTS_FONTS_H

#include <fstream>

// The fonts the text tests use, from Debian's packages (scripts/install-deps.sh).
namespace mox::GUI::Testing::Fonts {

// fonts-dejavu-core: Latin, Greek, Cyrillic, Arabic and Hebrew.
inline constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// fonts-droid-fallback: CJK.
inline constexpr const char* DroidSansFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
// fonts-lohit-deva: Devanagari.
inline constexpr const char* LohitDevanagari = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
// fonts-wqy-zenhei: CJK outlines (face 0), and "WenQuanYi Zen Hei Sharp"
// (face 2), with 1-bit strikes from 12 to 16 pixels.
inline constexpr const char* WenQuanYiZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
// fonts-noto-color-emoji: colour bitmaps (CBDT) at one strike of 109 pixels.
inline constexpr const char* NotoColorEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// fonts-terminus-otb: 1-bit bitmaps alone, in strikes from 12 to 32 pixels.
inline constexpr const char* Terminus = "/usr/share/fonts/opentype/terminus/terminus-normal.otb";

// Whether the file is there; the tests that need one that is not say so and
// skip (CI installs them all).
inline bool Installed(const char* path)
{
    return std::ifstream(path).good();
}

// fonts-linuxlibertine: Latin ligatures with carets in the font's GDEF
// table. The tests that need it skip where it is missing.
inline constexpr const char* LinuxLibertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";

}  // namespace mox::GUI::Testing::Fonts

// Skips the test when the font is missing, naming its package.
#define MOXGUI_REQUIRE_FONT(path, package)                                                                             \
    do {                                                                                                               \
        if (!::mox::GUI::Testing::Fonts::Installed(path)) {                                                            \
            GTEST_SKIP() << "needs " << (path) << " from " << (package) << " (scripts/install-deps.sh)";               \
        }                                                                                                              \
    } while (false)

#endif
