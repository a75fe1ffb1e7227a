/*
 * Turns a run of input bytes into a tree of row, column and grid layouts with hostile hints,
 * spacings and areas, then checks what the layouts make of them. The first bytes build the tree;
 * the rest drive steps that apply areas, change hints, hide or destroy objects and layouts, or arm
 * a nested Apply. Objects and layouts live in two vectors of the scenario and refer to each other
 * by index, so destroyed ones leave an empty slot. Each accepted Apply is followed by checks of
 * bounds, of overlap and of agreement with Plan. The first broken rule is kept as text and ends
 * the run.
 */
#include "LayoutCheck.h"

#include "FuzzInput.h"

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/Trace.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {

namespace {

using Rect = Implementation::Rectangle<float>;

constexpr float Infinity = std::numeric_limits<float>::infinity();

// What a hostile hint, setting or area takes its numbers from.
constexpr std::array<float, 16> Numbers{0,     1,        2.5f, 7,         10,
                                        33.3f, 100,      1000, 1e6f,      1e9f,
                                        3e38f, Infinity, -1,   -Infinity, std::numeric_limits<float>::quiet_NaN(),
                                        0.4f};

// Wraps the byte over the 16 entries, so any byte is valid: 27 gives entry 11, infinity. A reader
// that has run out gives 0.
float NumberFrom(std::uint8_t byte)
{
    return Numbers[byte % Numbers.size()];
}

// An object that asks for the hint the scenario gives it, and tells when a
// layout moves it.
class Member : public GraphicObject {
public:
    explicit Member(mox::GUI::Application& app) : GraphicObject(app, Rect(0, 0, 0, 0), 0) {}

    SizeHint Hint() const override { return Given; }
    bool HasHeightForWidth() const override { return WidthDependent; }
    // Content spread over the width, as a wrapped text: NaN, infinite or
    // negative as the scenario has it.
    float HeightForWidth(float width) const override { return Content / width; }

    SizeHint Given{};
    bool WidthDependent = false;
    // Divided by the width in HeightForWidth: 400 over a width of 100 asks for 4, over a width of
    // 0 for infinity.
    float Content = 0;
    // Cleared by ApplyOver before each Apply and set by HandleAreaChange. The checks skip objects
    // without it, whose area may date from an earlier Apply.
    bool Moved = false;
    std::function<void()> OnAreaChange;

protected:
    void Draw() override {}
    void HandleAreaChange() override
    {
        Moved = true;
        if (OnAreaChange) {
            OnAreaChange();
        }
    }
};

// BuildLayout casts a byte modulo 3 to this, so a new kind needs that modulus and the switch
// changed too.
enum class Kind { Row, Column, Grid };

// A layout of the tree and its direct members that are objects, in order,
// with their cells in a grid.
struct Node {
    struct Entry {
        // Index into Scenario::Objects. It stays right because steps empty a slot but never erase
        // it.
        std::size_t Object;
        int Row = 0;
        int Column = 0;
        int RowSpan = 1;
        int ColumnSpan = 1;
    };
    Kind Shape;
    // Null once a step has destroyed the layout; the entries stay behind, so test this before
    // checking the node.
    std::unique_ptr<Layout> Held;
    std::vector<Entry> Entries;
};

bool IsFinite(const Rect& area)
{
    return std::isfinite(area.Left) && std::isfinite(area.Top) && std::isfinite(area.Right) &&
        std::isfinite(area.Bottom);
}

// Rounds halves upwards, for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round
// would give -3.
float WholeCoordinate(float value)
{
    return std::floor(value + 0.5F);
}

// std::to_string prints six decimals, so two areas that differ by less can read alike in a
// message.
std::string Describe(const Rect& area)
{
    return "(" + std::to_string(area.Left) + ", " + std::to_string(area.Top) + ", " + std::to_string(area.Right) +
        ", " + std::to_string(area.Bottom) + ")";
}

// Owns the application, the objects and the layouts of one run, and swaps the trace output for as
// long as it lives. It can't be copied, since area callbacks hold its address. Build must come
// before Step, which uses the root at the front of Nodes.
class Scenario {
public:
    Scenario() : SavedTrace(TraceOutput()) { SetTraceOutput(nullptr); }
    ~Scenario()
    {
        // Members first, then the layouts from the innermost: any order is
        // allowed, this one only keeps the tree's own rules simple.
        Objects.clear();
        // A layout enters Nodes before those nested in it, so walking backwards meets the inner
        // ones first. Slots already emptied by a step do no harm.
        for (auto node = Nodes.rbegin(); node != Nodes.rend(); ++node) {
            node->Held.reset();
        }
        SetTraceOutput(SavedTrace);
    }
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    void Build(Reader& in) { BuildLayout(in, 0); }
    // Runs one step; false once an invariant is broken.
    bool Step(Reader& in);
    const std::string& Failure() const { return FirstFailure; }

private:
    // The root has depth 0, so there are at most four levels of layouts.
    static constexpr int DeepestNesting = 3;
    static constexpr int MostMembers = 6;
    static constexpr std::size_t NoObject = static_cast<std::size_t>(-1);

    void Fail(const std::string& what)
    {
        // Keeps the first failure only, as later ones may just follow from it.
        if (FirstFailure.empty()) {
            FirstFailure = what;
        }
    }

    std::size_t BuildLayout(Reader& in, int depth);
    void AddMembers(Reader& in, std::size_t node, int depth);
    // Adds the object at position object, or else the nested layout.
    void Place(std::size_t node, Reader& in, std::size_t object, Layout* nested);
    std::size_t NewMember(Reader& in);
    void GiveHint(Member& member, Reader& in);
    Member* ObjectFrom(std::uint8_t byte);

    void ApplyOver(const Rect& area);
    void CheckPlaced(const Rect& area);
    void CheckLine(const Node& node);
    void CheckGrid(const Node& node);
    void CheckHint();

    std::ostream* SavedTrace;
    // Declared before Objects, so that it outlives the members built on it.
    Application App;
    std::vector<std::unique_ptr<Member>> Objects;
    std::vector<Node> Nodes;
    std::string FirstFailure;
    // The area of the Apply under way, which a member may apply again.
    Rect Applied{0, 0, 0, 0};
    // Allows one nested Apply for each ApplyOver; the callback set in Step clears it.
    bool Reapplies = false;
};

std::size_t Scenario::BuildLayout(Reader& in, int depth)
{
    // The remainder by 3 picks the kind, bit 8 asks for margins and bit 16 for a widget: 25 is a
    // column with both.
    const std::uint8_t shape = in.Byte();
    Node node{static_cast<Kind>(shape % 3), nullptr, {}};
    switch (node.Shape) {
    case Kind::Row:
        node.Held = std::make_unique<Row>();
        break;
    case Kind::Column:
        node.Held = std::make_unique<Column>();
        break;
    case Kind::Grid:
        node.Held = std::make_unique<Grid>();
        break;
    }
    // Still valid after the node is moved into the vector, because only the pointer moves and not
    // the layout.
    Layout& layout = *node.Held;
    const std::size_t index = Nodes.size();
    Nodes.push_back(std::move(node));
    if ((shape & 8) != 0) {
        const float left = NumberFrom(in.Byte());
        const float top = NumberFrom(in.Byte());
        const float right = NumberFrom(in.Byte());
        // The other three margins are read into locals first, since C++ leaves the order in which
        // arguments are evaluated open.
        layout.SetMargins(left, top, right, NumberFrom(in.Byte()));
    }
    if ((shape & 16) != 0) {
        // The widget gets no entry in the node, so the overlap checks leave it out; CheckPlaced
        // still covers it.
        layout.SetWidget(*Objects[NewMember(in)]);
    }
    const float spacing = NumberFrom(in.Byte());
    const auto alignment = static_cast<Alignment>(in.Byte() % 3);
    if (auto* box = dynamic_cast<BoxLayout*>(&layout)) {
        box->SetSpacing(spacing);
        box->SetAlignment(alignment);
    } else {
        auto& grid = static_cast<Grid&>(layout);
        grid.SetHorizontalSpacing(spacing);
        grid.SetVerticalSpacing(NumberFrom(in.Byte()));
        grid.SetAlignment(alignment, static_cast<Alignment>(in.Byte() % 3));
        // Rows 0 to 3 are those where Place can start a cell. The stretch runs from -1 to 2, so a
        // negative one is tried too.
        grid.SetRowStretch(in.Byte() % 4, static_cast<int>(in.Byte() % 4) - 1);
        grid.SetColumnStretch(in.Byte() % 4, static_cast<int>(in.Byte() % 4) - 1);
    }
    AddMembers(in, index, depth);
    return index;
}

// Takes the node by index because a nested BuildLayout adds to Nodes, which may reallocate and
// would leave a reference to the node dangling.
void Scenario::AddMembers(Reader& in, std::size_t node, int depth)
{
    const int count = in.Byte() % (MostMembers + 1);
    for (int member = 0; member < count; ++member) {
        const std::uint8_t what = in.Byte();
        auto* box = dynamic_cast<BoxLayout*>(Nodes[node].Held.get());
        // At the deepest level such a byte falls through to the last branch and adds an object
        // instead.
        if (what % 4 == 3 && depth < DeepestNesting) {
            const std::size_t nested = BuildLayout(in, depth + 1);
            // A byte of 2 adds a stretch and 18 a spacing, but only to a box; in a grid both add
            // an object.
            Place(node, in, NoObject, Nodes[nested].Held.get());
        } else if (what % 8 == 2 && box != nullptr) {
            if ((what & 16) != 0) {
                box->AddSpacing(NumberFrom(in.Byte()));
            } else {
                box->AddStretch(static_cast<int>(in.Byte() % 4) - 1);
            }
        } else {
            Place(node, in, NewMember(in), nullptr);
        }
    }
}

// Adds the object or the nested layout to the node's layout: at the end of
// a box with a stretch, or in a cell of a grid.
void Scenario::Place(std::size_t node, Reader& in, std::size_t object, Layout* nested)
{
    Layout& layout = *Nodes[node].Held;
    if (auto* box = dynamic_cast<BoxLayout*>(&layout)) {
        const int stretch = static_cast<int>(in.Byte() % 5) - 1;
        if (object != NoObject) {
            box->Add(*Objects[object], stretch);
            // Only objects are recorded, so CheckLine compares a box's direct objects and passes
            // over nested layouts.
            Nodes[node].Entries.push_back({object});
        } else {
            box->Add(*nested, stretch);
        }
        return;
    }
    auto& grid = static_cast<Grid&>(layout);
    const std::uint8_t cell = in.Byte();
    const std::uint8_t spans = in.Byte();
    // The low two bits give the row and the next two the column: 6 is row 2, column 1. A spans
    // byte of 6 gives one row and two columns. Members may share cells, which CheckGrid allows
    // for.
    const int row = cell % 4;
    const int column = (cell >> 2) % 4;
    const int rowSpan = 1 + spans % 3;
    const int columnSpan = 1 + (spans >> 2) % 3;
    if (object != NoObject) {
        grid.Add(*Objects[object], row, column, rowSpan, columnSpan);
        Nodes[node].Entries.push_back({object, row, column, rowSpan, columnSpan});
    } else {
        grid.Add(*nested, row, column, rowSpan, columnSpan);
    }
}

std::size_t Scenario::NewMember(Reader& in)
{
    Objects.push_back(std::make_unique<Member>(App));
    Member& member = *Objects.back();
    GiveHint(member, in);
    return Objects.size() - 1;
}

void Scenario::GiveHint(Member& member, Reader& in)
{
    // Bit 1 takes the extents from the hostile table, 2 makes the height depend on the width, 4
    // takes the content from the table and 8 hides the object.
    const std::uint8_t flags = in.Byte();
    std::array<float, 6> extents{};
    for (float& extent : extents) {
        // Mostly tame, so that the tree has room to share out.
        const std::uint8_t byte = in.Byte();
        extent = (flags & 1) != 0 ? NumberFrom(byte) : static_cast<float>(byte % 60);
    }
    // The extents go in as read, unsorted, so a minimum may exceed its preferred size or maximum.
    member.Given = {{extents[0], extents[1]}, {extents[2], extents[3]}, {extents[4], extents[5]}};
    member.WidthDependent = (flags & 2) != 0;
    member.Content = (flags & 4) != 0 ? NumberFrom(in.Byte()) : 400;
    member.SetVisible((flags & 8) == 0);
}

Member* Scenario::ObjectFrom(std::uint8_t byte)
{
    // Null when there are no objects, and also when the chosen one has been destroyed.
    return Objects.empty() ? nullptr : Objects[byte % Objects.size()].get();
}

bool Scenario::Step(Reader& in)
{
    switch (in.Byte() % 8) {
    case 0:
    case 1:
    case 2: {
        const float left = NumberFrom(in.Byte());
        const float top = NumberFrom(in.Byte());
        // Without a sign, the width can't turn a finite area inside out. NaN and infinity pass
        // through, and 3e38 + 3e38 overflows to infinity, which makes an area that Apply must
        // refuse.
        const float width = std::fabs(NumberFrom(in.Byte()));
        const float height = std::fabs(NumberFrom(in.Byte()));
        ApplyOver(Rect(left, top, left + width, top + height));
        break;
    }
    case 3:
        if (Member* member = ObjectFrom(in.Byte())) {
            GiveHint(*member, in);
        }
        break;
    case 4:
        if (Member* member = ObjectFrom(in.Byte())) {
            member->SetVisible(!member->Visible);
        }
        break;
    case 5: {
        // Between Applies, as the layouts allow: an object or a nested layout.
        const std::uint8_t which = in.Byte();
        if ((which & 1) != 0 && !Objects.empty()) {
            Objects[(which >> 1) % Objects.size()].reset();
        } else if (Nodes.size() > 1) {
            // Starts at 1 to spare the root, which later steps still use: with three nodes, 6
            // picks node 2.
            Nodes[1 + (which >> 1) % (Nodes.size() - 1)].Held.reset();
        }
        break;
    }
    case 6:
        if (Member* member = ObjectFrom(in.Byte())) {
            // Applies the root again, over the same area, once per Apply.
            member->OnAreaChange = [this] {
                if (Reapplies) {
                    // Cleared before the call, since the nested Apply may move this member again
                    // and would otherwise recurse without end.
                    Reapplies = false;
                    Nodes.front().Held->Apply(Applied);
                }
            };
        }
        break;
    default:
        CheckHint();
        break;
    }
    return FirstFailure.empty();
}

// Applies the root over the area and checks the result. A finite area must be accepted and any
// other refused with std::invalid_argument.
void Scenario::ApplyOver(const Rect& area)
{
    Layout& root = *Nodes.front().Held;
    const bool finite = IsFinite(area);
    std::vector<Layout::Placement> plan;
    if (finite) {
        // Planned before Apply, so that the two can be compared afterwards. Plan is given finite
        // areas only.
        root.Plan(area, plan);
    }
    for (const auto& object : Objects) {
        if (object != nullptr) {
            object->Moved = false;
        }
    }
    Applied = area;
    Reapplies = true;
    try {
        root.Apply(area);
        if (!finite) {
            Fail("Apply took the area " + Describe(area));
        }
    } catch (const std::invalid_argument&) {
        if (finite) {
            Fail("Apply refused the area " + Describe(area));
        }
        // Nothing was placed, so there is nothing more to check.
        return;
    }
    CheckPlaced(area);
    for (const Node& node : Nodes) {
        if (node.Held != nullptr) {
            node.Shape == Kind::Grid ? CheckGrid(node) : CheckLine(node);
        }
    }
    for (const Layout::Placement& placed : plan) {
        const Rect& now = placed.Object->Area();
        // Compared exactly, and after any nested Apply, so applying the same area twice must also
        // end where Plan said.
        if (now.Left != placed.Area.Left || now.Top != placed.Area.Top || now.Right != placed.Area.Right ||
            now.Bottom != placed.Area.Bottom) {
            Fail("Plan gave " + Describe(placed.Area) + ", Apply " + Describe(now));
        }
    }
}

void Scenario::CheckPlaced(const Rect& area)
{
    // The bound is the rounded area: with a right edge of 99.5, an object may reach 100.
    const Rect whole(WholeCoordinate(area.Left), WholeCoordinate(area.Top), WholeCoordinate(area.Right),
                     WholeCoordinate(area.Bottom));
    for (std::size_t index = 0; index < Objects.size(); ++index) {
        const Member* object = Objects[index].get();
        if (object == nullptr || !object->Moved) {
            continue;
        }
        const Rect& placed = object->Area();
        const std::string which = "object " + std::to_string(index) + " at " + Describe(placed);
        // Must come first: comparisons with NaN are false, so a NaN edge would pass the tests
        // below.
        if (!IsFinite(placed)) {
            Fail(which + ": an edge is not finite");
        } else if (placed.Right < placed.Left || placed.Bottom < placed.Top) {
            Fail(which + ": inverted");
        } else if (placed.Left < whole.Left || placed.Top < whole.Top || placed.Right > whole.Right ||
                   placed.Bottom > whole.Bottom) {
            Fail(which + ": outside the area " + Describe(whole));
        }
    }
}

// The shown objects of a row or a column follow one another along it.
void Scenario::CheckLine(const Node& node)
{
    const bool across = node.Shape == Kind::Row;
    const Member* before = nullptr;
    for (const Node::Entry& entry : node.Entries) {
        const Member* object = Objects[entry.Object].get();
        if (object == nullptr || !object->Moved || !object->Visible) {
            continue;
        }
        if (before != nullptr) {
            const float end = across ? before->Area().Right : before->Area().Bottom;
            const float start = across ? object->Area().Left : object->Area().Top;
            // Touching is allowed: after an end at 10, a start at 10 passes and one at 9 fails.
            if (start < end) {
                Fail("members overlap along a " + std::string(across ? "row" : "column") + ": " +
                     Describe(before->Area()) + " and " + Describe(object->Area()));
            }
        }
        // Comparing neighbours is enough, as CheckPlaced has already reported any inverted area.
        // Skipped objects leave this as it is, so the shown ones on either side are compared.
        before = object;
    }
}

// Shown objects of a grid in columns one before the other lie one before
// the other across, and likewise down for rows.
void Scenario::CheckGrid(const Node& node)
{
    // Goes through both orders of each pair, so testing for "before" alone suffices. An entry is
    // never before itself, its spans being at least 1.
    for (const Node::Entry& first : node.Entries) {
        for (const Node::Entry& second : node.Entries) {
            const Member* a = Objects[first.Object].get();
            const Member* b = Objects[second.Object].get();
            if (a == nullptr || b == nullptr || !a->Moved || !b->Moved || !a->Visible || !b->Visible) {
                continue;
            }
            // A member at column 0 with span 2 is before column 2 but not before column 1. Pairs
            // that share columns and rows are not judged.
            const bool columnsBefore = first.Column + first.ColumnSpan <= second.Column;
            const bool rowsBefore = first.Row + first.RowSpan <= second.Row;
            if ((columnsBefore && a->Area().Right > b->Area().Left) ||
                (rowsBefore && a->Area().Bottom > b->Area().Top)) {
                Fail("grid members in different cells overlap: " + Describe(a->Area()) + " and " + Describe(b->Area()));
            }
        }
    }
}

// The root's hint: in order, numbers, and finite but for the maximum.
void Scenario::CheckHint()
{
    const Layout& root = *Nodes.front().Held;
    const SizeHint hint = root.Hint();
    for (const auto& [minimum, preferred, maximum] :
         {std::array<float, 3>{hint.Minimum.Width, hint.Preferred.Width, hint.Maximum.Width},
          std::array<float, 3>{hint.Minimum.Height, hint.Preferred.Height, hint.Maximum.Height}}) {
        // An infinite maximum is fine, but NaN needs its own test because it would slip through
        // the comparisons.
        if (!std::isfinite(minimum) || !std::isfinite(preferred) || std::isnan(maximum) || minimum > preferred ||
            preferred > maximum) {
            Fail("the root's hint is out of order or not finite: " + std::to_string(minimum) + ", " +
                 std::to_string(preferred) + ", " + std::to_string(maximum));
        }
    }
    // Must be finite and not negative even though members may answer with infinity, NaN or a
    // negative height.
    const float height = root.HeightForWidth(hint.Preferred.Width);
    if (!std::isfinite(height) || height < 0) {
        Fail("HeightForWidth gave " + std::to_string(height));
    }
}

}  // namespace

// Returns an empty string when no check fails. Empty input reads as zeros, which build a row
// without members, and runs no step.
std::string CheckLayoutScenario(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    Scenario scenario;
    scenario.Build(in);
    // Stops after 64 steps, at the end of the input or at the first failure. A step cut short by
    // the end of the input reads zeros for the rest.
    for (int step = 0; step < 64 && !in.Done() && scenario.Step(in); ++step) {}
    return scenario.Failure();
}

}  // namespace mox::GUI::Testing
