/*
 * Runs the demo program as a child process and compares its output and exit status with a list of
 * messages built here. Joined, the list is the output of a full run; taken message by message, it
 * gives the places where a failed allocation may cut that output short. The allocation test runs a
 * second binary, which gets its setting through the environment.
 */
#include "support/ChildProcess.h"

#include <gui/Button.h>
#include <gui/GraphicObject.h>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

RunResult RunDemo(std::vector<std::string> arguments)
{
    return RunProgram(MOXGUI_DEMO_PATH, std::move(arguments));
}

std::vector<std::string> ExpectedMessages()
{
    // Type names from typeid are implementation-defined, so they are computed here instead of
    // written out. They match only if the demo is built with a compiler that names types the same
    // way.
    const std::string base = typeid(GraphicObject).name();
    const std::string button = typeid(Button).name();
    return {"\nTypeConstrcutor : " + base,   "\nRegister : " + base, "\nObjectTypeAddElement=" + base,
            "\nObjectTypeForEach=" + button, "\nCalling " + button,  "\nDerived Draw Called"};
}

std::string ExpectedOutput()
{
    std::string output;
    for (const std::string& message : ExpectedMessages()) {
        output += message;
    }
    return output;
}

TEST(DemoTest, PrintsTheSixMessagesAndExitsZero)
{
    const RunResult run = RunDemo({});
    EXPECT_EQ(run.Output, ExpectedOutput());
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Output.find("\nBase Draw Called"), std::string::npos);
}

TEST(DemoTest, ArgumentsChangeNothing)
{
    const RunResult run = RunDemo({"--help", "x", ""});
    EXPECT_EQ(run.Output, ExpectedOutput());
    EXPECT_EQ(run.ExitStatus, 0);
}

TEST(DemoTest, FailedAllocationEndsInUnknownExceptionAfterTheMessagesWrittenSoFar)
{
    const std::vector<std::string> messages = ExpectedMessages();
    std::vector<std::string> outputs;
    for (int nth = 1; nth < 100; ++nth) {
        std::string setting = "MOXGUI_FAIL_ALLOCATION=" + std::to_string(nth);
        // The array ends in a null pointer and points into the buffer of setting, so setting must
        // live until the run is over.
        char* environment[] = {setting.data(), nullptr};
        const RunResult run = RunProgram(MOXGUI_FAILING_DEMO_PATH, {}, environment);
        EXPECT_EQ(run.ExitStatus, 0) << setting;
        // A full output means that nth has gone past the last allocation whose failure shows, so
        // higher numbers would add nothing.
        if (run.Output == ExpectedOutput()) {
            break;
        }
        outputs.push_back(run.Output);
    }
    ASSERT_FALSE(outputs.empty()) << "the demo allocates";
    EXPECT_EQ(outputs.front(), "UnknownException") << "building the application fails first";
    for (const std::string& output : outputs) {
        std::string written;
        std::size_t count = 0;
        // Adds messages until they and the closing word equal the output: two messages and then
        // UnknownException stop it at count 2. If no prefix fits, the messages run out and the
        // comparison below fails.
        while (count < messages.size() && written + "UnknownException" != output) {
            written += messages[count++];
        }
        EXPECT_EQ(written + "UnknownException", output);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
