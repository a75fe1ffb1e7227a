#ifndef MOX_GUI_TESTS_ERRORCAPTURE_H
#define MOX_GUI_TESTS_ERRORCAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace mox::GUI::Testing {

// Sends std::cerr to a string while it lives.
class ErrorCapture {
public:
    ErrorCapture() : Saved(std::cerr.rdbuf(Captured.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf(Saved); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // What has been written since the last call.
    std::string Take()
    {
        std::string written = Captured.str();
        Captured.str({});
        return written;
    }

private:
    std::ostringstream Captured;
    std::streambuf* Saved;
};

}  // namespace mox::GUI::Testing

#endif
