/*
 * Checks a spatial index of rectangles by asking which items lie at a point and comparing the
 * answer with a direct test of the rectangles. Hand-picked areas fix the edge rules, one item is
 * moved over its own old place, and a long random run is held against a plain list. The caller
 * keeps an item's rectangle and slots and hands both back to move or remove it, so the index, the
 * rectangle and the slots have to stay in step.
 */
#include <gui/SpatialIndex.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Rect = Implementation::Rectangle<float>;
using Index = Implementation::SpatialIndex<int>;
using Slots = Index::Slots;

// Sorts what VisitAt reports, so comparisons do not depend on the order of the visit. Duplicates
// stay in: an item reported twice gives {1, 1}, which fails against {1}.
std::vector<int> ItemsAt(const Index& index, float x, float y)
{
    std::vector<int> items;
    index.VisitAt(x, y, [&items](int item) { items.push_back(item); });
    std::sort(items.begin(), items.end());
    return items;
}

// Comparisons with NaN are false, so a NaN edge or point holds nothing. An inverted area from 200
// to 100 fails the first comparison at 150.
bool Holds(const Rect& area, float x, float y)
{
    return area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom;
}

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct PointCase {
    Rect Area;
    float X;
    float Y;
    bool Held;
};

TEST(SpatialIndexTest, FindsAnItemExactlyWhereItsHalfOpenRectangleHoldsThePoint)
{
    // Floats near 1e12 lie 65536 apart, so 1e12F + 10 rounds back to 1e12F: that point sits on the
    // left and top edges, which belong to the rectangle.
    const PointCase cases[] = {
        {{0, 0, 10, 10}, 0, 0, true},
        {{0, 0, 10, 10}, 9.99F, 9.99F, true},
        {{0, 0, 10, 10}, 10, 5, false},  // right edge
        {{0, 0, 10, 10}, 5, 10, false},  // bottom edge
        {{0, 0, 10, 10}, -0.01F, 5, false},
        {{-30, -30, -20, -20}, -25, -25, true},
        {{0.25F, 0.25F, 0.5F, 0.5F}, 0.3F, 0.3F, true},  // smaller than the finest cell
        {{100, 100, 100, 200}, 100, 150, false},  // empty
        {{200, 200, 100, 100}, 150, 150, false},  // inverted
        {{0, 0, 1e30F, 1e30F}, 5e29F, 1, true},  // wider than the coarsest cell
        {{-Infinity, 0, Infinity, 10}, 1e38F, 5, true},  // not finite
        {{NaN, 0, 10, 10}, 5, 5, false},
        {{1e12F, 1e12F, 1e12F + 1e6F, 1e12F + 1e6F}, 1e12F + 10, 1e12F + 10, true},  // past the finest keys
        {{0, 0, 10, 10}, NaN, 5, false},
        {{0, 0, 10, 10}, Infinity, 5, false},
    };
    for (const PointCase& point : cases) {
        Index index;
        Slots slots{};
        index.Insert(7, point.Area, slots);
        EXPECT_EQ(ItemsAt(index, point.X, point.Y), point.Held ? std::vector<int>{7} : std::vector<int>{})
            << point.Area.Left << ' ' << point.Area.Top << ' ' << point.Area.Right << ' ' << point.Area.Bottom << " at "
            << point.X << ' ' << point.Y;
        // Remove gets the rectangle and slots that Insert got, for the empty, inverted and NaN
        // areas too, and has to leave the index empty after those as well.
        index.Remove(point.Area, slots);
        EXPECT_TRUE(index.IsEmpty());
        EXPECT_TRUE(ItemsAt(index, point.X, point.Y).empty());
    }
}

TEST(SpatialIndexTest, AnItemMovedOntoACellItSharesWithItsOldPlaceIsFoundOnceAtItsNewPlace)
{
    Index index;
    Slots slots{};
    const Rect from{0, 0, 10, 10};
    const Rect to{2, 2, 12, 12};
    index.Insert(1, from, slots);
    index.Move(1, from, to, slots);
    // (11, 11) lies in the new rectangle alone and (1, 1) in the old one alone, so the pair shows
    // that the item entered one place and left the other.
    EXPECT_EQ(ItemsAt(index, 11, 11), std::vector<int>{1});
    EXPECT_TRUE(ItemsAt(index, 1, 1).empty());
    index.Move(1, to, to, slots);
    EXPECT_EQ(ItemsAt(index, 5, 5), std::vector<int>{1});
}

// Random rectangles of every size, moved and removed at random, against a
// plain list that tests every rectangle.
TEST(SpatialIndexTest, AgreesWithAPlainListUnderRandomInsertsMovesAndRemovals)
{
    // The fixed seed makes a failing step come back on the next run.
    std::mt19937 random(20261225);
    const auto coordinate = [&random] {
        std::uniform_real_distribution<float> spread(-2000, 2000);
        return spread(random);
    };
    // Drawing the exponent evenly gives small and large sizes the same chance, from 0.5 * 2^-6 =
    // 1/128 up to about 2^13 = 8192.
    const auto size = [&random] {
        std::uniform_int_distribution<int> exponent(-6, 13);
        std::uniform_real_distribution<float> fraction(0.5F, 1);
        return std::ldexp(fraction(random), exponent(random));
    };
    const auto rectangle = [&] {
        const float left = coordinate();
        const float top = coordinate();
        return Rect{left, top, left + size(), top + size()};
    };
    constexpr std::size_t items = 500;
    Index index;
    std::vector<Rect> areas(items);
    std::vector<Slots> slots(items);
    std::vector<bool> present(items, false);
    for (int step = 0; step < 20000; ++step) {
        const auto place = static_cast<std::size_t>(random() % items);
        const int item = static_cast<int>(place);
        if (!present[place]) {
            areas[place] = rectangle();
            index.Insert(item, areas[place], slots[place]);
            present[place] = true;
        } else if (random() % 3 == 0) {
            index.Remove(areas[place], slots[place]);
            present[place] = false;
        } else if (random() % 2 == 0) {
            // A small move, which mostly keeps the item in its cells, or a
            // small change of size, which now and then takes it to the next
            // level's.
            const Rect& from = areas[place];
            // Runs from -2.5 to 2.5 in eighths. The cast to int comes before the subtraction,
            // which would wrap round in unsigned arithmetic. Shrinking a tiny rectangle can turn
            // it inverted.
            const auto nudge = static_cast<float>(static_cast<int>(random() % 41) - 20) / 8;
            const bool resize = random() % 2 == 0;
            const Rect to = resize ? Rect{from.Left, from.Top, from.Right + nudge, from.Bottom + nudge / 2}
                                   : Rect{from.Left + nudge, from.Top - nudge, from.Right + nudge, from.Bottom - nudge};
            // from refers to areas[place], so the list may take the new rectangle only after Move
            // has used the old one.
            index.Move(item, from, to, slots[place]);
            areas[place] = to;
        } else if (random() % 8 == 0) {
            // Out of the cells and back: to no rectangle, to one that only
            // the plain list holds, to one past the finest keys.
            const float left = coordinate();
            const Rect special[] = {{left, left, left, left + 5},
                                    {-Infinity, left, Infinity, left + 10},
                                    {1e12F, left, 1e12F + 1e6F, left + 3e6F}};
            const Rect to = special[random() % 3];
            index.Move(item, areas[place], to, slots[place]);
            areas[place] = to;
        } else {
            const Rect to = rectangle();
            index.Move(item, areas[place], to, slots[place]);
            areas[place] = to;
        }
        const float x = coordinate();
        const float y = coordinate();
        std::vector<int> expected;
        std::size_t stored = 0;
        // Candidates are tried in ascending order, so expected is already sorted as ItemsAt sorts
        // its result.
        for (std::size_t candidate = 0; candidate < areas.size(); ++candidate) {
            const Rect& area = areas[candidate];
            if (present[candidate] && Holds(area, x, y)) {
                expected.push_back(static_cast<int>(candidate));
            }
            // Size counts items whose rectangle is not empty: an infinitely wide one counts, an
            // empty or inverted one does not, though it is still present here.
            stored += present[candidate] && area.Left < area.Right && area.Top < area.Bottom ? 1 : 0;
        }
        ASSERT_EQ(ItemsAt(index, x, y), expected) << "step " << step;
        ASSERT_EQ(index.Size(), stored) << "step " << step;
        // A point inside the item just changed, where cells are shared most.
        const Rect& area = areas[place];
        // Infinite edges are left out because the midpoint would be -Infinity + Infinity, which is
        // NaN.
        if (present[place] && area.Left < area.Right && area.Top < area.Bottom && std::isfinite(area.Left) &&
            std::isfinite(area.Right)) {
            const float insideX = area.Left + (area.Right - area.Left) / 2;
            const float insideY = area.Top + (area.Bottom - area.Top) / 2;
            const std::vector<int> holders = ItemsAt(index, insideX, insideY);
            ASSERT_TRUE(std::find(holders.begin(), holders.end(), item) != holders.end()) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
