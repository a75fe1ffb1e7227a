#ifndef MOX_GUI_EVENT_H
#define MOX_GUI_EVENT_H

#include <functional>
#include <tuple>

namespace mox::GUI {

// One occurrence of a signal carrying values of the types Args...
template <class... Args>
class Event {
public:
    explicit Event(Args... values);

    // Makes a callback that keeps copies of function and param... and, at
    // every call, binds them anew and calls function, dropping its result.
    // Called with a null pointer, it calls function with the fixed values.
    // Called with the address of an Event<Args...>, the event's values fill
    // the placeholders (std::placeholders::_1 and on) among the fixed
    // values, also inside nested bind expressions; a value that no
    // placeholder selects is not passed. A callback that cannot call
    // function without the event's values needs an event: called with a
    // null pointer it throws std::invalid_argument and calls nothing. Fixed
    // values that do not fit function even with the event's values are a
    // compile error, stated by one static_assert.
    template <class Fc, class... ArgsParam>
    static std::function<void(void*)> MakeCallback(Fc function, ArgsParam... param);

private:
    // The callback of fixed values already known to fit function.
    template <class Fc, class... ArgsParam>
    static std::function<void(void*)> CallbackFrom(Fc function, std::tuple<ArgsParam...> tuple);

    std::tuple<Args...> GetArgs() const;

    std::tuple<Args...> MyArgs;
};

}  // namespace mox::GUI

#include <gui/Event.inl>

#endif
