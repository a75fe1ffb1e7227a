#include <type_traits>
#include <utility>

namespace mox::GUI {

template <class Callable>
unsigned GraphicObject::Connect(std::string name, Callable callback)
{
    constexpr bool takesEvent = std::is_invocable_v<Callable&, void*>;
    constexpr bool takesNothing = std::is_invocable_v<Callable&>;
    static_assert(takesEvent || takesNothing, "Connect: the callback must take no argument or the event's void*");
    // Only a fitting callback is passed on, so that the assertion is the one error.
    if constexpr (takesEvent || takesNothing) {
        WarnUnlessEmitted(name);
        if constexpr (takesEvent) {
            return Emittable<GraphicObject>::Connect(std::move(name), Callback(std::move(callback)));
        } else {
            return Emittable<GraphicObject>::Connect(std::move(name), std::move(callback));
        }
    } else {
        return 0;
    }
}

template <class Visit>
void GraphicObject::ForEachSibling(Visit visit) const
{
    if (Holder != nullptr) {
        Holder->VisitEach(visit);
    }
}

inline bool GraphicObject::IsUnderPointer() const
{
    return Links.UnderPointer;
}

}  // namespace mox::GUI
