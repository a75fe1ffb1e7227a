namespace mox::GUI {
namespace {

template <class T, class R, class... Args>
MemberFunction1<T, R, Args...>::MemberFunction1(T* Object, Function Member) : obj(Object),
                                                                              function(Member)
{
}

template <class T, class R, class... Args>
R MemberFunction1<T, R, Args...>::operator()(Args... arg) const
{
    return (obj->*function)(arg...);
}

}  // namespace
}  // namespace mox::GUI
