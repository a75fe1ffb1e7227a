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
    class Slots;

private:
    struct Stored {
        Item Value;
        Rectangle<float> Area;
        Slots* Back;
        // Which of the item's cells this entry lies in.
        std::uint32_t Corner;
    };
    using Cell = std::vector<Stored>;
    using Cells = std::unordered_map<std::uint64_t, Cell>;

public:
    // Which cells an item lies in and where it stands in each, which the
    // index keeps up to date so that moving or removing the item finds its
    // entries at once, with no lookup. The caller keeps one for each item,
    // at an address that stays the same while the item is in the index.
    class Slots {
        friend class SpatialIndex;

        std::array<std::uint32_t, 4> Places{};
        // The item's cells, null past the last one, and all null while the
        // item lies in no cell. A cell stays at its address while it holds
        // an entry.
        std::array<typename Cells::value_type*, 4> In{};
    };

    SpatialIndex() = default;
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    // A failed allocation leaves the index as it was.
    void Insert(Item item, const Rectangle<float>& area, Slots& slots);
    // Takes out the item inserted with that rectangle and those slots:
    // anything else is an error. Never allocates and never throws.
    void Remove(const Rectangle<float>& area, Slots& slots) noexcept;
    // Remove then Insert; after a failed allocation the item is in no cell.
    // An item that stays in the same cells has its entries rewritten in
    // place, with no lookup and no allocation.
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
    // Whether the slots name exactly the cells covered.
    static bool LiesIn(const Slots& slots, const Covered& covered);
    static void Append(Cell& cell, const Stored& stored);
    // Takes the item out of the cells its slots name, which then name none.
    void RemoveFromCells(Slots& slots) noexcept;
    void SweepEmptyCells() noexcept;
    // Erases the entry at place; the last entry fills the gap.
    static void EraseAt(Cell& cell, std::uint32_t place) noexcept;
    static int LevelOfKey(std::uint64_t key);

    Cells Grid;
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
