// <iostream> sets up std::cout, the default output, before the objects that
// a file including this header builds at namespace scope, which may trace.
#include <iostream>
#include <ostream>
#include <typeinfo>

namespace mox::GUI {

inline std::ostream* TraceOutput()
{
    return Implementation::CurrentTraceOutput;
}

}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// Writes message to the trace output, if there is one.
inline void Trace(const char* message)
{
    if (std::ostream* output = TraceOutput()) {
        *output << message;
    }
}

// Writes message and the run-time name of object's dynamic type. The name is
// looked up only when the trace is on.
template <class T>
void TraceType(const char* message, const T& object)
{
    if (std::ostream* output = TraceOutput()) {
        const char* name = typeid(object).name();
        *output << message << name;
    }
}

}  // namespace mox::GUI::Implementation
