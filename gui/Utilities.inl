#include <gui/binding.h>

#include <iostream>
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

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::AddElement(Object Element, Sort Position)
{
    // typeid through a null pointer throws std::bad_typeid before any output.
    const char* type = typeid(*Element).name();
    std::cout << "\nObjectTypeAddElement=" << type;

    auto place = List.begin();
    while (place != List.end() && place->second > Position) {
        ++place;
    }
    List.emplace(place, Element, Position);
}

template <class Object, class Sort, template <class...> class Storing>
void Sorted<Object, Sort, Storing>::EraseElement(Object Element)
{
    List.remove_if([Element](const Entry& entry) { return entry.first == Element; });
}

template <class Object, class Sort, template <class...> class Storing>
template <class Fc>
void Sorted<Object, Sort, Storing>::ForEach(Fc Function)
{
    using Target = std::remove_pointer_t<Object>;
    for (auto entry = List.begin(); entry != List.end(); ++entry) {
        std::cout << "\nObjectTypeForEach=" << typeid(*entry->first).name();
        CallFunction<Fc, Target, void>::Call(Function, *entry->first);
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
