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

std::vector<int> ItemsAt(const Index& index, float x, float y)
{
    std::vector<int> items;
    index.VisitAt(x, y, [&items](int item) { items.push_back(item); });
    std::sort(items.begin(), items.end());
    return items;
}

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
        index.Insert(7, point.Area);
        EXPECT_EQ(ItemsAt(index, point.X, point.Y), point.Held ? std::vector<int>{7} : std::vector<int>{})
            << point.Area.Left << ' ' << point.Area.Top << ' ' << point.Area.Right << ' ' << point.Area.Bottom << " at "
            << point.X << ' ' << point.Y;
        index.Remove(7, point.Area);
        EXPECT_TRUE(index.IsEmpty());
        EXPECT_TRUE(ItemsAt(index, point.X, point.Y).empty());
    }
}

TEST(SpatialIndexTest, AnItemMovedOntoACellItSharesWithItsOldPlaceIsFoundOnceAtItsNewPlace)
{
    Index index;
    const Rect from{0, 0, 10, 10};
    const Rect to{2, 2, 12, 12};
    index.Insert(1, from);
    index.Move(1, from, to);
    EXPECT_EQ(ItemsAt(index, 11, 11), std::vector<int>{1});
    EXPECT_TRUE(ItemsAt(index, 1, 1).empty());
    index.Move(1, to, to);
    EXPECT_EQ(ItemsAt(index, 5, 5), std::vector<int>{1});
}

// Random rectangles of every size, moved and removed at random, against a
// plain list that tests every rectangle.
TEST(SpatialIndexTest, AgreesWithAPlainListUnderRandomInsertsMovesAndRemovals)
{
    std::mt19937 random(20261225);
    const auto coordinate = [&random] {
        std::uniform_real_distribution<float> spread(-2000, 2000);
        return spread(random);
    };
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
    Index index;
    std::vector<Rect> areas;
    std::vector<bool> present;
    for (int step = 0; step < 20000; ++step) {
        const int item = static_cast<int>(random() % 500);
        if (static_cast<std::size_t>(item) >= areas.size()) {
            areas.resize(static_cast<std::size_t>(item) + 1);
            present.resize(areas.size(), false);
        }
        const auto place = static_cast<std::size_t>(item);
        if (!present[place]) {
            areas[place] = rectangle();
            index.Insert(item, areas[place]);
            present[place] = true;
        } else if (random() % 3 == 0) {
            index.Remove(item, areas[place]);
            present[place] = false;
        } else {
            const Rect to = rectangle();
            index.Move(item, areas[place], to);
            areas[place] = to;
        }
        const float x = coordinate();
        const float y = coordinate();
        std::vector<int> expected;
        for (std::size_t candidate = 0; candidate < areas.size(); ++candidate) {
            if (present[candidate] && Holds(areas[candidate], x, y)) {
                expected.push_back(static_cast<int>(candidate));
            }
        }
        ASSERT_EQ(ItemsAt(index, x, y), expected) << "step " << step;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
