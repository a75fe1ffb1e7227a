/*
 * Checks two fixtures by the trace they write, which TakeTrace returns and empties between steps:
 * func called directly, and stupid through a signal emitted on its registry.
 */
#include "Fixtures.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

namespace mox::GUI::Testing {
namespace {

class FixturesTest : public TraceTest {};

TEST_F(FixturesTest, FuncWritesItsArgumentsAndReturnsOui)
{
    EXPECT_EQ(func(1, 2), "oui");
    EXPECT_EQ(TakeTrace(), "1 2\n");
    EXPECT_EQ(func(-7, 0), "oui");
    EXPECT_EQ(TakeTrace(), "-7 0\n");
}

TEST_F(FixturesTest, StupidConnectsItsFuncOnTheRegistryItIsGiven)
{
    Emittable<int> signals;
    const stupid object(signals);
    signals.Emit("stupid");
    EXPECT_EQ(TakeTrace(), "1 2\n");
}

}  // namespace
}  // namespace mox::GUI::Testing
