#include <gui/Trace.h>

#include <iostream>

namespace mox::GUI {

// The address of std::cout is a constant, so the output is set before any
// dynamic initialisation that might trace.
std::ostream* Implementation::CurrentTraceOutput = &std::cout;

void SetTraceOutput(std::ostream* output)
{
    Implementation::CurrentTraceOutput = output;
}

}  // namespace mox::GUI
