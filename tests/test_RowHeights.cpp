// The rows' heights: one height for all, or a height per row in a tree of
// prefix sums, against plain sums of a vector.
#include <gui/RowHeights.h>

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::RowHeights;

TEST(RowHeights, RowsOfOneHeight)
{
    RowHeights heights;
    heights.Reset(1000000, 20);
    EXPECT_EQ(heights.Top(900000), 18000000);
    EXPECT_EQ(heights.Total(), 20000000);
    EXPECT_EQ(heights.RowAt(18000000), 900000u);
    EXPECT_EQ(heights.RowAt(18000019.5), 900000u);
    EXPECT_EQ(heights.RowAt(-5), 0u);
    EXPECT_EQ(heights.RowAt(1e12), 999999u) << "the last row past the end";
    EXPECT_EQ(heights.RowAt(std::numeric_limits<double>::infinity()), 999999u);
    EXPECT_EQ(heights.RowAt(std::numeric_limits<double>::quiet_NaN()), 0u) << "no number: the first row";
    heights.Reset(0, 20);
    EXPECT_EQ(heights.RowAt(10), 0u);
}

TEST(RowHeights, MeasuredRowsStartAtTheEstimate)
{
    RowHeights heights;
    heights.Reset(10, 20);
    heights.SetMeasured(true);
    EXPECT_EQ(heights.Total(), 200);
    heights.SetHeight(3, 50);
    EXPECT_EQ(heights.Top(3), 60);
    EXPECT_EQ(heights.Top(4), 110);
    EXPECT_EQ(heights.RowAt(109), 3u);
    EXPECT_EQ(heights.RowAt(110), 4u);
    EXPECT_EQ(heights.RowAt(std::numeric_limits<double>::infinity()), 9u);
    EXPECT_EQ(heights.RowAt(std::numeric_limits<double>::quiet_NaN()), 0u);
    heights.SetMeasured(false);
    EXPECT_EQ(heights.Top(4), 80) << "back to one height";
}

// Random heights, insertions, removals and reorders, against a vector.
TEST(RowHeights, PrefixSumsAgreeWithAPlainVector)
{
    std::mt19937 random(11);
    RowHeights heights;
    heights.Reset(100, 10);
    heights.SetMeasured(true);
    std::vector<double> plain(100, 10);
    for (int step = 0; step < 2000; ++step) {
        const std::size_t row = random() % plain.size();
        switch (random() % 5) {
        case 0:
        case 1: {
            const double height = 1 + static_cast<double>(random() % 40);
            heights.SetHeight(row, height);
            plain[row] = height;
            break;
        }
        case 2: {
            const std::size_t count = random() % 4;
            heights.Insert(row, count);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(row), count, 10);
            break;
        }
        case 3: {
            const std::size_t count = std::min<std::size_t>(random() % 4, plain.size() - row);
            if (plain.size() - count < 20) {
                break;
            }
            heights.Remove(row, count);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(row),
                        plain.begin() + static_cast<std::ptrdiff_t>(row + count));
            break;
        }
        default: {
            std::vector<std::size_t> order(plain.size());
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            heights.Reorder(order);
            std::vector<double> moved(plain.size());
            for (std::size_t from = 0; from < plain.size(); ++from) {
                moved[order[from]] = plain[from];
            }
            plain = moved;
            break;
        }
        }
        ASSERT_EQ(heights.Count(), plain.size());
        const std::size_t probe = random() % plain.size();
        const double top = std::accumulate(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(probe), 0.0);
        ASSERT_EQ(heights.Top(probe), top) << "step " << step;
        ASSERT_EQ(heights.Height(probe), plain[probe]);
        ASSERT_EQ(heights.RowAt(top), probe) << "step " << step;
        ASSERT_EQ(heights.RowAt(top + plain[probe] - 0.5), probe) << "step " << step;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
