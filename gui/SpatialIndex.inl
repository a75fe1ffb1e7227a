#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace mox::GUI::Implementation {

namespace SpatialIndexDetail {

// Level k has square cells of 2^(k - FinestExponent) units: from 1/16 of a
// unit up to 2^27 units.
constexpr int FinestExponent = 4;
// Cell coordinates must fit in 29 bits of a key, with a sign.
constexpr std::int64_t CoordinateLimit = std::int64_t{1} << 28;

// A coordinate in cells of a level: a multiplication by a power of two,
// which is exact.
inline double InCells(float coordinate, int level)
{
    // 2^(FinestExponent - level) for each level.
    static constexpr auto scales = [] {
        std::array<double, 32> powers{};
        double power = 1 << FinestExponent;
        for (double& scale : powers) {
            scale = power;
            power /= 2;
        }
        return powers;
    }();
    return static_cast<double>(coordinate) * scales[static_cast<std::size_t>(level)];
}

// The column or row that holds a coordinate, or, for a half-open edge, the
// last one before it; one that no key can hold (NaN included) gives a value
// past the limit.
inline std::int64_t CellCoordinate(float coordinate, int level)
{
    const double cells = InCells(coordinate, level);
    if (!(std::abs(cells) < static_cast<double>(CoordinateLimit))) {
        return CoordinateLimit;
    }
    const auto whole = static_cast<std::int64_t>(cells);
    return whole - (cells < static_cast<double>(whole) ? 1 : 0);
}

inline std::int64_t CellBefore(float edge, int level)
{
    const double cells = InCells(edge, level);
    if (!(std::abs(cells) < static_cast<double>(CoordinateLimit))) {
        return CoordinateLimit;
    }
    const auto whole = static_cast<std::int64_t>(cells);
    return whole + (cells > static_cast<double>(whole) ? 1 : 0) - 1;
}

// The level of an item of that extent, positive and finite: the smallest
// whose cells are at least as wide, from the exponent bits, rounded up
// unless extent is a power of two. Cells no wider than twice an item keep
// few entries each however crowded the items are: under 2.5 items over a
// point, about 17 entries a cell, where cells four times wider held 137.
inline int LevelFor(double extent)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &extent, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    const bool powerOfTwo = (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
    return std::max(0, exponent + (powerOfTwo ? 0 : 1) + FinestExponent);
}

inline bool FitsKey(std::int64_t coordinate)
{
    return coordinate > -CoordinateLimit && coordinate < CoordinateLimit - 1;
}

}  // namespace SpatialIndexDetail

template <class Item>
void SpatialIndex<Item>::Insert(Item item, const Rectangle<float>& area, Slots& slots)
{
    if (HoldsNothing(area)) {
        return;
    }
    const Placement placement = PlacementOf(area);
    if (placement.Listed) {
        Append(Listed, {item, area, &slots, 0});
        ++Count;
        return;
    }
    const Covered covered = CellsOf(placement, area);
    std::uint32_t done = 0;
    try {
        for (; done < covered.Count; ++done) {
            Append(Cells[covered.Keys[done]], {item, area, &slots, done});
        }
    } catch (...) {
        for (std::uint32_t undo = 0; undo < done; ++undo) {
            EraseAt(Cells.find(covered.Keys[undo])->second, slots[undo]);
        }
        // Every cell this call made, the one that failed included, is empty.
        for (std::uint32_t index = 0; index <= done && index < covered.Count; ++index) {
            const auto cell = Cells.find(covered.Keys[index]);
            if (cell != Cells.end() && cell->second.empty()) {
                Cells.erase(cell);
            }
        }
        throw;
    }
    ++PerLevel[placement.Level];
    ++Count;
}

// Inline: the hit index takes out an object at every destruction.
template <class Item>
inline void SpatialIndex<Item>::Remove(const Rectangle<float>& area, Slots& slots) noexcept
{
    if (HoldsNothing(area)) {
        return;
    }
    const Placement placement = PlacementOf(area);
    --Count;
    if (placement.Listed) {
        EraseAt(Listed, slots[0]);
        return;
    }
    const Covered covered = CellsOf(placement, area);
    for (std::uint32_t corner = 0; corner < covered.Count; ++corner) {
        const auto cell = Cells.find(covered.Keys[corner]);
        EraseAt(cell->second, slots[corner]);
        if (cell->second.empty()) {
            Cells.erase(cell);
        }
    }
    --PerLevel[placement.Level];
}

// An item that stays in the same cells, as a row of a scrolled list does
// while it moves by less than a cell, has its entries rewritten in place.
template <class Item>
void SpatialIndex<Item>::Move(Item item, const Rectangle<float>& from, const Rectangle<float>& to, Slots& slots)
{
    if (!HoldsNothing(from) && !HoldsNothing(to)) {
        const Placement before = PlacementOf(from);
        const Placement after = PlacementOf(to);
        if (!before.Listed && !after.Listed && before.Level == after.Level) {
            const Covered old = CellsOf(before, from);
            const Covered now = CellsOf(after, to);
            if (old.Count == now.Count && old.Keys == now.Keys) {
                for (std::uint32_t corner = 0; corner < old.Count; ++corner) {
                    Stored& stored = Cells.find(old.Keys[corner])->second[slots[corner]];
                    stored.Value = item;
                    stored.Area = to;
                }
                return;
            }
        }
    }
    Remove(from, slots);
    Insert(item, to, slots);
}

template <class Item>
void SpatialIndex<Item>::Clear() noexcept
{
    Cells.clear();
    Listed.clear();
    PerLevel.fill(0);
    Count = 0;
}

template <class Item>
template <class Visit>
void SpatialIndex<Item>::VisitAt(float x, float y, Visit visit) const
{
    const auto visitHolders = [&](const Cell& cell) {
        for (const Stored& stored : cell) {
            if (Holds(stored.Area, x, y)) {
                visit(stored.Value);
            }
        }
    };
    for (int level = 0; level < Levels; ++level) {
        if (PerLevel[level] == 0) {
            continue;
        }
        const std::int64_t column = SpatialIndexDetail::CellCoordinate(x, level);
        const std::int64_t row = SpatialIndexDetail::CellCoordinate(y, level);
        if (!SpatialIndexDetail::FitsKey(column) || !SpatialIndexDetail::FitsKey(row)) {
            continue;
        }
        const auto cell = Cells.find(KeyOf(level, column, row));
        if (cell != Cells.end()) {
            visitHolders(cell->second);
        }
    }
    visitHolders(Listed);
}

template <class Item>
bool SpatialIndex<Item>::HoldsNothing(const Rectangle<float>& area)
{
    // Also true when a coordinate is NaN.
    return !(area.Left < area.Right && area.Top < area.Bottom);
}

template <class Item>
typename SpatialIndex<Item>::Placement SpatialIndex<Item>::PlacementOf(const Rectangle<float>& area)
{
    constexpr Placement listed{0, 0, 0, true};
    const double extent = std::max(static_cast<double>(area.Right) - static_cast<double>(area.Left),
                                   static_cast<double>(area.Bottom) - static_cast<double>(area.Top));
    if (!std::isfinite(extent)) {
        return listed;
    }
    const int level = SpatialIndexDetail::LevelFor(extent);
    if (level >= Levels) {
        return listed;
    }
    const std::int64_t column = SpatialIndexDetail::CellCoordinate(area.Left, level);
    const std::int64_t row = SpatialIndexDetail::CellCoordinate(area.Top, level);
    if (!SpatialIndexDetail::FitsKey(column) || !SpatialIndexDetail::FitsKey(row)) {
        return listed;
    }
    return {level, column, row, false};
}

template <class Item>
typename SpatialIndex<Item>::Covered SpatialIndex<Item>::CellsOf(const Placement& placement,
                                                                 const Rectangle<float>& area)
{
    // A rectangle no wider than a cell spans one or two columns and rows.
    const std::int64_t lastColumn =
        std::min(SpatialIndexDetail::CellBefore(area.Right, placement.Level), placement.Column + 1);
    const std::int64_t lastRow =
        std::min(SpatialIndexDetail::CellBefore(area.Bottom, placement.Level), placement.Row + 1);
    Covered covered{{}, 0};
    for (std::int64_t row = placement.Row; row <= lastRow; ++row) {
        for (std::int64_t column = placement.Column; column <= lastColumn; ++column) {
            covered.Keys[covered.Count++] = KeyOf(placement.Level, column, row);
        }
    }
    return covered;
}

template <class Item>
std::uint64_t SpatialIndex<Item>::KeyOf(int level, std::int64_t column, std::int64_t row)
{
    const auto offset = [](std::int64_t coordinate) {
        return static_cast<std::uint64_t>(coordinate + SpatialIndexDetail::CoordinateLimit);
    };
    return (static_cast<std::uint64_t>(level) << 58) | (offset(column) << 29) | offset(row);
}

template <class Item>
bool SpatialIndex<Item>::Holds(const Rectangle<float>& area, float x, float y)
{
    return area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom;
}

template <class Item>
void SpatialIndex<Item>::Append(Cell& cell, const Stored& stored)
{
    cell.push_back(stored);
    (*stored.Back)[stored.Corner] = static_cast<std::uint32_t>(cell.size() - 1);
}

template <class Item>
void SpatialIndex<Item>::EraseAt(Cell& cell, std::uint32_t place) noexcept
{
    Stored& gap = cell[place];
    gap = cell.back();
    (*gap.Back)[gap.Corner] = place;
    cell.pop_back();
}

}  // namespace mox::GUI::Implementation
