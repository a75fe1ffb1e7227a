#include <gui/binding.h>

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace mox::GUI {

template <class... Args>
Event<Args...>::Event(Args... values) : MyArgs(std::move(values)...)
{
}

template <class... Args>
std::tuple<Args...> Event<Args...>::GetArgs() const
{
    return MyArgs;
}

template <class... Args>
template <class Fc, class... ArgsParam>
std::function<void(void*)> Event<Args...>::MakeCallback(Fc function, ArgsParam... param)
{
    using G = typename Implementation::Binding<Fc, ArgsParam...>::ResultFunctorType;
    constexpr bool callableWithEvent = std::is_invocable_v<G&, Args&...>;
    static_assert(callableWithEvent,
                  "MakeCallback: the functor cannot be called with these fixed values, "
                  "even with the event's values in place of their placeholders");
    // Only fitting values are bound, so that the assertion is the one error.
    if constexpr (callableWithEvent) {
        return CallbackFrom(std::move(function), std::tuple<ArgsParam...>{param...});
    } else {
        return {};
    }
}

template <class... Args>
template <class Fc, class... ArgsParam>
std::function<void(void*)> Event<Args...>::CallbackFrom(Fc function, std::tuple<ArgsParam...> tuple)
{
    return [function = std::move(function), tuple = std::move(tuple)](void* Arguments) {
        using G = typename Implementation::Binding<Fc, ArgsParam...>::ResultFunctorType;
        G GodFunc = Implementation::Binding<Fc, ArgsParam...>::MakeBindingObject(function, tuple);
        if (Arguments == nullptr) {
            // Without an event the bound call gets no arguments at all.
            if constexpr (std::is_invocable_v<G&>) {
                Implementation::Conditions<true, G>::Execute(GodFunc);
            } else {
                throw std::invalid_argument("this callback needs an event to fill its placeholders");
            }
            return;
        }
        const auto& event = *static_cast<const Event*>(Arguments);
        auto bound = Implementation::Binding<G, Args...>::MakeBindingObject(GodFunc, event.GetArgs());
        bound();
    };
}

}  // namespace mox::GUI
