/*
 * Draws nothing: it sets clip planes in a small off-screen context and reads them back from GL, to
 * show that a ClipEquation touches the one plane it was built for and keeps its coefficients
 * across Clip and UnClip.
 */
#include "support/OffscreenContext.h"

#include <gui/GraphicObjectUtilities.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

namespace mox::GUI::Testing {
namespace {

using Implementation::ClipEquation;

class ClipEquationTest : public ::testing::Test {
protected:
    OffscreenContext Gl{8, 8};
};

TEST_F(ClipEquationTest, ClipEnablesAndSetsItsPlaneAndUnClipOnlyDisablesIt)
{
    const ClipEquation plane(1, -2, 3, -4, 2);
    plane.Clip();
    ClipPlaneState state = ReadClipPlane(2);
    EXPECT_TRUE(state.Enabled);
    EXPECT_EQ(state.Equation, (std::array<double, 4>{1, -2, 3, -4}));
    // The planes on both sides of 2 are read too, so a plane number that is off by one shows up.
    EXPECT_FALSE(ReadClipPlane(1).Enabled);
    EXPECT_FALSE(ReadClipPlane(3).Enabled);

    plane.UnClip();
    state = ReadClipPlane(2);
    EXPECT_FALSE(state.Enabled);
    EXPECT_EQ(state.Equation, (std::array<double, 4>{1, -2, 3, -4})) << "the equation stays set";
}

TEST_F(ClipEquationTest, SetEquationReplacesTheCoefficientsAndKeepsThePlane)
{
    ClipEquation plane(1, 0, 0, 0, 3);
    plane.SetEquation(0.5, 6, -7, 8);
    plane.Clip();
    const ClipPlaneState state = ReadClipPlane(3);
    EXPECT_TRUE(state.Enabled);
    EXPECT_EQ(state.Equation, (std::array<double, 4>{0.5, 6, -7, 8}));
    // Plane 0 stands for a number lost on the way.
    EXPECT_FALSE(ReadClipPlane(0).Enabled);
}

}  // namespace
}  // namespace mox::GUI::Testing
