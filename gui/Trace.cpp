#include <gui/Trace.h>

#include <iostream>

namespace mox::GUI {

namespace {

std::ostream* Output = &std::cout;

}  // namespace

std::ostream* TraceOutput()
{
    return Output;
}

void SetTraceOutput(std::ostream* output)
{
    Output = output;
}

}  // namespace mox::GUI
