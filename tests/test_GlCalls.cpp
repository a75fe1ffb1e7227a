// Records the clip-plane calls that the library makes, by wrapping the three
// OpenGL entry points at link time; every call still reaches the real library.
#include "support/OffscreenContext.h"
#include "support/Probe.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/DrawingPass.h>
#include <gui/Scene.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct GlCall {
    std::string Name;
    GLenum Plane;
    std::array<double, 4> Equation;

    bool operator==(const GlCall& other) const
    {
        return Name == other.Name && Plane == other.Plane && Equation == other.Equation;
    }
};

std::ostream& operator<<(std::ostream& out, const GlCall& call)
{
    out << call.Name << "(0x" << std::hex << call.Plane << std::dec;
    if (call.Name == "glClipPlane" || call.Name == "glTranslated") {
        out << ", {" << call.Equation[0] << ", " << call.Equation[1] << ", " << call.Equation[2] << ", "
            << call.Equation[3] << "}";
    }
    return out << ")";
}

std::vector<GlCall> Recorded;

}  // namespace

// The linker's --wrap names are reserved identifiers by design.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glClipPlane(GLenum plane, const GLdouble* equation);
void __real_glTranslated(GLdouble x, GLdouble y, GLdouble z);

void __wrap_glEnable(GLenum cap)
{
    Recorded.push_back({"glEnable", cap, {}});
    __real_glEnable(cap);
}

void __wrap_glDisable(GLenum cap)
{
    Recorded.push_back({"glDisable", cap, {}});
    __real_glDisable(cap);
}

void __wrap_glClipPlane(GLenum plane, const GLdouble* equation)
{
    Recorded.push_back({"glClipPlane", plane, {equation[0], equation[1], equation[2], equation[3]}});
    __real_glClipPlane(plane, equation);
}

void __wrap_glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    Recorded.push_back({"glTranslated", 0, {x, y, z, 0}});
    __real_glTranslated(x, y, z);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace mox::GUI::Testing {
namespace {

// The twelve calls that draw one visible object with the rectangle r.
std::vector<GlCall> CallsFor(const Rect& r)
{
    const double left = r.Left;
    const double right = r.Right;
    const double top = r.Top;
    const double bottom = r.Bottom;
    const std::array<double, 4> equations[4] = {
        {1, 0, 0, -left}, {-1, 0, 0, right}, {0, 1, 0, -top}, {0, -1, 0, bottom}};
    std::vector<GlCall> calls;
    for (GLenum index = 0; index < 4; ++index) {
        calls.push_back({"glEnable", GL_CLIP_PLANE0 + index, {}});
        calls.push_back({"glClipPlane", GL_CLIP_PLANE0 + index, equations[index]});
    }
    calls.push_back({"Draw", 0, {}});
    for (GLenum index = 0; index < 4; ++index) {
        calls.push_back({"glDisable", GL_CLIP_PLANE0 + index, {}});
    }
    return calls;
}

class GlCallsTest : public TraceTest {
protected:
    void SetUp() override
    {
        TraceTest::SetUp();
        Recorded.clear();
    }

    // A probe that marks its Draw in the recorded sequence.
    void Mark(Probe& probe)
    {
        probe.OnDraw = [] { Recorded.push_back({"Draw", 0, {}}); };
    }

    OffscreenContext Gl{8, 8};
    Application App;
};

TEST_F(GlCallsTest, TreeIsDrawnObjectByObjectEachBetweenItsOwnFourPlanes)
{
    const Rect topArea(1.5f, 2, 3, 4);
    const Rect childArea(-5, 6.25f, 7, 8);
    const Rect lowArea(0, 0, 100, 100);
    Probe low(App, lowArea, 0);
    Probe top(App, topArea, 1);
    Probe child(childArea, 0, top);
    Mark(low);
    Mark(top);
    Mark(child);
    Recorded.clear();

    App.Wait();

    std::vector<GlCall> expected;
    for (const Rect* area : {&topArea, &childArea, &lowArea}) {
        const std::vector<GlCall> calls = CallsFor(*area);
        expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(Recorded, expected);
}

TEST_F(GlCallsTest, InvisibleObjectMakesNoCall)
{
    Probe hidden(App, Rect(0, 0, 1, 1), 0);
    Probe child(Rect(0, 0, 1, 1), 0, hidden);
    Mark(hidden);
    Mark(child);
    hidden.Visible = false;
    Recorded.clear();

    App.Wait();

    EXPECT_TRUE(Recorded.empty()) << ::testing::PrintToString(Recorded);
}

TEST_F(GlCallsTest, ButtonMakesTwelveCallsAroundItsDraw)
{
    const Rect area(100, 100, 200, 200);
    Button button(App, area, 0);
    Recorded.clear();
    TakeTrace();

    App.Wait();

    std::vector<GlCall> expected = CallsFor(area);
    expected.erase(expected.begin() + 8);  // Button::Draw is not marked
    EXPECT_EQ(Recorded, expected);
    EXPECT_EQ(TakeTrace(),
              Line("\nObjectTypeForEach=", typeid(Button)) + Line("\nCalling ", typeid(Button)) +
                  "\nDerived Draw Called");
}

TEST_F(GlCallsTest, DrawThatThrowsHasItsPlanesDisabledBeforeThePassEnds)
{
    const Rect area(1, 2, 3, 4);
    Probe failing(App, area, 1);
    Probe notReached(App, area, 0);
    Mark(notReached);
    failing.OnDraw = [] {
        Recorded.push_back({"Draw", 0, {}});
        throw std::runtime_error("draw failed");
    };
    Recorded.clear();

    EXPECT_THROW(App.Wait(), std::runtime_error);

    EXPECT_EQ(Recorded, CallsFor(area));
}

// Objects built on the heap by name, so that a Draw can destroy any of them.
class DestroyedDuringAPassTest : public GlCallsTest {
protected:
    Probe& Top(const std::string& name, const Rect& area, unsigned plane)
    {
        return Keep(name, std::make_unique<Probe>(App, area, plane));
    }
    Probe& Child(const std::string& name, const Rect& area, unsigned plane, const std::string& parent)
    {
        return Keep(name, std::make_unique<Probe>(area, plane, *Objects.at(parent)));
    }
    // Makes the Draw of drawer mark itself and then destroy the victims.
    void DestroyOnDraw(const std::string& drawer, std::vector<std::string> victims)
    {
        Objects.at(drawer)->OnDraw = [this, victims = std::move(victims)] {
            Recorded.push_back({"Draw", 0, {}});
            // This closure may be among the victims: touch none of it after.
            auto& objects = Objects;
            const std::vector<std::string> doomed(victims.begin(), victims.end());
            for (const std::string& victim : doomed) {
                objects.erase(victim);
            }
        };
    }
    // The calls and trace of a pass that visits the objects given, in order.
    void ExpectPass(const std::vector<Rect>& visited)
    {
        std::string trace;
        for (std::size_t object = 0; object < visited.size(); ++object) {
            trace += Line("\nObjectTypeForEach=", typeid(Probe)) + Line("\nCalling ", typeid(Probe));
        }
        EXPECT_EQ(Recorded, CallsForEach(visited));
        EXPECT_EQ(TakeTrace(), trace);
    }
    static std::vector<GlCall> CallsForEach(const std::vector<Rect>& visited)
    {
        std::vector<GlCall> calls;
        for (const Rect& area : visited) {
            const std::vector<GlCall> one = CallsFor(area);
            calls.insert(calls.end(), one.begin(), one.end());
        }
        return calls;
    }
    void Pass()
    {
        Recorded.clear();
        TakeTrace();
        App.Wait();
    }

    const Rect A{0, 0, 1, 1};
    const Rect B{0, 0, 2, 2};
    const Rect C{0, 0, 3, 3};
    const Rect D{0, 0, 4, 4};

    std::map<std::string, std::unique_ptr<Probe>> Objects;

private:
    Probe& Keep(const std::string& name, std::unique_ptr<Probe> probe)
    {
        Mark(*probe);
        return *(Objects[name] = std::move(probe));
    }
};

TEST_F(DestroyedDuringAPassTest, ObjectDestroyedByItsOwnDrawHasItsPlanesOffAndItsChildrenUndrawn)
{
    Top("a", A, 2);
    Top("b", B, 1);
    Child("b's child", D, 0, "b");
    Top("c", C, 0);
    DestroyOnDraw("b", {"b"});
    Pass();
    ExpectPass({A, B, C});
    Pass();
    ExpectPass({A, C});
}

TEST_F(DestroyedDuringAPassTest, SiblingDestroyedBeforeItsTurnIsNotDrawnAndOneDrawnAlreadyIsLeftBehind)
{
    Top("a", A, 3);
    Top("b", B, 2);
    Top("c", C, 1);
    Top("d", D, 0);
    DestroyOnDraw("b", {"c", "a"});
    Pass();
    ExpectPass({A, B, D});
    Pass();
    ExpectPass({B, D});
}

TEST_F(DestroyedDuringAPassTest, ParentDestroyedByItsChildsDrawEndsTheWalkOfItsChildren)
{
    Top("parent", A, 1);
    Child("first", B, 1, "parent");
    Child("second", C, 0, "parent");
    Top("next", D, 0);
    DestroyOnDraw("first", {"parent"});
    Pass();
    ExpectPass({A, B, D});
    Pass();
    ExpectPass({D});
}

// The parent's destruction detaches the drawn object, whose own destruction
// then tells the pass nothing: the pass must not touch it, at any depth.
TEST_F(DestroyedDuringAPassTest, DrawThatDestroysItsParentAndThenItselfIsTheLastOfThatSubtree)
{
    for (const bool deep : {false, true}) {
        Top("parent", A, 1);
        if (deep) {
            Child("middle", C, 0, "parent");
        }
        Child("drawer", B, 1, deep ? "middle" : "parent");
        Top("next", D, 0);
        DestroyOnDraw("drawer", {"parent", "drawer"});
        Pass();
        ExpectPass(deep ? std::vector<Rect>{A, C, B, D} : std::vector<Rect>{A, B, D});
        Objects.clear();
    }
}

TEST_F(DestroyedDuringAPassTest, TopLevelObjectDestroyedFromAChildsDrawIsSkipped)
{
    Top("parent", A, 2);
    Child("child", B, 0, "parent");
    Top("victim", C, 1);
    Top("last", D, 0);
    DestroyOnDraw("child", {"victim"});
    Pass();
    ExpectPass({A, B, D});
    Pass();
    ExpectPass({A, B, D});
}

TEST_F(GlCallsTest, SetAreaGivesTheNextPassTheNewPlanes)
{
    const Rect moved(10, 20, 30, 40);
    Probe object(App, Rect(0, 0, 1, 1), 0);
    Mark(object);
    object.SetArea(moved);
    Recorded.clear();

    App.Wait();

    EXPECT_EQ(Recorded, CallsFor(moved));
}

// A Draw that moves objects: the one being drawn keeps its planes in this
// pass, an object drawn later in the pass has the new ones.
TEST_F(GlCallsTest, SetAreaDuringAPassTakesEffectFromTheNextObjectDrawn)
{
    const Rect first(0, 0, 1, 1);
    const Rect second(0, 0, 2, 2);
    const Rect firstMoved(5, 5, 6, 6);
    const Rect secondMoved(7, 7, 9, 9);
    Probe drawnFirst(App, first, 1);
    Probe drawnSecond(App, second, 0);
    Mark(drawnSecond);
    drawnFirst.OnDraw = [&] {
        Recorded.push_back({"Draw", 0, {}});
        drawnFirst.SetArea(firstMoved);
        drawnSecond.SetArea(secondMoved);
    };
    Recorded.clear();

    App.Wait();
    std::vector<GlCall> expected = CallsFor(first);
    const std::vector<GlCall> rest = CallsFor(secondMoved);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Recorded, expected);

    drawnFirst.OnDraw = [] { Recorded.push_back({"Draw", 0, {}}); };
    Recorded.clear();
    App.Wait();
    expected = CallsFor(firstMoved);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Recorded, expected);
}

// A viewport that clips its children, at (0, 0)-(100, 100), with objects
// partly inside it; each drawn object marks its Draw and is named in the trace.
class ClippingTest : public DestroyedDuringAPassTest {
protected:
    ClippingTest() { Top("viewport", Viewport, 0).SetClipsChildren(true); }

    const Rect Viewport{0, 0, 100, 100};
};

TEST_F(ClippingTest, DescendantsAreClippedToTheirRectangleIntersectedWithEveryClippingAncestor)
{
    Child("half out", Rect(50, -20, 150, 60), 1, "viewport").SetClipsChildren(true);
    Child("in both", Rect(80, 40, 120, 90), 0, "half out");
    Child("corner", Rect(-10, -10, 10, 10), 0, "viewport");
    Child("under a child that does not clip", Rect(5, 5, 200, 200), 0, "corner");
    Pass();
    ExpectPass({Viewport, Rect(50, 0, 100, 60), Rect(80, 40, 100, 60), Rect(0, 0, 10, 10), Rect(5, 5, 100, 100)});
}

// Not drawn, not traced, and neither is the subtree: here the grandchildren
// lie inside the viewport, under a child that does not.
TEST_F(ClippingTest, ObjectWithNoAreaLeftIsNotVisitedNorIsItsSubtree)
{
    Child("outside", Rect(120, 0, 130, 10), 3, "viewport");
    Child("inside, under the one outside", Rect(0, 0, 10, 10), 0, "outside");
    Child("sharing an edge", Rect(100, 0, 110, 100), 2, "viewport");
    Child("inside, under the one on the edge", Rect(0, 0, 10, 10), 0, "sharing an edge");
    Child("narrower", Rect(95, 0, 120, 100), 1, "viewport").SetClipsChildren(true);
    Child("outside the narrower one", Rect(10, 0, 95, 100), 0, "narrower");
    Child("inside", Rect(20, 20, 30, 30), 0, "viewport");
    Pass();
    ExpectPass({Viewport, Rect(95, 0, 100, 100), Rect(20, 20, 30, 30)});
}

TEST_F(ClippingTest, ViewportWithNoAreaDrawsItselfButNoneOfItsChildren)
{
    Child("inside", Rect(20, 20, 30, 30), 0, "viewport");
    Objects.at("viewport")->SetArea(Rect(10, 10, 10, 50));
    Pass();
    ExpectPass({Rect(10, 10, 10, 50)});
}

TEST_F(ClippingTest, MovingOrUnclippingAViewportDuringAPassClipsTheNextObjectAnew)
{
    const Rect child(0, 0, 80, 80);
    Probe& first = Child("first", child, 2, "viewport");
    Child("second", child, 1, "viewport");
    Child("third", child, 0, "viewport");
    Probe& viewport = *Objects.at("viewport");
    first.OnDraw = [&] {
        Recorded.push_back({"Draw", 0, {}});
        viewport.SetArea(Rect(0, 0, 50, 50));
    };
    Objects.at("second")->OnDraw = [&] {
        Recorded.push_back({"Draw", 0, {}});
        viewport.SetClipsChildren(false);
    };
    Pass();
    ExpectPass({Viewport, child, Rect(0, 0, 50, 50), child});
}

TEST_F(ClippingTest, ViewportMovedByItsOwnDrawClipsItsChildrenToTheNewRectangle)
{
    Probe& viewport = *Objects.at("viewport");
    Child("child", Rect(0, 0, 80, 80), 0, "viewport");
    viewport.OnDraw = [&] {
        Recorded.push_back({"Draw", 0, {}});
        viewport.SetArea(Rect(0, 0, 40, 60));
    };
    Pass();
    ExpectPass({Viewport, Rect(0, 0, 40, 60)});
}

TEST_F(ClippingTest, ClippingIsOptInAndCanBeTurnedOff)
{
    const Rect outside(120, 0, 130, 10);
    Child("outside", outside, 0, "viewport");
    Objects.at("viewport")->SetClipsChildren(false);
    EXPECT_FALSE(Objects.at("viewport")->ClipsChildren());
    Pass();
    ExpectPass({Viewport, outside});
}

// Many rows under a viewport: only those that meet it are visited, in the
// registry's order, whatever their rectangles, empty and inverted ones too.
TEST_F(ClippingTest, OfManyRowsOnlyThoseThatMeetTheViewportAreVisitedInRegistryOrder)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<float> coordinate(-60, 160);
    std::vector<std::pair<unsigned, Rect>> rows;
    for (int row = 0; row < 1000; ++row) {
        const Rect area(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
        const auto plane = static_cast<unsigned>(random() % 3);
        Child("row " + std::to_string(row), area, plane, "viewport");
        rows.emplace_back(plane, area);
    }
    // Larger planes first, the newest first among equal planes.
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Rect> expected = {Viewport};
    for (const auto& row : rows) {
        const Rect shown = Implementation::Intersection(Viewport, row.second);
        if (!Implementation::HasNoArea(shown)) {
            expected.push_back(shown);
        }
    }
    ASSERT_GT(expected.size(), 100u);
    ASSERT_LT(expected.size(), 900u);
    for (int pass = 0; pass < 2; ++pass) {
        Pass();
        ExpectPass(expected);
    }
}

// Rows that a Draw destroys, moves or adds during a pass over many rows:
// the rest of the pass follows the live registry from there.
TEST_F(ClippingTest, RowsChangedDuringAPassOverManyRowsAreDrawnAsTheyStand)
{
    const auto rowArea = [](int row) {
        const float top = 10 * static_cast<float>(row);
        return Rect(0, top, 50, top + 10);
    };
    std::vector<Probe*> rows;
    rows.reserve(100);
    for (int row = 0; row < 100; ++row) {
        rows.push_back(&Child("row " + std::to_string(row), rowArea(row), 0, "viewport"));
    }
    // Rows 9 to 0 are in view, drawn from row 9 down; row 5 changes others.
    rows[5]->OnDraw = [&] {
        Recorded.push_back({"Draw", 0, {}});
        Objects.erase("row 3");
        rows[2]->SetArea(Rect(0, 200, 50, 210));
        rows[1]->SetArea(Rect(0, 15, 50, 25));
        Child("new row after row 5", Rect(0, 0, 5, 5), 0, "row 5");
    };
    Pass();
    std::vector<Rect> expected = {Viewport};
    for (int row = 9; row >= 5; --row) {
        expected.push_back(rowArea(row));
    }
    expected.emplace_back(0, 0, 5, 5);
    expected.push_back(rowArea(4));
    expected.emplace_back(0, 15, 50, 25);
    expected.push_back(rowArea(0));
    EXPECT_EQ(Recorded, CallsForEach(expected));
}

// From the moment a Draw hides or destroys an ancestor, nothing more of its
// subtree is drawn; the pass goes on after it.
TEST_F(DestroyedDuringAPassTest, DrawThatHidesItsParentEndsTheRestOfThatSubtree)
{
    for (const bool throughSetVisible : {false, true}) {
        Probe& parent = Top("parent", A, 1);
        Probe& first = Child("first", B, 1, "parent");
        Child("second", C, 0, "parent");
        Child("under second", C, 0, "second");
        Top("next", D, 0);
        first.OnDraw = [&parent, throughSetVisible] {
            Recorded.push_back({"Draw", 0, {}});
            if (throughSetVisible) {
                parent.SetVisible(false);
            } else {
                parent.Visible = false;
            }
        };
        Pass();
        ExpectPass({A, B, D});
        Objects.clear();
    }
}

TEST_F(DestroyedDuringAPassTest, DrawThatHidesOrDestroysItsGrandparentEndsTheRestOfThatSubtree)
{
    for (const bool destroys : {false, true}) {
        Probe& grandparent = Top("grandparent", A, 1);
        Child("parent", B, 1, "grandparent");
        Probe& first = Child("first", C, 1, "parent");
        Child("second", D, 0, "parent");
        Child("uncle", D, 0, "grandparent");
        Top("next", A, 0);
        if (destroys) {
            DestroyOnDraw("first", {"grandparent"});
        } else {
            first.OnDraw = [&grandparent] {
                Recorded.push_back({"Draw", 0, {}});
                grandparent.SetVisible(false);
            };
        }
        Pass();
        ExpectPass({A, B, C, A});
        Objects.clear();
    }
}

// The translation a pass wraps around the children of an object with a
// content offset.
GlCall Translated(double x, double y)
{
    return {"glTranslated", 0, {x, y, 0, 0}};
}

void Append(std::vector<GlCall>& calls, const std::vector<GlCall>& more)
{
    calls.insert(calls.end(), more.begin(), more.end());
}

// Each shifted subtree is drawn between a translation by its offset and one
// back, with the planes of each object's own rectangle; under a clip, the
// planes of the clip moved into the children's coordinates. Offsets nest,
// and an object with no offset, or an offset put back to (0, 0), makes no
// call of its own.
TEST_F(GlCallsTest, AShiftedSubtreeIsDrawnBetweenTranslationsWithThePlanesOfItsOwnRectangles)
{
    const Rect outerArea(10, 10, 50, 50);
    const Rect innerArea(0, 0, 20, 20);
    const Rect deepArea(4, 12, 8, 16);
    Probe outer(App, outerArea, 0);
    Probe inner(innerArea, 0, outer);
    Probe deep(deepArea, 0, inner);
    for (Probe* probe : {&outer, &inner, &deep}) {
        Mark(*probe);
    }
    struct Case {
        const char* What;
        std::function<void()> Set;
        std::vector<GlCall> Expected;
    };
    const auto concatenated = [](std::initializer_list<std::vector<GlCall>> parts) {
        std::vector<GlCall> calls;
        for (const std::vector<GlCall>& part : parts) {
            Append(calls, part);
        }
        return calls;
    };
    const Case cases[] = {
        {"one offset", [&] { outer.SetContentOffset(5, -3); },
         concatenated(
             {CallsFor(outerArea), {Translated(5, -3)}, CallsFor(innerArea), CallsFor(deepArea), {Translated(-5, 3)}})},
        {"nested offsets", [&] { inner.SetContentOffset(2, 2); },
         concatenated({CallsFor(outerArea),
                       {Translated(5, -3)},
                       CallsFor(innerArea),
                       {Translated(2, 2)},
                       CallsFor(deepArea),
                       {Translated(-2, -2)},
                       {Translated(-5, 3)}})},
        {"under a clip",
         [&] {
             inner.SetContentOffset(0, 0);
             outer.SetClipsChildren(true);
         },
         // The clip (10, 10, 50, 50) moved by (-5, 3), cut to each rectangle.
         concatenated({CallsFor(outerArea),
                       {Translated(5, -3)},
                       CallsFor(Rect(5, 13, 20, 20)),
                       CallsFor(Rect(5, 13, 8, 16)),
                       {Translated(-5, 3)}})},
        {"back to none",
         [&] {
             outer.SetClipsChildren(false);
             outer.SetContentOffset(0, 0);
         },
         concatenated({CallsFor(outerArea), CallsFor(innerArea), CallsFor(deepArea)})},
    };
    for (const Case& c : cases) {
        c.Set();
        Recorded.clear();
        App.Wait();
        EXPECT_EQ(Recorded, c.Expected) << c.What;
    }
}

// A Draw that changes its parent's offset moves the siblings drawn after it
// by the change, and the walk moves back by the offset it ends with; a Draw
// that throws under an offset leaves the modelview as it found it.
TEST_F(GlCallsTest, AnOffsetChangedOrAThrowDuringAPassLeavesTheModelviewAsItFoundIt)
{
    const Rect parentArea(0, 0, 40, 40);
    const Rect firstArea(1, 1, 5, 5);
    const Rect secondArea(6, 6, 9, 9);
    Probe parent(App, parentArea, 0);
    Probe first(firstArea, 1, parent);
    Probe second(secondArea, 0, parent);
    parent.SetContentOffset(5, 0);
    Mark(parent);
    Mark(second);
    first.OnDraw = [&] {
        Recorded.push_back({"Draw", 0, {}});
        parent.SetContentOffset(8, 1);
    };
    Recorded.clear();
    App.Wait();
    std::vector<GlCall> expected = CallsFor(parentArea);
    expected.push_back(Translated(5, 0));
    Append(expected, CallsFor(firstArea));
    expected.push_back(Translated(3, 1));
    Append(expected, CallsFor(secondArea));
    expected.push_back(Translated(-8, -1));
    EXPECT_EQ(Recorded, expected);

    first.OnDraw = [] {
        Recorded.push_back({"Draw", 0, {}});
        throw std::runtime_error("draw failed");
    };
    Recorded.clear();
    EXPECT_THROW(App.Wait(), std::runtime_error);
    expected = CallsFor(parentArea);
    expected.push_back(Translated(8, 1));
    Append(expected, CallsFor(firstArea));
    expected.push_back(Translated(-8, -1));
    EXPECT_EQ(Recorded, expected);
}

// Random trees whose Draws act on them at random: they build, destroy (the
// drawn object too), hide and show, write Visible directly, move, make
// objects clip and stop, shift contents, and throw, and do the same to an ancestor of the
// drawn object. Each scene is drawn by the common case's loop and by the
// reference walk, step by step; the two must make the same Draws, OpenGL
// calls and trace. Scenes come in three shapes: any tree, deep chains (the
// loop keeps the levels of a chain to itself), and wide levels (a clip
// walks those of 32 children or more through their index).
enum class Shape { Any, Deep, Wide };

class RandomScene {
public:
    RandomScene(Application& app, unsigned seed, Shape shape) : App(app), Random(seed), Form(shape)
    {
        const unsigned count = 1 + Below(Form == Shape::Any ? 40 : 120);
        for (unsigned object = 0; object < count; ++object) {
            Add();
        }
        for (const auto& [id, object] : Objects) {
            object->SetClipsChildren(Below(5) == 0);
            object->Visible = Below(10) != 0;
            if (Below(6) == 0) {
                object->SetContentOffset(RandomShift(), RandomShift());
            }
        }
    }

    // What three passes recorded: the calls and Draws, then the trace.
    std::vector<GlCall> Draw(std::string& trace, const std::function<std::string()>& takeTrace)
    {
        Recorded.clear();
        for (int pass = 0; pass < 3; ++pass) {
            Actions = 0;
            try {
                App.Wait();
            } catch (const std::runtime_error&) {
                Recorded.push_back({"thrown", 0, {}});
            }
            trace += takeTrace();
        }
        return Recorded;
    }

private:
    unsigned Below(unsigned bound) { return static_cast<unsigned>(Random() % bound); }

    float RandomShift() { return static_cast<float>(Below(13)) - 6; }

    Rect RandomArea()
    {
        const auto left = static_cast<float>(Below(20));
        const auto top = static_cast<float>(Below(20));
        return {left, top, left + static_cast<float>(Below(12)), top + static_cast<float>(Below(12))};
    }

    Probe* Any()
    {
        if (Objects.empty()) {
            return nullptr;
        }
        return std::next(Objects.begin(), static_cast<std::ptrdiff_t>(Below(static_cast<unsigned>(Objects.size()))))
            ->second.get();
    }

    // The parent of a new object, null for a top-level one: any object; the
    // newest, to grow a chain; or one of the first few, to widen a level.
    Probe* ParentForNew()
    {
        if (Objects.empty() || Below(Form == Shape::Any ? 4 : 10) == 0) {
            return nullptr;
        }
        switch (Form) {
        case Shape::Deep:
            return Below(6) == 0 ? Any() : std::prev(Objects.end())->second.get();
        case Shape::Wide:
            return std::next(
                       Objects.begin(),
                       static_cast<std::ptrdiff_t>(Below(std::min<unsigned>(3, static_cast<unsigned>(Objects.size())))))
                ->second.get();
        default:
            return Any();
        }
    }

    // A new top-level object, or a child.
    void Add()
    {
        const unsigned plane = Below(4);
        Probe* parent = ParentForNew();
        std::unique_ptr<Probe> object = parent != nullptr ? std::make_unique<Probe>(RandomArea(), plane, *parent)
                                                          : std::make_unique<Probe>(App, RandomArea(), plane);
        const unsigned id = NextId++;
        object->OnDraw = [this, id] { Act(id); };
        Objects[id] = std::move(object);
    }

    // Any ancestor of the object, or null for a top-level one.
    Probe* AncestorOf(unsigned id)
    {
        // Bounded by the number of objects, should the chain ever close on itself.
        std::vector<GraphicObject*> ancestors;
        for (GraphicObject* up = Objects.at(id)->ParentObject(); up != nullptr && ancestors.size() <= Objects.size();
             up = up->ParentObject()) {
            ancestors.push_back(up);
        }
        if (ancestors.empty()) {
            return nullptr;
        }
        return static_cast<Probe*>(ancestors[Below(static_cast<unsigned>(ancestors.size()))]);
    }

    void Destroy(const Probe* object)
    {
        for (auto entry = Objects.begin(); entry != Objects.end(); ++entry) {
            if (entry->second.get() == object) {
                Objects.erase(entry);
                return;
            }
        }
    }

    // Once the drawn object may be gone, nothing of its closure is touched.
    void Act(unsigned id)
    {
        Recorded.push_back({"Draw", id, {}});
        if (++Actions > 12 || NextId > 400) {
            return;
        }
        const unsigned action = Below(22);
        Probe* other = action < 11 ? Any() : AncestorOf(id);
        if (other == nullptr) {
            return;
        }
        switch (action % 11) {
        case 0:
            // An ancestor's destruction detaches the drawn object first.
            if (action >= 11) {
                Destroy(other);
            }
            Objects.erase(id);
            break;
        case 1:
            if (action < 11) {
                Objects.erase(Objects.begin());
            } else {
                Destroy(other);
            }
            break;
        case 2:
            other->SetVisible(false);
            break;
        case 3:
            other->SetVisible(true);
            break;
        case 4:
            other->Visible = !other->Visible;
            break;
        case 5:
        case 6:
            Add();
            break;
        case 7:
            other->SetArea(RandomArea());
            break;
        case 8:
            other->SetClipsChildren(!other->ClipsChildren());
            break;
        case 9:
            other->SetContentOffset(RandomShift(), RandomShift());
            break;
        default:
            if (Below(3) == 0) {
                throw std::runtime_error("draw failed");
            }
            break;
        }
    }

    Application& App;
    std::mt19937 Random;
    Shape Form;
    std::map<unsigned, std::unique_ptr<Probe>> Objects;
    unsigned NextId = 0;
    int Actions = 0;
};

class PassDifferentialTest : public TraceTest {
protected:
    std::vector<GlCall> DrawScene(unsigned seed, Shape shape, std::string& trace, bool stepByStep)
    {
        Application app;
        Implementation::Scene::Of(app).Pass().UseStepByStepWalk(stepByStep);
        RandomScene scene(app, seed, shape);
        return scene.Draw(trace, [this] { return TakeTrace(); });
    }

    void ExpectBothWalksDrawTheSame(Shape shape)
    {
        for (unsigned seed = 0; seed < 400 && !HasFailure(); ++seed) {
            SCOPED_TRACE(seed);
            std::string trace;
            const std::vector<GlCall> calls = DrawScene(seed, shape, trace, false);
            std::string referenceTrace;
            const std::vector<GlCall> referenceCalls = DrawScene(seed, shape, referenceTrace, true);
            EXPECT_EQ(calls, referenceCalls);
            EXPECT_EQ(trace, referenceTrace);
        }
    }

    OffscreenContext Gl{8, 8};
};

TEST_F(PassDifferentialTest, TheCommonCasesLoopDrawsWhatTheStepByStepWalkDraws)
{
    ExpectBothWalksDrawTheSame(Shape::Any);
}

TEST_F(PassDifferentialTest, TheCommonCasesLoopDrawsWhatTheStepByStepWalkDrawsInDeepChains)
{
    ExpectBothWalksDrawTheSame(Shape::Deep);
}

TEST_F(PassDifferentialTest, TheCommonCasesLoopDrawsWhatTheStepByStepWalkDrawsInWideLevels)
{
    ExpectBothWalksDrawTheSame(Shape::Wide);
}

}  // namespace
}  // namespace mox::GUI::Testing
