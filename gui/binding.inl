#include <gui/Trace.h>

namespace mox::GUI::Implementation {

template <class Fc, class Obj, class R, class... Args>
R CallFunction<Fc, Obj, R, Args...>::Call(Fc Function, Obj& Object, Args... args)
{
    TraceType("\nCalling ", Object);
    return (Object.*Function)(args...);
}

template <class Fc, class... Args>
typename Conditions<true, Fc, Args...>::R Conditions<true, Fc, Args...>::Execute(Fc Func, Args... args)
{
    return Func(args...);
}

template <class Fc, class... Args>
typename Binding<Fc, Args...>::ResultFunctorType Binding<Fc, Args...>::MakeBindingObject(Fc Func,
                                                                                         const std::tuple<Args...>& t)
{
    return ExtractFirst<sizeof...(Args), ResultFunctorType, Fc>::Extract(Func, t);
}

namespace {

template <unsigned int N, class Fc, class R, class... Args>
template <class... Finis>
R ExtractTuple<N, Fc, R, Args...>::Extract(Fc Func, const std::tuple<Args...>& t, Finis... Extracted)
{
    return ExtractTuple<N - 1, Fc, R, Args...>::Extract(Func, t, std::get<N - 1>(t), Extracted...);
}

template <class Fc, class R, class... Args>
template <class... Finis>
R ExtractTuple<0, Fc, R, Args...>::Extract(Fc Func, const std::tuple<Args...>&, Finis... Extracted)
{
    return std::bind(Func, Extracted...);
}

template <unsigned int N, class R, class Fc>
template <class... Args>
R ExtractFirst<N, R, Fc>::Extract(Fc Func, const std::tuple<Args...>& t)
{
    return ExtractTuple<N - 1, Fc, R, Args...>::Extract(Func, t, std::get<N - 1>(t));
}

template <class R, class Fc>
template <class... Args>
R ExtractFirst<0, R, Fc>::Extract(Fc Func, const std::tuple<Args...>&)
{
    return std::bind(Func);
}

}  // namespace

}  // namespace mox::GUI::Implementation
