#ifndef MOX_GUI_BENCH_SILENCEDTRACE_H
#define MOX_GUI_BENCH_SILENCEDTRACE_H

#include <gui/Trace.h>

#include <ostream>

namespace mox::GUI::Bench {

// Silences the toolkit's trace for its lifetime, as a host that wants no
// trace does.
class SilencedTrace {
public:
    SilencedTrace() : Saved(TraceOutput()) { SetTraceOutput(nullptr); }
    ~SilencedTrace() { SetTraceOutput(Saved); }
    SilencedTrace(const SilencedTrace&) = delete;
    SilencedTrace& operator=(const SilencedTrace&) = delete;

private:
    std::ostream* Saved;
};

}  // namespace mox::GUI::Bench

#endif
