// The fontconfig sorts that fallback chains ask for, counted by wrapping
// FcFontSort at link time; every call still reaches fontconfig.
#include "support/Fonts.h"

#include <gui/Font.h>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

int Sorts = 0;

}  // namespace

// The linker's --wrap names are reserved identifiers by design.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
FcFontSet* __real_FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** csp, FcResult* result);

FcFontSet* __wrap_FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** csp, FcResult* result)
{
    ++Sorts;
    return __real_FcFontSort(config, pattern, trim, csp, result);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace mox::GUI::Testing {
namespace {

// A character that no font of the system has cost a sort of every font in
// every chain that met it (4,000 such characters took a second): fontconfig
// is asked once, for the first chain.
TEST(FontconfigQueriesTest, ACharacterNoFontHasIsSoughtOnce)
{
    std::vector<Font> fonts;
    fonts.reserve(10);
    for (int i = 0; i < 10; ++i) {
        fonts.push_back(Font::Load(Fonts::DejaVuSans, 10 + static_cast<float>(i)));
    }
    const char32_t nowhere = U'\U0010FFFD';
    const int before = Sorts;
    for (const Font& font : fonts) {
        EXPECT_EQ(font.FaceFor(nowhere), 0u);
        EXPECT_EQ(font.EmojiFaceFor(nowhere), 0u);
    }
    EXPECT_EQ(Sorts - before, 1);
}

// A character found is sought once per chain, and then from its table.
TEST(FontconfigQueriesTest, AFallbackIsSoughtOncePerFont)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const int before = Sorts;
    for (int look = 0; look < 3; ++look) {
        EXPECT_NE(font.FaceFor(U'\u4e2d'), 0u);
    }
    EXPECT_EQ(Sorts - before, 1);
}

}  // namespace
}  // namespace mox::GUI::Testing
