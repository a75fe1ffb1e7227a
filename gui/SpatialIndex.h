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
// The caller gives the rectangle an item was inserted with when it moves or
// removes it. Empty and inverted rectangles hold no point and are not
// stored.
template <class Item>
class SpatialIndex {
public:
    // Where an item stands in each cell it lies in, which the index keeps up
    // to date so that removing the item finds its entries at once. The
    // caller keeps one for each item, at an address that stays the same
    // while the item is in the index.
    using Slots = std::array<std::uint32_t, 4>;

    SpatialIndex() = default;
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    // A failed allocation leaves the index as it was.
    void Insert(Item item, const Rectangle<float>& area, Slots& slots);
    // Takes out the item inserted with that rectangle and those slots:
    // anything else is an error. Never allocates and never throws.
    void Remove(const Rectangle<float>& area, Slots& slots) noexcept;
    // Remove then Insert; after a failed allocation the item is in no cell.
    void Move(Item item, const Rectangle<float>& from, const Rectangle<float>& to, Slots& slots);

    // Calls visit with every item whose rectangle holds the point (Left <= x
    // < Right, Top <= y < Bottom), in no particular order. Allocates nothing.
    // The index must not change during the call.
    template <class Visit>
    void VisitAt(float x, float y, Visit visit) const;

    bool IsEmpty() const { return Count == 0; }
    std::size_t Size() const { return Count; }
    // Removes every item.
    void Clear() noexcept;

private:
    struct Stored {
        Item Value;
        Rectangle<float> Area;
        Slots* Back;
        // Which of the item's cells this entry lies in.
        std::uint32_t Corner;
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
        std::uint32_t Count;
    };
    static Covered CellsOf(const Placement& placement, const Rectangle<float>& area);
    static void Append(Cell& cell, const Stored& stored);
    void SweepEmptyCells() noexcept;
    // Erases the entry at place; the last entry fills the gap.
    static void EraseAt(Cell& cell, std::uint32_t place) noexcept;

    std::unordered_map<std::uint64_t, Cell> Cells;
    Cell Listed;
    // How many items lie on each level, so that a query skips empty levels.
    std::array<std::size_t, Levels> PerLevel{};
    std::size_t Count = 0;
    // How many cells emptied since the last sweep, and how many empty ones
    // a small index keeps whatever its size.
    std::size_t Emptied = 0;
    static constexpr std::size_t KeptEmpty = 64;
};

}  // namespace mox::GUI::Implementation

#include <gui/SpatialIndex.inl>

#endif
