#ifndef MOX_GUI_RECYCLEDROWS_H
#define MOX_GUI_RECYCLEDROWS_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/RowState.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace mox::GUI::Implementation {

// The widgets that show a view's rows in view, recycled as GTK's list views
// recycle theirs: each row in view has a slot, kept in order of rows, with
// the widget that shows it; a widget shows one row at most, and those that
// show none are spare, hidden, for the rows that come into view next. The
// widgets are owned here and told nothing but SetVisible: making them and
// showing a row in them is the view's.
class MOX_GUI_API RecycledRows {
public:
    struct Slot {
        std::size_t Row;
        // Null until the view gives the slot a widget.
        GraphicObject* Widget;
        // What the widget was last told, and whether it must be told again
        // (its row's data or index changed, or it is new to the row).
        RowState Bound;
        bool Fresh;
    };

    // In order of row.
    const std::vector<Slot>& Slots() const;
    // The widget that shows row, or null.
    GraphicObject* WidgetOfRow(std::size_t row) const;
    // The row that widget shows, or none.
    std::optional<std::size_t> RowOf(const GraphicObject* widget) const;
    // Every widget, shown or spare.
    std::size_t WidgetCount() const;
    bool IsSpare(const GraphicObject* widget) const;

    // The slots of rows first to end: those that have a widget stay, the
    // others' widgets go spare, and each row without one gets an empty slot.
    void Window(std::size_t first, std::size_t end);
    // A spare widget, taken out of the spares, or null when there is none.
    GraphicObject* TakeSpare();
    // Hides widget, one of these, and keeps it for another row.
    void Spare(GraphicObject& widget);
    // Owns a widget the view made; it is in no slot and no spare yet.
    GraphicObject& Adopt(std::unique_ptr<GraphicObject> widget);
    // Shows the slot's row in widget, one taken or adopted.
    void Give(std::size_t slot, GraphicObject& widget);
    // The slot's widget was told state.
    void MarkBound(std::size_t slot, const RowState& state);

    // The model's changes: every widget stays on its row, those of removed
    // rows go spare, and the rows that moved or changed are to be told again.
    void RowsInserted(std::size_t first, std::size_t count);
    void RowsRemoved(std::size_t first, std::size_t count);
    void RowsChanged(std::size_t first, std::size_t count);
    // order[old] is the new index of the row at old.
    void RowsReordered(const std::vector<std::size_t>& order);
    // Every row in view to be told again.
    void Refresh();
    // Every widget spare, no slot left.
    void ReleaseAll();
    // Destroys every widget, also one whose own handler runs now (the
    // toolkit's widgets guard their calls out against it).
    void Clear();

private:
    void Release(const Slot& slot);

    std::vector<std::unique_ptr<GraphicObject>> Widgets;
    std::vector<Slot> InView;
    // The next window's slots, built beside the current ones.
    std::vector<Slot> Next;
    std::vector<GraphicObject*> Spares;
};

}  // namespace mox::GUI::Implementation

#endif
