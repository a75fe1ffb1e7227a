#ifndef MOX_GUI_TESTS_CHILDPROCESS_H
#define MOX_GUI_TESTS_CHILDPROCESS_H

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace mox::GUI::Testing {

struct RunResult {
    std::string Output;
    int ExitStatus;  // -1 when the program did not exit normally
    bool TimedOut;  // killed at the deadline
};

// Runs program with the arguments and environment (by default this
// process's environ, from unistd.h), and collects its standard output. A
// program still running after limit is killed, with every process it
// started, so that a test never hangs on it.
RunResult RunProgram(const char* program, std::vector<std::string> arguments, char** environment = environ,
                     std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace mox::GUI::Testing

#endif
