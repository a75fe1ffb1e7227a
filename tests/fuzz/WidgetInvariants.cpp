// What must hold after every step of a scenario.
#include "ScenarioValues.h"
#include "WidgetScenario.h"

#include <gui/ComboBox.h>
#include <gui/Dialog.h>
#include <gui/DoubleSpinBox.h>
#include <gui/FilterListModel.h>
#include <gui/GroupBox.h>
#include <gui/Image.h>
#include <gui/ListView.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/Plot.h>
#include <gui/ProgressBar.h>
#include <gui/ScrollArea.h>
#include <gui/Slider.h>
#include <gui/SpinBox.h>
#include <gui/Splitter.h>
#include <gui/TabBar.h>
#include <gui/TabWidget.h>
#include <gui/TableView.h>
#include <gui/TextEdit.h>
#include <gui/TextField.h>
#include <gui/TextMatch.h>
#include <gui/ToolTip.h>
#include <gui/TreeView.h>
#include <gui/Utf8.h>

#include <cmath>
#include <functional>

namespace mox::GUI::Testing {

namespace {

// Upper bound on the view rows that CheckTree compares. Reaching row 2000 with a further node
// still to place counts as a mismatch, so a scenario has to keep the rows its trees show to 2000
// or fewer.
constexpr std::size_t MostRowsWalked = 2000;

// Both ends count as inside. A NaN among the three makes a comparison false and so fails the
// check, and so does a minimum above the maximum. The three arguments must share one type, which
// is why callers cast their counts.
template <class Value>
bool Within(Value value, Value minimum, Value maximum)
{
    return value >= minimum && value <= maximum;
}

bool IsFinite(const PlotRange& range)
{
    return std::isfinite(range.XMin) && std::isfinite(range.XMax) && std::isfinite(range.YMin) &&
        std::isfinite(range.YMax);
}

bool IsFinite(const Rect& area)
{
    return std::isfinite(area.Left) && std::isfinite(area.Top) && std::isfinite(area.Right) &&
        std::isfinite(area.Bottom);
}

bool IsFinite(const Size& size)
{
    return std::isfinite(size.Width) && std::isfinite(size.Height);
}

}  // namespace

// First the objects the application names, as they stand after the step;
// then, after the clean-up that every event and frame begins with, where the
// focus is; then each node.
void Scenario::CheckAll()
{
    // Lives until the method returns, so it spans the interaction check, with its clean-up, as
    // well as the walk over the nodes.
    const DepthScope quiet(Quiet);
    CheckInteraction();
    for (const auto& [id, node] : Nodes) {
        CheckNode(id, node);
    }
}

void Scenario::CheckInteraction()
{
    // IsLive accepts null, so having no hover, grab, focus or popup passes. On a failure the rest
    // is skipped, since what follows works on these same objects.
    if (!IsLive(App.Hovered()) || !IsLive(App.PointerGrab()) || !IsLive(App.Focus()) || !IsLive(App.InnermostPopup())) {
        Fail("the hover, the grab, the focus or the innermost popup names an object that is gone");
        return;
    }
    // The first test needs the state exactly as the step left it, so the clean-up has to come
    // after it and before the stricter focus test.
    App.RefreshHover();
    // Read again, because the clean-up may have moved or dropped the focus. IsLive is asked before
    // IsActive, which takes a reference and reads the object.
    const GraphicObject* focus = App.Focus();
    if (focus != nullptr && (!IsLive(focus) || !IsActive(*focus))) {
        Fail("the focus is on an object that is hidden, disabled or detached");
    }
    const GraphicObject* innermost = App.InnermostPopup();
    if (innermost != nullptr && (!App.IsPopupOpen(*innermost) || !innermost->Visible)) {
        Fail("the innermost popup is not open and shown");
    }
}

// Placing is checked for whatever has an object; then one branch of the chain handles the rest. A
// model, an action or a group has no object, and a dynamic_cast of null gives null, so such a node
// falls through the class tests to the branches on Rows, Command and Commands.
void Scenario::CheckNode(int id, const Node& node)
{
    const std::string which = "node " + std::to_string(id) + ": ";
    const GraphicObject* object = node.Object.get();
    if (object != nullptr) {
        CheckPlacing(which, node);
    }
    if (const auto* slider = dynamic_cast<const Slider*>(object)) {
        if (!Within(slider->Value(), slider->Minimum(), slider->Maximum())) {
            Fail(which + "a slider's value out of its range");
        }
    } else if (const auto* bar = dynamic_cast<const ProgressBar*>(object)) {
        if (!Within(bar->Value(), bar->Minimum(), bar->Maximum())) {
            Fail(which + "a progress bar's value out of its range");
        }
    } else if (const auto* area = dynamic_cast<const ScrollArea*>(object)) {
        // A maximum of 0 leaves 0 as the one position that passes on that axis.
        if (!Within(area->ScrollX(), 0.0f, area->MaximumScrollX()) ||
            !Within(area->ScrollY(), 0.0f, area->MaximumScrollY())) {
            Fail(which + "a scroll position of " + std::to_string(area->ScrollX()) + ", " +
                 std::to_string(area->ScrollY()) + " out of its range");
        }
    } else if (const auto* whole = dynamic_cast<const SpinBox*>(object)) {
        if (!Within(whole->Value(), whole->Minimum(), whole->Maximum()) || whole->Step() < 1) {
            Fail(which + "a spin box's value out of its range, or a step below 1");
        }
    } else if (const auto* decimal = dynamic_cast<const DoubleSpinBox*>(object)) {
        // Finiteness is tested apart from the range, since an infinite bound would let an infinite
        // value through. Writing the step test as a negated "greater than" also catches NaN.
        if (!std::isfinite(decimal->Value()) || !Within(decimal->Value(), decimal->Minimum(), decimal->Maximum()) ||
            !(decimal->Step() > 0) || !std::isfinite(decimal->Step()) ||
            !Within(decimal->Decimals(), 0, DoubleSpinBox::MostDecimals)) {
            Fail(which + "a double spin box's value, step or decimals out of their ranges");
        }
    } else if (IsView(node.Shape)) {
        // The cast is unchecked: a kind for which IsView holds must keep a RowView in Object, and
        // Object must not be null.
        CheckView(which, static_cast<const Implementation::RowView&>(*object));
    } else if (IsObject(node.Shape)) {
        CheckWidget(which, node);
    } else if (node.Rows != nullptr) {
        // Any list model arrives here; CheckFilter returns at once for one that is not a filter.
        CheckFilter(which, *node.Rows);
    } else if (node.Command != nullptr && node.Command->IsChecked() && !node.Command->IsCheckable()) {
        Fail(which + "an action checked that is not checkable");
    } else if (node.Commands != nullptr) {
        CheckGroup(which, *node.Commands);
    }
}

// Areas and hints finite (a maximum may be infinite), and a widget inside
// its container for as long as the container lives, at the top level
// otherwise.
void Scenario::CheckPlacing(const std::string& which, const Node& node)
{
    const GraphicObject& object = *node.Object;
    const Rect& area = object.Area();
    // Finiteness comes first because a comparison with NaN is false and would pass as not
    // inverted. An area of no width or height is accepted.
    if (!IsFinite(area) || area.Right < area.Left || area.Bottom < area.Top) {
        Fail(which + "an area not finite, or inverted");
    }
    // The maximum is tested for NaN alone, as infinity there means no limit. Minimum sizes may be
    // 0 but not negative.
    const SizeHint hint = object.Hint();
    if (!IsFinite(hint.Minimum) || !IsFinite(hint.Preferred) || std::isnan(hint.Maximum.Width) ||
        std::isnan(hint.Maximum.Height) || hint.Minimum.Width < 0 || hint.Minimum.Height < 0) {
        Fail(which + "a hint not finite, or below nothing");
    }
    // The lookup finds nothing for a top-level node and for one whose container has since gone, so
    // both are held to the same rule: a widget then has no parent. Objects that are not widgets,
    // such as popups, may have one.
    const auto container = Nodes.find(node.Container);
    if (container == Nodes.end()) {
        if (IsWidget(node.Shape) && object.ParentObject() != nullptr) {
            Fail(which + "a widget at the top level with a parent");
        }
        return;
    }
    // A tab widget's page that is removed leaves its widgets detached.
    const bool pageRemoved = container->second.Shape == Kind::Pages && object.ParentObject() == nullptr;
    const GraphicObject* holder = container->second.Object.get();
    // Climbs from the parent until it meets the container. The container need not be the direct
    // parent, since it may put objects of its own in between. The limit of 64 ends the climb if
    // the parents form a loop, and stopping there counts as outside.
    int depth = 0;
    const GraphicObject* step = object.ParentObject();
    for (; step != nullptr && step != holder && depth < 64; step = step->ParentObject(), ++depth) {}
    if (step != holder && !pageRemoved) {
        Fail(which + "a widget outside its container");
    }
}

// Takes the objects that CheckNode has not matched by class and that are not row views. What
// matches no class here goes on to CheckPopups, which looks for menus, menu bars and dialogs.
void Scenario::CheckWidget(const std::string& which, const Node& node)
{
    const GraphicObject* object = node.Object.get();
    if (const auto* bar = dynamic_cast<const TabBar*>(object)) {
        CheckTabs(which, bar->CurrentIndex(), bar->Count());
    } else if (const auto* tabs = dynamic_cast<const TabWidget*>(object)) {
        CheckTabs(which, tabs->CurrentIndex(), tabs->Count());
        // Compares each page's own Visible flag both ways: the current page must have it set and
        // the others must not.
        for (int page = 0; page < tabs->Count(); ++page) {
            if (tabs->Page(page).Visible != (page == tabs->CurrentIndex())) {
                Fail(which + "a tab widget shows a page that is not current, or hides the current one");
            }
        }
    } else if (const auto* splitter = dynamic_cast<const Splitter*>(object)) {
        if (splitter->Sizes().size() != static_cast<std::size_t>(splitter->Count())) {
            Fail(which + "a splitter with as many lengths as panes");
        }
        // A length of 0 is accepted, so a pane may be collapsed.
        for (const float length : splitter->Sizes()) {
            if (!std::isfinite(length) || length < 0) {
                Fail(which + "a splitter's pane of length " + std::to_string(length));
            }
        }
    } else if (const auto* group = dynamic_cast<const GroupBox*>(object)) {
        if (group->IsChecked() && !group->IsCheckable()) {
            Fail(which + "a group box checked that is not checkable");
        }
    } else if (const auto* plot = dynamic_cast<const Plot*>(object)) {
        const PlotRange view = plot->View();
        // Both spans must be strictly positive: a view from 2 to 2 fails as empty.
        if (!IsFinite(view) || !(view.XMin < view.XMax) || !(view.YMin < view.YMax)) {
            Fail(which + "a plot's view empty, inverted or not finite");
        }
    } else if (const auto* combo = dynamic_cast<const ComboBox*>(object)) {
        CheckCombo(which, *combo);
    } else if (const auto* field = dynamic_cast<const TextField*>(object)) {
        // The caret and the anchor are offsets into the text as size() counts it, and may equal
        // the size, which is the place after the last character.
        if (!Utf8::IsValid(field->Text()) || field->Caret() > field->Text().size() ||
            field->Anchor() > field->Text().size()) {
            Fail(which + "a text field's text not UTF-8, or its caret or anchor past its end");
        }
    } else if (const auto* edit = dynamic_cast<const TextEdit*>(object)) {
        CheckEdit(which, *edit);
    } else {
        CheckPopups(which, node);
    }
}

// There is no current tab exactly when there are no tabs. With 0 tabs, -1 is the one value in
// range and passes; with 3 tabs, 0 to 2 pass, while -1 is in range but fails the second test.
void Scenario::CheckTabs(const std::string& which, int current, int count)
{
    if (!Within(current, -1, count - 1) || (current == -1) != (count == 0)) {
        Fail(which + "a current tab " + std::to_string(current) + " among " + std::to_string(count));
    }
}

void Scenario::CheckCombo(const std::string& which, const ComboBox& combo)
{
    const int current = combo.CurrentIndex();
    // Unlike tabs, a combo box with items may have none current, and its text must then be empty.
    // The count is cast before 1 is taken off, so an empty box gives -1 instead of wrapping. The
    // range test comes first and keeps a bad index from reaching ItemText.
    if (!Within(current, -1, static_cast<int>(combo.Count()) - 1) ||
        combo.CurrentText() != (current >= 0 ? combo.ItemText(static_cast<std::size_t>(current)) : std::string())) {
        Fail(which + "a combo box's current item out of its items, or its text another's");
    }
    // The popup layer knows the list's parent, not the list itself. Without a list or a parent
    // nothing can be registered, so the combo box must then report itself closed.
    const ListView* list = combo.PopupList();
    const bool registered =
        list != nullptr && list->ParentObject() != nullptr && App.IsPopupOpen(*list->ParentObject());
    if (combo.IsPopupOpen() != registered) {
        Fail(which + "a combo box's list open and not registered with the popup layer, or the other way round");
    }
}

void Scenario::CheckEdit(const std::string& which, const TextEdit& edit)
{
    const TextDocument& document = edit.Document();
    for (const TextPosition place : {edit.Caret(), edit.Anchor()}) {
        // The paragraph must exist, while the offset may equal the paragraph's length. Testing the
        // paragraph first keeps Paragraph() from being called with an index past the end.
        if (place.Paragraph >= document.ParagraphCount() || place.Offset > document.Paragraph(place.Paragraph).size()) {
            Fail(which + "a text edit's caret or anchor past the end of its text");
            return;
        }
    }
    if (!Utf8::IsValid(edit.Text())) {
        Fail(which + "a text edit's text not UTF-8");
    }
}

// A menu, a menu bar or a dialog open exactly when the popup layer has it
// open; a menu's open submenu is its own and open.
void Scenario::CheckPopups(const std::string& which, const Node& node)
{
    const GraphicObject* object = node.Object.get();
    if (const auto* menu = dynamic_cast<const Menu*>(object)) {
        // Comparing the two answers catches a disagreement in either direction.
        if (menu->IsOpen() != App.IsPopupOpen(*menu)) {
            Fail(which + "a menu open and not registered with the popup layer, or the other way round");
        }
        const Menu* sub = menu->OpenSubmenu();
        // Having no open submenu is fine. One that is open needs its parent open too, so a chain
        // of submenus must be open all the way up.
        if (sub != nullptr && (!sub->IsOpen() || sub->ParentMenu() != menu || !menu->IsOpen())) {
            Fail(which + "a menu's open submenu closed, another's, or under a closed menu");
        }
        // -1 stands for no current item, and is the one value allowed in an empty menu.
        if (!Within(menu->CurrentItem(), -1, static_cast<int>(menu->ItemCount()) - 1)) {
            Fail(which + "a menu's current item out of its items");
        }
    } else if (const auto* bar = dynamic_cast<const MenuBar*>(object)) {
        const int open = bar->OpenIndex();
        // The open index is checked against the titles before MenuAt uses it. -1 means that no
        // menu is open, or that no title is current.
        if (!Within(open, -1, static_cast<int>(bar->Count()) - 1) ||
            !Within(bar->CurrentIndex(), -1, static_cast<int>(bar->Count()) - 1) ||
            (open >= 0 && !bar->MenuAt(static_cast<std::size_t>(open)).IsOpen())) {
            Fail(which + "a menu bar's open or current title out of its titles, or its open menu closed");
        }
    } else if (const auto* dialog = dynamic_cast<const Dialog*>(object)) {
        if (dialog->IsOpen() != App.IsPopupOpen(*dialog)) {
            Fail(which + "a dialog open and not registered with the popup layer, or the other way round");
        }
    }
}

// The current row and the selection within the rows, the scroll within its
// range; then what each view holds against its model.
void Scenario::CheckView(const std::string& which, const Implementation::RowView& view)
{
    const std::size_t rows = view.RowCount();
    const std::optional<std::size_t> current = view.CurrentRow();
    const auto& runs = view.Selection().Runs();
    // Looking at the last run alone relies on the runs being kept in ascending order. End is one
    // past the run's last row: with 10 rows, a run ending at 10 passes, but a current row of 10
    // fails.
    if ((current.has_value() && *current >= rows) || (!runs.empty() && runs.back().End > rows)) {
        Fail(which + "a view's current row or selection past its " + std::to_string(rows) + " rows");
        return;
    }
    // Single mode allows no selected row as well as one.
    if (view.Mode() == SelectionMode::Single && view.Selection().Count() > 1) {
        Fail(which + "a view in single mode with more than one row selected");
    }
    if (!std::isfinite(view.ScrollOffset()) || !Within(view.ScrollOffset(), 0.0, view.MaximumScrollOffset())) {
        Fail(which + "a view scrolled to " + std::to_string(view.ScrollOffset()) + " out of its range");
    }
    if (const auto* list = dynamic_cast<const ListView*>(&view)) {
        CheckList(which, *list);
    } else if (const auto* tree = dynamic_cast<const TreeView*>(&view)) {
        CheckTree(which, *tree);
    } else if (const auto* table = dynamic_cast<const TableView*>(&view)) {
        CheckTable(which, *table);
    }
}

void Scenario::CheckList(const std::string& which, const ListView& view)
{
    // A view without a model must show no rows.
    const std::size_t rows = view.Model() != nullptr ? view.Model()->RowCount() : 0;
    if (view.RowCount() != rows) {
        Fail(which + "a list of " + std::to_string(view.RowCount()) + " rows over a model of " + std::to_string(rows));
    }
}

// The rows are the model's nodes, depth first, below each row the view
// says is expanded.
void Scenario::CheckTree(const std::string& which, const TreeView& view)
{
    const TreeModel* model = view.Model();
    std::size_t row = 0;
    bool matches = true;
    // A std::function, so that the lambda can call itself. All levels share row, the next view row
    // to compare, and matches, which makes the outer loops stop once an inner one has found a
    // difference.
    const std::function<void(TreeModel::Node, std::size_t)> walk = [&](TreeModel::Node parent, std::size_t depth) {
        for (std::size_t index = 0; matches && index < model->ChildCount(parent); ++index) {
            const TreeModel::Node child = model->Child(parent, index);
            // The bounds on row come first, so NodeAt and DepthAt are asked about rows the view
            // has.
            if (row >= view.RowCount() || row >= MostRowsWalked || view.NodeAt(row) != child ||
                view.DepthAt(row) != depth) {
                matches = false;
                return;
            }
            // Row moves on before the children are walked, so the first child is expected right
            // below its parent. With A expanded over A1 and A2, and B after it, the rows are A 0,
            // A1 1, A2 2, B 3, and the walk ends with row at 4.
            const bool expanded = view.IsExpanded(row++);
            if (expanded) {
                walk(child, depth + 1);
            }
        }
    };
    if (model != nullptr) {
        walk(TreeModel::Root, 0);
    }
    // The second test catches rows left over in the view after the walk. Without a model the walk
    // is skipped and row stays 0, so the view must be empty.
    if (!matches || row != view.RowCount()) {
        Fail(which + "a tree's rows are not its model's nodes, depth first below those expanded (row " +
             std::to_string(row) + " of " + std::to_string(view.RowCount()) + ")");
    }
}

void Scenario::CheckTable(const std::string& which, const TableView& view)
{
    const TableModel* model = view.Model();
    const std::size_t rows = model != nullptr ? model->RowCount() : 0;
    const std::size_t columns = model != nullptr ? model->ColumnCount() : 0;
    // Returns on a mismatch, because the widths below are asked for by the model's column count.
    if (view.RowCount() != rows || view.ColumnCount() != columns) {
        Fail(which + "a table's rows or columns are not its model's");
        return;
    }
    for (std::size_t column = 0; column < columns; ++column) {
        if (!std::isfinite(view.ColumnWidth(column)) || !(view.ColumnWidth(column) > 0)) {
            Fail(which + "a table's column of width " + std::to_string(view.ColumnWidth(column)));
        }
    }
}

// A filter's rows are its source's rows that match, in their order; while
// it works out a new filter, they are some of its source's rows.
void Scenario::CheckFilter(const std::string& which, const ListModel& model)
{
    const auto* filter = dynamic_cast<const FilterListModel*>(&model);
    if (filter == nullptr) {
        return;
    }
    const ListModel* source = filter->Source();
    const std::size_t sourceRows = source != nullptr ? source->RowCount() : 0;
    for (std::size_t row = 0; row < filter->RowCount(); ++row) {
        const std::size_t shown = filter->SourceRow(row);
        // Source rows must strictly increase, which rules out repeats as well as disorder: 0, 2, 5
        // passes, 0, 2, 2 does not. A missing source counts as 0 rows, so any row fails the first
        // test before source is dereferenced.
        if (shown >= sourceRows || (row > 0 && shown <= filter->SourceRow(row - 1)) ||
            filter->Text(row) != source->Text(shown)) {
            Fail(which + "a filter's row " + std::to_string(row) + " is not a source's row in order");
            return;
        }
    }
    // Until a new filter is worked out the rows may still lack matches or hold old ones, so the
    // comparison with the filter text has to wait.
    if (filter->IsFiltering() || source == nullptr) {
        return;
    }
    const Implementation::SubstringMatch matches(filter->Filter());
    for (std::size_t row = 0; row < sourceRows; ++row) {
        // Asks of each source row whether it matches and whether it is shown, and wants the same
        // answer. The loop above starts from the shown rows and could not notice a match that was
        // left out.
        if (matches(source->Text(row)) != filter->RowOfSource(row).has_value()) {
            Fail(which + "a filter keeps a source's row that does not match, or leaves out one that does");
            return;
        }
    }
}

void Scenario::CheckGroup(const std::string& which, const ActionGroup& group)
{
    std::size_t checked = 0;
    for (const Action* action : group.Actions()) {
        checked += action->IsChecked() ? 1 : 0;
        if (action->Group() != &group) {
            Fail(which + "a group's action that belongs to another group");
        }
    }
    // At most one action may be checked, and Checked() must name an action exactly when one is. No
    // checked action with Checked() null passes.
    if (checked > 1 || (checked == 1) != (group.Checked() != nullptr)) {
        Fail(which + "a group of actions with " + std::to_string(checked) + " checked");
    }
}

// Whether the object is a node of the scenario, lies inside one, or is a
// popup that a node's widget or the tooltips keep.
bool Scenario::IsLive(const GraphicObject* object)
{
    if (object == nullptr) {
        return true;
    }
    // Popups that belong to a combo box or to the tooltips are not nodes themselves, so they are
    // gathered anew on each call from whatever keeps them now.
    std::set<const GraphicObject*> kept;
    if (const GraphicObject* tip = ToolTip::Popup(App)) {
        kept.insert(tip);
    }
    for (const auto& [id, node] : Nodes) {
        if (const auto* combo = dynamic_cast<const ComboBox*>(node.Object.get());
            combo != nullptr && combo->PopupList() != nullptr) {
            // The parent is kept rather than the list, as it is what the popup layer holds; the
            // list is then found live through it. A null parent does no harm, since the climb
            // below stops before looking up null.
            kept.insert(combo->PopupList()->ParentObject());
        }
    }
    int depth = 0;
    // Each object is looked up by address before its parent is read, and the first hit on the way
    // up is enough. The limit of 64 ends a loop of parents, which then counts as not live.
    for (const GraphicObject* step = object; step != nullptr && depth < 64; step = step->ParentObject(), ++depth) {
        if (LiveObjects.count(step) != 0 || kept.count(step) != 0) {
            return true;
        }
    }
    return false;
}

// Shown and enabled up to a top-level object or a popup: open, or shown by
// the program's own SetVisible.
bool Scenario::IsActive(const GraphicObject& object) const
{
    const GraphicObject* root = &object;
    int depth = 0;
    // One hidden or disabled ancestor is enough to make the object inactive. When the climb ends,
    // root is the outermost object reached.
    for (const GraphicObject* step = &object; step != nullptr && depth < 64; step = step->ParentObject(), ++depth) {
        if (!step->Visible || !step->IsEnabled()) {
            return false;
        }
        root = step;
    }
    if (App.IsPopupOpen(*root)) {
        return true;
    }
    // With no open popup at the root, the root must be a node, either placed at the top level or
    // of a popup kind. A widget cut off from its container is its own root and meets neither
    // condition, which is how a detached object is told apart.
    for (const auto& [id, node] : Nodes) {
        if (node.Object.get() == root) {
            return node.Container == TopLevel || IsPopup(node.Shape);
        }
    }
    return false;
}

}  // namespace mox::GUI::Testing
