#ifndef MOX_GUI_SPATIALINDEX_H
#define MOX_GUI_SPATIALINDEX_H

#include <gui/Utilities.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mox::GUI::Implementation {

// Finds the items whose rectangle holds a point without looking at the
// others: a hierarchical grid, in which each item lies in the cells of the
// one level whose cells are at least as large as its rectangle, so that it
// covers at most 2 x 2 of them. A query looks up one cell on each level in
// use, whatever the number of items, and an update touches at most four
// cells. Rectangles too large for the finest levels' coordinates, and those
// that are not finite, are kept in a plain list that every query reads.
//
// The index holds items, not rectangles: the caller gives the rectangle an
// item was inserted with when it moves or removes it. Empty and inverted
// rectangles hold no point and are not stored.
template <class Item>
class SpatialIndex {
public:
    SpatialIndex() = default;

    // A failed allocation leaves the index as it was.
    void Insert(Item item, const Rectangle<float>& area);
    // Removing what was never inserted, or with another rectangle, is an
    // error. Never allocates and never throws.
    void Remove(Item item, const Rectangle<float>& area) noexcept;
    // Remove then Insert; a failed allocation leaves the item at from.
    void Move(Item item, const Rectangle<float>& from, const Rectangle<float>& to);

    // Calls visit with every item whose rectangle holds the point (Left <= x
    // < Right, Top <= y < Bottom), in no particular order. Allocates nothing.
    // The index must not change during the call.
    template <class Visit>
    void VisitAt(float x, float y, Visit visit) const;

    bool IsEmpty() const { return Count == 0; }

private:
    struct Stored {
        Item Value;
        Rectangle<float> Area;
    };
    using Cell = std::vector<Stored>;
    static constexpr int Levels = 32;

    // The level of a rectangle and its top-left cell there, or whether it
    // goes to the plain list.
    struct Placement {
        int Level;
        std::int64_t Column;
        std::int64_t Row;
        bool Listed;
    };
    static bool HoldsNothing(const Rectangle<float>& area);
    static Placement PlacementOf(const Rectangle<float>& area);
    static std::uint64_t KeyOf(int level, std::int64_t column, std::int64_t row);
    static bool Holds(const Rectangle<float>& area, float x, float y);

    // The cells a placement covers, with their count, at most four.
    struct Covered {
        std::array<std::uint64_t, 4> Keys;
        int Count;
    };
    static Covered CellsOf(const Placement& placement, const Rectangle<float>& area);
    // Erases the entry of item with that rectangle, which must be there.
    static void EraseStored(Cell& cell, Item item, const Rectangle<float>& area) noexcept;

    std::unordered_map<std::uint64_t, Cell> Cells;
    Cell Listed;
    // How many items lie on each level, so that a query skips empty levels.
    std::array<std::size_t, Levels> PerLevel{};
    std::size_t Count = 0;
};

}  // namespace mox::GUI::Implementation

#include <gui/SpatialIndex.inl>

#endif
