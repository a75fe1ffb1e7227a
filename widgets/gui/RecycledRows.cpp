/*
 * Keeps a pool of widgets and the sorted list of slots that says which of them shows which row.
 * After a scroll or a model change the slots are adjusted first; the view then fills those without
 * a widget through TakeSpare or Adopt, followed by Give, and reports with MarkBound what it told
 * each one. Fresh carries the outstanding work between these calls.
 */
#include <gui/RecycledRows.h>

#include <algorithm>
#include <utility>

namespace mox::GUI::Implementation {

const std::vector<RecycledRows::Slot>& RecycledRows::Slots() const
{
    return InView;
}

GraphicObject* RecycledRows::WidgetOfRow(std::size_t row) const
{
    // The binary search relies on InView being sorted by row, which every change to the slots has
    // to preserve.
    const auto found = std::lower_bound(InView.begin(), InView.end(), row,
                                        [](const Slot& slot, std::size_t value) { return slot.Row < value; });
    return found != InView.end() && found->Row == row ? found->Widget : nullptr;
}

std::optional<std::size_t> RecycledRows::RowOf(const GraphicObject* widget) const
{
    for (const Slot& slot : InView) {
        // The null test matters because slots still waiting for a widget hold null and would
        // match.
        if (slot.Widget == widget && widget != nullptr) {
            return slot.Row;
        }
    }
    return std::nullopt;
}

std::size_t RecycledRows::WidgetCount() const
{
    return Widgets.size();
}

bool RecycledRows::IsSpare(const GraphicObject* widget) const
{
    return std::find(Spares.begin(), Spares.end(), widget) != Spares.end();
}

void RecycledRows::Window(std::size_t first, std::size_t end)
{
    // Compacts in place: kept never passes the slot being read. With rows 3 to 5 in view,
    // Window(4, 7) spares the widget of 3, keeps 4 and 5, and adds an empty slot for 6.
    std::size_t kept = 0;
    for (const Slot& slot : InView) {
        if (slot.Row >= first && slot.Row < end && slot.Widget != nullptr) {
            InView[kept++] = slot;
        } else {
            Release(slot);
        }
    }
    InView.resize(kept);
    Next.clear();
    std::size_t next = 0;
    for (std::size_t row = first; row < end; ++row) {
        if (next < InView.size() && InView[next].Row == row) {
            Next.push_back(InView[next++]);
        } else {
            Next.push_back({row, nullptr, {row, false, false}, true});
        }
    }
    // Swapping keeps the storage of both vectors for the next scroll.
    std::swap(InView, Next);
}

GraphicObject* RecycledRows::TakeSpare()
{
    if (Spares.empty()) {
        return nullptr;
    }
    // The widget spared last is reused first. It is not made visible here; that is left to the
    // caller.
    GraphicObject* widget = Spares.back();
    Spares.pop_back();
    return widget;
}

void RecycledRows::Spare(GraphicObject& widget)
{
    widget.SetVisible(false);
    Spares.push_back(&widget);
}

GraphicObject& RecycledRows::Adopt(std::unique_ptr<GraphicObject> widget)
{
    Widgets.push_back(std::move(widget));
    // The reference outlasts growth of Widgets, as only the owning pointers move.
    return *Widgets.back();
}

void RecycledRows::Give(std::size_t slot, GraphicObject& widget)
{
    // Fresh is left as it is, so the slot stays due until MarkBound; at() throws for a slot out of
    // range.
    InView.at(slot).Widget = &widget;
}

void RecycledRows::MarkBound(std::size_t slot, const RowState& state)
{
    InView.at(slot).Bound = state;
    InView.at(slot).Fresh = false;
}

void RecycledRows::RowsInserted(std::size_t first, std::size_t count)
{
    for (Slot& slot : InView) {
        if (slot.Row >= first) {
            // Shifting by the same count keeps the order but can leave a gap: inserting 2 rows at
            // 4 turns 3, 4, 5 into 3, 6, 7. The next Window fills it.
            slot.Row += count;
            slot.Fresh = true;
        }
    }
}

void RecycledRows::RowsRemoved(std::size_t first, std::size_t count)
{
    const std::size_t end = first + count;
    std::size_t kept = 0;
    for (const Slot& slot : InView) {
        if (slot.Row < first) {
            InView[kept++] = slot;
        } else if (slot.Row >= end) {
            InView[kept++] = {slot.Row - count, slot.Widget, slot.Bound, true};
        } else {
            Release(slot);
        }
    }
    InView.resize(kept);
}

void RecycledRows::RowsChanged(std::size_t first, std::size_t count)
{
    for (Slot& slot : InView) {
        // Subtracting after the first test avoids computing first + count, which could overflow.
        if (slot.Row >= first && slot.Row - first < count) {
            slot.Fresh = true;
        }
    }
}

void RecycledRows::RowsReordered(const std::vector<std::size_t>& order)
{
    for (Slot& slot : InView) {
        if (slot.Row < order.size()) {
            slot.Row = order[slot.Row];
        }
        slot.Fresh = true;
    }
    // New indices break the order that WidgetOfRow and Window depend on.
    std::sort(InView.begin(), InView.end(), [](const Slot& a, const Slot& b) { return a.Row < b.Row; });
}

void RecycledRows::Refresh()
{
    for (Slot& slot : InView) {
        slot.Fresh = true;
    }
}

void RecycledRows::ReleaseAll()
{
    for (const Slot& slot : InView) {
        Release(slot);
    }
    InView.clear();
}

void RecycledRows::Clear()
{
    // The plain pointers go first, so a lookup made while the widgets are being destroyed finds
    // none of them.
    InView.clear();
    Spares.clear();
    Widgets.clear();
}

void RecycledRows::Release(const Slot& slot)
{
    if (slot.Widget != nullptr) {
        Spare(*slot.Widget);
    }
}

}  // namespace mox::GUI::Implementation
