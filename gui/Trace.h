#ifndef MOX_GUI_TRACE_H
#define MOX_GUI_TRACE_H

#include <gui/Export.h>

#include <iosfwd>

namespace mox::GUI {

// Where the toolkit writes its trace: a line for every registration and every
// step of a drawing pass. Process-wide; standard output by default.
//
// SetTraceOutput(&stream) sends the trace to stream, which must outlive its
// use; SetTraceOutput(nullptr) silences it, and then the trace costs nothing:
// no type name is looked up and no stream is touched. The toolkit never
// flushes the stream. Like the rest of the toolkit, it is not thread-safe.
inline std::ostream* TraceOutput();
MOX_GUI_API void SetTraceOutput(std::ostream* output);

namespace Implementation {

// The trace output, read inline at every trace step so that a silenced trace
// costs one load and one test.
MOX_GUI_API extern std::ostream* CurrentTraceOutput;

}  // namespace Implementation

}  // namespace mox::GUI

#include <gui/Trace.inl>

#endif
