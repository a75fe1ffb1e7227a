#ifndef MOX_GUI_TREEVIEW_H
#define MOX_GUI_TREEVIEW_H

#include <gui/Export.h>
#include <gui/RowView.h>
#include <gui/TreeModel.h>
#include <gui/TreeRows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// A tree of rows over a TreeModel, as Qt's QTreeView and GTK's GtkListView
// over a GtkTreeListModel: the root's children, and below each expanded
// node its children, indented by their depth, with an expander beside each
// node that has children. A node's children are asked of the model when it
// is first expanded, so a tree of a million collapsed nodes costs what its
// rows in view cost (see RowView for the rows' widgets, the selection and
// the input).
//
// A click on the expander, or Right and Left on the current row, expand
// and collapse; Right on an expanded row goes to its first child, Left on
// a row whose parent is shown goes to the parent. Expanding emits
// "Expanded" and collapsing "Collapsed", each with a null pointer;
// ToggledRow() tells which row. Collapsing a row that holds the current row
// makes it the current row; its descendants leave the selection.
//
// Lifetime: as ListView's, with a TreeModel.
class MOX_GUI_API TreeView : public Implementation::RowView, private TreeModel::Observer {
public:
    static constexpr char Expanded[] = "Expanded";
    static constexpr char Collapsed[] = "Collapsed";

    TreeView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, TreeModel& model);
    TreeView(const Rectangle& area, unsigned plane, GraphicObject& parent, TreeModel& model);
    TreeView(mox::GUI::Application& app, TreeModel& model);
    TreeView(GraphicObject& parent, TreeModel& model);
    ~TreeView() override;

    // The model shown; null once it is gone.
    TreeModel* Model() const;
    void SetModel(TreeModel& model);

    // What stands at row, row < RowCount().
    TreeModel::Node NodeAt(std::size_t row) const;
    std::size_t DepthAt(std::size_t row) const;
    // The row of parent's child index, when parent is the root or shown
    // and expanded.
    std::optional<std::size_t> RowOf(TreeModel::Node parent, std::size_t index) const;
    bool IsExpanded(std::size_t row) const;
    // Whether the row's node has children to show, as the model says.
    bool IsExpandable(std::size_t row) const;
    void Expand(std::size_t row);
    void Collapse(std::size_t row);
    // The row that the last "Expanded" or "Collapsed" was about.
    std::size_t ToggledRow() const;

    // How far each level is indented; by default a line of the theme's text.
    void SetIndentation(float indentation);
    float Indentation() const;

    std::string Text(std::size_t row) const override;
    bool EmitsSignal(std::string_view name) const override;

protected:
    std::size_t ModelRowCount() const override;
    Rectangle WidgetArea(std::size_t row, const Rectangle& rowArea) const override;
    void DrawRow(std::size_t row, const Rectangle& rowArea, const Theme& theme) override;
    // A tree whose rows are tree items, expandable and expanded or not, with
    // the second action "expand" or "collapse".
    AccessibleRole ViewRole() const override;
    void DescribeRow(std::size_t row, AccessibleItem& about) const override;
    bool DoRowAction(std::size_t row, std::size_t action) override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;

private:
    void Observe(TreeModel& model);
    // Where the row's expander is drawn and hit.
    Rectangle ExpanderArea(std::size_t row, const Rectangle& rowArea) const;
    float Indent() const;

    void ChildrenInserted(TreeModel::Node parent, std::size_t first, std::size_t count) override;
    void ChildrenRemoved(TreeModel::Node parent, std::size_t first, std::size_t count) override;
    void ChildrenChanged(TreeModel::Node parent, std::size_t first, std::size_t count) override;
    void ChildrenReordered(TreeModel::Node parent, const std::vector<std::size_t>& order) override;
    void ModelReset() override;
    void ModelDestroyed() override;

    TreeModel* Source = nullptr;
    Implementation::TreeRows Flat;
    float OwnIndentation = 0;
    std::size_t Toggled = 0;
};

}  // namespace mox::GUI

#endif
