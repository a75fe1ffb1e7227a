#ifndef MOX_GUI_TESTS_FONTS_H
#define MOX_GUI_TESTS_FONTS_H

// The fonts the text tests use, from Debian's packages (scripts/install-deps.sh).
namespace mox::GUI::Testing::Fonts {

// fonts-dejavu-core: Latin, Greek, Cyrillic, Arabic and Hebrew.
inline constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// fonts-droid-fallback: CJK.
inline constexpr const char* DroidSansFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
// fonts-lohit-deva: Devanagari.
inline constexpr const char* LohitDevanagari = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";

// fonts-linuxlibertine: Latin ligatures with carets in the font's GDEF
// table. The tests that need it skip where it is missing.
inline constexpr const char* LinuxLibertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";

}  // namespace mox::GUI::Testing::Fonts

#endif
