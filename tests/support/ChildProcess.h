#ifndef MOX_GUI_TESTS_CHILDPROCESS_H
#define MOX_GUI_TESTS_CHILDPROCESS_H

#include <unistd.h>

#include <string>
#include <vector>

namespace mox::GUI::Testing {

struct RunResult {
    std::string Output;
    int ExitStatus;  // -1 when the program did not exit normally
};

// Runs program with the arguments and environment (by default this
// process's environ, from unistd.h), and collects its standard output.
RunResult RunProgram(const char* program, std::vector<std::string> arguments, char** environment = environ);

}  // namespace mox::GUI::Testing

#endif
