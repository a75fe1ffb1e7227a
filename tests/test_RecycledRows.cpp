// The widgets of the rows in view, recycled: which slots a window keeps,
// where the widgets go as the model's rows change, and that a widget shows
// one row at most while the spare ones are hidden, against a plain map of
// rows to widgets.
#include "support/WidgetTest.h"

#include <gui/RecycledRows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::RecycledRows;

class RecycledRowsTest : public WidgetTest {
protected:
    // Gives each empty slot a spare widget, or a new one.
    void Fill()
    {
        for (std::size_t index = 0; index < Recycled.Slots().size(); ++index) {
            if (Recycled.Slots()[index].Widget != nullptr) {
                continue;
            }
            GraphicObject* widget = Recycled.TakeSpare();
            if (widget == nullptr) {
                widget = &Recycled.Adopt(std::make_unique<GraphicObject>(Rectangle(0, 0, 10, 10), 0, Parent));
                Made.push_back(widget);
            }
            widget->SetVisible(true);
            Recycled.Give(index, *widget);
        }
    }
    std::map<std::size_t, GraphicObject*> Shown() const
    {
        std::map<std::size_t, GraphicObject*> shown;
        for (const RecycledRows::Slot& slot : Recycled.Slots()) {
            shown[slot.Row] = slot.Widget;
        }
        return shown;
    }

    GraphicObject Parent{App, {0, 0, 100, 100}, 0};
    RecycledRows Recycled;
    std::vector<GraphicObject*> Made;
};

TEST_F(RecycledRowsTest, AWindowKeepsTheWidgetsOfItsRowsAndSparesTheOthers)
{
    Recycled.Window(0, 5);
    ASSERT_EQ(Recycled.Slots().size(), 5u);
    EXPECT_EQ(Recycled.Slots()[0].Widget, nullptr) << "empty until the view gives one";
    EXPECT_TRUE(Recycled.Slots()[0].Fresh);
    Fill();
    const std::map<std::size_t, GraphicObject*> before = Shown();
    Recycled.Window(2, 7);
    ASSERT_EQ(Recycled.Slots().size(), 5u);
    for (std::size_t row = 2; row < 5; ++row) {
        EXPECT_EQ(Recycled.WidgetOfRow(row), before.at(row)) << "row " << row << " keeps its widget";
    }
    EXPECT_EQ(Recycled.WidgetOfRow(5), nullptr);
    EXPECT_EQ(Recycled.WidgetOfRow(0), nullptr);
    EXPECT_TRUE(Recycled.IsSpare(before.at(0)));
    EXPECT_FALSE(before.at(0)->Visible) << "a spare widget is hidden";
    EXPECT_EQ(Recycled.RowOf(before.at(3)), std::optional<std::size_t>(3));
    EXPECT_EQ(Recycled.RowOf(before.at(1)), std::nullopt);
    Fill();
    EXPECT_EQ(Recycled.WidgetCount(), 5u) << "the spares went to the rows that came in";
    EXPECT_FALSE(Recycled.IsSpare(before.at(0)));
    Recycled.Clear();
    EXPECT_EQ(Recycled.WidgetCount(), 0u);
    EXPECT_TRUE(Recycled.Slots().empty());
}

// Random windows and changes of the model, checked against a plain map of
// rows to the widgets that show them.
TEST_F(RecycledRowsTest, AgreesWithAPlainMapOfRowsToWidgets)
{
    std::mt19937 random(7);
    std::size_t count = 40;
    std::map<std::size_t, GraphicObject*> expected;
    std::set<std::size_t> fresh;
    for (int step = 0; step < 2000; ++step) {
        const std::size_t first = count == 0 ? 0 : random() % count;
        const std::size_t many = 1 + random() % 6;
        std::map<std::size_t, GraphicObject*> next;
        std::set<std::size_t> nextFresh;
        switch (random() % 7) {
        case 0: {
            const std::size_t end = std::min(count, first + many * 2);
            Recycled.Window(first, end);
            for (const auto& [row, widget] : expected) {
                if (row >= first && row < end) {
                    next[row] = widget;
                    if (fresh.count(row) != 0) {
                        nextFresh.insert(row);
                    }
                }
            }
            Fill();
            for (std::size_t row = first; row < end; ++row) {
                if (next.count(row) == 0) {
                    next[row] = Recycled.WidgetOfRow(row);
                    nextFresh.insert(row);
                }
            }
            break;
        }
        case 1:
            Recycled.RowsInserted(first, many);
            count += many;
            for (const auto& [row, widget] : expected) {
                const bool moves = row >= first;
                next[moves ? row + many : row] = widget;
                if (moves || fresh.count(row) != 0) {
                    nextFresh.insert(moves ? row + many : row);
                }
            }
            break;
        case 2: {
            const std::size_t removed = std::min(many, count - first);
            Recycled.RowsRemoved(first, removed);
            count -= removed;
            for (const auto& [row, widget] : expected) {
                if (row < first) {
                    next[row] = widget;
                    if (fresh.count(row) != 0) {
                        nextFresh.insert(row);
                    }
                } else if (row >= first + removed) {
                    next[row - removed] = widget;
                    nextFresh.insert(row - removed);
                }
            }
            break;
        }
        case 3: {
            std::vector<std::size_t> order(count);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            Recycled.RowsReordered(order);
            for (const auto& [row, widget] : expected) {
                next[order[row]] = widget;
                nextFresh.insert(order[row]);
            }
            break;
        }
        case 4:
            Recycled.RowsChanged(first, many);
            next = expected;
            nextFresh = fresh;
            for (const auto& [row, widget] : expected) {
                if (row >= first && row < first + many) {
                    nextFresh.insert(row);
                }
            }
            break;
        case 5:
            next = expected;
            for (std::size_t index = 0; index < Recycled.Slots().size(); ++index) {
                const RecycledRows::Slot& slot = Recycled.Slots()[index];
                Recycled.MarkBound(index, {slot.Row, false, false});
            }
            break;
        default:
            if (random() % 10 == 0) {
                Recycled.ReleaseAll();
            } else {
                Recycled.Refresh();
                next = expected;
                for (const auto& [row, widget] : expected) {
                    nextFresh.insert(row);
                }
            }
            break;
        }
        expected = next;
        fresh = nextFresh;
        ASSERT_EQ(Shown(), expected) << "step " << step;
        std::set<const GraphicObject*> inSlots;
        for (const RecycledRows::Slot& slot : Recycled.Slots()) {
            ASSERT_LT(slot.Row, count);
            ASSERT_EQ(slot.Fresh, fresh.count(slot.Row) != 0) << "row " << slot.Row << " step " << step;
            ASSERT_TRUE(slot.Widget->Visible);
            ASSERT_FALSE(Recycled.IsSpare(slot.Widget));
            ASSERT_TRUE(inSlots.insert(slot.Widget).second) << "one widget for two rows, step " << step;
        }
        std::size_t hidden = 0;
        for (const GraphicObject* widget : Made) {
            if (!widget->Visible) {
                ++hidden;
                ASSERT_TRUE(Recycled.IsSpare(widget)) << "step " << step;
            }
        }
        ASSERT_EQ(hidden + inSlots.size(), Made.size()) << "every widget shows a row or is spare, step " << step;
        ASSERT_EQ(Recycled.WidgetCount(), Made.size());
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
