#ifndef MOX_GUI_UTILITIES_H
#define MOX_GUI_UTILITIES_H

#include <gui/KeyIndex.h>

#include <cstddef>
#include <functional>
#include <list>
#include <utility>

namespace mox::GUI::Implementation {

// A rectangle in the coordinates the host draws in (those of the modelview
// matrix current during a pass), with y growing from Top to Bottom: it holds
// Left <= x <= Right and Top <= y <= Bottom, and a rectangle whose Left is
// greater than its Right, or whose Top is greater than its Bottom, holds
// nothing. The constructor takes the edges as left, top, right, bottom while
// the fields run left, right, top, bottom.
template <class T>
struct Rectangle {
    T Left;
    T Right;
    T Top;
    T Bottom;

    // Leaves the four fields unset, like a plain aggregate.
    Rectangle() = default;
    Rectangle(T a, T b, T c, T d);

    // The rectangle width wide and height high whose top left corner is at
    // (x, y), as Qt's QRect(x, y, width, height) takes it.
    static Rectangle FromSize(T x, T y, T width, T height);
};

// Where an object stands until a layout places it: an empty rectangle at the
// origin, which is neither drawn nor hit.
template <class T = float>
Rectangle<T> Unplaced();

// The rectangle that both a and b hold, with no area when they do not
// overlap; a rectangle has no area when Left >= Right or Top >= Bottom.
template <class T>
Rectangle<T> Intersection(const Rectangle<T>& a, const Rectangle<T>& b);
template <class T>
bool HasNoArea(const Rectangle<T>& area);
// Whether the point lies in the rectangle, taken half-open: Left <= x < Right
// and Top <= y < Bottom, so that two rectangles sharing an edge each own
// their side. An inverted rectangle contains nothing.
inline bool Contains(const Rectangle<float>& area, float x, float y);

class Watch;

// The watched end of a Watch: a member of an object that a call out may
// destroy. Its destruction tells every watch still running on it.
class Watched {
public:
    Watched() = default;
    ~Watched();
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;

    bool IsWatched() const { return Newest != nullptr; }
    // Tells every watch now running that its owner changed in a way that a
    // loop watching it must look at: see Watch::Alerted.
    void AlertWatches() noexcept;

private:
    friend class Watch;

    Watch* Newest = nullptr;
};

// Tells whether the owner of a Watched was destroyed while the watch ran, as
// FLTK's Fl_Widget_Tracker does, without allocating: watches are scoped
// objects, so those on one Watched end in the reverse order of their start.
class Watch {
public:
    explicit Watch(Watched& watched) noexcept : Target(&watched), Older(watched.Newest) { watched.Newest = this; }
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Whether the watched owner is gone: touch nothing of it then.
    bool Gone() const { return Target == nullptr; }
    // Whether no other watch runs on the same owner.
    bool IsOutermost() const { return Older == nullptr; }
    // Whether the owner is gone or alerted its watches since this one
    // started: one test, for a loop that looks closer only after a change.
    bool Alerted() const { return Alert; }

private:
    friend class Watched;

    Watched* Target;
    Watch* Older;
    bool Alert = false;
};

// A registry of non-owning object pointers ordered by key, the largest key
// first; among equal keys the most recently added entry comes first.
//
// Object must be a pointer to a polymorphic class: every object that is
// added or visited is traced with the name of its dynamic type. The registry
// never deletes, copies or watches the objects it points to. Storing must
// keep its iterators valid across insertions and other erasures, as
// std::list does.
//
// An index of the keys present finds an insertion point in O(log K), K being
// the number of distinct keys, reading a few cache lines even when K is in
// the tens of thousands. Erasing is safe during a walk of the same
// registry: the entry is skipped at once and released when the outermost
// walk ends. A registry may even be destroyed by a call from its own walk,
// which then returns without touching it.
template <class Object, class Sort, template <class...> class Storing>
class Sorted {
public:
    using Entry = std::pair<Object, Sort>;
    // Where an entry stands; valid until the entry is erased.
    using Place = typename Storing<Entry>::iterator;

    Sorted() = default;
    ~Sorted() = default;
    Sorted(const Sorted&) = delete;
    Sorted& operator=(Sorted&) = delete;

    // Traces the object, then inserts it before the first entry whose key is
    // less than or equal to Position. A null object throws std::bad_typeid
    // before anything is written or inserted; a failed allocation leaves the
    // registry as it was.
    void AddElement(Object Element, Sort Position);
    // AddElement, returning where the new entry stands.
    Place Insert(Object Element, Sort Position);

    // Removes every entry that holds Element. Writes nothing.
    void EraseElement(Object Element);
    // Removes the entry at entry. Writes nothing.
    void Erase(Place entry);
    // Moves the entry behind every other entry of its key, so that walks
    // come to it after them, without allocating or tracing. It must not be
    // called during a walk or a hold of the registry.
    void MoveToBack(Place entry);
    // Erasing then empties entries and keeps them, as during a walk, until
    // each hold is released: a walk that spans several calls holds its place
    // in the registry so.
    void HoldErasures();
    void ReleaseErasures();

    // Traces each entry and calls the member function Function on its
    // object, front to back. The walk runs on the live list: an entry added
    // during a call is visited by this walk if it lands after the current
    // one, and an entry erased during a call is not visited.
    template <class Fc>
    void ForEach(Fc Function);

    // Whether the registry holds no entry; an entry erased during a walk
    // counts until the walk ends.
    bool IsEmpty() const { return List.empty(); }
    // The number of entries, those erased during a walk included.
    std::size_t Size() const { return List.size(); }

    // Walks that write nothing and must not change the registry: visit is
    // called with each object, front to back or back to front.
    template <class Visit>
    void VisitEach(Visit visit) const;
    // The first object, front to back or back to front, for which found
    // returns true; null when there is none.
    template <class Found>
    Object FindFirst(Found found) const;
    template <class Found>
    Object FindLast(Found found) const;
    // The neighbours of an entry, and the ends, skipping erased entries;
    // null where there is none.
    Object First() const;
    Object Last() const;
    Object After(Place entry) const;
    Object Before(Place entry) const;

private:
    class WalkScope;

    void Unlink(Place entry);
    void ReleaseErased();

    Storing<Entry> List;
    // The entries of one key, which lie together.
    struct Run {
        Place First;
        Place Last;
    };

    // Tells the caches to fetch the list nodes that an insertion before
    // next links to, which lie anywhere in the heap, both at once.
    static void Prefetch(const Run* next, const Run* previous);

    using RunIndex = KeyIndex<Sort, Run, std::greater<>>;

    // The entries of each key present, largest key first.
    RunIndex Runs;
    Watched Walks;
    unsigned Holds = 0;
    // Whether entries erased during a walk or a hold wait for its end.
    bool HasErased = false;
};

// Hands out an identifier from a free list whose first element is the next
// fresh identifier and whose further elements were released, the last
// released at the back. Store(id) runs first and the list changes only after
// it returns, so a Store that throws leaves the list as it was.
template <class Store>
unsigned DrawIdentifier(std::list<unsigned>& FreeIds, Store store);

}  // namespace mox::GUI::Implementation

namespace mox::GUI {

// The rectangle of every object: left, top, right, bottom, in the
// coordinates the host draws in.
using Rectangle = Implementation::Rectangle<float>;

// A point, or a displacement, in the coordinates the host draws in.
struct Point {
    float X;
    float Y;
};

}  // namespace mox::GUI

#include <gui/Utilities.inl>

#endif
