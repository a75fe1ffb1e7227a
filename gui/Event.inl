#include <gui/binding.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace mox::GUI::Implementation {

// The largest placeholder index among the types, 0 when there is none.
template <class... Types>
constexpr std::size_t LargestPlaceholder()
{
    return std::max({std::size_t{0}, static_cast<std::size_t>(std::is_placeholder<std::decay_t<Types>>::value)...});
}

}  // namespace mox::GUI::Implementation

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
    constexpr std::size_t placeholders = Implementation::LargestPlaceholder<ArgsParam...>();
    static_assert(placeholders <= sizeof...(Args), "a placeholder selects a value that this event does not carry");

    std::tuple<ArgsParam...> tuple{param...};
    return [function = std::move(function), tuple = std::move(tuple)](void* Arguments) {
        auto GodFunc = Implementation::Binding<Fc, ArgsParam...>::MakeBindingObject(function, tuple);
        using G = decltype(GodFunc);
        if (Arguments == nullptr) {
            if constexpr (placeholders == 0) {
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
