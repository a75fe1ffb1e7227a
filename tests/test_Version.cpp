/*
 * Checks that the version macros agree with the project's version string, both spelled with dots
 * and packed into one number.
 */
#include <gui/Version.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Users compare the version in #if, so it must be a preprocessor number.
#if MOX_GUI_VERSION / 10000 != MOX_GUI_VERSION_MAJOR
#error "MOX_GUI_VERSION cannot be read by the preprocessor"
#endif

namespace mox::GUI::Testing {
namespace {

TEST(VersionTest, MacrosSpellTheProjectVersion)
{
    const std::string spelled = std::to_string(MOX_GUI_VERSION_MAJOR) + "." + std::to_string(MOX_GUI_VERSION_MINOR) +
        "." + std::to_string(MOX_GUI_VERSION_PATCH);
    EXPECT_EQ(spelled, MOXGUI_PROJECT_VERSION);
}

TEST(VersionTest, NumberGivesTwoDigitsToMinorAndPatch)
{
    int major = -1;
    int minor = -1;
    int patch = -1;
    // Stops here if fewer than three numbers are read, since the rest would still be -1.
    ASSERT_EQ(std::sscanf(MOXGUI_PROJECT_VERSION, "%d.%d.%d", &major, &minor, &patch), 3);
    // For example, 1.2.3 gives 10203.
    EXPECT_EQ(MOX_GUI_VERSION, major * 10000 + minor * 100 + patch);
}

}  // namespace
}  // namespace mox::GUI::Testing
