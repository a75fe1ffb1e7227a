/*
 * Shows a tree model through RowView, which deals in plain row numbers. Flat maps those numbers to
 * nodes, while Source supplies the nodes, their texts and whether they have children. Clicks, keys
 * and accessible actions come down to Expand and Collapse; changes of the model arrive as notices.
 * Either way Flat is changed first and RowView is told after, since ModelRowCount answers from
 * Flat. Handlers of the signals may change the tree or destroy the view, so the code after such a
 * call checks a Tracker or touches nothing more.
 */
#include <gui/TreeView.h>

#include <gui/Application.h>
#include <gui/LayoutUtilities.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>

namespace mox::GUI {

TreeView::TreeView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, TreeModel& model)
    : RowView(app, area, plane)
{
    Observe(model);
}

TreeView::TreeView(const Rectangle& area, unsigned plane, GraphicObject& parent, TreeModel& model)
    : RowView(area, plane, parent)
{
    Observe(model);
}

TreeView::TreeView(mox::GUI::Application& app, TreeModel& model)
    : TreeView(app, Implementation::Unplaced<float>(), 0, model)
{
}

TreeView::TreeView(GraphicObject& parent, TreeModel& model)
    : TreeView(Implementation::Unplaced<float>(), 0, parent, model)
{
}

TreeView::~TreeView()
{
    // Source is null when the model went first; otherwise the model must stop calling a view that
    // is gone.
    if (Source != nullptr) {
        Source->RemoveObserver(*this);
    }
}

TreeModel* TreeView::Model() const
{
    return Source;
}

void TreeView::SetModel(TreeModel& model)
{
    // Going on with the same model would reset Flat and lose the expansions.
    if (&model == Source) {
        return;
    }
    if (Source != nullptr) {
        Source->RemoveObserver(*this);
    }
    Observe(model);
}

TreeModel::Node TreeView::NodeAt(std::size_t row) const
{
    return Flat.At(*Source, row).Id;
}

std::size_t TreeView::DepthAt(std::size_t row) const
{
    return Flat.At(*Source, row).Depth;
}

std::optional<std::size_t> TreeView::RowOf(TreeModel::Node parent, std::size_t index) const
{
    return Flat.RowOf(parent, index);
}

bool TreeView::IsExpanded(std::size_t row) const
{
    return row < RowCount() && Flat.At(*Source, row).Expanded;
}

bool TreeView::IsExpandable(std::size_t row) const
{
    return row < RowCount() && Source->HasChildren(NodeAt(row));
}

void TreeView::Expand(std::size_t row)
{
    if (IsExpanded(row) || !IsExpandable(row)) {
        return;
    }
    // A model may override HasChildren to say that a node may have children, so the count can be
    // 0: the row then becomes expanded with nothing below it.
    const std::size_t children = Source->ChildCount(NodeAt(row));
    const Implementation::TreeRows::Span span = Flat.Expand(*Source, row, children);
    // Set before the signal goes out, so that a handler can ask ToggledRow().
    Toggled = row;
    RequestRedraw();
    TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Expanded, true, row));
    // Made before InsertRows, as the view may be destroyed during that call, and Emit would then
    // use a dead object.
    const Tracker self(*this);
    InsertRows(span.First, span.Count);
    if (!self.Gone()) {
        Emit(Expanded);
    }
}

// The current row, if it is below the row, comes up to it first, with the
// signals of that; what they change may leave nothing to collapse.
void TreeView::Collapse(std::size_t row)
{
    if (!IsExpanded(row)) {
        return;
    }
    // The node is remembered because its row number may change while the current row moves.
    const TreeModel::Node node = NodeAt(row);
    const std::optional<std::size_t> current = CurrentRow();
    const Tracker self(*this);
    // With row 4 and 3 rows below it, a current row from 5 to 7 moves up to 4.
    if (current && *current > row && *current <= row + Flat.RowsBelow(node)) {
        SetCurrentRow(row);
        if (self.Gone()) {
            return;
        }
    }
    // Looked up again: a handler may have collapsed or removed the node, or destroyed the model,
    // which leaves no expanded row to find. From here on *at counts, not row.
    const std::optional<std::size_t> at = Flat.RowOfExpanded(node);
    if (!at) {
        return;
    }
    const Implementation::TreeRows::Span span = Flat.Collapse(*at);
    Toggled = *at;
    RequestRedraw();
    TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Expanded, false, *at));
    RemoveRows(span.First, span.Count);
    if (!self.Gone()) {
        Emit(Collapsed);
    }
}

AccessibleRole TreeView::ViewRole() const
{
    return AccessibleRole::Tree;
}

void TreeView::DescribeRow(std::size_t row, AccessibleItem& about) const
{
    RowView::DescribeRow(row, about);
    about.Role = AccessibleRole::TreeItem;
    if (IsExpandable(row)) {
        about.States.Set(AccessibleState::Expandable).Set(AccessibleState::Expanded, IsExpanded(row));
        // Index 1 has to match the action that DoRowAction accepts.
        about.Actions[1] = IsExpanded(row) ? "collapse" : "expand";
        about.ActionCount = 2;
    }
}

bool TreeView::DoRowAction(std::size_t row, std::size_t action)
{
    if (action != 1 || !IsExpandable(row)) {
        return false;
    }
    IsExpanded(row) ? Collapse(row) : Expand(row);
    return true;
}

std::size_t TreeView::ToggledRow() const
{
    return Toggled;
}

void TreeView::SetIndentation(float indentation)
{
    // One that is not a number counts as none (the theme's); a depth times
    // the largest one stays a length.
    constexpr auto largest = static_cast<float>(Implementation::LargestLength);
    // Indent() takes 0 to mean the theme's line height, so a negative value, clamped to 0, chooses
    // that as well.
    OwnIndentation = std::isnan(indentation) ? 0.0F : std::clamp(indentation, 0.0F, largest);
    // The widgets begin where the expander ends, so a new indentation moves them.
    RebindRows();
    RequestRedraw();
}

float TreeView::Indentation() const
{
    return Indent();
}

std::string TreeView::Text(std::size_t row) const
{
    // Without a model there is no node to ask about, and NodeAt would dereference null.
    return Source != nullptr ? Source->Text(NodeAt(row)) : std::string();
}

bool TreeView::EmitsSignal(std::string_view name) const
{
    return name == Expanded || name == Collapsed || RowView::EmitsSignal(name);
}

std::size_t TreeView::ModelRowCount() const
{
    return Flat.Count();
}

Rectangle TreeView::WidgetArea(std::size_t row, const Rectangle& rowArea) const
{
    // The expander's room is kept free on rows without children too, so that siblings line up.
    const Rectangle expander = ExpanderArea(row, rowArea);
    // The maximum keeps the width from going negative on a deep row in a narrow view: with the
    // expander ending at 64 and the row at 60, the area is empty, from 64 to 64.
    return {expander.Right, rowArea.Top, std::max(expander.Right, rowArea.Right - Padding()), rowArea.Bottom};
}

// A triangle pointing at the children: right while they are hidden, down
// once they show.
void TreeView::DrawRow(std::size_t row, const Rectangle& rowArea, const Theme& theme)
{
    if (!IsExpandable(row)) {
        return;
    }
    const Rectangle box = ExpanderArea(row, rowArea);
    // Half the smaller side: a box of 20 by 24 gives a size of 10, so the triangle reaches 5 to
    // either side of the centre.
    const float size = std::round(std::min(box.Right - box.Left, box.Bottom - box.Top) * 0.5F);
    const Point centre{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    const float half = size / 2;
    Colour ink = IsSelected(row) ? theme.HighlightedText : theme.Text;
    // Tested last, so that a disabled view greys the selected rows' triangles too.
    if (!IsEnabled()) {
        ink = theme.DisabledText;
    }
    if (IsExpanded(row)) {
        Painter::FillPolygon({{centre.X - half, centre.Y - half / 2},
                              {centre.X + half, centre.Y - half / 2},
                              {centre.X, centre.Y + half * 0.75F}},
                             ink);
    } else {
        Painter::FillPolygon({{centre.X - half / 2, centre.Y - half},
                              {centre.X + half * 0.75F, centre.Y},
                              {centre.X - half / 2, centre.Y + half}},
                             ink);
    }
}

bool TreeView::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button == PointerButtons::Left) {
        const std::optional<std::size_t> row = RowAtPress(event);
        // A press outside the expander, or on a row without children, goes on to RowView below.
        // One on the expander ends here and doesn't reach RowView's own handling.
        if (row && IsExpandable(*row) &&
            Implementation::Contains(ExpanderArea(*row, RowArea(*row)), event.X, event.Y)) {
            if (IsExpanded(*row)) {
                Collapse(*row);
            } else {
                Expand(*row);
            }
            return true;
        }
    }
    return RowView::HandlePointerPress(event);
}

bool TreeView::HandleKeyPress(const KeyEvent& event)
{
    const std::optional<std::size_t> current = CurrentRow();
    if (!current || (event.Key != Keys::Right && event.Key != Keys::Left)) {
        return RowView::HandleKeyPress(event);
    }
    const std::size_t row = *current;
    if (event.Key == Keys::Right) {
        // Expand does nothing on a row without children, but the key still counts as handled.
        if (!IsExpanded(row)) {
            // An expanded row may have no children; the next row is then not deeper, and the
            // current row stays where it is.
            Expand(row);
        } else if (row + 1 < RowCount() && DepthAt(row + 1) > DepthAt(row)) {
            MoveTo(row + 1, event.Modifiers);
        }
        return true;
    }
    if (IsExpanded(row)) {
        Collapse(row);
        return true;
    }
    const Implementation::TreeRows::Place place = Flat.At(*Source, row);
    // A row on the top level has the root as its parent, for which RowOfExpanded gives nothing, so
    // Left does nothing there.
    if (const std::optional<std::size_t> parent = Flat.RowOfExpanded(place.Parent)) {
        MoveTo(*parent, event.Modifiers);
    }
    return true;
}

void TreeView::Observe(TreeModel& model)
{
    Source = &model;
    model.AddObserver(*this);
    // Only the root's children are counted now; every node starts collapsed, whatever was expanded
    // in an earlier model.
    Flat.Reset(model.ChildCount(TreeModel::Root));
    ResetRows();
}

Rectangle TreeView::ExpanderArea(std::size_t row, const Rectangle& rowArea) const
{
    const float indent = Indent();
    // With a padding of 4 and an indentation of 20, a row at depth 2 that starts at 0 has its
    // expander from 44 to 64.
    const float left = rowArea.Left + Padding() + static_cast<float>(DepthAt(row)) * indent;
    return {left, rowArea.Top, left + indent, rowArea.Bottom};
}

float TreeView::Indent() const
{
    return OwnIndentation > 0 ? OwnIndentation : std::round(Theme::Of(App()).Font.LineHeight());
}

void TreeView::ChildrenInserted(TreeModel::Node parent, std::size_t first, std::size_t count)
{
    // Asked for even when the parent is collapsed and no rows come: its first child makes an
    // expander appear beside it.
    RequestRedraw();
    if (const auto span = Flat.Insert(parent, first, count)) {
        InsertRows(span->First, span->Count);
    }
}

void TreeView::ChildrenRemoved(TreeModel::Node parent, std::size_t first, std::size_t count)
{
    // Likewise here, as a collapsed parent that loses its last child loses its expander.
    RequestRedraw();
    if (const auto span = Flat.Remove(parent, first, count)) {
        RemoveRows(span->First, span->Count);
    }
}

// The rows between the first and the last changed child are shown again,
// those of their expanded siblings' descendants too.
void TreeView::ChildrenChanged(TreeModel::Node parent, std::size_t first, std::size_t count)
{
    const std::optional<std::size_t> from = Flat.RowOf(parent, first);
    // With a count of 0 this index may wrap round; RowOf only compares it, and the test of count
    // below drops the result.
    const std::optional<std::size_t> to = Flat.RowOf(parent, first + count - 1);
    if (count > 0 && from && to) {
        // The span ends at the last changed child's own row, so the rows below that child are left
        // out.
        ChangeRows(*from, *to - *from + 1);
    }
}

void TreeView::ChildrenReordered(TreeModel::Node parent, const std::vector<std::size_t>& order)
{
    const std::vector<std::size_t> rows = Flat.Reorder(parent, order);
    // Empty when the parent is collapsed or the order's length doesn't match its children; Flat is
    // then unchanged.
    if (!rows.empty()) {
        ReorderRows(rows);
    }
}

void TreeView::ModelReset()
{
    Flat.Reset(Source->ChildCount(TreeModel::Root));
    ResetRows();
}

void TreeView::ModelDestroyed()
{
    // Cleared before ResetRows, so that Text() asks nothing of the dying model and the destructor
    // doesn't try to leave its list.
    Source = nullptr;
    Flat.Reset(0);
    ResetRows();
}

}  // namespace mox::GUI
