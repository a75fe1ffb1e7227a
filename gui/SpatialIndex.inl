#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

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
    slots.In.fill(nullptr);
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
            typename Cells::value_type& cell = *Grid.try_emplace(covered.Keys[done]).first;
            Append(cell.second, {item, area, &slots, done});
            slots.In[done] = &cell;
        }
    } catch (...) {
        for (std::uint32_t undo = 0; undo < done; ++undo) {
            EraseAt(slots.In[undo]->second, slots.Places[undo]);
        }
        slots.In.fill(nullptr);
        // Every cell this call made, the one that failed included, is empty.
        for (std::uint32_t index = 0; index <= done && index < covered.Count; ++index) {
            const auto cell = Grid.find(covered.Keys[index]);
            if (cell != Grid.end() && cell->second.empty()) {
                Grid.erase(cell);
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
    --Count;
    if (slots.In[0] == nullptr) {
        EraseAt(Listed, slots.Places[0]);
        return;
    }
    RemoveFromCells(slots);
    if (Emptied > Grid.size() / 2 + KeptEmpty) {
        SweepEmptyCells();
    }
}

template <class Item>
inline void SpatialIndex<Item>::RemoveFromCells(Slots& slots) noexcept
{
    --PerLevel[LevelOfKey(slots.In[0]->first)];
    for (std::uint32_t corner = 0; corner < slots.In.size() && slots.In[corner] != nullptr; ++corner) {
        Cell& cell = slots.In[corner]->second;
        EraseAt(cell, slots.Places[corner]);
        if (cell.empty()) {
            ++Emptied;
        }
    }
    slots.In.fill(nullptr);
}

// Cells that empty stay, with their room, for the items that come back to
// them, as those of a layout do at every resize, until more than half of
// the cells may be empty: then they go, at a cost that the removals since
// paid for.
template <class Item>
void SpatialIndex<Item>::SweepEmptyCells() noexcept
{
    for (auto cell = Grid.begin(); cell != Grid.end();) {
        cell = cell->second.empty() ? Grid.erase(cell) : std::next(cell);
    }
    Emptied = 0;
}

// An item that stays in the same cells, as a row of a scrolled list or a
// member of a layout does while it moves or grows by less than a cell, has
// its entries rewritten through its slots.
template <class Item>
inline void SpatialIndex<Item>::Move(Item item, const Rectangle<float>& from, const Rectangle<float>& to, Slots& slots)
{
    if (slots.In[0] != nullptr && !HoldsNothing(to)) {
        const Placement after = PlacementOf(to);
        if (!after.Listed) {
            const Covered now = CellsOf(after, to);
            if (LiesIn(slots, now)) {
                for (std::uint32_t corner = 0; corner < now.Count; ++corner) {
                    Stored& stored = slots.In[corner]->second[slots.Places[corner]];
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
inline bool SpatialIndex<Item>::LiesIn(const Slots& slots, const Covered& covered)
{
    for (std::uint32_t corner = 0; corner < covered.Count; ++corner) {
        if (slots.In[corner] == nullptr || slots.In[corner]->first != covered.Keys[corner]) {
            return false;
        }
    }
    return covered.Count == slots.In.size() || slots.In[covered.Count] == nullptr;
}

template <class Item>
void SpatialIndex<Item>::Clear() noexcept
{
    Grid.clear();
    Listed.clear();
    PerLevel.fill(0);
    Count = 0;
    Emptied = 0;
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
        const auto cell = Grid.find(KeyOf(level, column, row));
        if (cell != Grid.end()) {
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
int SpatialIndex<Item>::LevelOfKey(std::uint64_t key)
{
    return static_cast<int>(key >> 58);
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
    stored.Back->Places[stored.Corner] = static_cast<std::uint32_t>(cell.size() - 1);
}

template <class Item>
void SpatialIndex<Item>::EraseAt(Cell& cell, std::uint32_t place) noexcept
{
    Stored& gap = cell[place];
    gap = cell.back();
    gap.Back->Places[gap.Corner] = place;
    cell.pop_back();
}

}  // namespace mox::GUI::Implementation
