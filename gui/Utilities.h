#ifndef MOX_GUI_UTILITIES_H
#define MOX_GUI_UTILITIES_H

#include <list>
#include <utility>

namespace mox::GUI::Implementation {

// A rectangle whose constructor takes its edges as left, top, right, bottom
// while the fields run left, right, top, bottom.
template <class T>
struct Rectangle {
    T Left;
    T Right;
    T Top;
    T Bottom;

    // Leaves the four fields unset, like a plain aggregate.
    Rectangle() = default;
    Rectangle(T a, T b, T c, T d);
};

// A registry of non-owning object pointers ordered by key, the largest key
// first; among equal keys the most recently added entry comes first.
//
// Object must be a pointer to a polymorphic class: every object that is
// added or visited is traced with the name of its dynamic type. The registry
// never deletes, copies or watches the objects it points to, so each one must
// outlive every walk that can reach it.
template <class Object, class Sort, template <class...> class Storing>
class Sorted {
public:
    Sorted() = default;
    ~Sorted() = default;
    Sorted(const Sorted&) = delete;
    Sorted& operator=(Sorted&) = delete;

    // Traces the object, then inserts it before the first entry whose key is
    // less than or equal to Position. A null object throws std::bad_typeid
    // before anything is written or inserted.
    void AddElement(Object Element, Sort Position);

    // Removes every entry that holds Element. Must not be called on a
    // registry while ForEach walks it.
    void EraseElement(Object Element);

    // Traces each entry and calls the member function Function on its
    // object, front to back. The walk runs on the live list: an entry added
    // during a call is visited by this walk if it lands after the current one.
    template <class Fc>
    void ForEach(Fc Function);

private:
    using Entry = std::pair<Object, Sort>;

    Storing<Entry> List;
};

// Hands out an identifier from a free list whose first element is the next
// fresh identifier and whose further elements were released, the last
// released at the back. Store(id) runs first and the list changes only after
// it returns, so a Store that throws leaves the list as it was.
template <class Store>
unsigned DrawIdentifier(std::list<unsigned>& FreeIds, Store store);

}  // namespace mox::GUI::Implementation

#include <gui/Utilities.inl>

#endif
