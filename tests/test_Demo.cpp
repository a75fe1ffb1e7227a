#include <gui/Button.h>
#include <gui/GraphicObject.h>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>
#include <typeinfo>
#include <vector>

extern char** environ;

namespace mox::GUI::Testing {
namespace {

struct RunResult {
    std::string Output;
    int ExitStatus;
};

// Runs a demo executable with the given arguments and environment, and
// collects its standard output.
RunResult RunProgram(const char* program, std::vector<std::string> arguments, char** environment = environ)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("posix_spawn failed");
    }

    RunResult result{{}, -1};
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        result.Output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunDemo(std::vector<std::string> arguments)
{
    return RunProgram(MOXGUI_DEMO_PATH, std::move(arguments));
}

std::vector<std::string> ExpectedMessages()
{
    const std::string base = typeid(GraphicObject).name();
    const std::string button = typeid(Button).name();
    return {"\nTypeConstrcutor : " + base, "\nRegister : " + base,      "\nObjectTypeAddElement=" + base,
            "\nObjectTypeForEach=" + button, "\nCalling " + button, "\nDerived Draw Called"};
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
        char* environment[] = {setting.data(), nullptr};
        const RunResult run = RunProgram(MOXGUI_FAILING_DEMO_PATH, {}, environment);
        EXPECT_EQ(run.ExitStatus, 0) << setting;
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
        while (count < messages.size() && written + "UnknownException" != output) {
            written += messages[count++];
        }
        EXPECT_EQ(written + "UnknownException", output);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
