#ifndef MOX_GUI_BINDING_H
#define MOX_GUI_BINDING_H

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace mox::GUI::Implementation {

// Calls a member function on an object, tracing the object's dynamic type.
template <class Fc, class Obj, class R, class... Args>
struct CallFunction {
    static R Call(Fc Function, Obj& Object, Args... args);
};

// Calls a callable without arguments. Only the true form exists.
template <bool T, class Fc, class... Args>
struct Conditions;

template <class Fc, class... Args>
struct Conditions<true, Fc, Args...> {
    // std::invoke_result stands where older code used std::result_of, which
    // C++20 removed.
    using R = std::invoke_result_t<Fc&, Args...>;

    static R Execute(Fc Func, Args... args);
};

// Binds a functor with the values of a tuple, in tuple order, as std::bind
// does. The functor and every value are copied: the result refers neither
// to the tuple nor to the functor that was passed in.
template <class Fc, class... Args>
struct Binding {
    using ResultFunctorType = decltype(std::bind(std::declval<Fc>(), std::declval<Args>()...));

    static ResultFunctorType MakeBindingObject(Fc Func, const std::tuple<Args...>& t);
};

namespace {

// Reads the tuple from its last element to its first, putting each value in
// front of those already read, and binds them all when none is left.
template <unsigned int N, class Fc, class R, class... Args>
struct ExtractTuple {
    template <class... Finis>
    static R Extract(Fc Func, const std::tuple<Args...>& t, Finis... Extracted);
};

template <class Fc, class R, class... Args>
struct ExtractTuple<0, Fc, R, Args...> {
    template <class... Finis>
    static R Extract(Fc Func, const std::tuple<Args...>& t, Finis... Extracted);
};

// Starts the extraction with the last element of the tuple.
template <unsigned int N, class R, class Fc>
struct ExtractFirst {
    template <class... Args>
    static R Extract(Fc Func, const std::tuple<Args...>& t);
};

template <class R, class Fc>
struct ExtractFirst<0, R, Fc> {
    template <class... Args>
    static R Extract(Fc Func, const std::tuple<Args...>& t);
};

}  // namespace

}  // namespace mox::GUI::Implementation

#include <gui/binding.inl>

#endif
