// Rows, columns and grids: the rectangles they give, their hints, and the
// lifetimes of their members.
#include "support/SizedObject.h"

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// As a hint's maximum it lets a member grow without bound. As a spacing or a margin it counts as
// the largest length, and as an edge of an area it makes Apply throw.
constexpr float Inf = std::numeric_limits<float>::infinity();

using Sized = SizedObject;

// The extents a layout reads from a hint's width: the minimum and the
// preferred width rounded up, the maximum down, none below the one before.
double MinimumWidth(const SizeHint& hint)
{
    return std::ceil(hint.Minimum.Width);
}

// Rounds as the layout is expected to, so that the random rows below can be checked against whole
// pixels.
double MaximumWidth(const SizeHint& hint)
{
    // The preferred width is raised to the minimum before it is rounded, so a hint whose preferred
    // width lies below its minimum still gives a usable lower bound for the maximum.
    const double preferred = std::ceil(std::max(hint.Preferred.Width, hint.Minimum.Width));
    // The preferred width wins over a lower maximum. With a preferred width of 10.2 and a maximum
    // of 10.5, flooring alone would give 10, less than the 11 pixels the preferred width rounds
    // to; taking the larger first gives 11.
    return std::floor(std::max<double>(hint.Maximum.Width, preferred));
}

// An object whose content covers a given area, as a wrapped text does: the
// narrower it is, the taller it needs to be.
class Block : public Sized {
public:
    // The content is an area in square units: a content of 1200 needs a height of 30 at a width of
    // 40 and a height of 60 at a width of 20.
    Block(mox::GUI::Application& app, float content, const SizeHint& hint) : Sized(app, hint), Content(content) {}

    bool HasHeightForWidth() const override { return true; }
    // A width of zero is reached when a layout has no room left, as in the random trees below. The
    // content itself then serves as the height, which keeps the result finite where a division
    // would not.
    float HeightForWidth(float width) const override { return width > 0 ? Content / width : Content; }

private:
    float Content;
};

// Each test gets its own application and its own list of objects. Layouts are locals of the tests,
// so they are destroyed before the fixture's objects, which leave their layouts as those go.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { SetTraceOutput(nullptr); }
    // The trace output is set through a free function and so outlives the fixture. Tests that run
    // later in the same process find it on std::cout, whatever it was before SetUp.
    void TearDown() override { SetTraceOutput(&std::cout); }

    // The reference stays valid while more objects are made: the vector may move its pointers as
    // it grows, but not the objects they own.
    Sized& Make(const SizeHint& hint)
    {
        Objects.push_back(std::make_unique<Sized>(App, hint));
        return *Objects.back();
    }

    Block& MakeBlock(float content)
    {
        // A minimum width of 0 lets a layout squeeze the block as far as it likes, while the
        // minimum height of 10 is the floor that a very wide block meets. The preferred width of
        // 20 decides the preferred height of the layouts around it.
        Objects.push_back(std::make_unique<Block>(App, content, SizeHint{{0, 10}, {20, 10}, {Inf, Inf}}));
        // The cast holds because the element just added is a Block; the list itself keeps it as a
        // Sized.
        return static_cast<Block&>(*Objects.back());
    }

    // Declared before the objects, so it is destroyed after them: members go in reverse order, and
    // each object was made with a reference to this application.
    Application App;
    std::vector<std::unique_ptr<Sized>> Objects;
};

// One member of a row and the edges it must end with, in the order left, top, right, bottom.
struct RowMember {
    SizeHint Hint;
    int Stretch;
    bool Shown;
    Edges Expected;
};

// The margins are in the order left, top, right, bottom, as SetMargins takes them; an empty list
// in the table gives four zeros.
struct RowCase {
    const char* Name;
    std::vector<RowMember> Members;
    float Spacing;
    std::array<float, 4> Margins;
    Edges Area;
};

// The edges an object has before anything moves it. Comparing with them shows that a layout left
// an object alone, which works because the tests that do so expect no placed member to end there.
const Edges Untouched{-1, -1, -1, -1};

// Each case builds its own row from the table, applies it once and compares every member's edges,
// hidden ones included.
TEST_F(LayoutTest, RowSharesItsWidthByTheRule)
{
    const SizeHint shortOne{{0, 0}, {10, 10}, {Inf, 10}};
    // A row starts from the preferred widths and shares what is left. With preferred widths of 20
    // and 40 in 100, the 40 left add 20 to each. In 150 with three of 10, each would get 40 more,
    // but the first stops at its maximum of 30 and the other two share the remaining 100. Below
    // the preferred widths each gives up part of the way to its minimum: 50 and 40 in 60 must lose
    // 30 of the 60 they can lose, so they lose half of it, 20 and 10.
    const RowCase cases[] = {
        {"equal stretch grows each from its preferred width",
         {{Wide(0, 20), 1, true, {0, 0, 40, 30}}, {Wide(0, 40), 1, true, {40, 0, 100, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"unequal stretch shares the rest in proportion",
         {{Wide(0, 10), 1, true, {0, 0, 30, 30}}, {Wide(0, 10), 3, true, {30, 0, 100, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"without any stretch every member grows equally",
         {{Wide(0, 10), 0, true, {0, 0, 40, 30}}, {Wide(0, 30), 0, true, {40, 0, 100, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"a stretch-0 member stays at its preferred width beside a stretching one",
         {{Wide(0, 10), 0, true, {0, 0, 10, 30}}, {Wide(0, 10), 1, true, {10, 0, 100, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"what a maximum leaves is shared again among the others",
         {{Wide(0, 10, 30), 1, true, {0, 0, 30, 30}},
          {Wide(0, 10), 1, true, {30, 0, 90, 30}},
          {Wide(0, 10), 1, true, {90, 0, 150, 30}}},
         0,
         {},
         {0, 0, 150, 30}},
        {"every member at its maximum leaves the rest empty after the last",
         {{Wide(0, 10, 20), 0, true, {0, 0, 20, 30}}, {Wide(0, 10, 30), 0, true, {20, 0, 50, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"between minimum and preferred each gives up what it can in proportion",
         {{Wide(10, 50), 0, true, {0, 0, 30, 30}}, {Wide(20, 40), 0, true, {30, 0, 60, 30}}},
         0,
         {},
         {0, 0, 60, 30}},
        {"below the minimums the crossing member is cut and the next gets nothing at the end",
         {{Wide(30, 40), 0, true, {0, 0, 30, 30}},
          {Wide(30, 40), 0, true, {35, 0, 50, 30}},
          {Wide(30, 40), 0, true, {50, 0, 50, 30}}},
         5,
         {},
         {0, 0, 50, 30}},
        {"spacing and margins come off the area",
         {{Wide(0, 20), 0, true, {5, 4, 44, 44}}, {Wide(0, 20), 0, true, {54, 4, 93, 44}}},
         10,
         {5, 4, 7, 6},
         {0, 0, 100, 50}},
        {"a hidden member takes no space and no spacing, and is not moved",
         {{Wide(0, 20), 0, true, {0, 0, 45, 30}},
          {Wide(0, 20), 0, false, Untouched},
          {Wide(0, 20), 0, true, {55, 0, 100, 30}}},
         10,
         {},
         {0, 0, 100, 30}},
        {"thirds fall on whole pixels that add up to the width",
         {{Wide(0, 0), 1, true, {0, 0, 33, 30}},
          {Wide(0, 0), 1, true, {33, 0, 67, 30}},
          {Wide(0, 0), 1, true, {67, 0, 100, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"preferred sizes round up and maximums down",
         {{Wide(0, 10.2F, 20.7F), 1, true, {0, 0, 20, 30}}, {Wide(0, 5.5F), 0, true, {20, 0, 26, 30}}},
         0,
         {},
         {0, 0, 100, 30}},
        {"an area off whole pixels is rounded to them",
         {{Wide(0, 10), 1, true, {10, 3, 61, 33}}, {Wide(0, 10), 1, true, {61, 3, 111, 33}}},
         0,
         {},
         {10.4F, 2.6F, 110.5F, 33.2F}},
        {"a member lower than its line is centred in it",
         {{shortOne, 0, true, {0, 15, 10, 25}}, {Wide(0, 10), 0, true, {10, 0, 20, 40}}},
         0,
         {},
         {0, 0, 20, 40}},
        {"margins wider than the area leave the members empty at its far edges, inside it",
         {{Wide(0, 10), 1, true, {40, 30, 40, 30}}, {Wide(0, 10), 1, true, {40, 30, 40, 30}}},
         0,
         {50, 40, 5, 5},
         {0, 0, 40, 30}},
    };
    // The row lives for one case only, while the objects stay in the fixture until the test ends.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Row row;
        row.SetSpacing(c.Spacing);
        row.SetMargins(c.Margins[0], c.Margins[1], c.Margins[2], c.Margins[3]);
        std::vector<Sized*> members;
        for (const RowMember& member : c.Members) {
            Sized& object = Make(member.Hint);
            // A hidden member is added like the others, so the row itself has to pass over it and
            // its spacing.
            object.SetVisible(member.Shown);
            row.Add(object, member.Stretch);
            members.push_back(&object);
        }
        // Edges are rounded, not widths. Three equal members in 100 would end at 33.3, 66.7 and
        // 100, which gives the edges 33, 67 and 100 and widths of 33, 34 and 33 without a gap or
        // an overlap.
        row.Apply(Rectangle(c.Area[0], c.Area[1], c.Area[2], c.Area[3]));
        for (std::size_t index = 0; index < members.size(); ++index) {
            EXPECT_EQ(EdgesOf(members[index]->Area()), c.Members[index].Expected) << "member " << index;
        }
    }
}

// Alignment acts across the axis: on the height in a row and on the width in a column. It shows
// only for members whose maximum keeps them from filling the line, hence the maximum of 10 in both
// hints.
TEST_F(LayoutTest, AlignmentPlacesMembersShorterThanTheirLine)
{
    const SizeHint low{{0, 0}, {10, 10}, {Inf, 10}};
    const SizeHint narrow{{0, 0}, {10, 10}, {10, Inf}};
    Row row;
    Sized& start = Make(low);
    Sized& centre = Make(low);
    Sized& end = Make(low);
    row.Add(start);
    row.Add(centre);
    row.Add(end);
    // This sets the row's own alignment, which the first member follows. The other two have one of
    // their own, and that one wins.
    row.SetAlignment(Alignment::Start);
    row.SetAlignment(centre, Alignment::Center);
    row.SetAlignment(end, Alignment::End);
    row.Apply(Rectangle(0, 0, 30, 41));
    EXPECT_EQ(EdgesOf(start.Area()), (Edges{0, 0, 10, 10}));
    // Of the 41 pixels 31 are left over, and half of them is 15.5; the member starts at the whole
    // pixel below, 15.
    EXPECT_EQ(EdgesOf(centre.Area()), (Edges{10, 15, 20, 25}));
    EXPECT_EQ(EdgesOf(end.Area()), (Edges{20, 31, 30, 41}));

    Column column;
    Sized& right = Make(narrow);
    column.Add(right);
    column.SetAlignment(right, Alignment::End);
    // Along the axis the member takes all 10 pixels of height; across it the maximum width of 10
    // leaves 40, and alignment to the end puts all of that on its left.
    column.Apply(Rectangle(0, 0, 50, 10));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{40, 0, 50, 10}));
}

TEST_F(LayoutTest, SpacingsAndStretchesAddedLieBetweenMembers)
{
    Row row;
    row.SetSpacing(2);
    Sized& first = Make(Wide(0, 10));
    Sized& second = Make(Wide(0, 10));
    Sized& third = Make(Wide(0, 10));
    row.Add(first);
    // An added space does not count as a member with spacing on both sides: the gap becomes 6 + 2
    // = 8, so the second member starts at 18.
    row.AddSpacing(6);
    row.Add(second);
    // The members have stretch 0, so the added stretch takes everything left. Members and gaps
    // need 10 + 8 + 10 + 2 + 10 = 40 of the 100, and the other 60 lie before the third member,
    // which starts at 28 + 2 + 60 = 90.
    row.AddStretch();
    row.Add(third);
    row.Apply(Rectangle(0, 0, 100, 10));
    EXPECT_EQ(EdgesOf(first.Area()), (Edges{0, 0, 10, 10}));
    EXPECT_EQ(EdgesOf(second.Area()), (Edges{18, 0, 28, 10}));
    EXPECT_EQ(EdgesOf(third.Area()), (Edges{90, 0, 100, 10}));
}

// A nested layout takes part in its parent as a member with the hint it works out from its own
// members, so sizes travel up from the innermost rows and rectangles travel back down.
TEST_F(LayoutTest, NestedRowsInAColumn)
{
    const SizeHint bar{{0, 10}, {20, 10}, {Inf, 10}};
    const SizeHint tall{{0, 0}, {20, 20}, {Inf, Inf}};
    Column column;
    column.SetSpacing(4);
    Row top;
    Row bottom;
    Sized& a = Make(bar);
    Sized& b = Make(bar);
    Sized& c = Make(tall);
    top.Add(a, 1);
    top.Add(b, 1);
    bottom.Add(c);
    column.Add(top);
    column.Add(bottom, 1);
    EXPECT_EQ(top.ParentLayout(), &column);
    // The heights add up with the spacing: at least 10 + 4 + 0 and preferably 10 + 4 + 20. The
    // width is that of the wider row, two bars of 20.
    EXPECT_EQ(column.Hint(), (SizeHint{{0, 14}, {40, 34}, {Inf, Inf}}));

    // The upper row stays 10 high, as high as its bars may be, and the lower one takes the rest
    // after the spacing, from 14 to 100.
    column.Apply(Rectangle(0, 0, 100, 100));
    EXPECT_EQ(EdgesOf(a.Area()), (Edges{0, 0, 50, 10}));
    EXPECT_EQ(EdgesOf(b.Area()), (Edges{50, 0, 100, 10}));
    EXPECT_EQ(EdgesOf(c.Area()), (Edges{0, 14, 100, 100}));
}

// The column first settles the width, then asks each member for its height at that width. The
// margins have to come off before the asking: 50 less 3 and 7 leaves 40, not 50, to divide the
// content by.
TEST_F(LayoutTest, ColumnGivesAMemberTheHeightItNeedsAtTheWidthItGivesIt)
{
    const SizeHint bar{{0, 10}, {20, 10}, {Inf, 10}};
    Column column;
    column.SetSpacing(4);
    column.SetMargins(3, 2, 7, 1);
    Block& block = MakeBlock(1200);
    Sized& below = Make(bar);
    column.Add(block);
    column.Add(below);
    // The stretch takes the height that is left over, so the block ends at exactly the height it
    // needs and does not grow into the free room.
    column.AddStretch();
    EXPECT_TRUE(column.HasHeightForWidth());

    column.Apply(Rectangle(0, 0, 50, 200));
    EXPECT_EQ(EdgesOf(block.Area()), (Edges{3, 2, 43, 32})) << "1200 / 40";
    EXPECT_EQ(EdgesOf(below.Area()), (Edges{3, 36, 43, 46}));
    // The sum is 2 + 30 + 4 + 10 + 1. The stretch at the end adds neither a height nor a spacing.
    EXPECT_EQ(column.HeightForWidth(50), 47);

    // On whole pixels, and never below the member's minimum height.
    EXPECT_EQ(column.HeightForWidth(80), 2 + 18 + 4 + 10 + 1) << "1200 / 70, rounded up";
    // At a width of 990 inside the margins the content needs little more than 1, so the block's
    // minimum height of 10 decides.
    EXPECT_EQ(column.HeightForWidth(1000), 2 + 10 + 4 + 10 + 1);
    column.Apply(Rectangle(0, 0, 80, 200));
    EXPECT_EQ(EdgesOf(block.Area()), (Edges{3, 2, 73, 20}));

    block.SetVisible(false);
    // Only shown members count. With the block hidden nothing depends on the width any more, and
    // the height for any width is the plain preferred height.
    EXPECT_FALSE(column.HasHeightForWidth());
    EXPECT_EQ(column.HeightForWidth(50), column.Hint().Preferred.Height);
}

// A row and a grid must share out their widths before they can tell their heights, since each
// member's height follows from the share it gets and not from the whole width.
TEST_F(LayoutTest, RowsAndGridsFitHeightsToTheWidthsTheyShareOut)
{
    const SizeHint bar{{0, 10}, {20, 10}, {Inf, 10}};
    Column column;
    Row row;
    Block& narrow = MakeBlock(1200);
    Block& wide = MakeBlock(2000);
    Sized& below = Make(bar);
    // Equal stretch gives each block 50 of the 100 below. They then need 24 and 40, and the taller
    // need sets the height of both.
    row.Add(narrow, 1);
    row.Add(wide, 1);
    column.Add(row);
    column.Add(below);
    column.AddStretch();
    // At the preferred width, 20 each: 2000 / 20 for the row, then the bar.
    EXPECT_EQ(column.Hint().Preferred, (Size{40, 100 + 10}));

    column.Apply(Rectangle(0, 0, 100, 200));
    EXPECT_EQ(EdgesOf(narrow.Area()), (Edges{0, 0, 50, 40})) << "the row is as tall as its tallest member needs";
    EXPECT_EQ(EdgesOf(wide.Area()), (Edges{50, 0, 100, 40}));
    EXPECT_EQ(EdgesOf(below.Area()), (Edges{0, 40, 100, 50}));

    Column outer;
    Grid grid;
    // A maximum of 20 fixes the first column, so the second gets what is left of any width, 60 of
    // 80 here and 30 of 50 in the last check.
    Sized& fixed = Make(Wide(0, 20, 20));
    Block& cell = MakeBlock(1200);
    Sized& across = Make(bar);
    grid.Add(fixed, 0, 0);
    grid.Add(cell, 0, 1);
    // The bar spans both columns, so its row lies below the block's and is pushed down by the
    // height the block needs at its own column's width.
    grid.Add(across, 1, 0, 1, 2);
    grid.SetColumnStretch(1, 1);
    outer.Add(grid);
    outer.AddStretch();
    outer.Apply(Rectangle(0, 0, 80, 200));
    EXPECT_EQ(EdgesOf(fixed.Area()), (Edges{0, 0, 20, 20}));
    EXPECT_EQ(EdgesOf(cell.Area()), (Edges{20, 0, 80, 20})) << "1200 / 60";
    EXPECT_EQ(EdgesOf(across.Area()), (Edges{0, 20, 80, 30}));
    // The second column is 30 wide at this width: 1200 / 30 = 40 for the first row, and 10 for the
    // bar.
    EXPECT_EQ(grid.HeightForWidth(50), 40 + 10);
}

// A row whose height depends on its width, nested in a row: a member that
// needs more than another member's maximum still gets the height it needs.
TEST_F(LayoutTest, ARowNestedInARowIsAsTallAsItsTallestMemberNeeds)
{
    Row outer;
    Row inner;
    Block& block = MakeBlock(80 * 60);
    // Its width is fixed at 20, which leaves 80 for the block. Its maximum height of 20 lies far
    // below the 60 the block needs, so the row may not take that maximum as its own limit.
    Sized& low = Make(SizeHint{{20, 0}, {20, 10}, {20, 20}});
    inner.Add(block);
    inner.Add(low);
    outer.Add(inner);
    // The inner row is given the 60 it needs and is centred in the 200, from 70 to 130.
    outer.Apply(Rectangle(0, 0, 100, 200));
    EXPECT_EQ(EdgesOf(block.Area()), (Edges{0, 70, 80, 130})) << "4800 / 80, centred";
    EXPECT_EQ(low.Area().Bottom - low.Area().Top, 20);
}

// The sums include spacing and margins. Across the axis the largest minimum and preferred sizes
// count, but the smallest maximum does.
TEST_F(LayoutTest, HintSumsAlongTheAxisAndTakesTheLargestAcrossIt)
{
    Row row;
    row.SetSpacing(2);
    row.SetMargins(1, 2, 3, 4);
    row.Add(Make(SizeHint{{5, 3}, {20, 10}, {30, 50}}));
    row.Add(Make(SizeHint{{1, 4}, {10, 8}, {Inf, 40}}));
    // Widths: 5 + 1 + 2 + 1 + 3 = 12 at least and 20 + 10 + 6 = 36 preferred; one unbounded member
    // makes the maximum unbounded. Heights: the larger of 3 and 4, the larger of 10 and 8 and the
    // smaller of 50 and 40, each with 6 of margins.
    EXPECT_EQ(row.Hint(), (SizeHint{{12, 10}, {36, 16}, {Inf, 46}}));

    // The smallest maximum across is raised to the largest preferred size.
    Column column;
    column.Add(Make(SizeHint{{0, 0}, {4, 0}, {5, 0}}));
    column.Add(Make(SizeHint{{0, 0}, {8, 0}, {Inf, 0}}));
    EXPECT_EQ(column.Hint(), (SizeHint{{0, 0}, {8, 0}, {8, 0}}));

    // Nothing shown asks for nothing.
    Row empty;
    Sized& hidden = Make(Wide(5, 10));
    hidden.SetVisible(false);
    empty.Add(hidden);
    // The margins must not show in the hint: a layout with no shown member gives up its margins
    // too.
    empty.SetMargins(3, 3, 3, 3);
    EXPECT_EQ(empty.Hint(), SizeHint{});
}

// Only the second column and the second row have a stretch, so the first of each stays at its
// preferred size and the second takes the rest.
TEST_F(LayoutTest, GridWithSpansAndRowAndColumnStretch)
{
    Grid grid;
    grid.SetSpacing(2);
    Sized& a = Make(SizeHint{{0, 0}, {20, 10}, {Inf, Inf}});
    Sized& b = Make(SizeHint{{0, 0}, {20, 10}, {Inf, Inf}});
    Sized& c = Make(SizeHint{{0, 0}, {20, 10}, {Inf, Inf}});
    grid.Add(a, 0, 0);
    grid.Add(b, 0, 1);
    grid.Add(c, 1, 0, 1, 2);
    grid.SetColumnStretch(1, 1);
    grid.SetRowStretch(1, 1);
    EXPECT_EQ(grid.Hint(), (SizeHint{{2, 2}, {42, 22}, {Inf, Inf}}));

    grid.Apply(Rectangle(0, 0, 100, 60));
    EXPECT_EQ(EdgesOf(a.Area()), (Edges{0, 0, 20, 10}));
    EXPECT_EQ(EdgesOf(b.Area()), (Edges{22, 0, 100, 10}));
    // A member over two columns also covers the spacing between them, here the 2 pixels from 20 to
    // 22.
    EXPECT_EQ(EdgesOf(c.Area()), (Edges{0, 12, 100, 60}));
}

TEST_F(LayoutTest, GridMemberOverColumnsWidensThemEvenlyAndEmptyColumnsTakeNothing)
{
    Grid grid;
    grid.SetHorizontalSpacing(1);
    grid.SetVerticalSpacing(3);
    // A maximum of 10 keeps this member narrower than the column that the wide member below
    // enlarges, so its alignment becomes visible.
    Sized& a = Make(Wide(0, 10, 10));
    Sized& b = Make(Wide(0, 10, 10));
    // It needs 52, but its two columns with their spacing offer only 10 + 1 + 10 = 21. The missing
    // 31 are split into 16 and 15, as columns are whole pixels wide.
    Sized& wide = Make(Wide(0, 52));
    Sized& far = Make(Wide(0, 5, 5));
    grid.Add(a, 0, 0);
    grid.Add(b, 0, 1);
    grid.Add(wide, 1, 0, 1, 2);
    // Column 3 stays empty; column 4 holds a member.
    grid.Add(far, 2, 4);
    // Columns 0 and 1 ask 10 each, and 31 more between them for the wide
    // member: 26 and 25.
    EXPECT_EQ(grid.Hint().Preferred, (Size{26 + 1 + 25 + 1 + 5, 10 + 3 + 10 + 3 + 10}));

    // The horizontal alignment comes first, then the vertical one. Start puts the narrow members
    // at the left edge of their wider columns.
    grid.SetAlignment(Alignment::Start, Alignment::Start);
    grid.Apply(Rectangle(0, 0, 58, 36));
    EXPECT_EQ(EdgesOf(a.Area()), (Edges{0, 0, 10, 10}));
    EXPECT_EQ(EdgesOf(b.Area()), (Edges{27, 0, 37, 10}));
    EXPECT_EQ(EdgesOf(wide.Area()), (Edges{0, 13, 52, 23}));
    // Columns without members add no spacing either: one spacing follows the second column, which
    // ends at 52, so this member starts at 53.
    EXPECT_EQ(EdgesOf(far.Area()), (Edges{53, 26, 58, 36}));
}

TEST_F(LayoutTest, GridHiddenMemberAndAlignmentInACell)
{
    Grid grid;
    grid.SetSpacing(4);
    Sized& small = Make(SizeHint{{0, 0}, {10, 10}, {10, 10}});
    Sized& hidden = Make(Wide(0, 50));
    Sized& other = Make(Wide(0, 30));
    hidden.SetVisible(false);
    grid.Add(small, 0, 0);
    grid.Add(hidden, 0, 1);
    grid.Add(other, 1, 0);
    // Horizontally the member goes to the end of a column 30 wide, from 20 to 30. Vertically its
    // row is just as high as the member, so centring it moves nothing.
    grid.SetAlignment(small, Alignment::End, Alignment::Center);
    grid.Apply(Rectangle(0, 0, 40, 44));
    // Column 1 holds only a hidden member: it takes no space. Column 0 and
    // row 0 grow no further than their smallest maximum not below their
    // preferred size (30 and 10), so row 1 takes the rest of the height and
    // the rest of the width stays empty.
    EXPECT_EQ(EdgesOf(small.Area()), (Edges{20, 0, 30, 10}));
    // The hidden member keeps the edges it had; it is not given an empty rectangle.
    EXPECT_EQ(EdgesOf(hidden.Area()), Untouched);
    EXPECT_EQ(EdgesOf(other.Area()), (Edges{0, 14, 30, 44}));
}

// The buttons' row fills a cell as a single member would, and its own spacing is separate from the
// grid's.
TEST_F(LayoutTest, GridCellHoldsALayoutWithinTheGridsMargins)
{
    Grid grid;
    grid.SetMargins(2, 3, 4, 5);
    grid.SetHorizontalSpacing(6);
    Sized& label = Make(SizeHint{{0, 0}, {30, 10}, {30, Inf}});
    Row buttons;
    buttons.SetSpacing(2);
    Sized& ok = Make(Wide(0, 20));
    Sized& cancel = Make(Wide(0, 20));
    buttons.Add(ok, 1);
    buttons.Add(cancel, 1);
    grid.Add(label, 0, 0);
    grid.Add(buttons, 0, 1);
    // The label's column is limited to 30, and the stretch sends the rest to the buttons: 128 less
    // margins, label and spacing is 86, and less the row's own spacing 84, so each button gets 42.
    grid.SetColumnStretch(1, 1);
    EXPECT_EQ(buttons.ParentLayout(), &grid);
    EXPECT_EQ(grid.Hint().Preferred, (Size{2 + 30 + 6 + 42 + 4, 3 + 10 + 5}));

    grid.Apply(Rectangle(0, 0, 128, 28));
    EXPECT_EQ(EdgesOf(label.Area()), (Edges{2, 3, 32, 23}));
    EXPECT_EQ(EdgesOf(ok.Area()), (Edges{38, 3, 80, 23}));
    EXPECT_EQ(EdgesOf(cancel.Area()), (Edges{82, 3, 124, 23}));
}

// A layout with a widget places that widget over its whole area and its members inside the
// margins. The members' rectangles are in the same coordinates as the widget's, not relative to
// its corner.
TEST_F(LayoutTest, LayoutPlacesItsWidgetOverItsAreaAndItsMembersInside)
{
    Row outer;
    Sized& side = Make(Wide(0, 20, 20));
    Sized& panel = Make(SizeHint{});
    Column inner;
    inner.SetWidget(panel);
    inner.SetMargins(5, 5, 5, 5);
    // The panel is the child's parent as an object, which is separate from its membership in the
    // layout; the Add below is what gets it placed.
    Sized child(panel, Wide(0, 10));
    inner.Add(child);
    outer.Add(side);
    outer.Add(inner, 1);
    outer.Apply(Rectangle(0, 0, 100, 50));
    EXPECT_EQ(inner.Widget(), &panel);
    EXPECT_EQ(EdgesOf(panel.Area()), (Edges{20, 0, 100, 50}));
    EXPECT_EQ(EdgesOf(child.Area()), (Edges{25, 5, 95, 45}));

    // A hidden widget hides its layout.
    panel.SetVisible(false);
    outer.Apply(Rectangle(0, 0, 60, 50));
    EXPECT_EQ(EdgesOf(side.Area()), (Edges{0, 0, 20, 50}));
    // Laid out again, the child would end at 55 at the latest. Its old edges show that nothing
    // below a hidden widget is placed.
    EXPECT_EQ(EdgesOf(child.Area()), (Edges{25, 5, 95, 45}));
}

// Plan gives each object that Apply moves, widgets before their members,
// with the rectangle Apply gives it, and moves nothing.
TEST_F(LayoutTest, PlanGivesWhatApplyDoesAndMovesNothing)
{
    Grid grid;
    Sized& cell = Make(Wide(5, 15));
    Sized& across = Make(Wide(5, 30));
    Sized& hidden = Make(Wide(5, 30));
    // Sets the field directly and not through SetVisible; the plan reads the visibility when it is
    // made.
    hidden.Visible = false;
    grid.Add(cell, 0, 0);
    grid.Add(across, 1, 0, 1, 2);
    grid.Add(hidden, 2, 0);
    Sized& panel = Make(SizeHint{});
    Column inner;
    Sized first(panel, Wide(0, 10));
    Sized second(panel, Wide(0, 10));
    inner.Add(first);
    inner.Add(second);
    inner.SetMargins(5, 5, 5, 5);
    // The widget is set after the members were added, and still has to come before them in the
    // plan.
    inner.SetWidget(panel);
    Row outer;
    Sized& side = Make(Wide(0, 20, 20));
    outer.Add(side);
    outer.Add(inner, 1);
    outer.Add(grid);
    // The plan starts with an entry that does not belong to it, which shows that Plan replaces the
    // contents of the vector and does not append to them.
    std::vector<Layout::Placement> plan{{&hidden, Rectangle(0, 0, 1, 1)}};
    outer.Plan(Rectangle(0.4f, 10, 150.6f, 60), plan);
    // The order follows the order of adding, depth first. The grid has no widget, so its members
    // follow each other directly.
    const std::vector<GraphicObject*> order = {&side, &panel, &first, &second, &cell, &across};
    ASSERT_EQ(plan.size(), order.size()) << "the hidden member is not moved; the old entries are gone";
    for (std::size_t index = 0; index < order.size(); ++index) {
        EXPECT_EQ(plan[index].Object, order[index]) << index;
        EXPECT_EQ(EdgesOf(order[index]->Area()), (Edges{-1, -1, -1, -1})) << index << " was moved";
    }
    // The same fractional area goes to both calls, so both have to round alike, to 0 and 151.
    outer.Apply(Rectangle(0.4f, 10, 150.6f, 60));
    for (const Layout::Placement& placed : plan) {
        EXPECT_EQ(EdgesOf(placed.Object->Area()), EdgesOf(placed.Area));
    }
    // Of the 151 pixels the side takes 20 and the grid 30, so the inner column spans 20 to 121,
    // and less its margins 25 to 116. The height of 40 inside the margins is shared equally by its
    // two members.
    EXPECT_EQ(EdgesOf(first.Area()), (Edges{25, 15, 116, 35})) << "the area rounded, the margins inside it";
}

// Revision counts what changes the rectangles a layout gives from the same
// hints, in the layout or any nested one; placing and measuring count
// nothing.
TEST_F(LayoutTest, RevisionCountsChangesOfMembersAndSettingsAtAnyDepth)
{
    Column root;
    Row nested;
    Grid grid;
    Sized& member = Make(Wide(0, 10));
    Sized& cell = Make(Wide(0, 10));
    // This member and the inner column are held by pointers so that the last two changes can
    // destroy them while they are still in the nested row.
    auto doomed = std::make_unique<Sized>(App, Wide(0, 10));
    auto inner = std::make_unique<Column>();
    nested.Add(member);
    nested.Add(*doomed);
    nested.Add(*inner);
    grid.Add(cell, 0, 0);
    root.Add(nested);
    root.Add(grid);
    Sized& extra = Make(Wide(0, 10));
    Sized& panel = Make(SizeHint{});
    // The changes run in this order on one tree, and their effects add up: the widget must be set
    // before it is released, and the width checked at the end counts the margins, spacing, space
    // and member added here.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"spacing", [&] { nested.SetSpacing(2); }},
        {"margins", [&] { nested.SetMargins(1, 1, 1, 1); }},
        {"alignment", [&] { nested.SetAlignment(member, Alignment::End); }},
        {"stretch", [&] { grid.SetColumnStretch(0, 2); }},
        {"grid spacing", [&] { grid.SetVerticalSpacing(3); }},
        {"a fixed space", [&] { nested.AddSpacing(4); }},
        {"a member added", [&] { nested.Add(extra); }},
        {"a widget", [&] { grid.SetWidget(panel); }},
        {"the widget released", [&] { grid.ReleaseWidget(); }},
        {"a member destroyed", [&] { doomed.reset(); }},
        {"a nested layout destroyed", [&] { inner.reset(); }},
    };
    for (const auto& change : changes) {
        // The revision is read at the root, while the changes are made one level down, so each one
        // has to reach the top.
        const std::uint64_t before = root.Revision();
        change.second();
        EXPECT_GT(root.Revision(), before) << change.first;
    }
    const std::uint64_t before = root.Revision();
    std::vector<Layout::Placement> plan;
    root.Plan(Rectangle(0, 0, 100, 100), plan);
    root.Apply(Rectangle(0, 0, 100, 100));
    // Written directly, without a request. The root keeps no hints here, so it sees the new width,
    // and the revision still does not move.
    member.Given = Wide(0, 50);
    EXPECT_EQ(root.Hint().Preferred.Width, 1 + 50 + 2 + 4 + 10 + 1) << "measured anew: margins, spacing, space";
    EXPECT_EQ(root.Revision(), before);
}

// Counts the hints it is asked for.
class Asked : public Sized {
public:
    using Sized::Sized;
    SizeHint Hint() const override
    {
        ++Times;
        return Given;
    }
    // Mutable because Hint is const; the tests read it to tell whether a layout measured or used
    // what it had kept.
    mutable int Times = 0;
};

// A row that keeps hints measures its members again only once an object
// asked for a layout or the layout changed, and places them from what it
// kept meanwhile: a hint changed without a request goes unseen.
TEST_F(LayoutTest, AKeptHintIsMeasuredAgainOnlyAfterARequestOrAChange)
{
    struct Case {
        const char* Name;
        std::function<void(Asked& member, Asked& other, Row& row, Column& nested)> Change;
        // Whether the second Apply measures again, and the width the member then has. A width of
        // 40 beside a hint of 60 shows that the kept hint was used.
        bool Measured;
        float Width;
    };
    const Case cases[] = {
        {"nothing", [](Asked&, Asked&, Row&, Column&) {}, false, 40},
        {"a hint changed without a request",
         [](Asked& member, Asked&, Row&, Column&) { member.Given = Wide(60, 60, 60); }, false, 40},
        {"a hint changed, then a request",
         [](Asked& member, Asked&, Row&, Column&) {
             member.Given = Wide(60, 60, 60);
             member.RequestLayout();
         },
         true, 60},
        {"a request of an object in no layout",
         [](Asked& member, Asked& other, Row&, Column&) {
             member.Given = Wide(60, 60, 60);
             // One member's request makes the row measure its other members too, so the changed
             // hint is seen although the changed member asked for nothing.
             other.RequestLayout();
         },
         true, 60},
        {"another member hidden", [](Asked&, Asked& other, Row&, Column&) { other.SetVisible(false); }, true, 40},
        {"a spacing of the layout", [](Asked&, Asked&, Row& row, Column&) { row.SetSpacing(3); }, true, 40},
        {"a margin of a nested layout",
         [](Asked& member, Asked&, Row&, Column& nested) {
             member.Given = Wide(60, 60, 60);
             nested.SetMargins(1, 0, 0, 0);
         },
         true, 60},
        {"hints no longer kept",
         [](Asked& member, Asked&, Row& row, Column&) {
             member.Given = Wide(60, 60, 60);
             row.SetKeepsHints(false);
         },
         true, 60},
    };
    for (const Case& c : cases) {
        Asked member(App, Wide(40, 40, 40));
        Asked other(App, Wide(10, 10, 10));
        Asked inner(App, Wide(5, 5, 5));
        Row row;
        Column nested;
        // Keeping hints is switched on before any member is added, so that the first Apply
        // measures once and the counts start from there.
        row.SetKeepsHints(true);
        row.Add(member);
        row.Add(other);
        row.Add(nested);
        nested.Add(inner);
        row.Apply(Rectangle(0, 0, 300, 20));
        EXPECT_EQ(member.Times, 1) << c.Name;
        // The count is remembered and not fixed, as what matters is only whether the second Apply
        // asks the nested layout's member once more.
        const int innerTimes = inner.Times;

        c.Change(member, other, row, nested);
        // The width differs from the first Apply by one pixel, which shows that a new area alone
        // is no reason to measure: the members are placed anew from the kept hints.
        row.Apply(Rectangle(0, 0, 301, 20));

        EXPECT_EQ(member.Times, c.Measured ? 2 : 1) << c.Name;
        EXPECT_EQ(inner.Times, innerTimes + (c.Measured ? 1 : 0)) << c.Name << ": the nested layout's member";
        EXPECT_EQ(member.Area().Right - member.Area().Left, c.Width) << c.Name;
        EXPECT_EQ(member.Area().Bottom, 20) << c.Name;
        row.Apply(Rectangle(0, 0, 300, 20));
        // A third Apply with no change in between. After a fresh measuring the count stays at 2 if
        // the row still keeps hints and goes to 3 if it no longer does; where nothing was measured
        // it is still 1.
        EXPECT_EQ(member.Times, c.Measured && row.KeepsHints() ? 2 : c.Measured ? 3 : 1) << c.Name << ": kept again";
    }
}

// What a layout that keeps hints measures at every Apply all the same: a
// layout whose height depends on its width, fitted to each new width.
TEST_F(LayoutTest, ALayoutWhoseHeightDependsOnTheWidthMeasuresAtEveryApply)
{
    class AskedBlock : public Asked {
    public:
        // The content of 400 needs 20 at a width of 20 and 10 at a width of 40. The stretch added
        // below takes the remaining height, so the bottom edge shows the fitted height.
        AskedBlock(mox::GUI::Application& app, float content) : Asked(app, Wide(0, 20)), Content(content) {}
        bool HasHeightForWidth() const override { return true; }
        float HeightForWidth(float width) const override { return Content / width; }

    private:
        float Content;
    };
    AskedBlock block(App, 400);
    Column column;
    column.SetKeepsHints(true);
    column.Add(block);
    column.AddStretch();
    column.Apply(Rectangle(0, 0, 20, 500));
    EXPECT_EQ(block.Area().Bottom, 20);
    column.Apply(Rectangle(0, 0, 40, 500));
    EXPECT_EQ(block.Area().Bottom, 10) << "fitted to the new width";
    // Each Apply asks for the hint once, although nothing was changed or requested between them.
    EXPECT_EQ(block.Times, 2);
}

// Random rows, columns and grids nested, changed only by what asks for a
// layout (hints changed with a request, SetVisible, settings, members added
// and destroyed), give the same rectangles whether they keep their hints
// or measure at every Apply.
TEST_F(LayoutTest, RandomLayoutsGiveTheSameRectanglesWhetherTheyKeepHintsOrNot)
{
    // A fixed seed makes a failing round come back on the next run with the same library.
    std::mt19937 random(20270104);
    // Both ends are included, so pick(0, 2) == 0 holds in one of three draws.
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto hint = [&pick] {
        const auto minimum = static_cast<float>(pick(0, 30));
        // Sums of draws keep the minimum, preferred and maximum sizes in order, so every hint is
        // consistent. One in three has no maximum.
        const float preferred = minimum + static_cast<float>(pick(0, 30));
        const float maximum = pick(0, 2) == 0 ? Inf : preferred + static_cast<float>(pick(0, 40));
        return SizeHint{{minimum, minimum / 2}, {preferred, preferred / 2}, {maximum, maximum}};
    };
    // Two copies of one tree: a grid of rows and columns, each holding
    // members; copy 0 keeps hints.
    struct Copy {
        Grid Top;
        std::vector<std::unique_ptr<BoxLayout>> Lines;
        std::vector<std::unique_ptr<Sized>> Members;
    };
    for (int round = 0; round < 40; ++round) {
        Copy copies[2];
        copies[0].Top.SetKeepsHints(true);
        const int lines = pick(1, 4);
        for (Copy& copy : copies) {
            for (int line = 0; line < lines; ++line) {
                copy.Lines.push_back(line % 2 == 0 ? std::unique_ptr<BoxLayout>(std::make_unique<Row>())
                                                   : std::unique_ptr<BoxLayout>(std::make_unique<Column>()));
                // Lines fill a grid two columns wide: the fourth, with index 3, goes to row 1 and
                // column 1. Even indexes are rows and odd ones columns, so each column of the grid
                // holds one kind.
                copy.Top.Add(*copy.Lines.back(), line / 2, line % 2);
            }
        }
        // Everything random is drawn before the loop over the copies. A draw inside it would give
        // each copy other values, and the trees would no longer be comparable.
        const auto addMember = [&] {
            const SizeHint given = hint();
            const auto line = static_cast<std::size_t>(pick(0, lines - 1));
            const int stretch = pick(0, 2);
            for (Copy& copy : copies) {
                copy.Members.push_back(std::make_unique<Sized>(App, given));
                copy.Lines[line]->Add(*copy.Members.back(), stretch);
            }
        };
        for (int member = pick(1, 8); member > 0; --member) {
            addMember();
        }
        for (int step = 0; step < 60; ++step) {
            // The index is valid because there is at least one member from the start and the
            // removal below spares the last one. It fits both copies, as they add and erase at the
            // same places.
            const auto index = static_cast<std::size_t>(pick(0, static_cast<int>(copies[0].Members.size()) - 1));
            const int spacing = pick(0, 4);
            switch (pick(0, 6)) {
            case 0:
                addMember();
                break;
            case 1:
                if (copies[0].Members.size() > 1) {
                    for (Copy& copy : copies) {
                        // The object is destroyed while it is in its line; leaving the layout is
                        // part of what has to make the kept hints stale.
                        copy.Members.erase(copy.Members.begin() + static_cast<std::ptrdiff_t>(index));
                    }
                }
                break;
            case 2: {
                const SizeHint given = hint();
                for (Copy& copy : copies) {
                    copy.Members[index]->Given = given;
                    // Without this request the copy that keeps hints would go on with the old one,
                    // and the two copies would rightly differ.
                    copy.Members[index]->RequestLayout();
                }
                break;
            }
            case 3:
                for (Copy& copy : copies) {
                    copy.Members[index]->SetVisible(!copy.Members[index]->Visible);
                }
                break;
            case 4:
                for (Copy& copy : copies) {
                    copy.Lines[index % copy.Lines.size()]->SetSpacing(static_cast<float>(spacing));
                    copy.Top.SetSpacing(static_cast<float>(spacing));
                }
                break;
            // Two of the seven draws change nothing, so that the kept hints are also used with
            // only a new area.
            default:
                break;
            }
            // Areas may be empty or far too small, so the shrinking and cutting of members is
            // compared as well as their growth.
            const Rectangle area(0, 0, static_cast<float>(pick(0, 400)), static_cast<float>(pick(0, 300)));
            for (Copy& copy : copies) {
                copy.Top.Apply(area);
            }
            for (std::size_t member = 0; member < copies[0].Members.size(); ++member) {
                // Stops at the first difference, since later steps build on the same trees and
                // would only repeat it.
                ASSERT_EQ(EdgesOf(copies[0].Members[member]->Area()), EdgesOf(copies[1].Members[member]->Area()))
                    << "round " << round << " step " << step << " member " << member;
            }
        }
    }
}

// An object or a layout belongs to at most one layout. A refused call must leave both sides as
// they were, which the two Apply calls and the parent check confirm.
TEST_F(LayoutTest, AnObjectOrALayoutInALayoutAlreadyIsRefusedAndTheFirstKeepsIt)
{
    Sized& object = Make(Wide(0, 10));
    Row first;
    Row second;
    first.Add(object);
    EXPECT_THROW(second.Add(object), std::logic_error);
    EXPECT_THROW(first.Add(object), std::logic_error);
    EXPECT_THROW(second.SetWidget(object), std::logic_error);
    Grid grid;
    EXPECT_THROW(grid.Add(object, 0, 0), std::logic_error);
    // The object is in a layout here as well, yet the error is about the cell, so the cell is
    // checked before the membership. As invalid_argument derives from logic_error, only the
    // narrower type tells the two apart.
    EXPECT_THROW(grid.Add(object, -1, 0), std::invalid_argument);
    EXPECT_THROW(grid.Add(object, 0, 0, 0, 1), std::invalid_argument);
    try {
        second.Add(object);
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Layout::Add: the object is in a layout already");
    }

    // The second row got nothing from its refused calls, so applying it moves no object.
    second.Apply(Rectangle(0, 0, 50, 50));
    EXPECT_EQ(EdgesOf(object.Area()), Untouched);
    first.Apply(Rectangle(0, 0, 50, 50));
    EXPECT_EQ(EdgesOf(object.Area()), (Edges{0, 0, 50, 50}));

    Column nested;
    first.Add(nested);
    EXPECT_THROW(second.Add(nested), std::logic_error);
    // The first row already holds the nested column, so this would close a circle in which each
    // contains the other.
    EXPECT_THROW(nested.Add(first), std::logic_error);
    EXPECT_THROW(nested.Add(nested), std::logic_error);
    EXPECT_EQ(nested.ParentLayout(), &first);
}

// The request is cleared before each further step, so that every check sees the request of its own
// step and not one left from before.
TEST_F(LayoutTest, AddingHidingOrDestroyingAMemberAsksForALayout)
{
    Sized& object = Make(Wide(0, 10));
    Row row;
    row.Add(object);
    EXPECT_TRUE(App.NeedsLayout());
    App.ClearLayoutRequest();
    object.SetVisible(false);
    EXPECT_TRUE(App.NeedsLayout());

    auto doomed = std::make_unique<Sized>(App, Wide(0, 10));
    row.Add(*doomed);
    App.ClearLayoutRequest();
    doomed.reset();
    EXPECT_TRUE(App.NeedsLayout()) << "the others take the room it leaves";
}

// Destroys the parts of a panel laid out by a column with a nested row, in
// every order, applying what is left after each step.
TEST_F(LayoutTest, MembersLayoutsAndTheWidgetMayBeDestroyedInAnyOrder)
{
    enum Part { Widget, Member, Nested, Outer, NestedMember };
    // The parts are in ascending order, which std::next_permutation needs to pass through all 5! =
    // 120 orders before it returns false.
    std::array<int, 5> order{Widget, Member, Nested, Outer, NestedMember};
    int orders = 0;
    do {
        auto widget = std::make_unique<Sized>(App, SizeHint{});
        auto member = std::make_unique<Sized>(App, Wide(0, 10));
        auto nestedMember = std::make_unique<Sized>(App, Wide(0, 10));
        auto nested = std::make_unique<Row>();
        auto outer = std::make_unique<Column>();
        outer->SetWidget(*widget);
        outer->Add(*member);
        outer->Add(*nested);
        nested->Add(*nestedMember);
        for (int part : order) {
            switch (part) {
            case Widget:
                widget.reset();
                break;
            case Member:
                member.reset();
                break;
            case Nested:
                nested.reset();
                break;
            case Outer:
                outer.reset();
                break;
            default:
                nestedMember.reset();
                break;
            }
            if (outer) {
                outer->Apply(Rectangle(0, 0, 40, 40));
                // When the widget is destroyed the column must forget it: both sides are then
                // null. The nested row's parent below is checked in the same way.
                EXPECT_EQ(outer->Widget(), widget.get());
            }
            if (nested) {
                nested->Apply(Rectangle(0, 0, 40, 40));
                EXPECT_EQ(nested->ParentLayout(), outer.get());
            }
            // What is left can join a new layout.
            Row fresh;
            for (Sized* object : {widget.get(), member.get(), nestedMember.get()}) {
                // Objects whose layout still lives are skipped, as adding them would throw. The
                // fresh row goes at the end of each step and frees what it took before the next
                // part is destroyed.
                if (object != nullptr && object->Arranger() == nullptr) {
                    fresh.Add(*object);
                }
            }
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 120);
}

// The destroyed member takes one spacing with it: 110 less a single spacing of 10 leaves 50 for
// each of the other two.
TEST_F(LayoutTest, ADestroyedMemberLeavesTheOthersLaidOutWithoutIt)
{
    Row row;
    row.SetSpacing(10);
    Sized& first = Make(Wide(0, 0));
    auto middle = std::make_unique<Sized>(App, Wide(0, 0));
    Sized& last = Make(Wide(0, 0));
    row.Add(first, 1);
    row.Add(*middle, 1);
    row.Add(last, 1);
    middle.reset();
    row.Apply(Rectangle(0, 0, 110, 10));
    EXPECT_EQ(EdgesOf(first.Area()), (Edges{0, 0, 50, 10}));
    EXPECT_EQ(EdgesOf(last.Area()), (Edges{60, 0, 110, 10}));
}

// The area is checked before any member is placed, so after the throws the object still has its
// first edges.
TEST_F(LayoutTest, ApplyRefusesAnAreaThatIsNotFiniteAndMovesNothing)
{
    Row row;
    Sized& object = Make(Wide(0, 10));
    row.Add(object);
    EXPECT_THROW(row.Apply(Rectangle(0, 0, Inf, 10)), std::invalid_argument);
    EXPECT_THROW(row.Apply(Rectangle(std::nanf(""), 0, 10, 10)), std::invalid_argument);
    EXPECT_EQ(EdgesOf(object.Area()), Untouched);
}

// Areas as wide as floats go: the lengths between their edges overflow a
// float, and every member still lies inside, in order, on finite edges.
TEST_F(LayoutTest, TheWidestAreaKeepsEveryMemberInsideIt)
{
    // The width is 6e38, while the largest float is about 3.4e38, so the subtraction right minus
    // left in floats gives infinity. Lengths need a wider type until they become edges again.
    const Rectangle widest(-3e38f, -3e38f, 3e38f, 3e38f);
    const auto expectInside = [&](const std::vector<Sized*>& members, const char* what) {
        // Starts below every finite edge, so the first member passes the overlap check whatever
        // its left edge is.
        float end = -Inf;
        for (const Sized* member : members) {
            const Rectangle& area = member->Area();
            for (const float edge : EdgesOf(area)) {
                EXPECT_TRUE(std::isfinite(edge)) << what;
            }
            EXPECT_TRUE(area.Left >= widest.Left && area.Right <= widest.Right && area.Top >= widest.Top &&
                        area.Bottom <= widest.Bottom)
                << what;
            EXPECT_LT(area.Left, area.Right) << what;
            EXPECT_GE(area.Left, end) << what << ": members overlap";
            end = area.Right;
        }
    };
    Row row;
    Sized& first = Make(Wide(0, 10));
    Sized& second = Make(Wide(0, 10));
    row.Add(first, 1);
    row.Add(second, 1);
    EXPECT_NO_THROW(row.Apply(widest));
    expectInside({&first, &second}, "row");
    EXPECT_EQ(first.Area().Bottom, widest.Bottom) << "it fills its line across";

    Grid grid;
    Sized& left = Make(Wide(0, 10));
    Sized& right = Make(Wide(0, 10));
    grid.Add(left, 0, 0);
    // The second member lies in another row as well as another column; the check compares only the
    // left and right edges.
    grid.Add(right, 1, 1);
    grid.SetColumnStretch(0, 1);
    grid.SetColumnStretch(1, 1);
    EXPECT_NO_THROW(grid.Apply(widest));
    expectInside({&left, &right}, "grid");
}

// A spacing or a margin of no finite length counts as the largest one, as a
// hint does: the sums stay finite, and the members stay inside the area.
TEST_F(LayoutTest, SpacingsAndMarginsBeyondAnyLengthCountAsTheLargestLength)
{
    Row row;
    Sized& first = Make(Wide(0, 10));
    Sized& second = Make(Wide(0, 10));
    row.Add(first);
    row.Add(second);
    row.SetSpacing(Inf);
    // The infinite margins are the left and the bottom one. The width's minimum thus holds the
    // left margin and the one spacing, the height's the bottom margin alone.
    row.SetMargins(Inf, 0, 0, Inf);
    const SizeHint hint = row.Hint();
    const auto largest = static_cast<float>(Implementation::LargestLength);
    EXPECT_EQ(hint.Minimum.Width, 2 * largest) << "a margin and a spacing";
    EXPECT_EQ(hint.Minimum.Height, largest);
    row.Apply(Rectangle(0, 0, 100, 50));
    // The left margin pushes the members to the right edge, and the bottom margin leaves no height
    // below the top, so the rectangle is empty but inside the area.
    EXPECT_EQ(EdgesOf(first.Area()), (Edges{100, 0, 100, 0})) << "past the margin, at the far edges";
}

TEST_F(LayoutTest, AGridRefusesCellsAndStretchesPastItsLastLine)
{
    Grid grid;
    Sized& object = Make(Wide(0, 10));
    const int last = Grid::MaximumLines - 1;
    EXPECT_THROW(grid.Add(object, 100000000, 0), std::invalid_argument);
    EXPECT_THROW(grid.Add(object, 0, last + 1), std::invalid_argument);
    // The cell itself lies in the grid; it is the span of two rows that reaches past the end.
    EXPECT_THROW(grid.Add(object, last, 0, 2, 1), std::invalid_argument) << "spanning past the last row";
    // One plus the largest int does not fit an int, so the limit has to be checked without forming
    // that sum in an int.
    EXPECT_THROW(grid.Add(object, 0, 1, 1, std::numeric_limits<int>::max()), std::invalid_argument);
    EXPECT_THROW(grid.SetRowStretch(100000000, 1), std::invalid_argument);
    EXPECT_THROW(grid.SetColumnStretch(last + 1, 1), std::invalid_argument);
    EXPECT_EQ(object.Arranger(), nullptr) << "refused, it is in no layout";
    // A stretch may be set for a line that holds no member yet. The last valid index is used to
    // show that the limit itself is still allowed.
    grid.SetRowStretch(last, 1);
    grid.Add(object, last, last);
    EXPECT_EQ(grid.Hint().Preferred.Width, 10) << "the empty lines before it take nothing";
    grid.Apply(Rectangle(0, 0, 50, 50));
    EXPECT_EQ(EdgesOf(object.Area()), (Edges{0, 0, 50, 50}));
}

using Reacting = ReactingObject;

// A member's HandleAreaChange that applies the layout again, after a member
// was destroyed, over the same area or another, or after adding a member:
// the members end where one Apply over the last area puts them.
TEST_F(LayoutTest, ApplyFromAMembersHandleAreaChangeLeavesWhatTheLastApplyGives)
{
    struct Case {
        const char* what;
        Rectangle again;
        bool addMember;
    };
    const Case cases[] = {
        {"the same area", Rectangle(0, 0, 100, 200), false},
        {"another area", Rectangle(10, 20, 90, 150), false},
        {"a member added", Rectangle(0, 0, 100, 200), true},
    };
    for (const Case& c : cases) {
        Column column;
        Sized& first = Make(Wide(0, 10));
        // Its place is between the first member and the panel, and it is gone before the first
        // Apply, so the column works with a list from which a member was taken.
        auto doomed = std::make_unique<Sized>(App, Wide(0, 10));
        Reacting panel(App, SizeHint{});
        Column inner;
        inner.SetWidget(panel);
        inner.SetMargins(2, 2, 2, 2);
        Sized& child = Make(Wide(0, 10));
        inner.Add(child);
        Sized& last = Make(SizeHint{{0, 30}, {10, 30}, {Inf, 30}});
        Sized& added = Make(Wide(0, 10));
        column.Add(first);
        column.Add(*doomed);
        column.Add(inner, 1);
        column.Add(last);
        doomed.reset();
        int calls = 0;
        // Runs while the outer Apply is still placing members. Only the first call applies again:
        // that inner Apply may move the panel once more, and without the counter the handler could
        // call itself without end.
        panel.OnAreaChange = [&] {
            if (calls++ == 0) {
                if (c.addMember) {
                    // The new member goes to the end of the column during placing, so the list
                    // that the outer Apply goes through grows under it.
                    column.Add(added);
                }
                column.Apply(c.again);
            }
        };
        column.Apply(Rectangle(0, 0, 100, 200));
        EXPECT_GE(calls, 1) << c.what;
        const std::vector<const Sized*> objects{&first, &panel, &child, &last, &added};
        std::vector<Edges> placed(objects.size());
        std::transform(objects.begin(), objects.end(), placed.begin(),
                       [](const Sized* object) { return EdgesOf(object->Area()); });
        // With the handler off, one plain Apply over the last area gives the reference to which
        // the edges saved above must be equal.
        panel.OnAreaChange = nullptr;
        column.Apply(c.again);
        for (std::size_t index = 0; index < objects.size(); ++index) {
            EXPECT_EQ(placed[index], EdgesOf(objects[index]->Area())) << c.what << ", object " << index;
        }
        const Rectangle& box = panel.Area();
        EXPECT_EQ(EdgesOf(child.Area()), (Edges{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2})) << c.what;
        // The lowest member has to reach the bottom of the area given last, not of the one that
        // the outer Apply was called with.
        EXPECT_EQ((c.addMember ? added : last).Area().Bottom, c.again.Bottom) << c.what;
    }
}

// The exception leaves the handler and passes through Apply to the caller. The layout must end its
// placing on that way out too, or the Plan below would be refused as well.
TEST_F(LayoutTest, PlanFromAMembersHandleAreaChangeWhileTheLayoutPlacesIsRefused)
{
    Row row;
    Reacting member(App, Wide(0, 10));
    row.Add(member);
    std::vector<Layout::Placement> plan;
    member.OnAreaChange = [&] { row.Plan(Rectangle(0, 0, 10, 10), plan); };
    EXPECT_THROW(row.Apply(Rectangle(0, 0, 50, 10)), std::logic_error);
    member.OnAreaChange = nullptr;
    row.Plan(Rectangle(0, 0, 30, 10), plan);
    ASSERT_EQ(plan.size(), 1u) << "placing ended with the throw";
    EXPECT_EQ(EdgesOf(plan[0].Area), (Edges{0, 0, 30, 10}));
}

// A member of a row nested in a column destroys, as it is moved, its own
// row, the column, or the panel that the column places with both layouts
// (as a widget that owns its layouts does): each layout destroyed stops
// placing there, one that lives goes on, and what is left lays out again.
TEST_F(LayoutTest, AMembersHandleAreaChangeMayDestroyTheLayoutsThatPlaceIt)
{
    struct Case {
        const char* what;
        bool nestedGoes;
        bool outerGoes;
    };
    const Case cases[] = {
        {"its own row", true, false},
        {"the column", false, true},
        {"the panel and both", true, true},
    };
    for (const Case& c : cases) {
        auto panel = std::make_unique<Reacting>(App, SizeHint{});
        auto outer = std::make_unique<Column>();
        auto nested = std::make_unique<Row>();
        Reacting first(App, Wide(0, 10));
        Sized& next = Make(Wide(0, 10));
        Sized& below = Make(Wide(0, 10));
        outer->SetWidget(*panel);
        outer->Add(*nested);
        outer->Add(below);
        nested->Add(first);
        nested->Add(next);
        int calls = 0;
        // Runs inside the nested row's Apply, which itself runs inside the column's, so a layout
        // destroyed here still has calls of its own on the stack.
        first.OnAreaChange = [&] {
            ++calls;
            if (c.nestedGoes) {
                nested.reset();
            }
            if (c.outerGoes) {
                outer.reset();
                panel.reset();
            }
        };
        outer->Apply(Rectangle(0, 0, 100, 100));
        EXPECT_EQ(calls, 1) << c.what;
        // The next member is placed only if its row survives the first one's handler, and the one
        // below only if the column does. With the column alone destroyed, the row goes on and
        // places its second member.
        EXPECT_EQ(EdgesOf(next.Area()) == Untouched, c.nestedGoes) << c.what;
        EXPECT_EQ(EdgesOf(below.Area()) == Untouched, c.outerGoes) << c.what;
        first.OnAreaChange = nullptr;
        if (outer) {
            // The nested row is gone here, so the remaining member takes the whole height of 40.
            outer->Apply(Rectangle(0, 0, 100, 40));
            EXPECT_EQ(below.Area().Bottom, 40) << c.what;
        }
        if (nested) {
            nested->Apply(Rectangle(0, 0, 100, 10));
            // Both members prefer the same width, so they share 100 equally and the second starts
            // at 50.
            EXPECT_EQ(EdgesOf(next.Area()), (Edges{50, 0, 100, 10})) << c.what;
        }
    }
}

// The invariants of the rule over random rows and columns: members in
// order, on whole pixels, each within its minimum and maximum while the
// area allows, and sizes with spacings filling the area exactly unless
// every growing member is at its maximum.
TEST_F(LayoutTest, RandomLayoutsKeepTheInvariants)
{
    std::mt19937 random(20231);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 2000; ++round) {
        // The same checks serve both directions: below, positions are read along the axis, and
        // hints have equal widths and heights.
        const bool horizontal = pick(0, 1) == 0;
        std::unique_ptr<BoxLayout> layout = horizontal ? std::unique_ptr<BoxLayout>(std::make_unique<Row>())
                                                       : std::unique_ptr<BoxLayout>(std::make_unique<Column>());
        const auto spacing = static_cast<float>(pick(0, 6));
        layout->SetSpacing(spacing);
        std::vector<std::unique_ptr<Sized>> members;
        std::vector<int> stretches;
        const int count = pick(1, 10);
        for (int index = 0; index < count; ++index) {
            // Sizes are fractions on purpose, so that the rounding of hints matters, while area
            // and spacing are whole pixels.
            const float minimum = uniform(0, 40);
            const float preferred = minimum + uniform(0, 40);
            const float maximum = pick(0, 2) == 0 ? Inf : preferred + uniform(0, 60);
            SizeHint hint{{minimum, minimum}, {preferred, preferred}, {maximum, maximum}};
            members.push_back(std::make_unique<Sized>(App, hint));
            members.back()->SetVisible(pick(0, 5) != 0);
            // About a quarter of the members get a stretch, so rows with none, where every member
            // grows, also come up.
            stretches.push_back(pick(0, 3) == 0 ? pick(1, 4) : 0);
            layout->Add(*members.back(), stretches.back());
        }
        const auto length = static_cast<float>(pick(0, 700));
        const auto start = static_cast<float>(pick(-50, 50));
        layout->Apply(horizontal ? Rectangle(start, 0, start + length, 30) : Rectangle(0, start, 30, start + length));

        double minimums = 0;
        // The place where the next shown member must start. It is taken from the edges found so
        // far, so a gap or an overlap shows at the member where it begins.
        double position = start;
        bool first = true;
        bool allGrowingAtMaximum = true;
        const bool anyStretch = std::any_of(stretches.begin(), stretches.end(), [](int s) { return s > 0; });
        std::vector<std::pair<const Sized*, double>> placed;
        for (int index = 0; index < count; ++index) {
            const Sized& member = *members[static_cast<std::size_t>(index)];
            if (!member.Visible) {
                EXPECT_EQ(EdgesOf(member.Area()), Untouched);
                continue;
            }
            const Rectangle& area = member.Area();
            const double from = horizontal ? area.Left : area.Top;
            const double to = horizontal ? area.Right : area.Bottom;
            ASSERT_EQ(from, std::floor(from));
            ASSERT_EQ(to, std::floor(to));
            if (!first) {
                // Once the area is used up, the spacing is cut at its end as well, and the members
                // that follow are empty there.
                position = std::min(position + spacing, static_cast<double>(start + length));
                minimums += spacing;
            }
            first = false;
            ASSERT_EQ(from, position) << "round " << round << " member " << index;
            ASSERT_LE(from, to);
            position = to;
            minimums += MinimumWidth(member.Given);
            placed.emplace_back(&member, to - from);
            // If some member has a stretch, only those with one grow beyond their preferred size;
            // the others do not count when the area stays partly empty.
            const bool grows = anyStretch ? stretches[static_cast<std::size_t>(index)] > 0 : true;
            if (grows && to - from < MaximumWidth(member.Given)) {
                allGrowingAtMaximum = false;
            }
        }
        if (placed.empty()) {
            continue;
        }
        const double end = start + length;
        if (minimums <= length) {
            for (const auto& [member, size] : placed) {
                ASSERT_GE(size, MinimumWidth(member->Given)) << "round " << round;
                ASSERT_LE(size, MaximumWidth(member->Given)) << "round " << round;
            }
            if (!allGrowingAtMaximum) {
                // A growing member below its maximum could have taken more, so no pixel may be
                // left. Otherwise the members may end before the area does.
                ASSERT_EQ(position, end) << "round " << round;
            } else {
                ASSERT_LE(position, end) << "round " << round;
            }
        } else {
            // When even the minimums do not fit, the members are cut at the end of the area, so
            // the last one ends exactly there.
            ASSERT_EQ(position, end) << "round " << round;
        }
    }
}

// Random grids of members that may grow without bound, so that each fills
// its cell: the members of a column share its edges, columns follow each
// other after the spacing on whole pixels, each at least as wide as its
// widest minimum while the area allows, and together fill the width.
// Random trees of rows, columns and grids holding members whose height
// depends on their width: given the height it asks for at a width, a tree
// gives each such member at least the height it needs at the width it gets,
// on whole pixels, within the area; and its preferred height is the one at
// its preferred width.
TEST_F(LayoutTest, RandomTreesGiveMembersTheHeightTheyNeedAtTheirWidth)
{
    std::mt19937 random(4711);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::unique_ptr<Layout>> layouts;
        // Holds only the shown blocks: hidden ones are never placed, and they must not make a tree
        // depend on its width.
        std::vector<Block*> blocks;
        const auto member = [&]() -> GraphicObject& {
            const auto minimum = static_cast<float>(pick(0, 10));
            const SizeHint hint{{minimum, minimum}, {minimum + static_cast<float>(pick(0, 50)), 10}, {Inf, Inf}};
            if (pick(0, 1) == 0) {
                return Make(hint);
            }
            Objects.push_back(std::make_unique<Block>(App, static_cast<float>(pick(50, 3000)), hint));
            if (pick(0, 5) == 0) {
                Objects.back()->SetVisible(false);
            } else {
                blocks.push_back(static_cast<Block*>(Objects.back().get()));
            }
            return *Objects.back();
        };
        // A std::function, because the lambda calls itself to build nested layouts.
        const std::function<Layout&(int)> build = [&](int depth) -> Layout& {
            const int kind = pick(0, 2);
            const int count = pick(1, 4);
            if (kind == 2) {
                auto grid = std::make_unique<Grid>();
                grid->SetSpacing(static_cast<float>(pick(0, 4)));
                for (int index = 0; index < count; ++index) {
                    const int row = pick(0, 2);
                    const int column = pick(0, 2);
                    const int span = pick(1, 2);
                    // Nesting stops at depth 2, so a tree has at most three levels and the
                    // building ends.
                    if (depth < 2 && pick(0, 3) == 0) {
                        grid->Add(build(depth + 1), row, column, 1, span);
                    } else {
                        grid->Add(member(), row, column, 1, span);
                    }
                }
                // The column may turn out to hold no member; the stretch is set all the same.
                grid->SetColumnStretch(pick(0, 2), pick(0, 2));
                layouts.push_back(std::move(grid));
            } else {
                std::unique_ptr<BoxLayout> box = kind == 0 ? std::unique_ptr<BoxLayout>(std::make_unique<Row>())
                                                           : std::unique_ptr<BoxLayout>(std::make_unique<Column>());
                box->SetSpacing(static_cast<float>(pick(0, 4)));
                for (int index = 0; index < count; ++index) {
                    if (pick(0, 4) == 0) {
                        box->AddSpacing(static_cast<float>(pick(0, 8)));
                    }
                    if (depth < 2 && pick(0, 3) == 0) {
                        box->Add(build(depth + 1), pick(0, 2));
                    } else {
                        box->Add(member(), pick(0, 2));
                    }
                }
                layouts.push_back(std::move(box));
            }
            // Nested layouts were added to the list while this one was being filled, so the last
            // entry is this one. The list owns the layouts, and the reference stays valid as it
            // grows.
            Layout& made = *layouts.back();
            const auto margin = static_cast<float>(pick(0, 3));
            made.SetMargins(margin, margin + 1, margin, 0);
            return made;
        };
        Layout& root = build(0);
        const SizeHint hint = root.Hint();
        EXPECT_EQ(root.HasHeightForWidth(), !blocks.empty()) << round;
        EXPECT_EQ(root.HeightForWidth(hint.Preferred.Width), hint.Preferred.Height) << round;

        // The width may be below what the members need, even 0, so the height has to hold for
        // cramped trees too.
        const auto width = static_cast<float>(pick(0, 300));
        const float height = root.HeightForWidth(width);
        EXPECT_EQ(height, std::ceil(height)) << round;
        root.Apply(Rectangle(0, 0, width, height));
        for (const Block* block : blocks) {
            const Rectangle& area = block->Area();
            const float given = area.Right - area.Left;
            // The need is worked out from the width the block really got, which may be 0; the
            // block then answers with its whole content as its height.
            EXPECT_GE(area.Bottom - area.Top, std::ceil(block->HeightForWidth(given))) << round;
            EXPECT_GE(area.Top, 0) << round;
            EXPECT_LE(area.Bottom, height) << round;
            EXPECT_EQ(area.Top, std::floor(area.Top)) << round;
            EXPECT_EQ(area.Bottom, std::floor(area.Bottom)) << round;
        }
        // Destroys the objects while this round's layouts still exist, so each leaves its layout
        // first. The list would otherwise grow over all the rounds.
        Objects.clear();
    }
}

// The checks look at columns only. Members have no maximum, so each fills its cell, and its edges
// are those of its column.
TEST_F(LayoutTest, RandomGridsKeepTheInvariants)
{
    std::mt19937 random(777);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 500; ++round) {
        const int rows = pick(1, 5);
        const int columns = pick(1, 5);
        const auto spacing = static_cast<float>(pick(0, 4));
        Grid grid;
        grid.SetSpacing(spacing);
        for (int column = 0; column < columns; ++column) {
            grid.SetColumnStretch(column, pick(0, 2));
        }
        std::vector<std::vector<Sized*>> cells(static_cast<std::size_t>(columns));
        std::vector<double> minimums(static_cast<std::size_t>(columns), 0);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // The half pixel makes the rounding count: a minimum of 12.5 needs 13 whole
                // pixels, and the largest rounded minimum of a column is what the column must
                // keep.
                const auto minimum = static_cast<float>(pick(0, 30)) + 0.5F;
                Sized& member = Make(Wide(minimum, minimum + static_cast<float>(pick(0, 30))));
                grid.Add(member, row, column);
                cells[static_cast<std::size_t>(column)].push_back(&member);
                minimums[static_cast<std::size_t>(column)] =
                    std::max(minimums[static_cast<std::size_t>(column)], std::ceil(static_cast<double>(minimum)));
            }
        }
        const auto width = static_cast<float>(pick(0, 400));
        grid.Apply(Rectangle(0, 0, width, 50));

        // What the columns need at least with the spacing between them. Only a grid at least this
        // wide can keep every minimum.
        const double needed =
            std::accumulate(minimums.begin(), minimums.end(), 0.0) + spacing * static_cast<float>(columns - 1);
        double position = 0;
        for (int column = 0; column < columns; ++column) {
            const std::vector<Sized*>& members = cells[static_cast<std::size_t>(column)];
            const Rectangle& first = members.front()->Area();
            for (const Sized* member : members) {
                ASSERT_EQ(member->Area().Left, first.Left) << "round " << round;
                ASSERT_EQ(member->Area().Right, first.Right) << "round " << round;
            }
            if (column > 0) {
                // In a grid that is too narrow the spacing too ends at the right edge, so later
                // columns are empty there and not outside.
                position = std::min(position + spacing, static_cast<double>(width));
            }
            ASSERT_EQ(first.Left, position) << "round " << round << " column " << column;
            ASSERT_EQ(first.Right, std::floor(first.Right)) << "round " << round;
            if (needed <= width) {
                ASSERT_GE(first.Right - first.Left, minimums[static_cast<std::size_t>(column)]) << "round " << round;
            }
            position = first.Right;
        }
        // Unbounded members leave nothing empty: the last column ends at the width, whether the
        // columns grew or were cut.
        ASSERT_EQ(position, width) << "round " << round;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
