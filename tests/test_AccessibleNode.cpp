// The accessible tree as the core walks it, with no component: what objects
// tell of themselves, in reading order, flattened and hidden; items and
// their contents; the names a program gives; the states the toolkit adds;
// and what the accessibility observer hears of the tree's changes.
#include <gui/AccessibilityObserver.h>
#include <gui/AccessibleNode.h>
#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// A program's own widget that tells what it is: a dial with a value.
class Dial : public GraphicObject, public AccessibleValue {
public:
    Dial(GraphicObject& parent, const Rectangle& area) : GraphicObject(area, 0, parent) {}

    void Describe(AccessibleDescription& about) const override
    {
        about.Role = AccessibleRole::Slider;
        about.Name = "Volume";
    }
    Range AccessibleRange() const override { return {Turned, 0, 11, 1}; }
    // Stores the value as given, with no check against the 0 to 11 of AccessibleRange, and tells
    // the change last. The order matters: whoever hears ValueChanged and reads the range back
    // finds the new value, because Turned is already set.
    bool SetAccessibleValue(double value) override
    {
        Turned = value;
        TellAccessibility(AccessibleEvent::ValueChanged());
        return true;
    }

    double Turned = 0;
};

// An object of a given role, or of none; hiding its children or not.
class Part : public GraphicObject {
public:
    Part(mox::GUI::Application& app, const Rectangle& area, AccessibleRole role, std::string name = "")
        : GraphicObject(app, area, 0),
          Role(role),
          Name(std::move(name))
    {
    }
    Part(GraphicObject& parent, const Rectangle& area, AccessibleRole role, std::string name = "")
        : GraphicObject(area, 0, parent),
          Role(role),
          Name(std::move(name))
    {
    }

    void Describe(AccessibleDescription& about) const override
    {
        about.Role = Role;
        about.Name = Name;
        // Role, Name and Hides are read afresh at each call, so a test may change them after
        // building the part, as it does with Hides, and the next description follows.
        about.HidesChildren = Hides;
    }
    bool AcceptsFocus() const override { return Focusable; }

    AccessibleRole Role;
    std::string Name;
    bool Hides = false;
    bool Focusable = false;
};

// Two pages of objects under the tabs of a tab list: items whose contents
// are objects.
class Pages : public Part, public AccessibleItems {
public:
    explicit Pages(mox::GUI::Application& app) : Part(app, {0, 0, 400, 300}, AccessibleRole::PageTabList)
    {
        // The pages are child objects of this one, but the tree is to reach them as the contents
        // of the items. Hiding the children keeps what lies on the pages from being listed
        // directly under the tab list as well.
        Hides = true;
    }

    std::size_t AccessibleItemCount() const override { return Contents.size(); }
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override
    {
        about.Role = AccessibleRole::PageTab;
        about.Name = "Page " + std::to_string(index + 1);
        about.States.Set(AccessibleState::Selected, index == 0);
        // Tabs stand side by side, 50 wide and 20 high: index 1 gives a left edge of 1 * 50 = 50
        // and a right edge of 100, which the test of the items reads back.
        about.Area = Rectangle::FromSize(static_cast<float>(index) * 50, 0, 50, 20);
        // A borrowed pointer. Contents[index] is unchecked, so callers must keep index below
        // AccessibleItemCount.
        about.Content = Contents[index];
    }
    // Must name the same item that DescribeAccessibleItem marks as selected, which is index 0 in
    // both. It does not look at Contents.
    std::optional<std::size_t> AccessibleCurrentItem() const override { return 0; }

    // Not owned. The page objects take this one as their parent, so they are built after it, and a
    // test fills the list once they exist.
    std::vector<GraphicObject*> Contents;
};

// Keeps the order of the nodes, so that comparing the result with a list of names checks the
// reading order along with the names.
std::vector<std::string> Names(const std::vector<AccessibleNode>& nodes)
{
    std::vector<std::string> names;
    names.reserve(nodes.size());
    for (const AccessibleNode& node : nodes) {
        names.push_back(node.Describe().Name);
    }
    return names;
}

class AccessibleNodeTest : public ::testing::Test {
protected:
    ~AccessibleNodeTest() override { SetTraceOutput(&std::cout); }

    // The comma expression lets a member initializer make the call and still yield a bool. Members
    // are built in the order they are declared, so the trace is silent before App is built.
    bool Silenced = (SetTraceOutput(nullptr), true);
    Application App;
};

TEST_F(AccessibleNodeTest, SiblingsComeInReadingOrderWhateverTheOrderTheyWereBuilt)
{
    Part form(App, {0, 0, 400, 300}, AccessibleRole::Panel, "Form");
    // Built bottom right first; a line holds those whose middle lies above
    // the bottom of the first in it.
    Part d(form, Rectangle::FromSize(200, 100, 50, 20), AccessibleRole::Label, "d");
    // Lines are formed from the top. Here d spans 100 to 120, and the middle of c is 104 + 30 / 2
    // = 119, just above 120, so both share a line and c comes first, being further left. In the
    // same way b spans 10 to 30 and the middle of a is 22, which gives a before b.
    Part c(form, Rectangle::FromSize(0, 104, 50, 30), AccessibleRole::Label, "c");
    Part b(form, Rectangle::FromSize(200, 10, 50, 20), AccessibleRole::Label, "b");
    Part a(form, Rectangle::FromSize(0, 12, 50, 20), AccessibleRole::Label, "a");
    // An empty area has no place to sort by. Although its top of 0 lies above all the others, it
    // is expected last.
    Part unplaced(form, {0, 0, 0, 0}, AccessibleRole::Label, "unplaced");
    Part e(form, Rectangle::FromSize(0, 200, 50, 20), AccessibleRole::Label, "e");
    std::vector<AccessibleNode> children;
    AccessibleNode(form).Children(children);
    EXPECT_EQ(Names(children), (std::vector<std::string>{"a", "b", "c", "d", "e", "unplaced"}));
    for (const AccessibleNode& child : children) {
        EXPECT_EQ(child.Parent(), AccessibleNode(form));
    }
    std::vector<AccessibleNode> top;
    AccessibleNode::TopLevel(App, top);
    EXPECT_EQ(Names(top), (std::vector<std::string>{"Form"}));
    // An object that stands directly in the application has no node above it, so its parent is the
    // empty node, which tests as false.
    EXPECT_FALSE(AccessibleNode(form).Parent());
}

TEST_F(AccessibleNodeTest, PlainContainersStandAsideAndHiddenPartsStayOut)
{
    Part window(App, {0, 0, 400, 300}, AccessibleRole::Panel, "Window");
    // With the role None the box gets no node of its own. Its child takes its place among the
    // window's children, and the child's parent skips the box in the same way.
    Part box(window, {0, 0, 400, 100}, AccessibleRole::None);
    Part inside(box, Rectangle::FromSize(10, 10, 50, 20), AccessibleRole::PushButton, "Inside");
    Part spin(window, Rectangle::FromSize(10, 150, 80, 20), AccessibleRole::SpinButton, "Spin");
    spin.Hides = true;
    Part field(spin, Rectangle::FromSize(10, 150, 60, 20), AccessibleRole::TextEntry, "Field");
    field.Focusable = true;

    std::vector<AccessibleNode> children;
    AccessibleNode(window).Children(children);
    EXPECT_EQ(Names(children), (std::vector<std::string>{"Inside", "Spin"}));
    EXPECT_EQ(AccessibleNode(inside).Parent(), AccessibleNode(window));
    EXPECT_FALSE(AccessibleNode(box).IsInTree());
    EXPECT_FALSE(AccessibleNode(field).IsInTree());
    EXPECT_FALSE(AccessibleNode(field).Parent());
    // The vector still holds the window's two children here. Finding it empty afterwards shows
    // that Children replaces what the vector held and does not append to it.
    AccessibleNode(spin).Children(children);
    EXPECT_TRUE(children.empty());

    // The hidden field's focus is the spin box's, which takes the focus so.
    App.SetFocus(&field);
    EXPECT_EQ(AccessibleNode::Focused(App), AccessibleNode(spin));
    const AccessibleStates states = AccessibleNode(spin).Describe().States;
    EXPECT_TRUE(states.Has(AccessibleState::Focused));
    // Spin itself leaves Focusable false, so this state can come only from the hidden field that
    // takes the focus on its behalf.
    EXPECT_TRUE(states.Has(AccessibleState::Focusable));
}

TEST_F(AccessibleNodeTest, ItemsHoldTheirContentsObjects)
{
    Pages pages(App);
    Part first(pages, {0, 20, 400, 300}, AccessibleRole::None);
    Part second(pages, {0, 20, 400, 300}, AccessibleRole::None);
    // Hidden before anything is put on it. A page that is not shown stays in the tree with its
    // contents, and only the states tell that it cannot be seen.
    second.SetVisible(false);
    pages.Contents = {&first, &second};
    Part button(first, Rectangle::FromSize(10, 30, 80, 20), AccessibleRole::PushButton, "On the first");
    Part hidden(second, Rectangle::FromSize(10, 30, 80, 20), AccessibleRole::PushButton, "On the second");

    std::vector<AccessibleNode> children;
    AccessibleNode(pages).Children(children);
    ASSERT_EQ(children, (std::vector<AccessibleNode>{AccessibleNode(pages, 0), AccessibleNode(pages, 1)}));
    EXPECT_EQ(Names(children), (std::vector<std::string>{"Page 1", "Page 2"}));
    EXPECT_EQ(children[1].Area().Left, 50);
    EXPECT_EQ(children[1].Area().Right, 100);
    EXPECT_EQ(children[0].Parent(), AccessibleNode(pages));
    // The node that is asked lies in the very vector that receives the answer, so Children has to
    // cope with its own node being overwritten while it fills the vector.
    children[1].Children(children);
    EXPECT_EQ(Names(children), (std::vector<std::string>{"On the second"}));
    // Going up from the button meets first, which has no role, and then pages, which hides its
    // children. The way up still ends at item 0, because first is the content of that item.
    EXPECT_EQ(AccessibleNode(button).Parent(), AccessibleNode(pages, 0));
    EXPECT_EQ(AccessibleNode(hidden).Parent(), AccessibleNode(pages, 1));
    EXPECT_TRUE(AccessibleNode(hidden).IsInTree());
    EXPECT_FALSE(AccessibleNode(pages, 2).IsInTree());

    const AccessibleStates shown = AccessibleNode(button).Describe().States;
    // The button named hidden was not made invisible itself. It loses both states because the page
    // that holds it is invisible.
    const AccessibleStates notShown = AccessibleNode(hidden).Describe().States;
    EXPECT_TRUE(shown.Has(AccessibleState::Visible) && shown.Has(AccessibleState::Showing));
    EXPECT_FALSE(notShown.Has(AccessibleState::Visible) || notShown.Has(AccessibleState::Showing));
    EXPECT_TRUE(AccessibleNode(pages, 0).Describe().States.Has(AccessibleState::Selected));
}

TEST_F(AccessibleNodeTest, TheToolkitAddsWhatItKnows)
{
    Part pane(App, {0, 0, 200, 100}, AccessibleRole::ScrollPane);
    pane.SetClipsChildren(true);
    Part inView(pane, Rectangle::FromSize(0, 0, 100, 20), AccessibleRole::Label, "In view");
    // The pane covers 0 to 100 from top to bottom and clips, so a label at 500 to 520 falls wholly
    // outside. It stays Visible, as nothing hid it, but is not Showing.
    Part scrolledAway(pane, Rectangle::FromSize(0, 500, 100, 20), AccessibleRole::Label, "Away");
    Dial dial(pane, Rectangle::FromSize(0, 30, 40, 40));

    struct Case {
        const GraphicObject* Object;
        bool Showing;
    };
    for (const Case& told : {Case{&inView, true}, Case{&scrolledAway, false}, Case{&dial, true}}) {
        // The table keeps pointers to const, while a node is made from a reference that is not
        // const. The cast is sound here because the objects themselves are not const.
        const AccessibleStates states = AccessibleNode(const_cast<GraphicObject&>(*told.Object)).Describe().States;
        EXPECT_TRUE(states.Has(AccessibleState::Enabled));
        EXPECT_TRUE(states.Has(AccessibleState::Visible));
        EXPECT_EQ(states.Has(AccessibleState::Showing), told.Showing);
        // None of the three accepts the focus: the parts leave Focusable false, and Dial does not
        // override AcceptsFocus.
        EXPECT_FALSE(states.Has(AccessibleState::Focusable));
    }
    pane.SetEnabled(false);
    EXPECT_FALSE(AccessibleNode(dial).Describe().States.Has(AccessibleState::Enabled));

    // A program's own widget, with its value and the name it tells.
    const AccessibleDescription about = AccessibleNode(dial).Describe();
    EXPECT_EQ(about.Role, AccessibleRole::Slider);
    EXPECT_EQ(about.Name, "Volume");
    // The node finds the value interface because Dial also derives from AccessibleValue. Dial
    // offers no text, so Text gives null below. The assertion comes first because the next line
    // dereferences the pointer.
    ASSERT_NE(AccessibleNode(dial).Value(), nullptr);
    EXPECT_EQ(AccessibleNode(dial).Value()->AccessibleRange().Maximum, 11);
    EXPECT_EQ(AccessibleNode(dial).Text(), nullptr);

    // A name and a description the program gives win; empty ones give back
    // what the object tells.
    dial.SetAccessibleName("Loudness");
    dial.SetAccessibleDescription("How loud");
    EXPECT_EQ(AccessibleNode(dial).Describe().Name, "Loudness");
    EXPECT_EQ(AccessibleNode(dial).Describe().Description, "How loud");
    dial.SetAccessibleName("");
    EXPECT_EQ(AccessibleNode(dial).Describe().Name, "Volume");
}

TEST_F(AccessibleNodeTest, AButtonIsAPushButtonThatThePressActionClicks)
{
    Button button(App, {0, 0, 80, 30}, 0);
    int clicks = 0;
    button.Connect(Button::Clicked, [&clicks] { ++clicks; });
    const AccessibleNode node(button);
    EXPECT_EQ(node.Describe().Role, AccessibleRole::PushButton);
    EXPECT_TRUE(node.Describe().States.Has(AccessibleState::Focusable));
    ASSERT_EQ(node.ActionCount(), 1U);
    EXPECT_EQ(node.ActionName(0), "press");
    // An index past the last action is no error: the name is empty, and DoAction returns false
    // without a click.
    EXPECT_EQ(node.ActionName(1), "");
    EXPECT_TRUE(node.DoAction(0));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(node.DoAction(1));
    button.SetEnabled(false);
    EXPECT_FALSE(node.DoAction(0));
    EXPECT_EQ(clicks, 1);

    // The pointer is placed while the button is still disabled, and the press follows once it is
    // enabled. No release comes, so the state is read while the button is held down.
    App.PointerMoved(10, 10);
    button.SetEnabled(true);
    App.PointerPressed(10, 10, PointerButtons::Left);
    EXPECT_TRUE(node.Describe().States.Has(AccessibleState::Pressed));
}

// Writes down what it hears, one line each.
class Follower : public AccessibilityObserver {
public:
    void ObjectAdded(GraphicObject& object) noexcept override { Heard.push_back("added " + NameOf(object)); }
    void ObjectDestroyed(const GraphicObject& /*object*/) noexcept override { Heard.emplace_back("destroyed"); }
    void ObjectShown(GraphicObject& object, bool shown) noexcept override
    {
        Heard.push_back((shown ? "shown " : "hidden ") + NameOf(object));
    }
    void ObjectEnabled(GraphicObject& object, bool enabled) noexcept override
    {
        Heard.push_back((enabled ? "enabled " : "disabled ") + NameOf(object));
    }
    void ObjectChanged(GraphicObject& object, const AccessibleEvent& event) noexcept override
    {
        // The kind is written as its number. The expected line makes the same cast, so reordering
        // the enumerators does not break the comparison.
        Heard.push_back("changed " + NameOf(object) + " " + std::to_string(static_cast<int>(event.What)));
    }

    std::vector<std::string> Heard;

private:
    // Its name, once it is built.
    static std::string NameOf(const GraphicObject& object)
    {
        // ObjectAdded arrives while the base class is still being constructed. The object is not
        // yet a Part then, so the cast gives null and the line reads "added ?". Later calls find
        // the whole object and its name.
        const auto* part = dynamic_cast<const Part*>(&object);
        return part != nullptr ? part->Name : "?";
    }
};

TEST_F(AccessibleNodeTest, TheObserverHearsOfTheTreesChangesAfterThem)
{
    Follower follower;
    App.SetAccessibilityObserver(&follower);
    EXPECT_EQ(App.AccessibilityObserver(), &follower);
    auto panel = std::make_unique<Part>(App, Rectangle{0, 0, 100, 100}, AccessibleRole::Panel, "Panel");
    Part child(*panel, {0, 0, 10, 10}, AccessibleRole::Label, "Child");
    panel->SetVisible(false);
    panel->SetVisible(true);
    child.SetEnabled(false);
    child.SetAccessibleName("Named");
    // The child is a local that outlives its parent. One "destroyed" is heard, for the panel, and
    // the two calls on the detached child that follow leave no line.
    panel.reset();
    // Detached with its parent's end, the child is followed no more.
    child.SetVisible(false);
    child.SetAccessibleName("Again");
    // Follower is a local and App belongs to the fixture, which outlives it, so the observer must
    // be taken away before the test returns. The part built next shows that nothing is heard any
    // more.
    App.SetAccessibilityObserver(nullptr);
    Part unheard(App, {0, 0, 10, 10}, AccessibleRole::Label, "Unheard");
    EXPECT_EQ(
        follower.Heard,
        (std::vector<std::string>{
            "added ?", "added ?", "hidden Panel", "shown Panel", "disabled Child",
            "changed Child " + std::to_string(static_cast<int>(AccessibleEvent::Kind::NameChanged)), "destroyed"}));
}

}  // namespace
}  // namespace mox::GUI::Testing
