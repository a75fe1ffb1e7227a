// The bound every unit test ends within: past it, the program names the
// test and ends, instead of running to CTest's timeout.
#include "support/TestBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace mox::GUI::Testing {
namespace {

TEST(TestBoundTest, ATestPastItsBoundEndsTheProgramWithItsName)
{
    // The child runs the program again, and with it the thread that watches.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            AllowSeconds(1);
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        "TestBoundTest.ATestPastItsBoundEndsTheProgramWithItsName ran past its bound of 1 s");
}

}  // namespace
}  // namespace mox::GUI::Testing
