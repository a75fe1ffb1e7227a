// The accessibility component's tree, read through ATK as its AT-SPI bridge
// reads it, with no bus: the gallery's widgets, and the others, each with
// its role, name and states; the interfaces doing what a user does; and the
// signals that tell the changes.
#include "support/OffscreenContext.h"

#include <gallery/Gallery.h>
#include <gui/AccessibleWindow.h>
#include <gui/Button.h>
#include <gui/ComboBox.h>
#include <gui/GroupBox.h>
#include <gui/Image.h>
#include <gui/ListView.h>
#include <gui/PushButton.h>
#include <gui/Splitter.h>
#include <gui/StringListModel.h>
#include <gui/TableModel.h>
#include <gui/TableView.h>
#include <gui/TextEdit.h>
#include <gui/ToolTip.h>
#include <gui/Trace.h>
#include <gui/TreeView.h>

#include <atk/atk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

std::string NameOf(AtkObject* object)
{
    // ATK may give a null name, as it does for an object that is defunct. It becomes an empty
    // string, so comparisons need no case of their own, but a test that must tell null from empty
    // has to call ATK directly.
    const gchar* name = atk_object_get_name(object);
    return name != nullptr ? name : "";
}

// The pointers returned are borrowed. A caller that needs one after its widget or row has gone
// must take a reference first, as the tests of disappearing children do.
std::vector<AtkObject*> ChildrenOf(AtkObject* object)
{
    std::vector<AtkObject*> children;
    const gint count = atk_object_get_n_accessible_children(object);
    for (gint index = 0; index < count; ++index) {
        AtkObject* child = atk_object_ref_accessible_child(object, index);
        children.push_back(child);
        // The window keeps a reference of its own.
        g_object_unref(child);
    }
    return children;
}

// The first object under root, depth first, of the role and name; null if none.
AtkObject* Find(AtkObject* root, AtkRole role, const std::string& name, int depth = 12)
{
    // Looks at each child before going below it, and does not test root itself. A depth of 0
    // searches the direct children and nothing deeper, which the menu tests use to tell a popup
    // held by the window from one held by a title.
    for (AtkObject* child : ChildrenOf(root)) {
        if (atk_object_get_role(child) == role && NameOf(child) == name) {
            return child;
        }
        if (depth > 0) {
            if (AtkObject* found = Find(child, role, name, depth - 1)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool Has(AtkObject* object, AtkStateType state)
{
    // ATK hands over a reference to the set, which has to be released here. The set is fetched at
    // each call, so the answer is the state at this moment, whether or not a signal has told it.
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(states, state) == TRUE;
    g_object_unref(states);
    return has;
}

// What the signals an object emits say, one line each: "state-change focused 1".
class SignalLog {
public:
    // The log passes its own address to the handlers, so it must stay in place while connected.
    // Several objects may share one log, and the lines then show the order of signals across them.
    void Listen(AtkObject* object, std::initializer_list<const char*> signals)
    {
        for (const char* signal : signals) {
            Hooks.emplace_back(object, g_signal_connect(object, signal, Handler(signal), this));
        }
    }
    // Hooks holds no references, so an object listened to must still be alive when the log goes. A
    // log that could outlast its object belongs in an inner block.
    ~SignalLog()
    {
        for (const auto& [object, id] : Hooks) {
            g_signal_handler_disconnect(object, id);
        }
    }
    // Empties Lines but leaves Children alone. Children therefore gathers every object named since
    // the log was made, which lets a test check that the child added and the child removed were
    // the same.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }
    // The children that children-changed named.
    std::vector<gpointer> Children;

private:
    // The arguments of a GLib handler depend on its signal, with the user data last, so each
    // signal needs a function of the right shape. The plus sign turns a lambda without captures
    // into the plain function pointer that G_CALLBACK can cast.
    static GCallback Handler(const std::string& signal)
    {
        // Matching the start accepts a detail after the name, so "state-change" and
        // "state-change::focused" share a handler.
        if (signal.rfind("state-change", 0) == 0) {
            return G_CALLBACK(+[](AtkObject*, const gchar* state, gboolean on, SignalLog* log) {
                log->Lines.push_back(std::string("state-change ") + state + " " + (on ? "1" : "0"));
            });
        }
        if (signal.rfind("children-changed", 0) == 0) {
            return G_CALLBACK(+[](AtkObject*, guint index, gpointer child, SignalLog* log) {
                // The line does not say whether the child came or went, so both give the same
                // text. A child that is already defunct has no name, which leaves the line ending
                // in a space.
                log->Lines.push_back("children-changed " + std::to_string(index) + " " + NameOf(ATK_OBJECT(child)));
                log->Children.push_back(child);
            });
        }
        if (signal == "text-insert" || signal == "text-remove") {
            return signal == "text-insert"
                ? G_CALLBACK(+[](AtkObject*, gint at, gint length, const gchar* text, SignalLog* log) {
                      log->Lines.push_back("text-insert " + std::to_string(at) + " " + std::to_string(length) + " " +
                                           text);
                  })
                : G_CALLBACK(+[](AtkObject*, gint at, gint length, const gchar* text, SignalLog* log) {
                      log->Lines.push_back("text-remove " + std::to_string(at) + " " + std::to_string(length) + " " +
                                           text);
                  });
        }
        if (signal == "text-caret-moved") {
            return G_CALLBACK(+[](AtkObject*, gint at, SignalLog* log) {
                log->Lines.push_back("text-caret-moved " + std::to_string(at));
            });
        }
        if (signal == "value-changed") {
            return G_CALLBACK(+[](AtkObject*, gdouble value, const gchar*, SignalLog* log) {
                // Cut down to a whole number, so that the expected lines do not depend on how a
                // double is printed.
                log->Lines.push_back("value-changed " + std::to_string(static_cast<int>(value)));
            });
        }
        if (signal.rfind("property-change", 0) == 0) {
            return G_CALLBACK(+[](AtkObject*, AtkPropertyValues* values, SignalLog* log) {
                log->Lines.push_back(std::string("property-change ") + values->property_name);
            });
        }
        // Takes the object and the user data alone, so it suits signals without further arguments,
        // such as "selection-changed" and "deactivate". A signal that carries more needs a branch
        // of its own above.
        return G_CALLBACK(+[](AtkObject*, SignalLog* log) { log->Lines.emplace_back("signal"); });
    }

    std::vector<std::pair<AtkObject*, gulong>> Hooks;
    std::vector<std::string> Lines;
};

// The gallery laid out at its size, and published.
class AccessibleGallery : public ::testing::Test {
protected:
    AccessibleGallery()
    {
        // The widgets get their places first, and Flush then brings the accessible tree up to date
        // with them. Clearing the log drops whatever the gallery wrote while it was built, so
        // tests can compare the log from its start.
        Page.Page().Apply({0, 0, gallery::Width, gallery::Height});
        Window.Flush();
        Log.str("");
    }
    void ShowTab(int index)
    {
        // The layout is applied again after the change of tab, so that the widgets of the page now
        // shown have their places before a test reads them.
        Page.Tabs.SetCurrentIndex(index);
        Page.Page().Apply({0, 0, gallery::Width, gallery::Height});
    }
    ~AccessibleGallery() override { SetTraceOutput(&std::cout); }

    AtkObject* Basics() { return Find(Window.Accessible(), ATK_ROLE_PAGE_TAB, "Basics"); }
    // Records a failure and still returns null when nothing matches. ASSERT_NE cannot stand here,
    // because it returns no value from a function that must return one.
    AtkObject* Object(AtkRole role, const std::string& name)
    {
        AtkObject* found = Find(Window.Accessible(), role, name);
        EXPECT_NE(found, nullptr) << "no object named \"" << name << "\"";
        return found;
    }
    AtkObject* Of(GraphicObject& object) { return Window.AccessibleOf(AccessibleNode(object)); }

    // The order of these members matters. Page takes both App and Log, so they come before it, and
    // Silenced comes before App to quiet its construction. Window is built last and so destroyed
    // first, while the widgets it describes still exist.
    std::ostringstream Log;
    bool Silenced = (SetTraceOutput(nullptr), true);
    Application App;
    gallery::Gallery Page{App, Log};
    AccessibleWindow Window{App, "Gallery"};
};

// One row of the table: States must all be present and Not must all be absent. A state in neither
// list is not checked, so a new state does not break the rows.
struct Told {
    AtkRole Role;
    const char* Name;
    std::vector<AtkStateType> States;
    std::vector<AtkStateType> Not;
};

TEST_F(AccessibleGallery, EveryWidgetTellsItsRoleNameAndStates)
{
    const std::vector<Told> table = {
        {ATK_ROLE_PAGE_TAB, "Basics", {ATK_STATE_SELECTED, ATK_STATE_SELECTABLE, ATK_STATE_SHOWING}, {}},
        {ATK_ROLE_PAGE_TAB, "Data", {ATK_STATE_SELECTABLE}, {ATK_STATE_SELECTED}},
        {ATK_ROLE_PAGE_TAB, "More", {ATK_STATE_SELECTABLE}, {ATK_STATE_SELECTED}},
        {ATK_ROLE_LABEL, "Name", {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED}, {ATK_STATE_FOCUSABLE}},
        {ATK_ROLE_ENTRY,
         "Name",
         {ATK_STATE_EDITABLE, ATK_STATE_SINGLE_LINE, ATK_STATE_FOCUSABLE, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE,
          ATK_STATE_SHOWING},
         {ATK_STATE_FOCUSED}},
        {ATK_ROLE_PUSH_BUTTON, "OK", {ATK_STATE_FOCUSABLE, ATK_STATE_ENABLED, ATK_STATE_SHOWING}, {ATK_STATE_PRESSED}},
        {ATK_ROLE_PUSH_BUTTON, "Cancel", {ATK_STATE_FOCUSABLE, ATK_STATE_SHOWING}, {}},
        {ATK_ROLE_CHECK_BOX, "Remember me", {ATK_STATE_CHECKABLE, ATK_STATE_FOCUSABLE}, {ATK_STATE_CHECKED}},
        {ATK_ROLE_RADIO_BUTTON, "Small", {ATK_STATE_CHECKABLE}, {ATK_STATE_CHECKED}},
        {ATK_ROLE_RADIO_BUTTON, "Medium", {ATK_STATE_CHECKABLE, ATK_STATE_CHECKED}, {}},
        {ATK_ROLE_RADIO_BUTTON, "Large", {ATK_STATE_CHECKABLE}, {ATK_STATE_CHECKED}},
        {ATK_ROLE_SLIDER, "", {ATK_STATE_HORIZONTAL, ATK_STATE_FOCUSABLE, ATK_STATE_SHOWING}, {}},
        {ATK_ROLE_PROGRESS_BAR, "", {ATK_STATE_READ_ONLY, ATK_STATE_SHOWING}, {ATK_STATE_FOCUSABLE}},
        {ATK_ROLE_LABEL, "50%", {ATK_STATE_SHOWING}, {}},
        {ATK_ROLE_SCROLL_PANE, "", {ATK_STATE_FOCUSABLE, ATK_STATE_SHOWING}, {}},
        {ATK_ROLE_LABEL, "Row 1", {ATK_STATE_VISIBLE, ATK_STATE_SHOWING}, {}},
        // Scrolled out of the scroll area's view: there, but not showing.
        {ATK_ROLE_LABEL, "Row 1000", {ATK_STATE_VISIBLE}, {ATK_STATE_SHOWING}},
        {ATK_ROLE_CHECK_BOX, "Dark theme", {ATK_STATE_CHECKABLE}, {ATK_STATE_CHECKED}},
        {ATK_ROLE_COMBO_BOX, "Size", {ATK_STATE_HAS_POPUP, ATK_STATE_FOCUSABLE}, {ATK_STATE_EXPANDED}},
        {ATK_ROLE_MENU_ITEM, "File", {ATK_STATE_HAS_POPUP, ATK_STATE_ENABLED}, {ATK_STATE_EXPANDED}},
        // On pages not shown.
        {ATK_ROLE_LIST,
         "",
         {ATK_STATE_MANAGES_DESCENDANTS, ATK_STATE_FOCUSABLE},
         {ATK_STATE_VISIBLE, ATK_STATE_SHOWING}},
        {ATK_ROLE_LIST_ITEM, "Item 1", {ATK_STATE_SELECTABLE}, {ATK_STATE_SELECTED, ATK_STATE_SHOWING}},
        {ATK_ROLE_SPIN_BUTTON, "Count", {ATK_STATE_FOCUSABLE}, {ATK_STATE_SHOWING}},
        {ATK_ROLE_SPIN_BUTTON, "Scale", {}, {ATK_STATE_SHOWING}},
    };
    for (const Told& told : table) {
        SCOPED_TRACE(told.Name);
        // Role and name are needed together, since the label and the entry are both called "Name".
        // An empty name finds the first object of the role that has none, in depth-first order.
        AtkObject* object = Find(Window.Accessible(), told.Role, told.Name);
        // Stops the whole test at a missing object, because the state checks below would hand a
        // null pointer to ATK.
        ASSERT_NE(object, nullptr) << "no " << atk_role_get_name(told.Role);
        for (const AtkStateType state : told.States) {
            EXPECT_TRUE(Has(object, state)) << atk_state_type_get_name(state);
        }
        for (const AtkStateType state : told.Not) {
            EXPECT_FALSE(Has(object, state)) << atk_state_type_get_name(state);
        }
    }
}

TEST_F(AccessibleGallery, TheTreeRunsFromTheApplicationThroughTheWindowInReadingOrder)
{
    AtkObject* window = Window.Accessible();
    EXPECT_EQ(atk_object_get_role(window), ATK_ROLE_FRAME);
    EXPECT_EQ(NameOf(window), "Gallery");
    // The frame's parent has to be the very object that ATK gives as its root, since a client
    // starts at that root and comes down to the window.
    AtkObject* application = atk_object_get_parent(window);
    ASSERT_EQ(application, atk_get_root());
    EXPECT_EQ(atk_object_get_role(application), ATK_ROLE_APPLICATION);
    EXPECT_EQ(NameOf(application), "moxgui_accessibility_tests");

    const std::vector<AtkObject*> top = ChildrenOf(window);
    ASSERT_EQ(top.size(), 2U);
    EXPECT_EQ(atk_object_get_role(top[0]), ATK_ROLE_MENU_BAR);
    EXPECT_EQ(atk_object_get_role(top[1]), ATK_ROLE_PAGE_TAB_LIST);
    // Collects the names and checks on the way that each child leads back to the parent it was
    // reached from.
    const auto names = [](AtkObject* parent) {
        std::vector<std::string> found;
        for (AtkObject* child : ChildrenOf(parent)) {
            found.push_back(NameOf(child));
            EXPECT_EQ(atk_object_get_parent(child), parent);
        }
        return found;
    };
    EXPECT_EQ(names(top[0]), (std::vector<std::string>{"File", "Edit", "View", "Help"}));
    EXPECT_EQ(names(top[1]), (std::vector<std::string>{"Basics", "Data", "More"}));

    std::vector<std::string> basics;
    for (AtkObject* child : ChildrenOf(Basics())) {
        basics.push_back(std::string(atk_role_get_name(atk_object_get_role(child))) + " " + NameOf(child));
        EXPECT_EQ(atk_object_get_parent(child), Basics());
        // The child has just been added to basics, so its own index is the size less one: after
        // the first, 1 - 1 = 0.
        EXPECT_EQ(atk_object_get_index_in_parent(child), static_cast<gint>(basics.size() - 1));
    }
    EXPECT_EQ(basics,
              (std::vector<std::string>{"label Name", "entry Name", "push button OK", "push button Cancel",
                                        "check box Remember me", "radio button Small", "radio button Medium",
                                        "radio button Large", "slider ", "progress bar ", "label 50%", "scroll pane ",
                                        "check box Dark theme", "label Size", "combo box Size"}));
}

TEST_F(AccessibleGallery, AFieldIsLabelledByTheLabelBesideIt)
{
    AtkObject* field = Object(ATK_ROLE_ENTRY, "Name");
    // The set is a reference to release, while the relation and its targets are borrowed from it.
    // All reading of them is therefore done before the set is released.
    AtkRelationSet* relations = atk_object_ref_relation_set(field);
    AtkRelation* labelled = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    ASSERT_NE(labelled, nullptr);
    GPtrArray* targets = atk_relation_get_target(labelled);
    ASSERT_EQ(targets->len, 1U);
    EXPECT_EQ(g_ptr_array_index(targets, 0), Of(Page.NameLabel));
    g_object_unref(relations);

    // The label's new name is the field's.
    SignalLog log;
    log.Listen(Of(Page.Name), {"property-change::accessible-name"});
    // Only the label is touched. The field hears a change of its own name because that name is
    // taken from the label.
    Page.NameLabel.SetText("Your name");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"property-change accessible-name"}));
    EXPECT_EQ(NameOf(Of(Page.Name)), "Your name");

    // A name the program gives wins, and a tooltip describes.
    Page.Name.SetAccessibleName("Your name");
    ToolTip::Set(Page.Name, "Who you are");
    EXPECT_EQ(NameOf(Of(Page.Name)), "Your name");
    EXPECT_STREQ(atk_object_get_description(Of(Page.Name)), "Who you are");
}

TEST_F(AccessibleGallery, ActionsValuesTextAndSelectionDoWhatTheUserDoes)
{
    AtkAction* ok = ATK_ACTION(Object(ATK_ROLE_PUSH_BUTTON, "OK"));
    ASSERT_EQ(atk_action_get_n_actions(ok), 1);
    EXPECT_STREQ(atk_action_get_name(ok, 0), "press");
    EXPECT_TRUE(atk_action_do_action(ok, 0));
    EXPECT_EQ(Log.str(), "Clicked OK\n");

    AtkObject* remember = Object(ATK_ROLE_CHECK_BOX, "Remember me");
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(remember), 0), "toggle");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(remember), 0));
    EXPECT_TRUE(Has(remember, ATK_STATE_CHECKED));
    EXPECT_TRUE(Page.Remember.IsChecked());

    AtkValue* slider = ATK_VALUE(Of(Page.Amount));
    // Set through ATK, the value must go the way of a user's change: the gallery's progress bar
    // and percentage follow the slider, which would not happen if only the stored number changed.
    atk_value_set_value(slider, 70);
    EXPECT_EQ(Page.Progress.Value(), 70);
    EXPECT_EQ(Page.Percent.Text(), "70%");
    gdouble current = 0;
    atk_value_get_value_and_text(ATK_VALUE(Of(Page.Progress)), &current, nullptr);
    EXPECT_EQ(current, 70);
    // The range belongs to the caller, hence the atk_range_free once the limit is read.
    AtkRange* range = atk_value_get_range(slider);
    EXPECT_EQ(atk_range_get_upper_limit(range), 100);
    atk_range_free(range);

    AtkObject* field = Of(Page.Name);
    // Passed in as the place to insert and changed to the place after the text. It counts
    // characters, not bytes: "Zoë" takes four bytes in UTF-8 but moves the position from 0 to 3.
    // The length of -1 means up to the terminating zero.
    gint position = 0;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(field), "Zoë", -1, &position);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(Page.Name.Text(), "Zoë");
    EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(field)), 3);
    gchar* text = atk_text_get_text(ATK_TEXT(field), 2, 3);
    EXPECT_STREQ(text, "ë");
    g_free(text);
    // Into the undo history, as typing: Ctrl+Z takes it back.
    App.SetFocus(&Page.Name);
    // A single undo has to take back the whole insertion, so the three characters are one step in
    // the history and not three.
    App.KeyPressed(Keys::Z, Modifiers::Control);
    EXPECT_EQ(Page.Name.Text(), "");

    AtkObject* list = Of(Page.Data.Items);
    // The index is that of the child, counted from 0, while the names count from 1, so child 3 is
    // "Item 4".
    EXPECT_TRUE(atk_selection_add_selection(ATK_SELECTION(list), 3));
    EXPECT_TRUE(Page.Data.Items.IsSelected(3));
    EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(list)), 1);
    AtkObject* selected = atk_selection_ref_selection(ATK_SELECTION(list), 0);
    EXPECT_EQ(NameOf(selected), "Item 4");
    g_object_unref(selected);

    // The "More" page by its tab.
    AtkObject* tabs = atk_object_get_parent(Basics());
    EXPECT_TRUE(atk_selection_add_selection(ATK_SELECTION(tabs), 2));
    EXPECT_EQ(Page.Tabs.CurrentIndex(), 2);
}

// The radio buttons an object holds are its Selection, the checked one
// selected; a spin box shows its value as its text, and tells it changing.
TEST_F(AccessibleGallery, RadioButtonsAreTheSelectionOfTheirHolderAndSpinBoxesTellTheirText)
{
    AtkObject* basics = Basics();
    ASSERT_TRUE(ATK_IS_SELECTION(basics));
    AtkSelection* sizes = ATK_SELECTION(basics);
    const std::vector<AtkObject*> children = ChildrenOf(basics);
    // Gives the button's place among the children, which is the index that ATK's selection calls
    // take. With the children in reading order, "Medium" is 6 and "Large" is 7. A name that is not
    // found gives the number of children, which is no valid index.
    const auto indexOf = [&](const char* name) {
        const auto found = std::find_if(children.begin(), children.end(), [&](AtkObject* child) {
            return atk_object_get_role(child) == ATK_ROLE_RADIO_BUTTON && NameOf(child) == name;
        });
        return static_cast<gint>(found - children.begin());
    };
    const auto selected = [&] {
        std::vector<std::string> names;
        for (gint index = 0; index < atk_selection_get_selection_count(sizes); ++index) {
            // This index counts the selected children alone, unlike the one for
            // atk_selection_add_selection, which counts all children. With one radio button
            // checked the loop runs once, with index 0.
            AtkObject* one = atk_selection_ref_selection(sizes, index);
            names.push_back(NameOf(one));
            g_object_unref(one);
        }
        return names;
    };
    EXPECT_EQ(selected(), (std::vector<std::string>{"Medium"}));
    SignalLog log;
    log.Listen(basics, {"selection-changed"});
    EXPECT_TRUE(atk_selection_add_selection(sizes, indexOf("Large")));
    EXPECT_TRUE(Page.Large.IsChecked());
    // The button that loses the choice reports before the one that gains it. Although two buttons
    // change, the holder tells selection-changed just once.
    EXPECT_EQ(Log.str(), "Toggled Medium 0\nToggled Large 1\n");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"signal"}));
    EXPECT_EQ(selected(), (std::vector<std::string>{"Large"}));
    EXPECT_TRUE(atk_selection_is_child_selected(sizes, indexOf("Large")));
    EXPECT_FALSE(atk_selection_is_child_selected(sizes, indexOf("Medium")));
    // A radio button goes only for another; what is no radio button is no choice.
    EXPECT_FALSE(atk_selection_clear_selection(sizes));
    EXPECT_FALSE(atk_selection_remove_selection(sizes, 0));
    EXPECT_FALSE(atk_selection_add_selection(sizes, 0));
    EXPECT_EQ(selected(), (std::vector<std::string>{"Large"}));
    EXPECT_FALSE(ATK_IS_SELECTION(Object(ATK_ROLE_GROUPING, "Options")));

    ShowTab(2);
    AtkObject* count = Of(Page.More.Count);
    ASSERT_TRUE(ATK_IS_TEXT(count));
    EXPECT_FALSE(ATK_IS_EDITABLE_TEXT(count));
    // An end of -1 asks for the text up to its end.
    gchar* text = atk_text_get_text(ATK_TEXT(count), 0, -1);
    EXPECT_STREQ(text, "50");
    g_free(text);
    gint x = 0;
    gint y = 0;
    gint width = 0;
    gint height = 0;
    atk_component_get_extents(ATK_COMPONENT(count), &x, &y, &width, &height, ATK_XY_WINDOW);
    gint charX = 0;
    gint charY = 0;
    gint charWidth = 0;
    gint charHeight = 0;
    atk_text_get_character_extents(ATK_TEXT(count), 0, &charX, &charY, &charWidth, &charHeight, ATK_XY_WINDOW);
    EXPECT_GT(charWidth, 0);
    // The character must lie strictly inside the left and right edges of the spin box and may
    // touch its top and bottom. This shows that the text is placed by the field within the box, in
    // the same coordinates as the box itself.
    EXPECT_GT(charX, x);
    EXPECT_LT(charX + charWidth, x + width);
    EXPECT_GE(charY, y);
    EXPECT_LE(charY + charHeight, y + height);
    EXPECT_EQ(
        atk_text_get_offset_at_point(ATK_TEXT(count), charX + charWidth / 2, charY + charHeight / 2, ATK_XY_WINDOW), 0);
    SignalLog changes;
    changes.Listen(count, {"text-remove", "text-insert", "value-changed"});
    Page.More.Count.SetValue(61);
    // The text is replaced as a whole: both digits of "50" go from offset 0 and both of "61" come
    // there, and the value is told after the text.
    EXPECT_EQ(changes.Take(),
              (std::vector<std::string>{"text-remove 0 2 50", "text-insert 0 2 61", "value-changed 61"}));
}

// A menu bar's menu opens under its title; other popups (a context menu, a
// submenu, a dialog) as children of the window.
TEST_F(AccessibleGallery, MenusOpenUnderTheirTitlesAndOtherPopupsAsChildrenOfTheWindow)
{
    SignalLog log;
    log.Listen(Window.Accessible(), {"children-changed"});
    AtkObject* file = Object(ATK_ROLE_MENU_ITEM, "File");
    SignalLog underTitle;
    underTitle.Listen(file, {"children-changed"});
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(file), 0));
    // An added popup is told when the round ends, so without this call the title's log would still
    // be empty.
    Window.Flush();
    EXPECT_EQ(underTitle.Take(), (std::vector<std::string>{"children-changed 0 File"}));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(Has(file, ATK_STATE_EXPANDED));
    // A depth of 0 looks at the window's own children alone. The menu must not be among them,
    // because it hangs below its title.
    EXPECT_EQ(Find(Window.Accessible(), ATK_ROLE_MENU, "File", 0), nullptr);
    ASSERT_EQ(ChildrenOf(file).size(), 1U);
    AtkObject* menu = ChildrenOf(file).front();
    EXPECT_EQ(atk_object_get_role(menu), ATK_ROLE_MENU);
    EXPECT_EQ(NameOf(menu), "File");
    EXPECT_EQ(atk_object_get_parent(menu), file);
    EXPECT_EQ(atk_object_get_index_in_parent(menu), 0);
    std::vector<std::string> items;
    for (AtkObject* item : ChildrenOf(menu)) {
        items.push_back(std::string(atk_role_get_name(atk_object_get_role(item))) + " " + NameOf(item));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"menu item New", "menu item Open…", "separator ", "menu item Quit"}));
    // Opened from the keyboard, on its first item, which has the focus.
    EXPECT_TRUE(Has(ChildrenOf(menu).at(0), ATK_STATE_FOCUSED));
    // Triggering the item also closes the menu. No Flush follows, so its removal from the title
    // must be told within this call.
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(ChildrenOf(menu).at(0)), 0));
    EXPECT_EQ(Log.str(), "Triggered New\n");
    EXPECT_EQ(underTitle.Take(), (std::vector<std::string>{"children-changed 0 File"}));
    // Take left the first entry in place, so both signals are here: the menu that came and the
    // same menu going.
    EXPECT_EQ(underTitle.Children, (std::vector<gpointer>{menu, menu}));
    EXPECT_TRUE(ChildrenOf(file).empty());
    EXPECT_TRUE(log.Take().empty());

    // The same kind of menu, opened at a point and not from its title, has no title to hang under
    // and so is looked for among the window's own children.
    Page.Menus.View.Popup(10, 10);
    Window.Flush();
    AtkObject* view = Find(Window.Accessible(), ATK_ROLE_MENU, "View", 0);
    ASSERT_NE(view, nullptr);
    AtkObject* theme = ChildrenOf(view).at(0);
    EXPECT_EQ(atk_object_get_role(theme), ATK_ROLE_MENU);
    EXPECT_TRUE(Has(theme, ATK_STATE_HAS_POPUP));
    // The action on the entry opens its submenu. That also appears as a child of the window, not
    // below the entry, which is why the search uses a depth of 0.
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(theme), 0));
    Window.Flush();
    AtkObject* themes = Find(Window.Accessible(), ATK_ROLE_MENU, "Theme", 0);
    ASSERT_NE(themes, nullptr);
    AtkObject* light = ChildrenOf(themes).at(0);
    EXPECT_EQ(atk_object_get_role(light), ATK_ROLE_RADIO_MENU_ITEM);
    EXPECT_TRUE(Has(light, ATK_STATE_CHECKED));
    Page.Menus.View.Close();
    log.Take();

    SignalLog activated;
    Page.Menus.AboutBox.Open();
    Window.Flush();
    AtkObject* about = Find(Window.Accessible(), ATK_ROLE_ALERT, "About", 0);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(ATK_IS_WINDOW(about));
    EXPECT_TRUE(Has(about, ATK_STATE_MODAL));
    EXPECT_NE(Find(about, ATK_ROLE_LABEL, "The gallery of mox GUI: every widget of the toolkit, in one window."),
              nullptr);
    AtkObject* ok = Find(about, ATK_ROLE_PUSH_BUTTON, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Has(ok, ATK_STATE_DEFAULT));
    SignalLog undefaulted;
    undefaulted.Listen(ok, {"state-change"});
    // Taking the default away from the dialog is told at once by the button that had it, with no
    // Flush needed.
    Page.Menus.AboutBox.SetDefaultButton(nullptr);
    EXPECT_EQ(undefaulted.Take(), (std::vector<std::string>{"state-change default 0"}));
    EXPECT_FALSE(Has(ok, ATK_STATE_DEFAULT));
    activated.Listen(about, {"deactivate"});
    Page.Menus.AboutBox.Done(0);
    // The signal comes from within Done, before a round ends, and the dialog has left the window's
    // children by the next line.
    EXPECT_EQ(activated.Take(), (std::vector<std::string>{"signal"}));
    EXPECT_EQ(Find(Window.Accessible(), ATK_ROLE_ALERT, "About", 0), nullptr);
}

TEST_F(AccessibleGallery, ChangesAreToldAsSignals)
{
    SignalLog log;
    log.Listen(Of(Page.Remember), {"state-change"});
    log.Listen(Of(Page.Amount), {"value-changed"});
    log.Listen(Of(Page.Percent), {"property-change::accessible-name"});
    log.Listen(Of(Page.Name), {"text-insert", "text-remove", "text-caret-moved"});

    // One log hears all four widgets, so the expected list also fixes the order between them: the
    // change of the slider comes before the new name of the percentage label that follows it.
    Page.Remember.Click();
    Page.Amount.SetValue(70);
    App.SetFocus(&Page.Name);
    // Each letter is told before the caret: 'h' goes in at 0 and the caret moves to 1, then 'i'
    // goes in at 1 and the caret moves to 2. Backspace removes the character at 1 and leaves the
    // caret there.
    App.TextEntered(U'h');
    App.TextEntered(U'i');
    App.KeyPressed(Keys::Backspace, 0);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"state-change checked 1", "value-changed 70", "property-change accessible-name",
                                        "text-insert 0 1 h", "text-caret-moved 1", "text-insert 1 1 i",
                                        "text-caret-moved 2", "text-remove 1 1 i", "text-caret-moved 1"}));
}

TEST_F(AccessibleGallery, TheFocusIsToldAtTheEndOfARound)
{
    SignalLog log;
    log.Listen(Of(Page.Ok), {"state-change::focused"});
    log.Listen(Of(Page.Cancel), {"state-change::focused"});
    App.SetFocus(&Page.Ok);
    // Nothing is told yet, since the focus may move again before the round ends. Flush ends the
    // round and tells where it came to rest.
    EXPECT_TRUE(log.Take().empty());
    Window.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"state-change focused 1"}));
    EXPECT_TRUE(Has(Of(Page.Ok), ATK_STATE_FOCUSED));
    // Tab moves the focus from OK to Cancel. The loss has to be told before the gain, so that a
    // client does not see two focused objects at once.
    App.KeyPressed(Keys::Tab, 0);
    Window.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"state-change focused 0", "state-change focused 1"}));

    // A spin box's field has the focus for it; a list's current row for the list.
    ShowTab(2);
    // Field gives a reference to const, while SetFocus takes a pointer that is not const, hence
    // the cast.
    App.SetFocus(&const_cast<TextField&>(Page.More.Count.Field()));
    EXPECT_TRUE(Has(Of(Page.More.Count), ATK_STATE_FOCUSED));
    ShowTab(1);
    Page.Data.Items.SetCurrentRow(5);
    App.SetFocus(&Page.Data.Items);
    AtkObject* row = ChildrenOf(Of(Page.Data.Items)).at(5);
    // No Flush is needed here, as Has reads the states directly and does not wait for the signals.
    // The current row has the focus in place of the list, so the list must not claim it too.
    EXPECT_TRUE(Has(row, ATK_STATE_FOCUSED));
    EXPECT_FALSE(Has(Of(Page.Data.Items), ATK_STATE_FOCUSED));
}

TEST_F(AccessibleGallery, ChildrenComeAndGoAsObjectsAndAsItems)
{
    SignalLog log;
    log.Listen(Basics(), {"children-changed"});
    auto late = std::make_unique<Label>(Page.Basics, "Late");
    // A child told while it is being built could not yet give its role or name. Waiting for the
    // round lets the line carry "Late". Its index is 15, because the page already holds 15
    // children, 0 to 14.
    EXPECT_TRUE(log.Take().empty()) << "told before its constructor ended";
    Window.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"children-changed 15 Late"}));
    AtkObject* made = Of(*late);
    // Keeps the object alive after its widget is destroyed, so that the defunct state and the
    // missing name can still be read. It is released at the end of these checks.
    g_object_ref(made);
    late.reset();
    // Defunct at once, told gone at the end of the round (what a parent
    // tells of itself may read its children, which are being destroyed),
    // and telling no name.
    EXPECT_TRUE(Has(made, ATK_STATE_DEFUNCT));
    EXPECT_TRUE(log.Take().empty());
    Window.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"children-changed 15 "}));
    EXPECT_EQ(log.Children, (std::vector<gpointer>{made, made}));
    EXPECT_TRUE(Has(made, ATK_STATE_DEFUNCT));
    EXPECT_EQ(atk_object_get_name(made), nullptr);
    g_object_unref(made);

    // The list's rows, as rows: scrolling recycles their widgets unseen.
    SignalLog rows;
    rows.Listen(Of(Page.Data.Items), {"children-changed"});
    ShowTab(1);
    Page.Data.Items.ScrollToRow(500);
    Window.Flush();
    EXPECT_TRUE(rows.Take().empty());
    // The count is that of the model's rows, not of the widgets in view, so scrolling leaves it
    // unchanged.
    EXPECT_EQ(atk_object_get_n_accessible_children(Of(Page.Data.Items)), gallery::DataRows);
}

// A list small enough to have its rows walked tells each row that comes and
// goes; when it grows to manage its rows, or changes them all, it goes and
// a new object comes in its place, so that clients read its rows anew.
TEST(AccessibleRows, ASmallListTellsEachRowAndComesAnewWhenItCannot)
{
    // There is no fixture here, so the trace is silenced by hand before the application is built
    // and restored as the last statement.
    SetTraceOutput(nullptr);
    Application app;
    StringListModel model{"a", "b", "c"};
    ListView list(app, Rectangle::FromSize(0, 0, 100, 100), 0, model);
    AccessibleWindow window(app, "Rows");
    window.Flush();
    AtkObject* small = window.AccessibleOf(AccessibleNode(list));
    EXPECT_FALSE(Has(small, ATK_STATE_MANAGES_DESCENDANTS));
    {
        AtkObject* first = ChildrenOf(small).front();
        // Row 0 is removed below. The reference keeps its object readable, and keeps its address
        // from being used again, so the comparison of pointers means what it says.
        g_object_ref(first);
        SignalLog rows;
        // The block ends the life of this log while the list's object still exists. The changes
        // further down replace that object, and the log must have disconnected by then.
        rows.Listen(small, {"children-changed"});
        model.Append("d");
        // The row appended to three gets index 3, and the one removed had index 0. Both are told
        // at once, before any Flush.
        model.Remove(0);
        // Defunct already, the row that went tells no name.
        EXPECT_EQ(rows.Take(), (std::vector<std::string>{"children-changed 3 d", "children-changed 0 "}));
        EXPECT_EQ(rows.Children.back(), first);
        EXPECT_TRUE(Has(first, ATK_STATE_DEFUNCT));
        g_object_unref(first);
        std::vector<std::string> names;
        for (AtkObject* row : ChildrenOf(small)) {
            names.push_back(NameOf(row));
        }
        EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "d"}));
    }

    struct Change {
        const char* What;
        std::function<void()> Make;
        bool Manages;
        std::size_t Rows;
    };
    // The changes build on each other and must run in this order: the list starts with the three
    // rows left from above, and each entry begins with the rows of the one before.
    const Change changes[] = {
        {"every row replaced",
         [&] {
             model.SetStrings({"x", "y"});
         },
         false, 2},
        {"more rows than are told one by one", [&] { model.SetStrings(std::vector<std::string>(300, "z")); }, false,
         300},
        {"grown past the rows walked",
         [&] {
             // Starts from the 300 rows of the change before, so 201 more make 501. The last
             // change removes one, and at 500 the list no longer manages its rows: the limit lies
             // between 500 and 501.
             for (int row = 0; row < 201; ++row) {
                 model.Append("w");
             }
         },
         true, 501},
        {"shrunk to them again", [&] { model.Remove(0, 1); }, false, 500},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        AtkObject* before = window.AccessibleOf(AccessibleNode(list));
        // Without this reference the old object could be freed and the new one placed at the same
        // address, which would upset the check that the two differ.
        g_object_ref(before);
        SignalLog told;
        told.Listen(window.Accessible(), {"children-changed"});
        change.Make();
        // The old object is defunct as soon as the model changes, while the window tells of the
        // exchange only when the round ends.
        EXPECT_TRUE(Has(before, ATK_STATE_DEFUNCT));
        window.Flush();
        AtkObject* after = window.AccessibleOf(AccessibleNode(list));
        EXPECT_NE(after, before);
        // The log listens to the window and not to the list. It must hear exactly two things, the
        // old object going and the new one coming, in that order, even for the change that appends
        // 201 rows one by one.
        EXPECT_EQ(told.Children, (std::vector<gpointer>{before, after}));
        EXPECT_EQ(Has(after, ATK_STATE_MANAGES_DESCENDANTS), change.Manages);
        EXPECT_EQ(atk_object_get_n_accessible_children(after), static_cast<gint>(change.Rows));
        g_object_unref(before);
    }
    SetTraceOutput(&std::cout);
}

// Deferred, an action a client calls waits for the host, which runs it as
// it would the user's click; one whose object went, or whose view's rows
// changed, is dropped; a disabled button refuses at once.
TEST(AccessibleActions, DeferredTheyWaitForTheHostAndGoWithWhatTheyAct)
{
    SetTraceOutput(nullptr);
    Application app;
    StringListModel model{"a", "b"};
    ListView list(app, Rectangle::FromSize(0, 0, 100, 100), 0, model);
    // Held by a pointer so that the button can be destroyed while an action on it is still
    // waiting.
    auto press = std::make_unique<PushButton>(app, Rectangle::FromSize(110, 0, 80, 30), 0, "Press");
    PushButton off(app, Rectangle::FromSize(110, 40, 80, 30), 0, "Off");
    off.SetEnabled(false);
    std::vector<std::string> done;
    press->Connect(Button::Clicked, [&] { done.emplace_back("Press"); });
    list.Connect(ListView::Activated, [&] { done.push_back("Activated " + list.CurrentText()); });
    AccessibleWindow window(app, "Actions");
    // From here a call through ATK notes the action and returns TRUE, and the host carries it out
    // with RunDeferredAction.
    window.SetDefersActions(true);
    window.Flush();
    AtkAction* button = ATK_ACTION(window.AccessibleOf(AccessibleNode(*press)));
    AtkAction* row = ATK_ACTION(window.AccessibleOf(AccessibleNode(list, 1)));

    EXPECT_TRUE(atk_action_do_action(button, 0));
    EXPECT_TRUE(atk_action_do_action(row, 0));
    // The refusal comes from the call itself. Nothing is queued for this button, which is why two
    // runs further down find work and the third does not.
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(window.AccessibleOf(AccessibleNode(off))), 0));
    EXPECT_TRUE(done.empty()) << "ran inside the call";
    // Each call runs one action, the oldest first, and tells whether there was one to run.
    EXPECT_TRUE(window.RunDeferredAction());
    EXPECT_TRUE(window.RunDeferredAction());
    EXPECT_FALSE(window.RunDeferredAction());
    EXPECT_EQ(done, (std::vector<std::string>{"Press", "Activated b"}));

    done.clear();
    EXPECT_TRUE(atk_action_do_action(row, 0));
    EXPECT_TRUE(atk_action_do_action(button, 0));
    // The model becomes z, a, b, so row 1 is now "a" and no longer the "b" that the client chose.
    // Running the waiting action by its index would activate the wrong row, so it has to be
    // dropped.
    model.Insert(0, "z");
    press.reset();
    // Both waiting actions have lost what they were meant for, so a single call finds nothing left
    // to run and returns false.
    EXPECT_FALSE(window.RunDeferredAction());
    EXPECT_TRUE(done.empty());

    window.SetDefersActions(false);
    // The row's object is fetched again after the model has changed. With deferring turned off the
    // action runs inside the call, so its effect is checked right after it.
    row = ATK_ACTION(window.AccessibleOf(AccessibleNode(list, 0)));
    EXPECT_TRUE(atk_action_do_action(row, 0));
    EXPECT_EQ(done, (std::vector<std::string>{"Activated z"}));
    SetTraceOutput(&std::cout);
}

// The widgets that the gallery leaves out, each at a rectangle of its own,
// in a window at (100, 50) on the screen with two pixels a unit.
class AccessibleWidgets : public ::testing::Test {
protected:
    AccessibleWidgets()
    {
        Password.SetPassword(true);
        // Three characters, which the test of the text interface expects to read back as three
        // bullets.
        Password.SetText("abc");
        Choice.AddItem("Red");
        Choice.AddItem("Green");
        Choice.SetCurrentIndex(1);
        Photo.SetAccessibleName("Photo");
        Group.SetCheckable(true);
        Split.Add(Left);
        Split.Add(Right);
        // Opens the first of the two rows, so that the tree has an expanded and a collapsed row to
        // describe.
        Tree.Expand(0);
        Window.Flush();
    }
    ~AccessibleWidgets() override { SetTraceOutput(&std::cout); }

    AtkObject* Of(GraphicObject& object) { return Window.AccessibleOf(AccessibleNode(object)); }

    // Two rows, each of a parent with two children.
    class TwoLevels : public TreeModel {
    public:
        // Nodes 0 to 2 have two children each and the rest have none. With 0 as the root, parent *
        // 2 + index + 1 gives it 1 and 2, gives node 1 the children 3 and 4, and gives node 2 the
        // children 5 and 6, so no number occurs twice.
        std::size_t ChildCount(Node parent) const override { return parent < 3 ? 2 : 0; }
        Node Child(Node parent, std::size_t index) const override { return parent * 2 + index + 1; }
        std::string Text(Node node) const override { return "Node " + std::to_string(node); }
    };
    class Table : public TableModel {
    public:
        std::size_t RowCount() const override { return 3; }
        std::string Text(std::size_t row) const override { return CellText(row, 0); }
        std::size_t ColumnCount() const override { return 2; }
        std::string CellText(std::size_t row, std::size_t column) const override
        {
            // The row gives the letter and the column the digit: row 1, column 0 is "b0". This
            // holds for the three rows here and would run past 'z' with more than 26.
            return std::string(1, static_cast<char>('a' + row)) + std::to_string(column);
        }
        std::string HeaderText(std::size_t column) const override { return "Column " + std::to_string(column); }
    };

    // Declared first, and so built before App and all the widgets. Further down, each model
    // likewise comes before the view that takes it, and Split before the labels that are its
    // children.
    bool Silenced = (SetTraceOutput(nullptr), true);
    Application App;
    Button Plain{App, Rectangle::FromSize(10, 10, 80, 30), 0};
    TextField Password{App, Rectangle::FromSize(10, 50, 200, 30), 0};
    ComboBox Choice{App, Rectangle::FromSize(10, 90, 120, 30), 0};
    Image Photo{App, Rectangle::FromSize(10, 130, 40, 40), 0};
    GroupBox Group{App, Rectangle::FromSize(300, 10, 200, 100), 0, "Options"};
    Splitter Split{App, Rectangle::FromSize(300, 120, 200, 100), 0};
    Label Left{Split, "Left"};
    Label Right{Split, "Right"};
    TwoLevels Levels;
    TreeView Tree{App, Rectangle::FromSize(10, 200, 200, 150), 0, Levels};
    Table Cells;
    TableView Grid{App, Rectangle::FromSize(300, 240, 200, 150), 0, Cells};
    AccessibleWindow Window{App, "Widgets", [] { return ScreenPlacement{100, 50, 1280, 960, 2}; }};
};

TEST_F(AccessibleWidgets, EachTellsItsRoleNameStatesAndInterfaces)
{
    struct Expected {
        GraphicObject* Object;
        AtkRole Role;
        const char* Name;
        std::vector<AtkStateType> States;
        std::vector<GType> Interfaces;
    };
    const std::vector<Expected> table = {
        {&Plain, ATK_ROLE_PUSH_BUTTON, "", {ATK_STATE_FOCUSABLE}, {ATK_TYPE_ACTION, ATK_TYPE_COMPONENT}},
        {&Password, ATK_ROLE_PASSWORD_TEXT, "", {ATK_STATE_EDITABLE}, {ATK_TYPE_TEXT, ATK_TYPE_EDITABLE_TEXT}},
        {&Choice, ATK_ROLE_COMBO_BOX, "", {ATK_STATE_FOCUSABLE}, {ATK_TYPE_SELECTION}},
        {&Photo, ATK_ROLE_IMAGE, "Photo", {ATK_STATE_SHOWING}, {ATK_TYPE_COMPONENT}},
        {&Group, ATK_ROLE_GROUPING, "Options", {ATK_STATE_SHOWING}, {}},
        {&Split, ATK_ROLE_SPLIT_PANE, "", {ATK_STATE_HORIZONTAL}, {}},
        {&Tree, ATK_ROLE_TREE, "", {ATK_STATE_FOCUSABLE}, {ATK_TYPE_SELECTION}},
        {&Grid, ATK_ROLE_TABLE, "", {ATK_STATE_FOCUSABLE}, {ATK_TYPE_SELECTION}},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(atk_role_get_name(expected.Role));
        AtkObject* object = Of(*expected.Object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(atk_object_get_role(object), expected.Role);
        EXPECT_EQ(NameOf(object), expected.Name);
        for (const AtkStateType state : expected.States) {
            EXPECT_TRUE(Has(object, state)) << atk_state_type_get_name(state);
        }
        for (const GType type : expected.Interfaces) {
            // Asks GLib whether the object's type has the interface. Interfaces beyond those
            // listed are not reported, so the table gives the least that each widget must offer.
            EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(object, type)) << g_type_name(type);
        }
    }

    // A client that reads the text gets one bullet for each character, so the length is told but
    // not the password.
    gchar* bullets = atk_text_get_text(ATK_TEXT(Of(Password)), 0, -1);
    EXPECT_STREQ(bullets, "\u2022\u2022\u2022");
    g_free(bullets);

    // The items are children even while the list is closed, and the current index set by the
    // fixture shows as the selected state.
    const std::vector<AtkObject*> choices = ChildrenOf(Of(Choice));
    ASSERT_EQ(choices.size(), 2U);
    EXPECT_EQ(NameOf(choices[1]), "Green");
    EXPECT_TRUE(Has(choices[1], ATK_STATE_SELECTED));
    EXPECT_FALSE(Has(choices[0], ATK_STATE_SELECTED));

    std::vector<std::string> grouped;
    for (AtkObject* child : ChildrenOf(Of(Group))) {
        grouped.push_back(NameOf(child));
    }
    EXPECT_EQ(grouped, (std::vector<std::string>{"Options"})) << "the title's check box";

    std::vector<std::string> split;
    for (AtkObject* child : ChildrenOf(Of(Split))) {
        split.push_back(atk_role_get_name(atk_object_get_role(child)) + std::string(" ") + NameOf(child));
    }
    // The bar between the panes is an object of its own, without a name, and reading order places
    // it between the two labels.
    EXPECT_EQ(split, (std::vector<std::string>{"label Left", "separator ", "label Right"}));

    const std::vector<AtkObject*> nodes = ChildrenOf(Of(Tree));
    // The visible nodes form one flat list: node 1, its children 3 and 4, then node 2. Index 3 is
    // therefore the second top-level row, still collapsed, which the action below expands.
    ASSERT_EQ(nodes.size(), 4U) << "two rows, the first expanded";
    EXPECT_EQ(atk_object_get_role(nodes[0]), ATK_ROLE_TREE_ITEM);
    EXPECT_TRUE(Has(nodes[0], ATK_STATE_EXPANDED));
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(nodes[0]), 1), "collapse");
    EXPECT_TRUE(Has(nodes[3], ATK_STATE_EXPANDABLE));
    EXPECT_FALSE(Has(nodes[3], ATK_STATE_EXPANDED));
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(nodes[3]), 1));
    EXPECT_TRUE(Tree.IsExpanded(3));

    const std::vector<AtkObject*> rows = ChildrenOf(Of(Grid));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(atk_object_get_role(rows[1]), ATK_ROLE_TABLE_ROW);
    // A row is named by its cells from left to right, joined by a comma and a space.
    EXPECT_EQ(NameOf(rows[1]), "b0, b1");
}

TEST_F(AccessibleWidgets, AnEditorsParagraphsAreOneTextThatEditsAsTyping)
{
    TextEdit Editor(App, Rectangle::FromSize(10, 400, 300, 100), 0, "First line\nSecond");
    // The fixture flushed before this editor existed, so the tree has to take it in now.
    Window.Flush();
    AtkObject* editor = Of(Editor);
    EXPECT_EQ(atk_object_get_role(editor), ATK_ROLE_TEXT);
    EXPECT_TRUE(Has(editor, ATK_STATE_MULTI_LINE));
    EXPECT_TRUE(Has(editor, ATK_STATE_EDITABLE));
    gchar* whole = atk_text_get_text(ATK_TEXT(editor), 0, -1);
    EXPECT_STREQ(whole, "First line\nSecond");
    g_free(whole);

    SignalLog log;
    log.Listen(editor, {"text-insert", "text-remove", "text-caret-moved"});
    // "First line" has 10 characters and the line break is one more, so the second paragraph
    // starts at 11. Position 13 is two characters into "Second", between "Se" and "cond", and
    // inserting one character there gives 14.
    gint position = 13;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(editor), "ë", -1, &position);
    EXPECT_EQ(Editor.Text(), "First line\nSeëcond");
    EXPECT_EQ(position, 14);
    // Offset 11 in the joined text is the very start of the second paragraph, so the caret becomes
    // paragraph 1, offset 0.
    atk_text_set_caret_offset(ATK_TEXT(editor), 11);
    EXPECT_EQ(Editor.Caret().Paragraph, 1U);
    EXPECT_EQ(Editor.Caret().Offset, 0U);
    App.SetFocus(&Editor);
    App.KeyPressed(Keys::Z, Modifiers::Control);
    EXPECT_EQ(Editor.Text(), "First line\nSecond");
    const std::vector<std::string> told = log.Take();
    // Further caret moves may be told between the lines that matter, so the test checks the first
    // line by place and counts the others wherever they come.
    ASSERT_GE(told.size(), 3U);
    EXPECT_EQ(told[0], "text-insert 13 1 ë");
    EXPECT_EQ(std::count(told.begin(), told.end(), "text-remove 13 1 ë"), 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), "text-caret-moved 11"), 1);

    Editor.SetReadOnly(true);
    EXPECT_FALSE(Has(editor, ATK_STATE_EDITABLE));
    EXPECT_TRUE(Has(editor, ATK_STATE_READ_ONLY));
    // The call is made, but a read-only editor must ignore it, and the text below is unchanged.
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(editor), 0, 5);
    EXPECT_EQ(Editor.Text(), "First line\nSecond");
}

TEST_F(AccessibleWidgets, ExtentsAreThePlacesOnTheScreen)
{
    gint x = 0;
    gint y = 0;
    gint width = 0;
    gint height = 0;
    atk_component_get_extents(ATK_COMPONENT(Of(Plain)), &x, &y, &width, &height, ATK_XY_SCREEN);
    // The button lies at (10, 10) and measures 80 by 30. Two pixels a unit give 20, 20, 160 and
    // 60, and the window's place at (100, 50) adds up to (120, 70). Sizes are scaled but not
    // moved.
    EXPECT_EQ((std::vector<gint>{x, y, width, height}), (std::vector<gint>{120, 70, 160, 60}));
    atk_component_get_extents(ATK_COMPONENT(Of(Plain)), &x, &y, &width, &height, ATK_XY_WINDOW);
    EXPECT_EQ((std::vector<gint>{x, y, width, height}), (std::vector<gint>{20, 20, 160, 60}));
    atk_component_get_extents(ATK_COMPONENT(Window.Accessible()), &x, &y, &width, &height, ATK_XY_SCREEN);
    EXPECT_EQ((std::vector<gint>{x, y, width, height}), (std::vector<gint>{100, 50, 1280, 960}));

    // A row, where the view shows it; a label in a pane, from its parent.
    const Rectangle row = Tree.RowArea(1);
    atk_component_get_extents(ATK_COMPONENT(ChildrenOf(Of(Tree)).at(1)), &x, &y, &width, &height, ATK_XY_WINDOW);
    EXPECT_EQ((std::vector<gint>{x, y, width, height}),
              (std::vector<gint>{static_cast<gint>(row.Left * 2), static_cast<gint>(row.Top * 2),
                                 static_cast<gint>((row.Right - row.Left) * 2),
                                 static_cast<gint>((row.Bottom - row.Top) * 2)}));
    // Coordinates from the parent are taken from the splitter's corner at (300, 120) before
    // scaling. The null pointers leave out the width and height, which are not wanted.
    atk_component_get_extents(ATK_COMPONENT(Of(Left)), &x, &y, nullptr, nullptr, ATK_XY_PARENT);
    EXPECT_EQ((std::vector<gint>{x, y}),
              (std::vector<gint>{static_cast<gint>((Left.Area().Left - 300) * 2),
                                 static_cast<gint>((Left.Area().Top - 120) * 2)}));

    // The characters of a field, and the one at a point.
    atk_text_get_character_extents(ATK_TEXT(Of(Password)), 1, &x, &y, &width, &height, ATK_XY_SCREEN);
    EXPECT_GT(width, 0);
    // Goes there and back: the middle of the box given for character 1 must lead back to character
    // 1, with both calls using screen coordinates.
    EXPECT_EQ(atk_text_get_offset_at_point(ATK_TEXT(Of(Password)), x + width / 2, y + height / 2, ATK_XY_SCREEN), 1);
}

TEST_F(AccessibleWidgets, ReadingTheTreeDrawsNothing)
{
    OffscreenContext context(640, 480);
    App.Wait();
    // The test means something only if nothing is waiting to be drawn beforehand, so it stops here
    // otherwise.
    ASSERT_FALSE(App.NeedsRedraw());
    // The lambda calls itself, so it is held in a std::function that it captures by reference;
    // with auto it could not name itself in this way.
    std::function<void(AtkObject*, int)> walk = [&](AtkObject* object, int depth) {
        // The answers are thrown away. What counts is that asking for the states, the name and the
        // extents causes no redraw.
        AtkStateSet* states = atk_object_ref_state_set(object);
        g_object_unref(states);
        atk_object_get_name(object);
        if (ATK_IS_COMPONENT(object)) {
            atk_component_get_extents(ATK_COMPONENT(object), nullptr, nullptr, nullptr, nullptr, ATK_XY_SCREEN);
        }
        // At depth 0 an empty list ends the descent, so the walk is bounded even if the tree were
        // to lead back into itself.
        for (AtkObject* child : depth > 0 ? ChildrenOf(object) : std::vector<AtkObject*>()) {
            walk(child, depth - 1);
        }
    };
    walk(Window.Accessible(), 10);
    // Bringing the tree up to date is part of reading it, so this too must leave nothing to draw.
    Window.Flush();
    EXPECT_FALSE(App.NeedsRedraw());
}

}  // namespace
}  // namespace mox::GUI::Testing
