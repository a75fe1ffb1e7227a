#ifndef MOX_GUI_TESTS_SILENTTRACE_H
#define MOX_GUI_TESTS_SILENTTRACE_H

#include <gui/Trace.h>

#include <iostream>

namespace mox::GUI::Testing {

// Silences the trace for its lifetime: a fixture's first member, so that
// the trace is silent from before its objects are built.
struct SilentTrace {
    SilentTrace() { SetTraceOutput(nullptr); }
    ~SilentTrace() { SetTraceOutput(&std::cout); }
    SilentTrace(const SilentTrace&) = delete;
    SilentTrace& operator=(const SilentTrace&) = delete;
};

}  // namespace mox::GUI::Testing

#endif
