/*
 * Drives a GUI application through steps decoded from input bytes and records the first thing that
 * goes wrong. Step hands each step to RunStep, which acts on the Application or on an entry of
 * Nodes, and then has CheckAll look over the result. Create and Admit turn bytes into widgets,
 * popups, models and actions, which the rest of the code names by integer id. Widget hooks,
 * signals and model notices all come back through Act, which performs the next deed queued on a
 * node and may destroy nodes in the middle of another call. That is why callbacks hold ids instead
 * of node references, and why Admit and Scroll check that an object survived before they go on.
 */
#include "WidgetScenario.h"

#include "ScenarioValues.h"

#include <gui/CheckBox.h>
#include <gui/ComboBox.h>
#include <gui/Dialog.h>
#include <gui/DoubleSpinBox.h>
#include <gui/FilterListModel.h>
#include <gui/GroupBox.h>
#include <gui/Image.h>
#include <gui/Label.h>
#include <gui/ListView.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/MessageBox.h>
#include <gui/Plot.h>
#include <gui/ProgressBar.h>
#include <gui/PushButton.h>
#include <gui/RadioButton.h>
#include <gui/ScrollArea.h>
#include <gui/Slider.h>
#include <gui/SpinBox.h>
#include <gui/Splitter.h>
#include <gui/StringListModel.h>
#include <gui/TabBar.h>
#include <gui/TabWidget.h>
#include <gui/TableView.h>
#include <gui/TextEdit.h>
#include <gui/TextField.h>
#include <gui/Theme.h>
#include <gui/Trace.h>
#include <gui/TreeView.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <string_view>

namespace mox::GUI::Testing {

namespace {

// Names a type for a generic lambda.
template <class Widget>
struct Tag {
    using Type = Widget;
};

}  // namespace

// Timers read Now instead of the real clock, so the same bytes see the same times on each run.
// Trace output is muted for the scenario's lifetime, and the stream in use before is kept so that
// the destructor can put it back.
Scenario::Scenario() : SavedTrace(TraceOutput())
{
    SetTraceOutput(nullptr);
    App.SetTimeSource([this] { return Now; });
    App.SetWindowArea({0, 0, 320, 240});
}

// Raising Quiet makes Act return at once, so no deed runs during the teardown. Nodes go from the
// highest id down, so a widget goes before the container it was created in and a filter before the
// source it was built over. The trace stream comes back last, which keeps the destruction silent
// too.
Scenario::~Scenario()
{
    const DepthScope quiet(Quiet);
    while (!Nodes.empty()) {
        Destroy(Nodes.rbegin()->first);
    }
    SetTraceOutput(SavedTrace);
}

// Later failures are dropped, since they may only follow from the first.
void Scenario::Fail(const std::string& what)
{
    if (FirstFailure.empty()) {
        FirstFailure = what;
    }
}

// A failure noted during the step itself, such as one from Drawing, skips CheckAll. An exception
// counts as a failure as well, whether it comes from the step or from the checks. Nothing here
// clears FirstFailure, so after one failure each later call returns false too.
bool Scenario::Step(Reader& in)
{
    try {
        RunStep(in);
        if (FirstFailure.empty()) {
            CheckAll();
        }
    } catch (const std::exception& error) {
        Fail(std::string("an exception: ") + error.what());
    } catch (...) {
        Fail("an exception");
    }
    return FirstFailure.empty();
}

void Scenario::RunStep(Reader& in)
{
    // Kinds of step with several case labels come up more often: three of the 22 values give
    // pointer input, two create a node and two draw. Byte 48, for example, gives 48 % 22 = 4, a
    // pointer step.
    switch (in.Byte() % 22) {
    case 0:
    case 1: {
        const auto shape = static_cast<Kind>(in.Byte() % static_cast<std::uint8_t>(Kind::Count));
        // The bytes go into named locals because C++ leaves the order in which arguments are
        // evaluated open. With two reads in one call, the same input could mean different steps on
        // different compilers.
        const std::uint8_t where = in.Byte();
        const std::uint8_t place = in.Byte();
        const std::uint8_t size = in.Byte();
        // An even byte asks for the top level; an odd one picks a container with its remaining
        // bits. With two containers, 7 gives 7 >> 1 = 3 and 3 % 2 = 1, the second one. Without
        // containers SelectOf returns None, which Create treats as the top level.
        Create(shape, where % 2 == 0 ? TopLevel : SelectOf(IsContainer, where >> 1), AreaFrom(place, size), in.Byte());
        return;
    }
    case 2:
        Destroy(Select(in.Byte()));
        return;
    case 3: {
        const int id = Select(in.Byte());
        const int count = 1 + in.Byte() % 4;
        for (int deed = 0; deed < count; ++deed) {
            // The deed is read even when there is no node to take it, so the number of bytes used
            // doesn't depend on whether the node exists.
            const Deed planned = ReadDeed(in);
            const auto node = Nodes.find(id);
            if (node != Nodes.end()) {
                node->second.Deeds.push_back(planned);
            }
        }
        return;
    }
    case 4:
    case 5:
    case 6: {
        const std::uint8_t how = in.Byte();
        const std::uint8_t x = in.Byte();
        Pointer(how, x, in.Byte());
        return;
    }
    case 7: {
        const std::uint8_t which = in.Byte();
        Key(which, in.Byte());
        return;
    }
    case 8:
        Type(in.Byte());
        return;
    case 9:
    case 10:
        App.DrawGUI();
        return;
    case 11:
        App.SetTheme(in.Byte() % 2 == 0 ? Theme::Light() : Theme::Dark());
        return;
    case 12: {
        const int id = SelectOf(IsObject, in.Byte());
        const std::uint8_t place = in.Byte();
        const Rect area = AreaFrom(place, in.Byte());
        // SelectOf returns None, which is negative, when no node fits; Nodes.at would throw on it.
        if (id >= 0) {
            Nodes.at(id).Object->SetArea(area);
        }
        return;
    }
    case 13: {
        const int id = Select(in.Byte());
        const std::uint8_t x = in.Byte();
        Scroll(id, x, in.Byte());
        return;
    }
    case 14:
        // Moves the clock by 0 to 2550 ticks before the timers are looked at; byte 25 adds 250.
        Now += static_cast<clock_t>(in.Byte()) * 10;
        App.FireTimers();
        return;
    case 15: {
        const int id = SelectOf(IsObject, in.Byte());
        const bool visibility = in.Byte() % 2 == 0;
        if (id >= 0 && visibility) {
            Nodes.at(id).Object->SetVisible(!Nodes.at(id).Object->Visible);
        } else if (id >= 0) {
            Nodes.at(id).Object->SetEnabled(!Nodes.at(id).Object->IsEnabled());
        }
        return;
    }
    case 16: {
        const Deed deed = ReadDeed(in);
        Perform(Select(in.Byte()), deed);
        return;
    }
    case 17: {
        const std::uint8_t how = in.Byte();
        const int id = SelectOf(IsObject, in.Byte());
        // A quarter of the values move the focus along, with the flag false for 0 and true for 4.
        // The others set it directly, to null when no node has an object.
        if (how % 4 == 0) {
            App.MoveFocus(how % 8 == 4);
        } else {
            App.SetFocus(id >= 0 ? Nodes.at(id).Object.get() : nullptr);
        }
        return;
    }
    case 18: {
        const std::uint8_t which = in.Byte();
        Compose(which, in.Byte());
        return;
    }
    case 19: {
        const int id = Select(in.Byte());
        Open(id, in.Byte());
        return;
    }
    case 20: {
        const int id = Select(in.Byte());
        Close(id, in.Byte());
        return;
    }
    default: {
        const std::uint8_t place = in.Byte();
        const Rect area = AreaFrom(place, in.Byte());
        App.SetWindowArea({0, 0, area.Right, area.Bottom});
        return;
    }
    }
}

// A view over no model of its kind makes one first; a container that is no
// container, or is nested too deep, leaves the new widget at the top level.
void Scenario::Create(Kind shape, int container, const Rect& area, std::uint8_t detail)
{
    // One limit is on living nodes, the other on nodes ever made. Created only counts up here, so
    // an id isn't given out twice, and a callback holding the id of a destroyed node can't reach a
    // newer one.
    if (Nodes.size() >= MostNodes || Created >= MostCreated) {
        return;
    }
    // The nested call asks for a model, which needs no model itself, so it goes one level deep.
    // The second look is needed because BuildView calls Nodes.at on the selected id and would
    // throw on None.
    if ((shape == Kind::Tree && SelectOf(IsTreeModel, 0) == None) ||
        (shape == Kind::Table && SelectOf(IsTableModel, 0) == None)) {
        Create(shape == Kind::Tree ? Kind::TreeData : Kind::TableData, TopLevel, area, detail);
        if (SelectOf(shape == Kind::Tree ? IsTreeModel : IsTableModel, 0) == None) {
            return;
        }
    }
    // DepthOf counts the container itself: one at the top level has depth 1, one inside it 2, and
    // one inside that 3, which takes no more widgets.
    if (Nodes.count(container) == 0 || !IsContainer(Nodes.at(container).Shape) ||
        DepthOf(container) >= DeepestContainers) {
        container = TopLevel;
    }
    const int id = Created++;
    // The values are matched to Node's fields by position, so a field added or moved there must be
    // added or moved here as well.
    Node node{shape, nullptr, {}, {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, TopLevel, {}};
    if (IsWidget(shape)) {
        GraphicObject* parent = container >= 0 ? ParentIn(container, id) : nullptr;
        // ParentIn returns null for a tab widget without pages. The node then records the top
        // level, because Admit goes by Container to decide whether to place the object.
        node.Container = parent != nullptr ? container : TopLevel;
        node.Object = BuildWidget(shape, id, parent, area, detail);
    } else if (IsPopup(shape)) {
        node.Object = BuildPopup(shape, id, detail);
    } else if (shape == Kind::Command) {
        node.Command = std::make_unique<Action>(App, CaptionFrom(detail), ShortcutFrom(detail));
    } else if (shape == Kind::Commands) {
        node.Commands = std::make_unique<ActionGroup>();
    } else {
        MakeModel(node, id, detail);
    }
    Admit(id, std::move(node));
}

// The node enters Nodes before anything that can set off deeds, since Act finds nodes by id. Its
// layouts come next, because a container must be ready before widgets are placed in it, and its
// signals are connected only once it has its own place.
void Scenario::Admit(int id, Node node)
{
    // Read before the node is moved into the map; afterwards the parameter no longer holds the
    // object.
    GraphicObject* const object = node.Object.get();
    const int container = node.Container;
    const Kind shape = node.Shape;
    if (object != nullptr) {
        LiveObjects.insert(object);
    }
    Nodes.emplace(id, std::move(node));
    MakeContainer(id, Nodes.at(id));
    if (object != nullptr && container >= 0) {
        Place(container, *object);
        // Placing it runs the deeds of what it meets, which may destroy it.
        if (Nodes.count(id) == 0 || LiveObjects.count(object) == 0) {
            return;
        }
    }
    if (object != nullptr) {
        Connect(shape, *object, id);
    }
    if (auto* action = Nodes.at(id).Command.get()) {
        const auto act = [this, id](void*) { Act(id); };
        action->Connect(Action::Triggered, act);
        action->Connect(Action::Toggled, act);
    }
    // The model's observer was added before this view existed, so it is moved behind the view
    // again. Otherwise its deeds could run before the view had heard of the change.
    if (IsView(shape)) {
        if (auto* list = As<ListView>(id); list != nullptr && list->Model() != nullptr) {
            HearLast(*list->Model());
        } else if (auto* tree = As<TreeView>(id); tree != nullptr && tree->Model() != nullptr) {
            HearLast(*tree->Model());
        } else if (auto* table = As<TableView>(id); table != nullptr && table->Model() != nullptr) {
            HearLast(*table->Model());
        }
    }
}

std::unique_ptr<GraphicObject> Scenario::BuildWidget(Kind shape, int id, GraphicObject* parent, const Rect& area,
                                                     std::uint8_t detail)
{
    // One byte feeds several choices, so they are tied together: detail 4 gives plane 1 and a
    // horizontal axis.
    const unsigned plane = detail % 3;
    // Each widget on the application, or inside a container.
    const auto make = [&](auto kind, auto&&... details) -> std::unique_ptr<GraphicObject> {
        using Widget = Hostile<typename decltype(kind)::Type>;
        if (parent != nullptr) {
            return std::make_unique<Widget>(*this, id, area, plane, *parent,
                                            std::forward<decltype(details)>(details)...);
        }
        return std::make_unique<Widget>(*this, id, App, area, plane, std::forward<decltype(details)>(details)...);
    };
    // The id makes each caption different even when CaptionFrom returns the same text twice.
    const std::string caption = CaptionFrom(detail) + " " + std::to_string(id);
    const Orientation axis = detail % 2 == 0 ? Orientation::Horizontal : Orientation::Vertical;
    switch (shape) {
    case Kind::Push:
        return make(Tag<PushButton>(), caption);
    case Kind::Check:
        return make(Tag<CheckBox>(), caption);
    case Kind::Radio:
        return make(Tag<RadioButton>(), caption);
    case Kind::Slide:
        return make(Tag<Slider>(), axis);
    case Kind::Progress:
        return make(Tag<ProgressBar>());
    case Kind::Text:
        return make(Tag<Label>(), TextFrom(detail) + caption);
    case Kind::Scroll:
        return make(Tag<ScrollArea>());
    case Kind::Spin:
        return make(Tag<SpinBox>());
    case Kind::DoubleSpin:
        return make(Tag<DoubleSpinBox>());
    case Kind::Tabs:
        return make(Tag<TabBar>());
    case Kind::Pages:
        return make(Tag<TabWidget>());
    case Kind::Split:
        return make(Tag<Splitter>(), axis);
    case Kind::Group:
        return make(Tag<GroupBox>(), caption);
    case Kind::Picture:
        return make(Tag<Image>());
    case Kind::Chart:
        return make(Tag<Plot>());
    case Kind::Combo:
        return make(Tag<ComboBox>());
    case Kind::Field:
        return make(Tag<TextField>(), TextFrom(detail));
    case Kind::Edit:
        return make(Tag<TextEdit>(), TextFrom(detail) + "\n" + caption);
    case Kind::Bar:
        return make(Tag<MenuBar>());
    // List, Tree and Table are the widget kinds left over; they need a model or rows.
    default:
        return BuildView(shape, id, parent, area, detail);
    }
}

// A list over any list model, or rows of its own; a tree or a table over a
// model of theirs (which Create made when there was none).
std::unique_ptr<GraphicObject> Scenario::BuildView(Kind shape, int id, GraphicObject* parent, const Rect& area,
                                                   std::uint8_t detail)
{
    const unsigned plane = detail % 3;
    const auto make = [&](auto kind, auto& model) -> std::unique_ptr<GraphicObject> {
        using Widget = Hostile<typename decltype(kind)::Type>;
        if (parent != nullptr) {
            return std::make_unique<Widget>(*this, id, area, plane, *parent, model);
        }
        return std::make_unique<Widget>(*this, id, App, area, plane, model);
    };
    if (shape == Kind::Tree) {
        // Relies on Create having made sure that a tree model exists; Nodes.at throws on None. The
        // table below relies on the same.
        return make(Tag<TreeView>(), *Nodes.at(SelectOf(IsTreeModel, detail)).Branches);
    }
    if (shape == Kind::Table) {
        // The cast holds only while IsTableModel picks nodes whose Rows is a TableModel, as
        // MakeModel makes them for TableData.
        return make(Tag<TableView>(), static_cast<TableModel&>(*Nodes.at(SelectOf(IsTableModel, detail)).Rows));
    }
    const int source = SelectOf(IsListModel, detail);
    // A multiple of 4 gives the list its own rows even when models exist. With two list models,
    // detail 8 makes own rows and detail 9 takes the second model.
    if (source == None || detail % 4 == 0) {
        std::vector<std::string> rows = RowsFrom(detail);
        return make(Tag<ListView>(), rows);
    }
    return make(Tag<ListView>(), *Nodes.at(source).Rows);
}

// A menu with a title, a dialog with buttons, or a message box.
std::unique_ptr<GraphicObject> Scenario::BuildPopup(Kind shape, int id, std::uint8_t detail)
{
    const std::string title = CaptionFrom(detail) + " " + std::to_string(id);
    if (shape == Kind::PopupMenu) {
        return std::make_unique<Hostile<Menu>>(*this, id, App, title);
    }
    if (shape == Kind::Message) {
        const int buttons = detail % 16;
        return std::make_unique<Hostile<MessageBox>>(*this, id, App, title, TextFrom(detail), buttons);
    }
    auto dialog = std::make_unique<Hostile<Dialog>>(*this, id, App, title);
    // Adds 0 to 3 buttons, each with its index as second argument. Detail 6 adds two, with
    // captions from 6 and 7. The cast wraps, so detail 255 adds three, from 255, 0 and 1.
    for (int button = 0; button < detail % 4; ++button) {
        dialog->AddButton(CaptionFrom(static_cast<std::uint8_t>(detail + button)), button);
    }
    return dialog;
}

// The layouts of a container: a column of its widgets, one a page of a tab
// widget, which starts with two pages. A splitter places its panes itself.
void Scenario::MakeContainer(int id, Node& node)
{
    // The node owns its columns through pointers, so a column keeps its address when Lines grows
    // or when the node itself is moved, as Destroy does.
    const auto column = [&node]() -> Column& {
        node.Lines.push_back(std::make_unique<Column>());
        return *node.Lines.back();
    };
    switch (node.Shape) {
    case Kind::Scroll:
        static_cast<ScrollArea&>(*node.Object).SetContentLayout(column());
        return;
    case Kind::Group:
        static_cast<GroupBox&>(*node.Object).SetContentLayout(column());
        return;
    case Kind::Modal:
        static_cast<Dialog&>(*node.Object).SetContentLayout(column());
        return;
    case Kind::Pages: {
        auto& tabs = static_cast<TabWidget&>(*node.Object);
        LayOutPage(id, tabs.AddPage("One"));
        LayOutPage(id, tabs.AddPage("Two"));
        return;
    }
    default:
        return;
    }
}

// Each model comes with an observer of the scenario, which does the
// model's deeds once its views heard a notice.
void Scenario::MakeModel(Node& node, int id, std::uint8_t detail)
{
    // Captures the id because node is still a local of Create at this point; a reference to it
    // would dangle once the node moves into Nodes.
    const auto heard = [this, id] { Act(id); };
    switch (node.Shape) {
    case Kind::Strings:
        node.Rows = std::make_unique<StringListModel>(RowsFrom(detail));
        break;
    case Kind::Filter: {
        const int source = SelectOf(IsListModel, detail);
        // With no list model to filter, the node holds a plain string list although its Shape
        // stays Filter. Code that needs a FilterListModel must therefore check the type of Rows,
        // not the shape.
        if (source == None) {
            node.Rows = std::make_unique<StringListModel>(RowsFrom(detail));
            break;
        }
        auto filter = std::make_unique<FilterListModel>(*Nodes.at(source).Rows);
        // The upper bits choose the text and the lowest bit the incremental mode: detail 13 gives
        // PartFrom(3) and, being odd, an incremental filter.
        filter->SetFilter(PartFrom(detail >> 2));
        if (detail % 2 == 1) {
            filter->SetIncremental(&App);
        }
        node.Rows = std::move(filter);
        // The filter now depends on the source as a view does, so the source's observer has to go
        // behind it again.
        HearLast(*Nodes.at(source).Rows);
        break;
    }
    case Kind::TableData: {
        auto table = std::make_unique<ScenarioTable>(0);
        table->Reset(1 + detail % 3, detail % 9);
        node.Rows = std::move(table);
        break;
    }
    default: {
        node.Branches = std::make_unique<ScenarioTree>();
        node.Branches->Add(TreeModel::Root, 0, 1 + detail % 5, "Top");
        node.Branches->Add(1, 0, detail % 3, "Below");
        node.TreeHeard = std::make_unique<TreeNotices>(heard);
        node.Branches->AddObserver(*node.TreeHeard);
        // A tree node has no Rows, so it must leave before the shared code below dereferences
        // them.
        return;
    }
    }
    node.RowNotices = std::make_unique<ListNotices>(heard);
    node.Rows->AddObserver(*node.RowNotices);
}

// Every signal of the widget does the widget's next deed.
void Scenario::Connect(Kind shape, GraphicObject& object, int id)
{
    // A signal that arrives after the node was destroyed finds no entry in Act and does nothing.
    const auto act = [this, id](void*) { Act(id); };
    for (const char* signal : SignalsOf(shape)) {
        object.Connect(signal, act);
    }
}

// Gives the object that a new widget gets as its parent, which for most containers is their
// contents object and for a splitter the splitter itself. A tab widget spreads widgets over its
// pages by id: with two pages, id 7 goes to page 1. Null means that there is no page.
GraphicObject* Scenario::ParentIn(int container, int id)
{
    Node& holder = Nodes.at(container);
    switch (holder.Shape) {
    case Kind::Scroll:
        return &static_cast<ScrollArea&>(*holder.Object).Contents();
    case Kind::Group:
        return &static_cast<GroupBox&>(*holder.Object).Contents();
    case Kind::Modal:
        return &static_cast<Dialog&>(*holder.Object).Contents();
    case Kind::Pages: {
        auto& tabs = static_cast<TabWidget&>(*holder.Object);
        return tabs.Count() > 0 ? &tabs.Page(id % tabs.Count()) : nullptr;
    }
    default:
        return holder.Object.get();
    }
}

void Scenario::Place(int container, GraphicObject& object)
{
    Node& holder = Nodes.at(container);
    if (holder.Shape == Kind::Split) {
        static_cast<Splitter&>(*holder.Object).Add(object);
    } else if (holder.Shape == Kind::Pages) {
        // The widget's parent is the page that ParentIn chose, so asking the widget gives the
        // right column without working out the page again.
        if (Column* page = LayOutPage(container, *object.ParentObject())) {
            page->Add(object);
        }
    } else {
        // Uses the column that MakeContainer made. A new kind of container needs a column there or
        // a branch of its own here, or at(0) throws.
        holder.Lines.at(0)->Add(object);
    }
}

// Removing and adding again moves the observer to the end, which counts on notices going out in
// the order of adding. A model that belongs to no node, such as a list's own rows, is left alone.
void Scenario::HearLast(ListModel& model)
{
    const int id = NodeOfModel(&model);
    if (id >= 0 && Nodes.at(id).RowNotices != nullptr) {
        model.RemoveObserver(*Nodes.at(id).RowNotices);
        model.AddObserver(*Nodes.at(id).RowNotices);
    }
}

void Scenario::HearLast(TreeModel& model)
{
    const int id = NodeOfModel(&model);
    if (id >= 0 && Nodes.at(id).TreeHeard != nullptr) {
        model.RemoveObserver(*Nodes.at(id).TreeHeard);
        model.AddObserver(*Nodes.at(id).TreeHeard);
    }
}

// Out of the scenario first, so that what its destruction sets off finds
// it gone; its layouts go after it, a model before its observer.
void Scenario::Destroy(int id)
{
    // An id that is unknown or already destroyed is ignored, which also covers the None that
    // Select gives when there are no nodes.
    const auto found = Nodes.find(id);
    if (found == Nodes.end()) {
        return;
    }
    // Moved to the stack so that the parts can be taken down one by one without holding an
    // iterator or reference into Nodes, which deeds of other nodes may change meanwhile.
    Node node = std::move(found->second);
    Nodes.erase(found);
    LiveObjects.erase(node.Object.get());
    // The object goes while its columns still exist, so it never holds a layout that is already
    // gone.
    node.Object.reset();
    node.Lines.clear();
    node.Rows.reset();
    node.Branches.reset();
    node.RowNotices.reset();
    node.TreeHeard.reset();
    node.Command.reset();
    node.Commands.reset();
}

// Counts in id order, so the same bytes pick the same node on each run: with five nodes, byte 12
// picks the one at index 2. The check for no nodes also avoids a remainder by zero.
int Scenario::Select(std::uint8_t byte) const
{
    if (Nodes.empty()) {
        return None;
    }
    auto node = Nodes.begin();
    std::advance(node, byte % Nodes.size());
    return node->first;
}

// Byte 0 picks the lowest matching id, which lets Create use the call as a test for whether such a
// node exists.
int Scenario::SelectOf(bool (*fits)(Kind), std::uint8_t byte) const
{
    std::vector<int> matching;
    for (const auto& [id, node] : Nodes) {
        if (fits(node.Shape)) {
            matching.push_back(id);
        }
    }
    return matching.empty() ? None : matching[byte % matching.size()];
}

// Follows the Container ids upward and counts the node itself; an unknown id gives 0. The walk
// ends at TopLevel, which is no key of Nodes, or at a container already destroyed. It also stops
// one past DeepestContainers, which is enough for the comparison in Create.
int Scenario::DepthOf(int id) const
{
    int depth = 0;
    for (auto node = Nodes.find(id); node != Nodes.end() && depth <= DeepestContainers;
         node = Nodes.find(node->second.Container)) {
        ++depth;
    }
    return depth;
}

// Compares bare addresses, so a list model has to come in as the ListModel pointer that Rows
// holds; a pointer to another base class could differ.
int Scenario::NodeOfModel(const void* model) const
{
    for (const auto& [id, node] : Nodes) {
        if ((node.Rows != nullptr && node.Rows.get() == model) ||
            (node.Branches != nullptr && node.Branches.get() == model)) {
            return id;
        }
    }
    return None;
}

// A pass draws no object under a hidden one; what its own Draw does (a
// deed that hides it, say) is seen by the next pass.
void Scenario::Drawing(const GraphicObject& object)
{
    int depth = 0;
    // Starts at the object itself, so its own hidden state counts too. The bound of 64 ends the
    // walk even if the parents formed a loop.
    for (const GraphicObject* step = &object; step != nullptr && depth < 64; step = step->ParentObject(), ++depth) {
        if (!step->Visible) {
            Fail("a Draw ran under a hidden object");
        }
    }
}

// Runs after the widget's own Draw, and only if the widget survived it. The topmost parent tells
// whether the drawing belongs to the popup layer; if so, PopupPasses stays raised while the deed
// runs, and drops back even if the deed throws.
void Scenario::Drawn(const GraphicObject& object, int id)
{
    int depth = 0;
    const GraphicObject* root = &object;
    for (const GraphicObject* step = &object; step != nullptr && depth < 64; step = step->ParentObject(), ++depth) {
        root = step;
    }
    // A popup closed earlier in the pass is still drawn by it.
    const auto isPopup = [root](const auto& entry) {
        return entry.second.Object.get() == root && IsPopup(entry.second.Shape);
    };
    if (App.IsPopupOpen(*root) || std::any_of(Nodes.begin(), Nodes.end(), isPopup)) {
        const DepthScope popups(PopupPasses);
        Act(id);
    } else {
        Act(id);
    }
}

void Scenario::Act(int id)
{
    const auto node = Nodes.find(id);
    if (Quiet > 0 || node == Nodes.end() || node->second.Deeds.empty()) {
        return;
    }
    // Copied and taken off the queue before it runs, because Perform may destroy the node or lead
    // back here for the same id. A nested call then takes the next deed, so no deed runs twice and
    // the recursion ends with the queue.
    const Deed deed = node->second.Deeds.front();
    node->second.Deeds.pop_front();
    Perform(id, deed);
}

// Cuts one byte into action, button and modifiers. For 42, 42 % 8 = 2 is a press, 42 >> 3 = 5
// gives button 5 % 3 = 2, and 42 >> 5 = 1 is masked to Shift and Control. The fields overlap: the
// modifier bits also influence the button.
void Scenario::Pointer(std::uint8_t how, std::uint8_t x, std::uint8_t y)
{
    const float px = CoordinateFrom(x);
    const float py = CoordinateFrom(y);
    const unsigned button = (how >> 3) % 3;
    const unsigned modifiers = (how >> 5) & (Modifiers::Shift | Modifiers::Control);
    switch (how % 8) {
    case 0:
    case 1:
        App.PointerMoved(px, py);
        return;
    case 2:
        App.PointerPressed(px, py, button, modifiers);
        return;
    case 3:
        App.PointerReleased(px, py, button);
        return;
    case 4:
        App.PointerScrolled(AmountFrom(x), AmountFrom(y));
        return;
    case 5:
        App.CancelHolds();
        return;
    case 6:
        App.PointerLeft();
        return;
    default:
        App.RefreshHover();
        return;
    }
}

// Plain keys mostly; a modifier byte from 128 on holds Shift, Ctrl or Alt.
void Scenario::Key(std::uint8_t which, std::uint8_t modifiers)
{
    const int key = KeyFrom(which);
    const unsigned held = modifiers < 128 ? 0 : modifiers & (Modifiers::Shift | Modifiers::Control | Modifiers::Alt);
    // Bit 0x40 decides first, so 0xC1 is a release and its bit 0x80 has no effect; 0x81 is a press
    // with the last argument true.
    if ((which & 0x40) != 0) {
        App.KeyReleased(key, held);
    } else {
        App.KeyPressed(key, held, (which & 0x80) != 0);
    }
}

void Scenario::Type(std::uint8_t which)
{
    App.TextEntered(CodepointFrom(which));
}

void Scenario::Compose(std::uint8_t which, std::uint8_t caret)
{
    // Caret 255 stands for no position; other values wrap at 16, so 18 becomes 2. The position
    // isn't compared with the length of the text here.
    App.TextComposing(PreeditFrom(which), caret == 255 ? std::string_view::npos : caret % 16);
}

// A scroll area, a view or a text edit scrolled to a place or by a step.
void Scenario::Scroll(int id, std::uint8_t x, std::uint8_t y)
{
    // The high bit of x chooses a relative scroll, so 0x85 scrolls by an amount and 0x05 to a
    // place. For None or a node without an object each As gives null, and nothing happens.
    if (auto* area = As<ScrollArea>(id); area != nullptr && (x & 0x80) != 0) {
        area->ScrollBy(AmountFrom(x), AmountFrom(y));
    } else if (area != nullptr) {
        area->ScrollTo(AmountFrom(x), AmountFrom(y));
    } else if (auto* view = As<Implementation::RowView>(id)) {
        // The first scroll may set off a deed that destroys the view, so the second runs only if
        // it is still there. The text edit below makes a single call and needs no tracker.
        const GraphicObject::Tracker alive(*view);
        view->ScrollTo(AmountFrom(y));
        if (!alive.Gone()) {
            view->ScrollHorizontallyTo(AmountFrom(x));
        }
    } else if (auto* edit = As<TextEdit>(id)) {
        edit->ScrollTo(AmountFrom(y));
    }
}

}  // namespace mox::GUI::Testing
