#include <gui/Trace.h>
#include <gui/binding.h>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <typeinfo>

namespace mox::GUI::Implementation {

template <class T>
Rectangle<T>::Rectangle(T a, T b, T c, T d) : Left(a),
                                              Right(c),
                                              Top(b),
                                              Bottom(d)
{
}

template <class T>
Rectangle<T> Rectangle<T>::FromSize(T x, T y, T width, T height)
{
    return Rectangle(x, y, x + width, y + height);
}

template <class T>
Rectangle<T> Unplaced()
{
    return {0, 0, 0, 0};
}

template <class T>
Rectangle<T> Intersection(const Rectangle<T>& a, const Rectangle<T>& b)
{
    return Rectangle<T>(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                        std::min(a.Bottom, b.Bottom));
}

template <class T>
bool HasNoArea(const Rectangle<T>& area)
{
    return !(area.Left < area.Right && area.Top < area.Bottom);
}

// Inline: a hit test makes it for every object it looks at.
inline bool Contains(const Rectangle<float>& area, float x, float y)
{
    return area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom;
}

inline Watched::~Watched()
{
    for (Watch* watch = Newest; watch != nullptr; watch = watch->Older) {
        watch->Target = nullptr;
        watch->Alert = true;
    }
}

inline void Watched::AlertWatches() noexcept
{
    for (Watch* watch = Newest; watch != nullptr; watch = watch->Older) {
        watch->Alert = true;
    }
}

inline Watch::~Watch()
{
    if (Target != nullptr) {
        Target->Newest = Older;
    }
}

// One walk of a registry; the outermost one releases the entries erased
// while it ran, unless the registry itself is gone.
template <class Object, class Sort, template <class...> class Storing>
class Sorted<Object, Sort, Storing>::WalkScope {
public:
    explicit WalkScope(Sorted& registry) : Registry(registry), Walk(registry.Walks) {}
    ~WalkScope()
    {
        if (!Walk.Gone() && Walk.IsOutermost() && Registry.Holds == 0 && Registry.HasErased) {
            Registry.ReleaseErased();
        }
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

    bool RegistryGone() const { return Walk.Gone(); }

private:
    Sorted& Registry;
    Watch Walk;
};

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::AddElement(Object Element, Sort Position)
{
    Insert(Element, Position);
}

template <class Object, class Sort, template <class...> class Storing>
typename Sorted<Object, Sort, Storing>::Place Sorted<Object, Sort, Storing>::Insert(Object Element, Sort Position)
{
    if (Element == nullptr) {
        throw std::bad_typeid();
    }
    TraceType("\nObjectTypeAddElement=", *Element);

    // The first key not larger than Position: the new entry goes before its
    // first entry, and becomes the first of its key.
    typename RunIndex::Slot previous{};
    typename RunIndex::Finger place;
    const auto key = Runs.LowerBound(Position, &previous, &place);
    Prefetch(key.value, previous.value);
    const auto entry = List.emplace(key.value == nullptr ? List.end() : key.value->First, Element, Position);
    if (key.key != nullptr && *key.key == Position) {
        key.value->First = entry;
        return entry;
    }
    try {
        Runs.InsertAt(place, Position, Run{entry, entry});
    } catch (...) {
        List.erase(entry);
        throw;
    }
    return entry;
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::Prefetch(const Run* next, const Run* previous)
{
    if (next != nullptr) {
        __builtin_prefetch(&*next->First);
    }
    if (previous != nullptr) {
        __builtin_prefetch(&*previous->Last);
    }
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::EraseElement(Object Element)
{
    for (auto entry = List.begin(); entry != List.end();) {
        const auto next = std::next(entry);
        if (entry->first == Element) {
            Erase(entry);
        }
        entry = next;
    }
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::Erase(Place entry)
{
    if (Walks.IsWatched() || Holds != 0) {
        // A walk may stand on this entry: empty it now, release it later.
        entry->first = nullptr;
        HasErased = true;
        return;
    }
    Unlink(entry);
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::MoveToBack(Place entry)
{
    Run& run = *Runs.Find(entry->second);
    if (run.Last == entry) {
        return;
    }
    if (run.First == entry) {
        run.First = std::next(entry);
    }
    List.splice(std::next(run.Last), List, entry);
    run.Last = entry;
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::HoldErasures()
{
    ++Holds;
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::ReleaseErasures()
{
    --Holds;
    if (Holds == 0 && !Walks.IsWatched() && HasErased) {
        ReleaseErased();
    }
}

template <class Object, class Sort, template <class...> class Storing>
template <class Fc>
void Sorted<Object, Sort, Storing>::ForEach(Fc Function)
{
    using Target = std::remove_pointer_t<Object>;
    const WalkScope walk(*this);
    for (auto entry = List.begin(); entry != List.end(); ++entry) {
        const Object object = entry->first;
        if (object == nullptr) {
            continue;
        }
        TraceType("\nObjectTypeForEach=", *object);
        CallFunction<Fc, Target, void>::Call(Function, *object);
        if (walk.RegistryGone()) {
            return;
        }
    }
}

template <class Object, class Sort, template <class...> class Storing>
template <class Visit>
void Sorted<Object, Sort, Storing>::VisitEach(Visit visit) const
{
    for (const Entry& entry : List) {
        if (entry.first != nullptr) {
            visit(entry.first);
        }
    }
}

template <class Object, class Sort, template <class...> class Storing>
template <class Found>
Object Sorted<Object, Sort, Storing>::FindFirst(Found found) const
{
    for (const Entry& entry : List) {
        if (entry.first != nullptr && found(entry.first)) {
            return entry.first;
        }
    }
    return nullptr;
}

template <class Object, class Sort, template <class...> class Storing>
template <class Found>
Object Sorted<Object, Sort, Storing>::FindLast(Found found) const
{
    for (auto entry = List.rbegin(); entry != List.rend(); ++entry) {
        if (entry->first != nullptr && found(entry->first)) {
            return entry->first;
        }
    }
    return nullptr;
}

template <class Object, class Sort, template <class...> class Storing>
Object Sorted<Object, Sort, Storing>::First() const
{
    return FindFirst([](Object) { return true; });
}

template <class Object, class Sort, template <class...> class Storing>
Object Sorted<Object, Sort, Storing>::Last() const
{
    return FindLast([](Object) { return true; });
}

template <class Object, class Sort, template <class...> class Storing>
Object Sorted<Object, Sort, Storing>::After(Place entry) const
{
    for (auto next = std::next(entry); next != List.end(); ++next) {
        if (next->first != nullptr) {
            return next->first;
        }
    }
    return nullptr;
}

template <class Object, class Sort, template <class...> class Storing>
Object Sorted<Object, Sort, Storing>::Before(Place entry) const
{
    while (entry != List.begin()) {
        --entry;
        if (entry->first != nullptr) {
            return entry->first;
        }
    }
    return nullptr;
}

// Only the ends of each run are in the index.
template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::Unlink(Place entry)
{
    const Sort key = entry->second;
    const bool first = entry == List.begin() || std::prev(entry)->second != key;
    const auto next = std::next(entry);
    const bool last = next == List.end() || next->second != key;
    if (first && last) {
        Runs.Erase(key);
    } else if (first) {
        Runs.Find(key)->First = next;
    } else if (last) {
        Runs.Find(key)->Last = std::prev(entry);
    }
    List.erase(entry);
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::ReleaseErased()
{
    HasErased = false;
    for (auto entry = List.begin(); entry != List.end();) {
        const auto next = std::next(entry);
        if (entry->first == nullptr) {
            Unlink(entry);
        }
        entry = next;
    }
}

template <class Store>
unsigned DrawIdentifier(std::list<unsigned>& FreeIds, Store store)
{
    const unsigned id = FreeIds.back();
    store(id);
    if (FreeIds.size() == 1) {
        ++FreeIds.back();
    } else {
        FreeIds.pop_back();
    }
    return id;
}

}  // namespace mox::GUI::Implementation
