#ifndef MOX_GUI_TESTS_TRACECAPTURE_H
#define MOX_GUI_TESTS_TRACECAPTURE_H

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>

namespace mox::GUI::Testing {

// Sends std::cout to a string for the duration of each test.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override { Saved = std::cout.rdbuf(Captured.rdbuf()); }
    void TearDown() override { std::cout.rdbuf(Saved); }

    // What has been written since the last call.
    std::string TakeTrace()
    {
        std::string trace = Captured.str();
        Captured.str({});
        return trace;
    }

private:
    std::ostringstream Captured;
    std::streambuf* Saved = nullptr;
};

// A trace message followed by the run-time name of a type.
inline std::string Line(const char* message, const std::type_info& type)
{
    return std::string(message) + type.name();
}

}  // namespace mox::GUI::Testing

#endif
