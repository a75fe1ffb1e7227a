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
    if (Tree.Holder != nullptr) {
        Tree.Holder->VisitEach(visit);
    }
}

// Inline: the pass and the hit test read them for every object they visit.
inline const Implementation::Rectangle<float>& GraphicObject::Area() const
{
    return Position;
}

inline bool GraphicObject::ClipsChildren() const
{
    return ClipsContents;
}

inline Point GraphicObject::ContentOffset() const
{
    return Shift;
}

inline GraphicObject* GraphicObject::ParentObject() const
{
    return static_cast<GraphicObject*>(Parent);
}

inline bool GraphicObject::IsUnderPointer() const
{
    return Links.IsUnderPointer();
}

}  // namespace mox::GUI
