// The runs of selected rows: adding, removing and toggling, and following
// the model's insertions, removals and reorders, each against a plain set.
#include <gui/RowSelection.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Runs = std::vector<RowSelection::Run>;

std::set<std::size_t> RowsOf(const RowSelection& selection)
{
    std::set<std::size_t> rows;
    for (const RowSelection::Run& run : selection.Runs()) {
        for (std::size_t row = run.First; row < run.End; ++row) {
            rows.insert(row);
        }
    }
    return rows;
}

// Runs sorted, disjoint, non-empty and never touching.
bool WellFormed(const RowSelection& selection)
{
    const Runs& runs = selection.Runs();
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (runs[index].First >= runs[index].End) {
            return false;
        }
        if (index > 0 && runs[index - 1].End >= runs[index].First) {
            return false;
        }
    }
    return true;
}

TEST(RowSelection, AddRemoveAndToggleKeepTheRunsMerged)
{
    struct Case {
        const char* What;
        std::vector<std::pair<std::size_t, std::size_t>> Added;
        std::vector<std::pair<std::size_t, std::size_t>> Removed;
        Runs Expected;
    };
    const std::vector<Case> cases = {
        {"one run", {{2, 5}}, {}, {{2, 5}}},
        {"touching runs merge", {{2, 5}, {5, 8}}, {}, {{2, 8}}},
        {"overlapping runs merge", {{2, 5}, {4, 9}}, {}, {{2, 9}}},
        {"a run bridging two", {{0, 2}, {6, 8}, {1, 7}}, {}, {{0, 8}}},
        {"apart", {{6, 8}, {0, 2}}, {}, {{0, 2}, {6, 8}}},
        {"empty adds nothing", {{4, 4}, {5, 3}}, {}, {}},
        {"removing the middle splits", {{0, 10}}, {{3, 5}}, {{0, 3}, {5, 10}}},
        {"removing an end", {{0, 10}}, {{7, 12}}, {{0, 7}}},
        {"removing across runs", {{0, 3}, {5, 8}, {10, 12}}, {{2, 11}}, {{0, 2}, {11, 12}}},
        {"removing all", {{0, 3}, {5, 8}}, {{0, 8}}, {}},
        {"removing outside", {{4, 6}}, {{0, 4}, {6, 9}}, {{4, 6}}},
    };
    for (const Case& c : cases) {
        RowSelection selection;
        for (const auto& [first, end] : c.Added) {
            selection.Add(first, end);
        }
        for (const auto& [first, end] : c.Removed) {
            selection.Remove(first, end);
        }
        EXPECT_EQ(selection.Runs(), c.Expected) << c.What;
    }
}

TEST(RowSelection, FollowsTheModelsNotices)
{
    struct Case {
        const char* What;
        Runs Before;
        char Notice;  // 'i'nserted or 'r'emoved
        std::size_t First;
        std::size_t Count;
        Runs Expected;
    };
    const std::vector<Case> cases = {
        {"insert above moves all", {{3, 5}}, 'i', 0, 2, {{5, 7}}},
        {"insert below moves nothing", {{3, 5}}, 'i', 5, 2, {{3, 5}}},
        {"insert inside splits, new rows unselected", {{3, 6}}, 'i', 4, 2, {{3, 4}, {6, 8}}},
        {"insert at a run's start moves it", {{3, 6}}, 'i', 3, 1, {{4, 7}}},
        {"remove above", {{5, 8}}, 'r', 0, 2, {{3, 6}}},
        {"remove at the run", {{5, 8}}, 'r', 6, 1, {{5, 7}}},
        {"remove the whole run", {{5, 8}}, 'r', 4, 6, {}},
        {"remove below", {{5, 8}}, 'r', 8, 3, {{5, 8}}},
        {"the gap closes and runs meet", {{0, 2}, {4, 6}}, 'r', 2, 2, {{0, 4}}},
    };
    for (const Case& c : cases) {
        RowSelection selection;
        for (const RowSelection::Run& run : c.Before) {
            selection.Add(run.First, run.End);
        }
        if (c.Notice == 'i') {
            selection.RowsInserted(c.First, c.Count);
        } else {
            selection.RowsRemoved(c.First, c.Count);
        }
        EXPECT_EQ(selection.Runs(), c.Expected) << c.What;
    }
}

TEST(RowSelection, ReorderMovesEachSelectedRow)
{
    RowSelection selection;
    selection.Add(0, 2);
    selection.Add(4, 5);
    // 0->4, 1->3, 2->2, 3->1, 4->0: reversed.
    selection.RowsReordered({4, 3, 2, 1, 0});
    EXPECT_EQ(selection.Runs(), (Runs{{0, 1}, {3, 5}}));
}

TEST(RowSelection, CountContainsAndNextSelectedOnAMillionRows)
{
    RowSelection selection;
    selection.Add(0, 1000000);
    EXPECT_EQ(selection.Count(), 1000000u);
    EXPECT_EQ(selection.Runs().size(), 1u);
    selection.Toggle(500000);
    EXPECT_FALSE(selection.Contains(500000));
    EXPECT_TRUE(selection.Contains(499999));
    EXPECT_TRUE(selection.Contains(500001));
    EXPECT_EQ(selection.Count(), 999999u);
    EXPECT_EQ(selection.NextSelected(500000, 2000000), 500001u);
    EXPECT_EQ(selection.NextSelected(1000000, 2000000), 2000000u) << "none after the last";
}

// Random operations on the runs and on a plain set of rows agree.
TEST(RowSelection, AgreesWithAPlainSetOfRows)
{
    std::mt19937 random(7);
    RowSelection selection;
    std::set<std::size_t> plain;
    constexpr std::size_t Rows = 60;
    std::size_t count = Rows;
    for (int step = 0; step < 3000; ++step) {
        const std::size_t first = random() % count;
        const std::size_t length = random() % 8;
        switch (random() % 6) {
        case 0:
        case 1:
            selection.Add(first, first + length);
            for (std::size_t row = first; row < first + length; ++row) {
                plain.insert(row);
            }
            break;
        case 2:
            selection.Remove(first, first + length);
            for (std::size_t row = first; row < first + length; ++row) {
                plain.erase(row);
            }
            break;
        case 3:
            selection.Toggle(first);
            if (!plain.erase(first)) {
                plain.insert(first);
            }
            break;
        case 4: {
            selection.RowsInserted(first, length);
            std::set<std::size_t> moved;
            for (const std::size_t row : plain) {
                moved.insert(row >= first ? row + length : row);
            }
            plain = moved;
            count += length;
            break;
        }
        default: {
            const std::size_t removed = std::min(length, count - first);
            if (count - removed < Rows / 2) {
                break;
            }
            selection.RowsRemoved(first, removed);
            std::set<std::size_t> moved;
            for (const std::size_t row : plain) {
                if (row < first) {
                    moved.insert(row);
                } else if (row >= first + removed) {
                    moved.insert(row - removed);
                }
            }
            plain = moved;
            count -= removed;
            break;
        }
        }
        ASSERT_TRUE(WellFormed(selection)) << "step " << step;
        ASSERT_EQ(RowsOf(selection), plain) << "step " << step;
        ASSERT_EQ(selection.Count(), plain.size()) << "step " << step;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
