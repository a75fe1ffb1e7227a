#ifndef MOX_GUI_MEMBERFUNCTIONS_H
#define MOX_GUI_MEMBERFUNCTIONS_H

namespace mox::GUI {
namespace {

// A functor that calls a member function on an object it does not own; the
// object must outlive every copy of the functor.
template <class T, class R, class... Args>
class MemberFunction1 {
public:
    using Function = R (T::*)(Args...);

    MemberFunction1(T* Object, Function Member);

    R operator()(Args... arg) const;

private:
    T* obj;
    Function function;
};

}  // namespace
}  // namespace mox::GUI

#include <gui/MemberFunctions.inl>

#endif
