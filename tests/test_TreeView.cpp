// The tree's rows and its view: the rows of the expanded nodes against a
// plain walk of the tree, expanding and collapsing by click and by key,
// indentation, a million collapsed nodes, the selection through expansions
// and the model's changes, and destruction in any order.
#include "support/OffscreenContext.h"
#include "support/TestTree.h"
#include "support/WidgetTest.h"

#include <gui/Label.h>
#include <gui/Theme.h>
#include <gui/TreeRows.h>
#include <gui/TreeView.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Node = TreeModel::Node;

// The rows of a plain walk: each node of the expanded parents, depth first.
void Walk(const TestTree& tree, Node parent, const std::set<Node>& expanded, std::size_t depth,
          std::vector<std::pair<Node, std::size_t>>& rows)
{
    // A node comes before its children, and only expanded nodes are entered. With Fruit alone
    // expanded, the rows are Fruit at depth 0, Apple and Pear at depth 1, then the next top-level
    // node.
    for (const Node child : tree.ChildrenOf(parent)) {
        rows.emplace_back(child, depth);
        if (expanded.count(child) != 0) {
            Walk(tree, child, expanded, depth + 1, rows);
        }
    }
}

// Takes node and its descendants out of the expanded set, as collapsing or
// removing it does.
void Forget(const TestTree& tree, Node node, std::set<Node>& expanded)
{
    // Descendants go too, so a node expanded again shows its children collapsed. The walk reads
    // the tree, so it has to run before the node is taken out.
    expanded.erase(node);
    for (const Node child : tree.ChildrenOf(node)) {
        Forget(tree, child, expanded);
    }
}

// Random expansions, collapses and changes of the tree: the flattened rows
// are always the plain walk's, and a reorder's places are where each row's
// node went.
TEST(TreeRows, AgreeWithAPlainWalkOfTheTree)
{
    // A fixed seed, so that a failing step can be run again.
    std::mt19937 random(23);
    TestTree tree;
    for (int node = 0; node < 40; ++node) {
        // The second draw picks a parent from 0, the root, to the latest node, and counts on ids
        // being given out from 1 in order. The first draw favours the root while it has few
        // children: with none it is modulo 1, so the first node lands there.
        const Node parent = random() % (tree.ChildrenOf(0).size() + 1) == 0 ? 0 : random() % (node + 1);
        tree.AddQuietly(parent, "n" + std::to_string(node));
    }
    Implementation::TreeRows rows;
    // The rows start from the root's count alone, with everything collapsed. They do not watch the
    // tree: each change below is made in the tree and told to the rows by hand.
    rows.Reset(tree.ChildCount(TreeModel::Root));
    std::set<Node> expanded;
    std::vector<std::pair<Node, std::size_t>> plain;
    for (int step = 0; step < 2000; ++step) {
        // The expected rows are built anew at each step, so a step's change is checked at the
        // start of the next one, and the row picked below is a current one.
        plain.clear();
        Walk(tree, TreeModel::Root, expanded, 0, plain);
        ASSERT_EQ(rows.Count(), plain.size()) << "step " << step;
        for (std::size_t row = 0; row < plain.size(); ++row) {
            const Implementation::TreeRows::Place place = rows.At(tree, row);
            ASSERT_EQ(place.Id, plain[row].first) << "row " << row << " step " << step;
            ASSERT_EQ(place.Depth, plain[row].second);
            ASSERT_EQ(place.Expanded, expanded.count(place.Id) != 0);
            // RowOf must undo At: the parent and index found for a row lead back to that row.
            ASSERT_EQ(rows.RowOf(place.Parent, place.Index), row);
        }
        // Once every node is removed there is no row to pick, and the modulo below would divide by
        // zero. A new top-level node lets the test go on.
        if (plain.empty()) {
            tree.AddQuietly(0, "again");
            rows.Insert(0, 0, 1);
            continue;
        }
        const std::size_t row = random() % plain.size();
        const Implementation::TreeRows::Place place = rows.At(tree, row);
        // Of six draws, two toggle a row, one inserts, one removes and two reorder.
        switch (random() % 6) {
        case 0:
        case 1:
            if (!place.Expanded) {
                // The row may be a leaf. It then counts as expanded with no rows below it, in the
                // set as in the rows.
                rows.Expand(tree, row, tree.ChildCount(place.Id));
                expanded.insert(place.Id);
            } else {
                // The span tells which rows went, and starts right below the collapsed row.
                const auto span = rows.Collapse(row);
                ASSERT_EQ(span.First, row + 1);
                Forget(tree, place.Id, expanded);
            }
            break;
        case 2: {
            // Either choice is a parent whose children are in view, so the insertion changes the
            // rows. The index may equal the number of children, which means at the end.
            const Node parent = place.Expanded ? place.Id : place.Parent;
            const std::size_t index = random() % (tree.ChildrenOf(parent).size() + 1);
            tree.AddQuietly(parent, "new");
            // AddQuietly appends; move it to index by hand.
            auto& children = const_cast<std::vector<Node>&>(tree.ChildrenOf(parent));
            // Brings the last child to index and shifts the rest by one: with index 1, a b c new
            // becomes a new b c.
            std::rotate(children.begin() + static_cast<std::ptrdiff_t>(index), children.end() - 1, children.end());
            rows.Insert(parent, index, 1);
            break;
        }
        case 3: {
            auto& children = const_cast<std::vector<Node>&>(tree.ChildrenOf(place.Parent));
            // Forgotten while the node is still among its parent's children and its own can be
            // walked.
            Forget(tree, place.Id, expanded);
            const auto span = rows.Remove(place.Parent, place.Index, 1);
            // The node has a row, so the removal has to report a span. It starts at that row and
            // takes the rows of expanded descendants with it.
            ASSERT_TRUE(span.has_value());
            ASSERT_EQ(span->First, row);
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(place.Index));
            break;
        }
        default: {
            auto& children = const_cast<std::vector<Node>&>(tree.ChildrenOf(place.Parent));
            // order[index] is the new place of the child now at index. With 2 0 1, the children a
            // b c become b c a.
            std::vector<std::size_t> order(children.size());
            for (std::size_t index = 0; index < order.size(); ++index) {
                order[index] = index;
            }
            std::shuffle(order.begin(), order.end(), random);
            std::vector<Node> moved(children.size());
            for (std::size_t index = 0; index < order.size(); ++index) {
                moved[order[index]] = children[index];
            }
            std::vector<Node> before;
            // Taken before the children are replaced, since At reads the nodes from the tree.
            for (std::size_t at = 0; at < rows.Count(); ++at) {
                before.push_back(rows.At(tree, at).Id);
            }
            children = moved;
            // Gives the new row of each old row, for the whole view and not just the moved
            // children: rows under an expanded child travel with it, and those elsewhere keep
            // their place.
            const std::vector<std::size_t> places = rows.Reorder(place.Parent, order);
            ASSERT_EQ(places.size(), before.size());
            for (std::size_t at = 0; at < before.size(); ++at) {
                ASSERT_EQ(rows.At(tree, places[at]).Id, before[at]) << "reorder, step " << step;
            }
            break;
        }
        }
    }
}

// A tree of fruit, 200 by 200, with a clock that keeps clicks apart.
class TreeViewTest : public WidgetTest {
protected:
    TreeViewTest()
    {
        // Reading the clock moves it on by 1000, so no two readings are equal.
        App.SetTimeSource([this] { return Clock += 1000; });
        // Two levels below Fruit, one below Vegetables and none below Nuts. The tree is complete
        // before the view is made, so the quiet additions need no notice.
        Fruit = Tree.AddQuietly(0, "Fruit");
        Apple = Tree.AddQuietly(Fruit, "Apple");
        Tree.AddQuietly(Apple, "Cox");
        Tree.AddQuietly(Apple, "Gala");
        Tree.AddQuietly(Fruit, "Pear");
        Vegetables = Tree.AddQuietly(0, "Vegetables");
        Tree.AddQuietly(Vegetables, "Leek");
        Tree.AddQuietly(0, "Nuts");
        View = std::make_unique<TreeView>(App, Rectangle{0, 0, 200, 200}, 0, Tree);
        Watch(*View, TreeView::Expanded);
        Watch(*View, TreeView::Collapsed);
    }

    // Each level of depth adds two spaces before the text, so one list of strings checks order,
    // texts and depths together.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < View->RowCount(); ++row) {
            texts.push_back(std::string(2 * View->DepthAt(row), ' ') + View->Text(row));
        }
        return texts;
    }
    // Aims at the middle of the row's own indentation step: at depth 1 that is the padding and one
    // and a half indentations from the left edge.
    void ClickExpander(std::size_t row)
    {
        const Rectangle area = View->RowArea(row);
        const float x =
            area.Left + Theme::Of(App).Padding + (static_cast<float>(View->DepthAt(row)) + 0.5F) * View->Indentation();
        Click(x, (area.Top + area.Bottom) / 2);
    }
    // Keys go to the object with the focus, so the view takes it before each one.
    void Key(int key, unsigned modifiers = 0)
    {
        App.SetFocus(View.get());
        Press(key, modifiers);
    }

    clock_t Clock = 0;
    // Members are destroyed in reverse order: first the view, then the tree it shows, and the
    // context last.
    OffscreenContext Gl{220, 220};
    TestTree Tree;
    Node Fruit = 0;
    Node Apple = 0;
    Node Vegetables = 0;
    // A pointer, so that a test can destroy the view before the fixture ends.
    std::unique_ptr<TreeView> View;
};

TEST_F(TreeViewTest, ExpandsAndCollapsesByClickAndKeys)
{
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fruit", "Vegetables", "Nuts"}));
    EXPECT_TRUE(View->IsExpandable(0));
    EXPECT_FALSE(View->IsExpandable(2));
    ClickExpander(0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fruit", "  Apple", "  Pear", "Vegetables", "Nuts"}));
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"Expanded"});
    EXPECT_EQ(View->ToggledRow(), 0u);
    EXPECT_FALSE(View->CurrentRow().has_value()) << "the expander does not select";
    // Right expands the current row, then goes to its first child; Left
    // goes to the parent, then collapses.
    View->SetCurrentRow(1);
    // The current row is Apple, still collapsed, so this expands it and keeps it current.
    Key(Keys::Right);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Fruit", "  Apple", "    Cox", "    Gala", "  Pear", "Vegetables", "Nuts"}));
    // Apple is expanded by now, so the same key goes to its first child.
    Key(Keys::Right);
    EXPECT_EQ(View->CurrentRow(), std::optional<std::size_t>(2));
    EXPECT_EQ(View->Text(2), "Cox");
    Key(Keys::Left);
    EXPECT_EQ(View->CurrentRow(), std::optional<std::size_t>(1)) << "Left on a child: its parent";
    // Back on Apple, which is expanded, so Left collapses it and does not go on to Fruit.
    Key(Keys::Left);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fruit", "  Apple", "  Pear", "Vegetables", "Nuts"}));
    ClickExpander(0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fruit", "Vegetables", "Nuts"}));
    // Nuts has no children; the click lands where its expander would be and must change nothing.
    ClickExpander(2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fruit", "Vegetables", "Nuts"})) << "no children, no expander";
}

TEST_F(TreeViewTest, RowsAreIndentedByTheirDepth)
{
    // The order matters: row 1 is Apple only once Fruit is expanded, and Vegetables before that.
    View->Expand(0);
    View->Expand(1);
    const float cox = View->WidgetOfRow(2)->WindowArea().Left;
    const float apple = View->WidgetOfRow(1)->WindowArea().Left;
    const float fruit = View->WidgetOfRow(0)->WindowArea().Left;
    EXPECT_EQ(cox - apple, View->Indentation());
    EXPECT_EQ(apple - fruit, View->Indentation());
    View->SetIndentation(30);
    EXPECT_EQ(View->WidgetOfRow(2)->WindowArea().Left - View->WidgetOfRow(1)->WindowArea().Left, 30);
    // The expander is drawn left of the widget, in the text's colour.
    App.Wait();
    // Four bytes a pixel in rows of 220, the width of the context, so pixel x, y starts at (y *
    // 220 + x) * 4.
    const std::vector<unsigned char> pixels = Gl.ReadRows();
    const Rectangle area = View->RowArea(1);
    bool drawn = false;
    // Looks from Apple's left edge before the indentation changed to the one it has now. This
    // needs 30 to be wider than the theme's indentation: otherwise no pixel is looked at and the
    // check fails.
    for (int x = static_cast<int>(apple); x < static_cast<int>(View->WidgetOfRow(1)->WindowArea().Left); ++x) {
        for (int y = static_cast<int>(area.Top); y < static_cast<int>(area.Bottom); ++y) {
            const std::size_t at = (static_cast<std::size_t>(y) * 220 + static_cast<std::size_t>(x)) * 4;
            drawn = drawn || Colour{pixels[at], pixels[at + 1], pixels[at + 2]} == Theme::Light().Text;
        }
    }
    EXPECT_TRUE(drawn) << "Apple's expander";
}

// An indentation that is not a number is the theme's; one past any length
// is the largest, and rows stay where lengths are.
TEST_F(TreeViewTest, AnIndentationThatIsNoLengthStillPlacesTheRows)
{
    View->Expand(0);
    // Read before any is set, so this is the theme's own.
    const float themes = View->Indentation();
    // Minus infinity counts as no indentation and gives the theme's, while plus infinity is cut to
    // the largest. 3e38 is a finite float, but twice that is not, so it has to be cut too.
    const struct {
        float indentation;
        float expected;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), themes},
        {std::numeric_limits<float>::infinity(), 1e9F},
        {3e38F, 1e9F},
        {-std::numeric_limits<float>::infinity(), themes},
    };
    for (const auto& c : cases) {
        View->SetIndentation(c.indentation);
        EXPECT_EQ(View->Indentation(), c.expected) << c.indentation;
        EXPECT_TRUE(std::isfinite(View->WidgetOfRow(1)->WindowArea().Left)) << c.indentation;
    }
}

TEST_F(TreeViewTest, TheSelectionFollowsItsNodesThroughExpansions)
{
    View->SetSelectionMode(SelectionMode::Multiple);
    View->SetCurrentRow(1);  // Vegetables
    // The end is not included: rows 1 and 2 are selected.
    View->SelectRange(1, 3);  // Vegetables and Nuts
    // Fruit's two children push the selected rows down, from 1 and 2 to 3 and 4.
    View->Expand(0);
    EXPECT_EQ(View->CurrentText(), "Vegetables");
    EXPECT_TRUE(View->IsSelected(3) && View->IsSelected(4));
    // Collapsing a row above the current one keeps it; collapsing its parent
    // makes the parent current, and its children leave the selection.
    View->Expand(4 - 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fruit", "  Apple", "  Pear", "Vegetables", "  Leek", "Nuts"}));
    // Leek becomes both current and selected, so collapsing its parent has to move the current row
    // and shrink the selection at once.
    View->SetCurrentRow(4);
    View->SetSelected(4, true);
    View->Collapse(3);
    EXPECT_EQ(View->CurrentText(), "Vegetables");
    EXPECT_EQ(View->Selection().Count(), 2u) << "Vegetables and Nuts; Leek went";
    // Nuts was at row 5 while Leek was in view, and its selection moves up with it.
    EXPECT_TRUE(View->IsSelected(4)) << "Nuts";
}

TEST_F(TreeViewTest, FollowsTheModelsChanges)
{
    View->Expand(0);
    View->SetCurrentRow(2);  // Pear
    struct Case {
        const char* What;
        std::function<void()> Change;
        std::vector<std::string> Rows;
    };
    // Each change builds on the ones before: Fruit is removed at index 1 because Grain was put in
    // front of it. Kale goes under a collapsed node, so the rows stay the same.
    const std::vector<Case> cases = {
        {"a child inserted under an expanded node",
         [&] { Tree.Add(Fruit, "Plum", 1); },
         {"Fruit", "  Apple", "  Plum", "  Pear", "Vegetables", "Nuts"}},
        {"a child inserted under a collapsed node",
         [&] { Tree.Add(Vegetables, "Kale"); },
         {"Fruit", "  Apple", "  Plum", "  Pear", "Vegetables", "Nuts"}},
        {"a top-level node inserted",
         [&] { Tree.Add(0, "Grain", 0); },
         {"Grain", "Fruit", "  Apple", "  Plum", "  Pear", "Vegetables", "Nuts"}},
        {"a child renamed",
         [&] { Tree.Rename(Fruit, 0, "Quince"); },
         {"Grain", "Fruit", "  Quince", "  Plum", "  Pear", "Vegetables", "Nuts"}},
        {"children reversed",
         [&] { Tree.Reverse(Fruit); },
         {"Grain", "Fruit", "  Pear", "  Plum", "  Quince", "Vegetables", "Nuts"}},
        {"an expanded node removed", [&] { Tree.Remove(0, 1); }, {"Grain", "Vegetables", "Nuts"}},
    };
    for (const Case& c : cases) {
        c.Change();
        EXPECT_EQ(Texts(), c.Rows) << c.What;
        for (std::size_t row = 0; row < View->RowCount(); ++row) {
            // The view's texts could be right while a row's widget still shows an old one, so the
            // label is compared too.
            const auto* label = dynamic_cast<const Label*>(View->WidgetOfRow(row));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Text(), View->Text(row)) << c.What;
        }
        // The last case removes Fruit and Pear with it, which leaves three rows and no Pear to
        // stay on.
        if (View->RowCount() > 3) {
            EXPECT_EQ(View->CurrentText(), "Pear") << c.What << ": the current row stays on its node";
        }
    }
    EXPECT_TRUE(View->IsExpandable(1)) << "Vegetables";
}

// A million top-level nodes, each with children, all collapsed: the model
// is asked for the root's count and for the rows in view, no more.
class MillionTree : public TreeModel {
public:
    // Nothing is stored: the top-level nodes are 1 to 1000000, and each has three children with
    // larger ids, which are leaves.
    std::size_t ChildCount(Node parent) const override
    {
        ++Counts;
        return parent == Root ? 1000000 : (parent <= 1000000 ? 3 : 0);
    }
    // Three ids in a row for each parent, so none is shared: node 1 has 1000003 to 1000005, and
    // node 1000000 has 4000000 to 4000002.
    Node Child(Node parent, std::size_t index) const override
    {
        ++Children;
        return parent == Root ? index + 1 : 1000000 + parent * 3 + index;
    }
    std::string Text(Node node) const override { return "Node " + std::to_string(node); }
    // Answers without a count, so the view can tell which rows need an expander while Counts stays
    // at 1.
    bool HasChildren(Node node) const override { return node <= 1000000; }

    // Mutable, as the model's questions are const.
    mutable std::size_t Counts = 0;
    mutable std::size_t Children = 0;
};

TEST_F(TreeViewTest, AMillionCollapsedNodesCostTheRowsInView)
{
    MillionTree tree;
    TreeView view(App, {0, 0, 200, 200}, 0, tree);
    EXPECT_EQ(view.RowCount(), 1000000u);
    EXPECT_EQ(tree.Counts, 1u) << "the root's children, counted once";
    EXPECT_LT(tree.Children, 100u) << "the rows in view";
    view.ScrollToRow(500000);
    view.Expand(500000);
    EXPECT_EQ(view.RowCount(), 1000003u);
    // Row 500000 is node 500001, since ids start at 1; its first child is 1000000 + 500001 * 3 =
    // 2500003.
    EXPECT_EQ(view.Text(500001), "Node " + std::to_string(1000000 + 500001 * 3));
    EXPECT_EQ(view.DepthAt(500001), 1u);
    EXPECT_EQ(view.Text(500004), "Node 500002");
    // The last top-level node, moved down from row 999999 by the three rows opened above it.
    view.Expand(999999 + 3);
    EXPECT_EQ(view.RowCount(), 1000006u);
    EXPECT_EQ(view.RowOf(1000000, 2), std::optional<std::size_t>(1000005));
    App.SetFocus(&view);
    App.KeyPressed(Keys::End, 0);
    // The third child of node 1000000, on the last row: 4000002.
    EXPECT_EQ(view.CurrentText(), "Node " + std::to_string(1000000 + 1000000 * 3 + 2));
}

TEST_F(TreeViewTest, TheModelOrTheViewGoesFirst)
{
    View->Expand(0);
    // The handler destroys the view while Expand is still running, so Expand must not touch the
    // view once the signal is out.
    View->Connect(TreeView::Expanded, [this] { View.reset(); });
    // Vegetables, at row 3 below Fruit and its two children.
    View->Expand(3);
    EXPECT_EQ(View, nullptr) << "destroyed by its own signal";
    auto tree = std::make_unique<TestTree>();
    tree->AddQuietly(0, "alone");
    TreeView view(App, {0, 0, 200, 200}, 0, *tree);
    // The view outlives its model here, and must let go of it and show no rows.
    tree.reset();
    EXPECT_EQ(view.Model(), nullptr);
    EXPECT_EQ(view.RowCount(), 0u);
    // A view without a model has to get through a frame as well.
    App.Wait();
}

}  // namespace
}  // namespace mox::GUI::Testing
