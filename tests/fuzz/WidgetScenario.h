#ifndef MOX_GUI_TESTS_WIDGETSCENARIO_H
#define MOX_GUI_TESTS_WIDGETSCENARIO_H

#include "FuzzInput.h"
#include "ScenarioModels.h"

#include <gui/Action.h>
#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/ListModel.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI {
class ComboBox;
class Dialog;
class DoubleSpinBox;
class GroupBox;
class Image;
class Label;
class ListView;
class Menu;
class MenuBar;
class Plot;
class ScrollArea;
class SpinBox;
class Splitter;
class TabBar;
class TableView;
class TabWidget;
class TextEdit;
class TextField;
class TreeView;
namespace Implementation {
class RowView;
}
}  // namespace mox::GUI

namespace mox::GUI::Testing {

using Rect = Implementation::Rectangle<float>;

// What a node of a scenario is: a widget inside a container or at the top
// level, a popup, a model, an action or a group of actions.
enum class Kind : std::uint8_t {
    Push,
    Check,
    Radio,
    Slide,
    Progress,
    Text,
    Scroll,
    Spin,
    DoubleSpin,
    Tabs,
    Pages,
    Split,
    Group,
    Picture,
    Chart,
    Combo,
    Field,
    Edit,
    List,
    Tree,
    Table,
    Bar,
    // Popups, on the popup layer.
    PopupMenu,
    Modal,
    Message,
    // Neither widgets nor popups.
    Strings,
    Filter,
    TreeData,
    TableData,
    Command,
    Commands,
    Count
};

enum class DeedKind : std::uint8_t {
    Nothing,
    DestroySelf,
    DestroyOther,
    DestroyContainer,
    SwitchTheme,
    Scroll,
    Resize,
    ToggleVisible,
    ToggleEnabled,
    // Changes another node as its kind allows: a value, a range, a model's
    // rows, a menu's items, an action's state, ...
    Poke,
    AddNode,
    NestPointer,
    NestKey,
    NestText,
    NestPass,
    UpdateContents,
    Focus,
    // Opens a popup (a menu, a dialog, a combo box's list) or triggers an
    // action; closes one.
    Open,
    Close,
    Count
};

// One hostile act; Arg picks its target, Detail what is done to it.
struct Deed {
    DeedKind Kind;
    std::uint8_t Arg;
    std::uint8_t Detail;
};

class Scenario;

// A widget whose Draw, HandleAreaChange, HandleFocus, HandleThemeChange and
// HandlePopupClosed tell the scenario and then do its next deed, which may
// destroy it: nothing of it is touched after.
template <class Base>
class Hostile : public Base {
public:
    template <class... Args>
    Hostile(Scenario& owner, int id, Args&&... args);

protected:
    void Draw() override;
    void HandleAreaChange() override;
    void HandleFocus(bool gained) override;
    void HandleThemeChange() override;
    void HandlePopupClosed() override;

private:
    Scenario& Owner;
    const int Id;
};

// A hostile scenario over the widgets library's widgets, popups, models and
// actions (see WidgetsCheck.h).
class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs one step read from in; false once an invariant is broken.
    bool Step(Reader& in);
    const std::string& Failure() const { return FirstFailure; }

    // Called by the widgets' hooks: a Draw checks before it draws, then
    // acts (but for what opens popups, while the popups are drawn).
    void Drawing(const GraphicObject& object);
    void Drawn(const GraphicObject& object, int id);
    void Act(int id);

private:
    struct Node {
        Kind Shape;
        std::unique_ptr<GraphicObject> Object;
        // A container's layouts: one for each page of a tab widget, which
        // LinePages names.
        std::vector<std::unique_ptr<Column>> Lines;
        std::vector<const GraphicObject*> LinePages;
        std::unique_ptr<ListModel> Rows;
        std::unique_ptr<ScenarioTree> Branches;
        // Hear the model's notices after its views, and act.
        std::unique_ptr<ListNotices> RowNotices;
        std::unique_ptr<TreeNotices> TreeHeard;
        std::unique_ptr<Action> Command;
        std::unique_ptr<ActionGroup> Commands;
        // The container it is in, or TopLevel.
        int Container;
        std::deque<Deed> Deeds;
    };
    static constexpr int TopLevel = -1;
    static constexpr int None = -3;
    static constexpr std::size_t MostNodes = 40;
    static constexpr int MostCreated = 160;
    static constexpr int DeepestNesting = 3;
    static constexpr int DeepestContainers = 3;

    // Counts a depth up, and down again at its end: of nesting, of passes
    // of popups, of quiet (no deeds are done while Quiet is above 0).
    class DepthScope {
    public:
        explicit DepthScope(int& depth) : Depth(depth) { ++Depth; }
        ~DepthScope() { --Depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

    private:
        int& Depth;
    };

    void Fail(const std::string& what);
    void RunStep(Reader& in);

    // Nodes: made, found and destroyed (WidgetScenario.cpp).
    void Create(Kind shape, int container, const Rect& area, std::uint8_t detail);
    void Admit(int id, Node node);
    std::unique_ptr<GraphicObject> BuildWidget(Kind shape, int id, GraphicObject* parent, const Rect& area,
                                               std::uint8_t detail);
    std::unique_ptr<GraphicObject> BuildView(Kind shape, int id, GraphicObject* parent, const Rect& area,
                                             std::uint8_t detail);
    std::unique_ptr<GraphicObject> BuildPopup(Kind shape, int id, std::uint8_t detail);
    void MakeContainer(int id, Node& node);
    void MakeModel(Node& node, int id, std::uint8_t detail);
    void Connect(Kind shape, GraphicObject& object, int id);
    // The parent that a new widget in the container goes in, and its placing.
    GraphicObject* ParentIn(int container, int id);
    void Place(int container, GraphicObject& object);
    // The column of a tab widget's page, made when the page has none.
    Column* LayOutPage(int id, const GraphicObject& page);
    void DropPageLayout(int id, const GraphicObject* page);
    // Keeps the scenario's observer of a model after its views.
    void HearLast(ListModel& model);
    void HearLast(TreeModel& model);
    void Destroy(int id);
    int Select(std::uint8_t byte) const;
    int SelectOf(bool (*fits)(Kind), std::uint8_t byte) const;
    int DepthOf(int id) const;
    template <class Widget>
    Widget* As(int id) const;
    int NodeOfModel(const void* model) const;
    bool IsObjectNode(int id) const;

    // Deeds (WidgetDeeds.cpp).
    void Perform(int actor, Deed deed);
    void PerformNested(Deed deed);
    void Poke(int id, std::uint8_t detail);
    void PokeWidget(int id, Node& node, std::uint8_t detail);
    void PokeValue(Node& node, std::uint8_t detail);
    void PokeSpin(Node& node, std::uint8_t detail);
    void PokeTabs(int id, Node& node, std::uint8_t detail);
    void PokeSplit(Splitter& splitter, std::uint8_t detail);
    void PokeGroup(GroupBox& group, std::uint8_t detail);
    void PokePicture(Image& image, std::uint8_t detail);
    void PokeChart(Plot& plot, std::uint8_t detail);
    void PokeCombo(ComboBox& combo, std::uint8_t detail);
    void PokeField(TextField& field, std::uint8_t detail);
    void PokeEdit(TextEdit& edit, std::uint8_t detail);
    void PokeView(int id, Implementation::RowView& view, std::uint8_t detail);
    void PokeTreeView(TreeView& view, std::uint8_t detail);
    void PokeTableView(int id, TableView& view, std::uint8_t detail);
    void SwapModel(int id, std::uint8_t detail);
    void PokeBar(MenuBar& bar, std::uint8_t detail);
    void PokeMenu(Menu& menu, std::uint8_t detail);
    static bool Encloses(const Menu& inner, const Menu& outer);
    void PokeDialog(Dialog& dialog, std::uint8_t detail);
    void PokeModel(Node& node, std::uint8_t detail);
    void PokeTree(ScenarioTree& tree, std::uint8_t detail);
    void PokeAction(Action& action, std::uint8_t detail);
    void PokeGroupOfActions(ActionGroup& group, std::uint8_t detail);
    void Decorate(GraphicObject& object, std::uint8_t detail);
    void Open(int id, std::uint8_t detail);
    void Close(int id, std::uint8_t detail);

    // Input.
    void Pointer(std::uint8_t how, std::uint8_t x, std::uint8_t y);
    void Key(std::uint8_t which, std::uint8_t modifiers);
    void Type(std::uint8_t which);
    void Compose(std::uint8_t which, std::uint8_t caret);
    void Scroll(int id, std::uint8_t x, std::uint8_t y);

    // Invariants (WidgetInvariants.cpp).
    void CheckAll();
    void CheckInteraction();
    void CheckNode(int id, const Node& node);
    void CheckPlacing(const std::string& which, const Node& node);
    void CheckWidget(const std::string& which, const Node& node);
    void CheckTabs(const std::string& which, int current, int count);
    void CheckCombo(const std::string& which, const ComboBox& combo);
    void CheckEdit(const std::string& which, const TextEdit& edit);
    void CheckPopups(const std::string& which, const Node& node);
    void CheckView(const std::string& which, const Implementation::RowView& view);
    void CheckList(const std::string& which, const ListView& view);
    void CheckTree(const std::string& which, const TreeView& view);
    void CheckTable(const std::string& which, const TableView& view);
    void CheckFilter(const std::string& which, const ListModel& model);
    void CheckGroup(const std::string& which, const ActionGroup& group);
    bool IsLive(const GraphicObject* object);
    bool IsActive(const GraphicObject& object) const;

    std::ostream* SavedTrace;
    Application App;
    std::map<int, Node> Nodes;
    std::set<const GraphicObject*> LiveObjects;
    int Created = 0;
    int Quiet = 0;
    int Nesting = 0;
    // Draws of objects on the popup layer under way.
    int PopupPasses = 0;
    clock_t Now = 1000000;
    std::string FirstFailure;
};

template <class Widget>
Widget* Scenario::As(int id) const
{
    const auto node = Nodes.find(id);
    return node == Nodes.end() ? nullptr : dynamic_cast<Widget*>(node->second.Object.get());
}

template <class Base>
template <class... Args>
Hostile<Base>::Hostile(Scenario& owner, int id, Args&&... args)
    : Base(std::forward<Args>(args)...),
      Owner(owner),
      Id(id)
{
}

template <class Base>
void Hostile<Base>::Draw()
{
    Owner.Drawing(*this);
    const GraphicObject::Tracker self(*this);
    Base::Draw();
    if (!self.Gone()) {
        Owner.Drawn(*this, Id);
    }
}

template <class Base>
void Hostile<Base>::HandleAreaChange()
{
    const GraphicObject::Tracker self(*this);
    Base::HandleAreaChange();
    if (!self.Gone()) {
        Owner.Act(Id);
    }
}

template <class Base>
void Hostile<Base>::HandleFocus(bool gained)
{
    const GraphicObject::Tracker self(*this);
    Base::HandleFocus(gained);
    if (!self.Gone()) {
        Owner.Act(Id);
    }
}

template <class Base>
void Hostile<Base>::HandleThemeChange()
{
    const GraphicObject::Tracker self(*this);
    Base::HandleThemeChange();
    if (!self.Gone()) {
        Owner.Act(Id);
    }
}

template <class Base>
void Hostile<Base>::HandlePopupClosed()
{
    const GraphicObject::Tracker self(*this);
    Base::HandlePopupClosed();
    if (!self.Gone()) {
        Owner.Act(Id);
    }
}

}  // namespace mox::GUI::Testing

#endif
