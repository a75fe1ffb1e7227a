/*
 * Checks how objects in an application's tree are drawn, clipped, hit-tested, moved, laid out and
 * destroyed. The usual path is to build a small tree of probes, give some of them an OnDraw
 * callback, run a pass with Wait() and compare what it left behind: trace text, draw counters,
 * clip planes or pixels. Traces, plane records and counters accumulate, so a test takes or clears
 * what the setup produced before the step it measures. Tree shape and planes fix the drawing
 * order: a parent comes before its children, a higher plane before a lower one, and among equal
 * planes the newest object first. The hit test is expected to name the object drawn last at a
 * point.
 */
#include "support/ErrorCapture.h"
#include "support/OffscreenContext.h"
#include "support/Probe.h"
#include "support/TestBound.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Arrangement.h>
#include <gui/Button.h>
#include <gui/GraphicObject.h>
#include <gui/Trace.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <iostream>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Whether the pixel centre (x + 0.5, y + 0.5) lies inside the rectangle.
bool Covers(const Rect& r, int x, int y)
{
    // With whole-number edges a centre never falls on an edge, so the inclusive comparisons cannot
    // blur the result. Rect(10, 12, 30, 20) covers x = 10 (centre 10.5) to x = 29 (centre 29.5),
    // 20 columns, and not x = 30. An inverted rectangle covers nothing.
    const float cx = static_cast<float>(x) + 0.5f;
    const float cy = static_cast<float>(y) + 0.5f;
    return r.Left <= cx && cx <= r.Right && r.Top <= cy && cy <= r.Bottom;
}

class GraphicObjectTest : public TraceTest {
protected:
    // Objects in drawing order, each with the part of the window it shows.
    using Drawn = std::vector<std::pair<Probe*, Rect>>;

    // Each object fills all it may in a shade of its own: step, 2 step, ...
    static void Shade(const Drawn& drawn, int step)
    {
        // Counting from index + 1 keeps the first object apart from the background, which reads as
        // 0. The largest shade, step times the number of objects, must stay at or below 255, or
        // the cast to GLubyte wraps and no longer matches the expected shade: 40 * 4 = 160 and 30
        // * 7 = 210 both fit.
        for (std::size_t index = 0; index < drawn.size(); ++index) {
            const auto shade = static_cast<GLubyte>(step * static_cast<int>(index + 1));
            // The shade is captured by value because the callback runs later, during the pass,
            // when this loop's variables are gone.
            drawn[index].first->OnDraw = [shade] {
                glColor3ub(shade, 0, 0);
                // The fill is far larger than the 64 by 64 window, so clipping alone decides which
                // pixels take the shade.
                glRecti(-1000, -1000, 1000, 1000);
            };
        }
    }

    // Each pixel shows the last object of drawn that covers it, or nothing,
    // and the hit test at its centre finds that object.
    void ExpectEachPixelAndHit(const Drawn& drawn, int step)
    {
        // One read of the whole window serves all the comparisons, so the pass must have finished
        // before this is called.
        const std::vector<unsigned char> rows = Gl.ReadRows();
        int mismatches = 0;
        for (int y = 0; y < Gl.Height(); ++y) {
            for (int x = 0; x < Gl.Width(); ++x) {
                // drawn.size() stands for "no object". Later entries overwrite earlier ones, just
                // as later drawing paints over earlier drawing, so the search must run to the end
                // and not stop at the first match.
                std::size_t expected = drawn.size();
                for (std::size_t index = 0; index < drawn.size(); ++index) {
                    if (Covers(drawn[index].second, x, y)) {
                        expected = index;
                    }
                }
                // Four bytes per pixel, of which the first is the red that Shade sets. Pixel (3,
                // 2) in a window 64 wide starts at (2 * 64 + 3) * 4 = 524.
                const int shade = rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Gl.Width()) +
                                        static_cast<std::size_t>(x)) *
                                       4];
                const int expectedShade = expected == drawn.size() ? 0 : step * static_cast<int>(expected + 1);
                GraphicObject* const expectedHit = expected == drawn.size() ? nullptr : drawn[expected].first;
                GraphicObject* const hit = App.ObjectAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The count is the second operand, so it grows on mismatches alone. From the sixth
                // one on it still grows but prints nothing, which keeps the log short while the
                // final check shows the full total.
                if ((shade != expectedShade || hit != expectedHit) && ++mismatches <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): shade " << shade << ", expected "
                                  << expectedShade << (hit == expectedHit ? "" : "; the hit test disagrees");
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    // Declared before App, so the context exists when the application is built and is still there
    // when it is destroyed.
    OffscreenContext Gl{64, 64};
    Application App;
};

// Makes the probe record the four clip planes each time it is drawn.
void RecordPlanes(Probe& probe, std::vector<ClipPlaneState>& planes)
{
    // The vector is captured by reference and must outlive the last pass that draws the probe.
    // Four entries are appended per draw, so a test that runs several passes has to clear it
    // between them.
    probe.OnDraw = [&planes] {
        for (unsigned index = 0; index < 4; ++index) {
            planes.push_back(ReadClipPlane(index));
        }
    };
}

// The four planes are on and keep exactly the rectangle l, t, r, b.
void ExpectClippedTo(const std::vector<ClipPlaneState>& planes, double l, double t, double r, double b)
{
    // More or fewer than four entries means that the probe was not drawn exactly once since the
    // vector was last empty. The assertion also keeps the loop below inside the vector; it leaves
    // this helper only, and the calling test goes on.
    ASSERT_EQ(planes.size(), 4u);
    // A clip plane (a, b, c, d) keeps the points where a*x + b*y + c*z + d >= 0. For l = 10 and r
    // = 30 the first two keep x - 10 >= 0 and 30 - x >= 0, thus 10 <= x <= 30. For l = 0 the
    // expected -l is a negative zero, which still compares equal to zero.
    const std::array<double, 4> expected[4] = {{1, 0, 0, -l}, {-1, 0, 0, r}, {0, 1, 0, -t}, {0, -1, 0, b}};
    for (unsigned index = 0; index < 4; ++index) {
        EXPECT_TRUE(planes[index].Enabled) << "plane " << index;
        EXPECT_EQ(planes[index].Equation, expected[index]) << "plane " << index;
    }
}

TEST_F(GraphicObjectTest, ButtonOnApplicationTracesItsBaseTypeWhileBuiltAndItsOwnTypeWhenDrawn)
{
    Button button(App, Rect(100, 100, 200, 200), 0);
    // The lines are written while the base constructor runs, when the dynamic type of the object
    // is still GraphicObject. During the pass below the object is complete, so typeid gives
    // Button.
    EXPECT_EQ(TakeTrace(),
              Line("\nTypeConstrcutor : ", typeid(GraphicObject)) + Line("\nRegister : ", typeid(GraphicObject)) +
                  Line("\nObjectTypeAddElement=", typeid(GraphicObject)));
    App.Wait();
    EXPECT_EQ(TakeTrace(),
              Line("\nObjectTypeForEach=", typeid(Button)) + Line("\nCalling ", typeid(Button)) +
                  "\nDerived Draw Called");
}

TEST_F(GraphicObjectTest, PlainGraphicObjectDrawsWithTheBaseDraw)
{
    Rect where(0, 0, 10, 10);
    GraphicObject object(App, where, 0);
    // Drops the lines that the construction wrote, so that the comparison below sees those of the
    // pass alone.
    TakeTrace();
    App.Wait();
    EXPECT_EQ(TakeTrace(),
              Line("\nObjectTypeForEach=", typeid(GraphicObject)) + Line("\nCalling ", typeid(GraphicObject)) +
                  "\nBase Draw Called");
}

TEST_F(GraphicObjectTest, ChildIsTracedOnlyByTheRegistryAndDrawnAfterItsParent)
{
    Button parent(App, Rect(0, 0, 10, 10), 0);
    TakeTrace();
    Button child(Rect(2, 2, 4, 4), 0, parent);
    EXPECT_EQ(TakeTrace(), Line("\nObjectTypeAddElement=", typeid(GraphicObject)));

    std::vector<ClipPlaneState> planesWhileChildDraws;
    // The probe has plane 1 and the child button plane 0, so the probe is drawn between the parent
    // and the child, although it was added last. That is why its lines stand between the two
    // button texts below.
    Probe probe(Rect(5, 5, 6, 6), 1, parent);
    RecordPlanes(probe, planesWhileChildDraws);
    TakeTrace();
    App.Wait();
    const std::string button =
        Line("\nObjectTypeForEach=", typeid(Button)) + Line("\nCalling ", typeid(Button)) + "\nDerived Draw Called";
    const std::string probeLines = Line("\nObjectTypeForEach=", typeid(Probe)) + Line("\nCalling ", typeid(Probe));
    EXPECT_EQ(TakeTrace(), button + probeLines + button);
    // While the child draws, the planes are its own, built from its rectangle.
    ExpectClippedTo(planesWhileChildDraws, 5, 5, 6, 6);
}

TEST_F(GraphicObjectTest, DrawRunsBetweenTheFourPlanesOfTheRectangle)
{
    Probe probe(App, Rect(10, 20, 30, 40), 0);
    std::vector<ClipPlaneState> planes;
    RecordPlanes(probe, planes);
    App.Wait();

    ExpectClippedTo(planes, 10, 20, 30, 40);
    // The callback saw all four planes on; the pass has to switch them off again before it
    // returns.
    for (unsigned index = 0; index < 4; ++index) {
        EXPECT_FALSE(ReadClipPlane(index).Enabled) << "plane " << index << " after the pass";
    }
}

TEST_F(GraphicObjectTest, PassLeavesThePlanesOffWhateverTheHostHadSet)
{
    Button button(App, Rect(0, 0, 1, 1), 0);
    for (unsigned index = 0; index < 4; ++index) {
        // OpenGL defines GL_CLIP_PLANE0 + i as the name of plane i, which makes the loop valid.
        // The pass does not restore what the host had enabled: the planes are expected to be off
        // afterwards even though they were on before.
        glEnable(GL_CLIP_PLANE0 + index);
    }
    App.Wait();
    for (unsigned index = 0; index < 4; ++index) {
        EXPECT_FALSE(ReadClipPlane(index).Enabled) << "plane " << index;
    }
}

TEST_F(GraphicObjectTest, InvisibleObjectIsTracedButNeitherClippedNorDrawnNorItsSubtree)
{
    Probe hidden(App, Rect(0, 0, 10, 10), 0);
    Probe child(Rect(0, 0, 5, 5), 0, hidden);
    hidden.Visible = false;
    // The child's own flag is on, so if it is not drawn, that comes from its parent being
    // invisible.
    child.Visible = true;
    glDisable(GL_CLIP_PLANE0);
    TakeTrace();
    App.Wait();
    const bool planeTouched = ReadClipPlane(0).Enabled;
    // One pair of lines is that of the hidden object. The child adds none, so the pass does not
    // even visit it.
    EXPECT_EQ(TakeTrace(), Line("\nObjectTypeForEach=", typeid(Probe)) + Line("\nCalling ", typeid(Probe)));
    EXPECT_EQ(hidden.Draws, 0);
    EXPECT_EQ(child.Draws, 0);
    EXPECT_FALSE(planeTouched);
}

// The host's drawing after a failed pass must not be clipped to the object
// whose Draw threw, nor to its clipping ancestors.
TEST_F(GraphicObjectTest, ExceptionOutOfDrawLeavesThePassWithThePlanesOff)
{
    // Plane 0 puts this object after the viewport, which has plane 1. It would be reached after
    // the exception, so its count of 0 shows that the pass stopped there.
    Probe last(App, Rect(0, 0, 10, 10), 0);
    Probe viewport(App, Rect(0, 0, 10, 10), 1);
    Probe failing(Rect(2, 2, 5, 5), 0, viewport);
    Probe child(Rect(0, 0, 5, 5), 0, failing);
    viewport.SetClipsChildren(true);
    failing.OnDraw = [] { throw std::runtime_error("draw failed"); };

    EXPECT_THROW(App.Wait(), std::runtime_error);
    for (unsigned index = 0; index < 4; ++index) {
        EXPECT_FALSE(ReadClipPlane(index).Enabled) << "plane " << index;
    }
    EXPECT_EQ(child.Draws, 0);
    EXPECT_EQ(last.Draws, 0);
    // Pixel (0, 0) lies outside the failing object's rectangle, which starts at 2, and the last
    // pixel (63, 63) lies outside the viewport's as well. A plane left on from either object would
    // keep one of them dark.
    Gl.FillViewport();
    EXPECT_TRUE(Gl.IsLit(0, 0));
    EXPECT_TRUE(Gl.IsLit(Gl.Width() - 1, Gl.Height() - 1));

    // Without the throwing callback the same tree must draw normally, which shows that the aborted
    // pass left nothing behind that blocks the next one.
    failing.OnDraw = nullptr;
    App.Wait();
    EXPECT_EQ(child.Draws, 1) << "the next pass draws everything";
    EXPECT_EQ(last.Draws, 1);
}

TEST_F(GraphicObjectTest, ObjectBuiltDuringAPassIsDrawnInItOnlyIfItLandsAfterTheCurrentOne)
{
    std::vector<std::unique_ptr<Button>> built;
    Probe builder(App, Rect(0, 0, 1, 1), 5);
    builder.OnDraw = [&] {
        // The guard limits the building to the first pass. Without it the second pass would add
        // two more buttons while the trace is being measured.
        if (built.empty()) {
            built.push_back(std::make_unique<Button>(App, Rect(0, 0, 1, 1), 4));  // after the builder
            built.push_back(std::make_unique<Button>(App, Rect(0, 0, 1, 1), 9));  // before it
        }
    };
    TakeTrace();
    App.Wait();
    const std::string trace = TakeTrace();
    const std::string drawn = Line("\nObjectTypeForEach=", typeid(Button));
    // Equal first and last positions mean at most one occurrence. With no occurrence both would be
    // npos and also equal, so the next line has to rule that out.
    EXPECT_EQ(trace.find(drawn), trace.rfind(drawn)) << "exactly one new button is drawn:\n" << trace;
    EXPECT_NE(trace.find(drawn), std::string::npos);

    TakeTrace();
    App.Wait();
    const std::string second = TakeTrace();
    // Position 0 means that the second trace starts with a button, which must be the one on plane
    // 9: the builder on plane 5 comes before the button on plane 4.
    EXPECT_EQ(second.find(Line("\nObjectTypeForEach=", typeid(Button))), 0u) << "plane 9 comes first now";
}

TEST_F(GraphicObjectTest, DestroyedParentLeavesItsChildAliveAndUnreached)
{
    auto parent = std::make_unique<Probe>(App, Rect(0, 0, 1, 1), 0);
    Probe child(Rect(0, 0, 1, 1), 0, *parent);
    Probe sibling(App, Rect(0, 0, 1, 1), 0);
    App.Wait();
    ASSERT_EQ(child.Draws, 1);
    ASSERT_EQ(child.ParentObject(), parent.get());

    // The child refers to its parent, so this destruction has to clear that link and drop the
    // whole subtree from the pass. The child itself belongs to the test and lives on.
    parent.reset();
    TakeTrace();
    App.Wait();
    EXPECT_EQ(TakeTrace(), Line("\nObjectTypeForEach=", typeid(Probe)) + Line("\nCalling ", typeid(Probe)))
        << "only the sibling is left";
    EXPECT_EQ(child.Draws, 1);
    EXPECT_EQ(sibling.Draws, 2);
    EXPECT_TRUE(child.Visible);
    EXPECT_EQ(child.ParentObject(), nullptr);
}

TEST_F(GraphicObjectTest, SiblingsAreTheObjectsOfTheSameRegistryInDrawingOrder)
{
    auto parent = std::make_unique<Probe>(App, Rect(0, 0, 1, 1), 1);
    Probe top(App, Rect(0, 0, 1, 1), 0);
    Probe low(Rect(0, 0, 1, 1), 0, *parent);
    Probe high(Rect(0, 0, 1, 1), 2, *parent);
    const auto siblingsOf = [](const GraphicObject& object) {
        std::vector<const GraphicObject*> siblings;
        object.ForEachSibling([&](const GraphicObject* sibling) { siblings.push_back(sibling); });
        return siblings;
    };
    // The list contains the object it is asked of, with plane 2 before plane 0. Once the parent is
    // gone the child belongs to no registry, and its list lacks even itself.
    EXPECT_EQ(siblingsOf(low), (std::vector<const GraphicObject*>{&high, &low}));
    EXPECT_EQ(siblingsOf(top), (std::vector<const GraphicObject*>{parent.get(), &top}));
    parent.reset();
    EXPECT_EQ(siblingsOf(low), std::vector<const GraphicObject*>{}) << "detached";
    EXPECT_EQ(siblingsOf(top), std::vector<const GraphicObject*>{&top});
}

// Braced and const rectangles, as users write them, give the same objects
// and the same trace as a named mutable one.
TEST_F(GraphicObjectTest, ConstructorsTakeRectanglesWrittenInPlaceOrConst)
{
    const mox::GUI::Rectangle area(5, 6, 7, 8);
    GraphicObject top(App, {1, 2, 3, 4}, 0);
    GraphicObject child(area, 0, top);
    Button button(App, {10, 10, 90, 40}, 0);
    Button inner({20, 20, 30, 30}, 0, top);
    // In order: top writes three lines, child one, button three and inner one. Objects built on
    // the application trace their type and registration as well, while those built on a parent
    // leave just the line of the registry they are added to.
    EXPECT_EQ(TakeTrace(),
              Line("\nTypeConstrcutor : ", typeid(GraphicObject)) + Line("\nRegister : ", typeid(GraphicObject)) +
                  Line("\nObjectTypeAddElement=", typeid(GraphicObject)) +
                  Line("\nObjectTypeAddElement=", typeid(GraphicObject)) +
                  Line("\nTypeConstrcutor : ", typeid(GraphicObject)) + Line("\nRegister : ", typeid(GraphicObject)) +
                  Line("\nObjectTypeAddElement=", typeid(GraphicObject)) +
                  Line("\nObjectTypeAddElement=", typeid(GraphicObject)));
    const struct {
        const GraphicObject& object;
        std::array<float, 4> edges;  // left, top, right, bottom
    } cases[] = {{top, {1, 2, 3, 4}}, {child, {5, 6, 7, 8}}, {button, {10, 10, 90, 40}}, {inner, {20, 20, 30, 30}}};
    for (const auto& c : cases) {
        const Rect& got = c.object.Area();
        EXPECT_EQ((std::array<float, 4>{got.Left, got.Top, got.Right, got.Bottom}), c.edges);
    }
}

// App() reaches the application from anywhere in a tree, mutable, so that a
// widget's own code can exit or move the focus.
TEST_F(GraphicObjectTest, EveryObjectOfATreeReachesItsApplication)
{
    Probe top(App, Rect(0, 0, 10, 10), 0);
    Probe child(Rect(0, 0, 5, 5), 0, top);
    Probe grandchild(Rect(0, 0, 2, 2), 0, child);
    // The pointers are to const, yet App() must still give an application whose address equals
    // that of the mutable fixture member.
    for (const Probe* object : {&top, &child, &grandchild}) {
        EXPECT_EQ(&object->App(), &App);
    }
    // Exit() is called from inside a Draw, in the middle of the pass; the request has to be there
    // once Wait() has returned.
    grandchild.OnDraw = [&grandchild] { grandchild.App().Exit(); };
    App.Wait();
    EXPECT_TRUE(App.QuitRequested());
}

TEST_F(GraphicObjectTest, DestroyedObjectLeavesItsRegistryAndWritesNothing)
{
    std::string order;
    auto first = std::make_unique<Probe>(App, Rect(0, 0, 1, 1), 3);
    Probe second(App, Rect(0, 0, 1, 1), 2);
    auto child = std::make_unique<Probe>(Rect(0, 0, 1, 1), 0, second);
    Probe otherChild(Rect(0, 0, 1, 1), 1, second);
    second.OnDraw = [&] { order += "second "; };
    otherChild.OnDraw = [&] { order += "otherChild "; };
    TakeTrace();
    first.reset();
    child.reset();
    // Neither destruction may write a line, whether the object sat on the application or under a
    // parent.
    EXPECT_EQ(TakeTrace(), "");
    App.Wait();
    EXPECT_EQ(order, "second otherChild ");
}

// Every order of destroying an application, a top-level object, its child and
// the child's child: after each step, a pass draws exactly the objects whose
// chain up to the application is still whole, and nothing touches freed
// memory (the sanitizer build checks that).
TEST_F(GraphicObjectTest, ApplicationAndATreeCanBeDestroyedInAnyOrder)
{
    // The values double as indices into the arrays below. Slot App_ of objects stays empty, since
    // the application is held separately.
    enum Part { App_, Top, Child, Grandchild };
    // std::next_permutation visits all 24 orders only when it starts from the ascending one, which
    // the enum's values give here.
    std::array<Part, 4> order = {App_, Top, Child, Grandchild};
    do {
        auto app = std::make_unique<Application>();
        std::array<std::unique_ptr<Probe>, 4> objects;
        objects[Top] = std::make_unique<Probe>(*app, Rect(0, 0, 1, 1), 0);
        objects[Child] = std::make_unique<Probe>(Rect(0, 0, 1, 1), 0, *objects[Top]);
        objects[Grandchild] = std::make_unique<Probe>(Rect(0, 0, 1, 1), 0, *objects[Child]);
        std::array<int, 4> draws = {0, 0, 0, 0};
        for (const Part step : order) {
            if (step == App_) {
                app.reset();
            } else {
                objects[step].reset();
            }
            // Without an application there is no pass to run, so the remaining steps just destroy
            // objects. Those must cope with their application being gone already.
            if (!app) {
                continue;
            }
            app->Wait();
            // Going down from the top, the first missing object turns this false for everything
            // below it. If Child is destroyed first, Top is expected to gain a draw, while
            // Grandchild still exists but keeps its count.
            bool chainWhole = true;
            for (const Part part : {Top, Child, Grandchild}) {
                chainWhole = chainWhole && objects[part] != nullptr;
                draws[part] += chainWhole ? 1 : 0;
                if (objects[part]) {
                    EXPECT_EQ(objects[part]->Draws, draws[part]) << "part " << part << " after destroying part " << step
                                                                 << ", order " << ::testing::PrintToString(order);
                }
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(GraphicObjectTest, FillingTheViewportLightsOnlyTheRectangleAndAChildOutsideItsParentItsOwn)
{
    // The two rectangles do not touch and the parent does not clip its children. Each object fills
    // the whole viewport, so a plane of the parent still on during the child's draw would leave
    // the child's part dark.
    const Rect parentArea(10, 12, 30, 20);
    const Rect childArea(40, 44, 50, 60);
    Probe parent(App, parentArea, 0);
    Probe child(childArea, 0, parent);
    parent.OnDraw = [&] { Gl.FillViewport(); };
    child.OnDraw = [&] { Gl.FillViewport(); };
    App.Wait();

    const std::vector<unsigned char> rows = Gl.ReadRows();
    int mismatches = 0;
    for (int y = 0; y < Gl.Height(); ++y) {
        for (int x = 0; x < Gl.Width(); ++x) {
            const bool lit = rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Gl.Width()) +
                                   static_cast<std::size_t>(x)) *
                                  4] > 127;
            const bool expected = Covers(parentArea, x, y) || Covers(childArea, x, y);
            if (lit != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") lit=" << lit;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // These are the first pixel of the parent's rectangle and the last of the child's: right 50
    // and bottom 60 put the centre (49.5, 59.5) just inside. They check the corners through IsLit
    // as well as through the rows read above.
    EXPECT_TRUE(Gl.IsLit(10, 12));
    EXPECT_TRUE(Gl.IsLit(49, 59));
}

TEST_F(GraphicObjectTest, InvertedRectangleKeepsNothingVisibleButIsStillDrawn)
{
    // Left 30 and right 10 ask for x >= 30 and x <= 10 at once. No point meets both, so the object
    // fills nothing although its Draw still runs; the other probe does the same with y.
    Probe inverted(App, Rect(30, 10, 10, 30), 0);
    Probe upsideDown(App, Rect(10, 30, 30, 10), 0);
    inverted.OnDraw = [&] { Gl.FillViewport(); };
    upsideDown.OnDraw = [&] { Gl.FillViewport(); };
    App.Wait();

    const std::vector<unsigned char> rows = Gl.ReadRows();
    for (std::size_t pixel = 0; pixel < rows.size(); pixel += 4) {
        // An assertion rather than an expectation, so that a failure stops at the first lit pixel
        // instead of reporting up to 4096 of them.
        ASSERT_EQ(rows[pixel], 0) << "pixel " << pixel / 4 << " is lit";
    }
    EXPECT_EQ(inverted.Draws, 1);
    EXPECT_EQ(upsideDown.Draws, 1);
}

TEST_F(GraphicObjectTest, DefaultHintPrefersTheCurrentSizeFromNothingToUnbounded)
{
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    struct Case {
        Rect area;
        Size preferred;
    };
    // The preferred size is right - left by bottom - top, with a negative difference raised to 0:
    // 110 - 10 = 100 by 70 - 20 = 50, but 10 - 30 = -20 becomes 0. The fractional case uses values
    // that a float holds exactly, so comparing for equality is sound.
    const Case cases[] = {
        {Rect(10, 20, 110, 70), {100, 50}},
        {Rect(5.5F, 0, 6, 0.25F), {0.5F, 0.25F}},
        {Rect(30, 10, 10, 30), {0, 20}},
        {Rect(10, 30, 30, 10), {20, 0}},
    };
    for (const Case& c : cases) {
        Probe object(App, c.area, 0);
        EXPECT_EQ(object.Hint(), (SizeHint{{0, 0}, c.preferred, {unbounded, unbounded}}));
        EXPECT_FALSE(object.HasHeightForWidth());
        EXPECT_EQ(object.HeightForWidth(1), c.preferred.Height) << "whatever the width";
    }
}

TEST_F(GraphicObjectTest, RequestLayoutRaisesTheApplicationsFlagUntilTheHostClearsIt)
{
    Probe top(App, Rect(0, 0, 10, 10), 0);
    Probe child(Rect(0, 0, 5, 5), 0, top);
    TakeTrace();
    EXPECT_FALSE(App.NeedsLayout());

    // The request comes from a nested object and has to climb through its parent to the
    // application. The direct child of the application is tried next.
    child.RequestLayout();
    EXPECT_TRUE(App.NeedsLayout());
    App.ClearLayoutRequest();
    EXPECT_FALSE(App.NeedsLayout());
    top.RequestLayout();
    EXPECT_TRUE(App.NeedsLayout());
    App.ClearLayoutRequest();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(GraphicObjectTest, RequestLayoutFromAnObjectNoApplicationReachesDoesNothing)
{
    auto parent = std::make_unique<Probe>(App, Rect(0, 0, 10, 10), 0);
    Probe orphan(Rect(0, 0, 5, 5), 0, *parent);
    // There are two ways to lose the application: here a parent in between goes away while the
    // application lives on; below the application itself goes first.
    parent.reset();
    orphan.RequestLayout();
    EXPECT_FALSE(App.NeedsLayout());

    auto app = std::make_unique<Application>();
    Probe outlived(*app, Rect(0, 0, 5, 5), 0);
    app.reset();
    // No flag is left to look at. The point is that the call returns without touching the
    // destroyed application.
    outlived.RequestLayout();
}

// An arrangement that records the objects that told it they were going.
class ForgetLog : public Implementation::Arrangement {
public:
    // Keeps just the address. The object is being destroyed when it calls this, so the stored
    // pointers may be compared later but not dereferenced.
    void Forget(GraphicObject& object) override { Forgotten.push_back(&object); }

    std::vector<GraphicObject*> Forgotten;
};

TEST_F(GraphicObjectTest, DestroyedObjectTellsTheArrangementThatPlacesItAndNoOther)
{
    // Declared before the objects so that it outlives them, since they call it from their
    // destruction.
    ForgetLog log;
    auto placed = std::make_unique<Probe>(App, Rect(0, 0, 10, 10), 0);
    auto released = std::make_unique<Probe>(App, Rect(0, 0, 10, 10), 0);
    EXPECT_EQ(placed->Arranger(), nullptr);
    placed->SetArranger(&log);
    released->SetArranger(&log);
    // Clearing the arranger ends the relation, so the destruction of this object must not reach
    // the log.
    released->SetArranger(nullptr);
    EXPECT_EQ(placed->Arranger(), &log);

    // Taken now because get() gives null once the pointer has been reset.
    GraphicObject* const placedAddress = placed.get();
    released.reset();
    placed.reset();
    EXPECT_EQ(log.Forgotten, std::vector<GraphicObject*>{placedAddress});
}

// A child of type Base, made with Base's child constructor, that logs its name
// when drawn and shows its parent.
template <class Base>
class NamedChild : public Base {
public:
    NamedChild(std::string name, std::string& log, Rect pos, unsigned int plane, GraphicObject& parent)
        : Base(pos, plane, parent),
          Name(std::move(name)),
          Log(log)
    {
    }

    // Base is a template parameter, so the inherited member has to be named through this-> to be
    // found. The pointer is returned as const void*, as it serves for comparing addresses only.
    const void* ParentPointer() const { return this->Parent; }

protected:
    // Replaces the drawing of Base altogether, so a child adds its name and nothing else, whether
    // it is a Button or a plain object.
    void Draw() override { Log += Name; }

private:
    std::string Name;
    // A reference to one string that all the children share, which makes the string their drawing
    // order. It must outlive them.
    std::string& Log;
};

template <class Base>
std::unique_ptr<GraphicObject> AddNamedChild(const char* name, std::string& log, unsigned int plane,
                                             GraphicObject& parent)
{
    // The child is built as its full type, to read the parent pointer, and then returned as a
    // GraphicObject, so that children with different bases fit into one vector.
    auto child = std::make_unique<NamedChild<Base>>(name, log, Rect(0, 0, 1, 1), plane, parent);
    EXPECT_EQ(child->ParentPointer(), &parent) << name;
    return child;
}

TEST_F(GraphicObjectTest, ChildrenAreDrawnByPlaneWhateverOrderAndConstructorAddedThem)
{
    struct Child {
        const char* name;
        bool button;
        unsigned int plane;
    };
    struct Case {
        std::vector<Child> children;
        std::string drawn;
    };
    // In the second case the planes from high to low are g (UINT_MAX), b (4), e (3), then f and d
    // (both 2), a (1) and c (0). The tie goes to f, the later one. UINT_MAX must sort first;
    // compared as a signed number it would be -1 and come last.
    const Case cases[] = {
        {{{"a", true, 3}, {"b", false, 2}, {"c", true, 1}, {"d", false, 0}}, "abcd"},
        {{{"a", false, 1},
          {"b", true, 4},
          {"c", false, 0},
          {"d", true, 2},
          {"e", false, 3},
          {"f", true, 2},
          {"g", false, UINT_MAX}},
         "gbefdac"},
    };
    for (const Case& c : cases) {
        Application app;
        std::string log;
        Probe parent(app, Rect(0, 0, 10, 10), 0);
        std::vector<std::unique_ptr<GraphicObject>> children;
        for (const Child& child : c.children) {
            children.push_back(child.button ? AddNamedChild<Button>(child.name, log, child.plane, parent)
                                            : AddNamedChild<GraphicObject>(child.name, log, child.plane, parent));
        }
        app.Wait();
        EXPECT_EQ(log, c.drawn);
    }
}

TEST_F(GraphicObjectTest, SetAreaMovesTheObjectForHitTestingAtOnceAndForTheNextPassButNotItsChildren)
{
    Probe parent(App, Rect(0, 0, 10, 10), 0);
    Probe child(Rect(2, 2, 4, 4), 0, parent);
    std::vector<ClipPlaneState> planes;
    RecordPlanes(parent, planes);

    parent.SetArea(Rect(20, 30, 40, 50));

    EXPECT_EQ(parent.Area().Left, 20);
    EXPECT_EQ(parent.Area().Top, 30);
    EXPECT_EQ(parent.Area().Right, 40);
    EXPECT_EQ(parent.Area().Bottom, 50);
    // (5, 5) was inside the parent's old rectangle and is outside the child's. No pass has run
    // since the move, so the hit test has to use the new rectangle by itself. The left and top
    // edges count as inside, hence the hit at (20, 30).
    EXPECT_EQ(App.ObjectAt(5, 5), nullptr);
    EXPECT_EQ(App.ObjectAt(20, 30), &parent);
    EXPECT_EQ(App.ObjectAt(3, 3), &child) << "the child keeps its own rectangle";
    App.Wait();
    ExpectClippedTo(planes, 20, 30, 40, 50);
}

// Logs the area its hook finds, as a scroll area would place its contents.
class AreaWatcher : public GraphicObject {
public:
    using GraphicObject::GraphicObject;
    std::vector<float> Lefts;

protected:
    // Reads the area back instead of being given it, so a hook called before the new rectangle is
    // stored would log the old left edge, 0 instead of 5.
    void HandleAreaChange() override { Lefts.push_back(Area().Left); }
};

TEST_F(GraphicObjectTest, SetAreaTellsTheObjectOnceItsNewAreaIsSet)
{
    AreaWatcher object(App, Rect(0, 0, 10, 10), 0);
    EXPECT_EQ(object.Lefts, std::vector<float>{}) << "not at construction";
    object.SetArea(Rect(5, 0, 10, 10));
    // Setting the same rectangle again still calls the hook, which gives the second 5. The call
    // with a NaN throws and must not reach the hook, so the list stays at two.
    object.SetArea(Rect(5, 0, 10, 10));
    EXPECT_THROW(object.SetArea(Rect(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1)), std::invalid_argument);
    EXPECT_EQ(object.Lefts, (std::vector<float>{5, 5})) << "every SetArea that succeeds";
}

// A probe whose rectangle a test writes directly, as a derived class may.
class WrittenProbe : public Probe {
public:
    using Probe::Probe;
    // Goes round SetArea, so nothing is told of the change. The next SetArea therefore cannot rely
    // on what was known of the last rectangle.
    void Write(const Rect& area) { Position = area; }
};

// The rectangle an object has moves nothing, but asks for the redraw that a
// move asks for; one written directly since is a move, and so is a zero of
// the other sign.
TEST_F(GraphicObjectTest, SetAreaToTheRectangleAnObjectHasIsARedrawAndOneWrittenDirectlyAMove)
{
    struct Case {
        const char* Name;
        Rect Written;
        Rect Given;
    };
    const Rect area(0, 8, 20, 30);
    const Case cases[] = {
        {"the same", area, area},
        {"written directly, then given", Rect(30, 8, 50, 30), Rect(30, 8, 50, 30)},
        {"written directly, the old one given", Rect(30, 8, 50, 30), area},
        {"a negative zero", area, Rect(-0.0F, 8, 20, 30)},
    };
    for (const Case& c : cases) {
        Application app;
        app.TrackDamage();
        WrittenProbe object(app, area, 0);
        std::vector<ClipPlaneState> planes;
        RecordPlanes(object, planes);
        // The first pass and the TakeDamage after it use up what the construction left, so the
        // redraw and the damage seen later come from the SetArea under test.
        app.Wait();
        std::vector<Rect> damage;
        app.TakeDamage(damage);
        object.Write(c.Written);
        planes.clear();

        object.SetArea(c.Given);

        EXPECT_TRUE(app.NeedsRedraw()) << c.Name;
        app.TakeDamage(damage);
        // A single damage rectangle has to hold the whole given area; several that cover it
        // together would not pass.
        EXPECT_TRUE(std::any_of(damage.begin(), damage.end(),
                                [&](const Rect& stale) {
                                    return stale.Left <= c.Given.Left && stale.Top <= c.Given.Top &&
                                        stale.Right >= c.Given.Right && stale.Bottom >= c.Given.Bottom;
                                }))
            << c.Name << ": its area is stale";
        // Points one unit inside the left edge and one beyond the right. For the given area 0 to
        // 20 they are x = 1 and x = 21; for 30 to 50 they are 31 and 51. With y = 10 both are
        // between top 8 and bottom 30, so x alone decides.
        EXPECT_EQ(app.ObjectAt(c.Given.Left + 1, 10), &object) << c.Name;
        EXPECT_EQ(app.ObjectAt(c.Given.Right + 1, 10), nullptr) << c.Name;
        app.Wait();
        ExpectClippedTo(planes, c.Given.Left, c.Given.Top, c.Given.Right, c.Given.Bottom);
    }
}

TEST_F(GraphicObjectTest, SetAreaKeepsAnEmptyOrInvertedRectangleWhichHitsNothing)
{
    Probe object(App, Rect(0, 0, 10, 10), 0);
    std::vector<ClipPlaneState> planes;
    RecordPlanes(object, planes);
    // The first rectangle has no width, and even its own corner (5, 5) must not hit. The second is
    // inverted, and (5, 5) lies between its swapped edges, yet must not hit either. Both are still
    // drawn once, with planes that keep the edges as they were given.
    for (const Rect& area : {Rect(5, 5, 5, 8), Rect(8, 8, 2, 2)}) {
        planes.clear();
        object.SetArea(area);
        EXPECT_EQ(object.Area().Left, area.Left);
        EXPECT_EQ(object.Area().Right, area.Right);
        EXPECT_EQ(App.ObjectAt(5, 5), nullptr);
        EXPECT_EQ(App.ObjectAt(area.Left, area.Top), nullptr);
        App.Wait();
        ExpectClippedTo(planes, area.Left, area.Top, area.Right, area.Bottom);
    }
}

TEST_F(GraphicObjectTest, SetAreaWithACoordinateThatIsNotFiniteThrowsAndLeavesTheObjectAsItWas)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Probe object(App, Rect(1, 2, 3, 4), 0);
    std::vector<ClipPlaneState> planes;
    RecordPlanes(object, planes);
    for (const float bad : {nan, inf, -inf}) {
        for (int field = 0; field < 4; ++field) {
            // Built anew for each field, so exactly one coordinate is bad at a time. Three bad
            // values in four fields make twelve calls, all of which must throw and leave the old
            // rectangle in place.
            Rect area(0, 0, 10, 10);
            float* const fields[4] = {&area.Left, &area.Right, &area.Top, &area.Bottom};
            *fields[field] = bad;
            EXPECT_THROW(object.SetArea(area), std::invalid_argument) << "field " << field << ": " << bad;
        }
    }
    EXPECT_EQ(object.Area().Left, 1);
    EXPECT_EQ(object.Area().Top, 2);
    EXPECT_EQ(object.Area().Right, 3);
    EXPECT_EQ(object.Area().Bottom, 4);
    EXPECT_EQ(App.ObjectAt(1, 2), &object);
    App.Wait();
    ExpectClippedTo(planes, 1, 2, 3, 4);
}

// A clipping viewport with children partly outside it, one of which clips
// its own child too: every pixel has the colour of the last object whose
// rectangle, intersected with its clipping ancestors', holds the pixel's
// centre, and the hit test names that object there.
TEST_F(GraphicObjectTest, ClippingViewportShowsOnlyWhatLiesInsideItAndHitsAgree)
{
    const Rect viewportArea(8, 8, 40, 44);
    Probe viewport(App, viewportArea, 0);
    // What is left of a child is its rectangle cut by each clipping ancestor in turn. This one
    // becomes (20, 8, 40, 24) under the viewport (8, 8, 40, 44), and inRight, cut by that again,
    // (30, 16, 40, 24).
    Probe right(Rect(20, 2, 58, 24), 2, viewport);
    Probe inRight(Rect(30, 16, 50, 36), 0, right);
    Probe left(Rect(0, 30, 16, 62), 1, viewport);
    Probe outside(Rect(44, 44, 60, 60), 0, viewport);
    // This rectangle lies wholly inside the viewport, but its parent starts at x = 44, beyond the
    // right edge 40. A child goes unseen along with a parent that the clip removes, wherever its
    // own rectangle is.
    Probe underOutside(Rect(10, 10, 14, 14), 0, outside);
    viewport.SetClipsChildren(true);
    right.SetClipsChildren(true);
    // Drawing order, each with the part that the clipping leaves.
    const std::vector<std::pair<Probe*, Rect>> drawn = {{&viewport, viewportArea},
                                                        {&right, Rect(20, 8, 40, 24)},
                                                        {&inRight, Rect(30, 16, 40, 24)},
                                                        {&left, Rect(8, 30, 16, 44)}};
    Shade(drawn, 40);
    outside.OnDraw = [] { ADD_FAILURE() << "drawn outside the viewport"; };
    underOutside.OnDraw = [] { ADD_FAILURE() << "drawn under an object outside the viewport"; };
    App.Wait();

    ExpectEachPixelAndHit(drawn, 40);
}

// Left, top, right, bottom, for comparing rectangles.
std::array<float, 4> EdgesOf(const Rect& area)
{
    // As arrays, two rectangles can be compared in one EXPECT_EQ, which prints all four edges when
    // they differ.
    return {area.Left, area.Top, area.Right, area.Bottom};
}

// Content offsets, nested and under a clip: each object is drawn, and hit,
// where its rectangle appears (WindowArea), cut to its clipping ancestors
// there; its Area() stays. A non-clipping shifted object's children are hit
// outside it too; one moved out of the viewport is neither drawn nor hit.
TEST_F(GraphicObjectTest, ShiftedSubtreesAreDrawnAndHitWhereTheyAppearAtEveryPixel)
{
    // An object's offset moves its children and not itself, and nested offsets add up. Here beside
    // goes from (40, 0) to (50, 10). Under the viewport's (3, -5) and nested's (-4, 2), cornered
    // moves by (-1, -3) to (39, 42, 59, 57), of which the viewport leaves a strip from 39 to 40 by
    // 42 to 44.
    Probe sideways(App, Rect(44, 0, 64, 30), 1);
    Probe beside(Rect(40, 0, 50, 10), 0, sideways);
    Probe viewport(App, Rect(8, 8, 40, 44), 0);
    Probe row(Rect(0, 4, 30, 20), 2, viewport);
    Probe nested(Rect(10, 20, 50, 60), 1, viewport);
    Probe inNested(Rect(12, 30, 20, 40), 0, nested);
    Probe cornered(Rect(40, 45, 60, 60), 0, nested);
    // The viewport's offset brings it to (43, 45, 63, 55), past the viewport's right edge 40 and
    // bottom 44, so nothing of it remains.
    Probe gone(Rect(40, 50, 60, 60), 0, viewport);
    viewport.SetClipsChildren(true);
    viewport.SetContentOffset(3, -5);
    nested.SetContentOffset(-4, 2);
    sideways.SetContentOffset(10, 10);
    EXPECT_EQ(EdgesOf(row.Area()), EdgesOf(Rect(0, 4, 30, 20))) << "the offset moves no rectangle";

    // Drawing order, each where it appears and with what the clip leaves.
    struct Expected {
        Probe* Object;
        Rect Appears;
        Rect Shown;
    };
    const std::vector<Expected> drawn = {
        {&sideways, Rect(44, 0, 64, 30), Rect(44, 0, 64, 30)},  {&beside, Rect(50, 10, 60, 20), Rect(50, 10, 60, 20)},
        {&viewport, Rect(8, 8, 40, 44), Rect(8, 8, 40, 44)},    {&row, Rect(3, -1, 33, 15), Rect(8, 8, 33, 15)},
        {&nested, Rect(13, 15, 53, 55), Rect(13, 15, 40, 44)},  {&cornered, Rect(39, 42, 59, 57), Rect(39, 42, 40, 44)},
        {&inNested, Rect(11, 27, 19, 37), Rect(11, 27, 19, 37)}};
    Drawn shown;
    // Checks where each object appears and, in the same order, collects the visible parts that the
    // shades and the pixel check need.
    for (const Expected& object : drawn) {
        EXPECT_EQ(EdgesOf(object.Object->WindowArea()), EdgesOf(object.Appears));
        shown.emplace_back(object.Object, object.Shown);
    }
    Shade(shown, 30);
    gone.OnDraw = [] { ADD_FAILURE() << "drawn outside the viewport"; };
    App.Wait();

    ExpectEachPixelAndHit(shown, 30);
}

TEST_F(GraphicObjectTest, SetContentOffsetWithACoordinateThatIsNotFiniteThrowsAndKeepsTheOffset)
{
    Probe object(App, Rect(0, 0, 10, 10), 0);
    object.SetContentOffset(2, 3);
    for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(object.SetContentOffset(bad, 0), std::invalid_argument);
        // A valid X comes with a bad Y. Had X been stored before Y was checked, the offset would
        // now start with 0 and not with the 2 expected below.
        EXPECT_THROW(object.SetContentOffset(0, -bad), std::invalid_argument);
    }
    EXPECT_EQ(object.ContentOffset().X, 2);
    EXPECT_EQ(object.ContentOffset().Y, 3);
}

// Under a clip, a pass finds the children from an index of their
// rectangles that follows each SetArea in place: after random moves, and
// moves made by a Draw during the pass, each child is drawn exactly when
// its rectangle meets the clip where it is when the pass reaches it.
TEST_F(GraphicObjectTest, AClippedPassFollowsChildrenMovedInAndOutOfView)
{
    Probe viewport(App, Rect(0, 0, 40, 40), 0);
    viewport.SetClipsChildren(true);
    std::vector<std::unique_ptr<Probe>> children;
    // The children form a column of strips 10 high, from 0 to 2000. The viewport ends at 40, so at
    // first it shows just the first four.
    for (int child = 0; child < 200; ++child) {
        const auto top = static_cast<float>(10 * child);
        children.push_back(std::make_unique<Probe>(Rect(0, top, 20, top + 10), 0, viewport));
    }
    // Comparing plain areas is enough because no content offset is set here. A child that merely
    // touches the viewport's edge shares no area with it and counts as out of view.
    const auto inView = [&](const Probe& child) {
        return !Implementation::HasNoArea(Implementation::Intersection(child.Area(), viewport.Area()));
    };
    std::mt19937 random(25);
    std::uniform_int_distribution<std::size_t> any(0, children.size() - 1);
    // A strip is in view while its top lies between -10 and 40. That is 50 of the 500 units in
    // this range, about one move in ten, so children keep crossing the border both ways.
    std::uniform_real_distribution<float> top(-100, 400);
    for (int round = 0; round < 40; ++round) {
        for (int move = 0; move < 10; ++move) {
            const float to = top(random);
            children[any(random)]->SetArea(Rect(0, to, 20, to + 10));
        }
        // The first child drawn moves a child that comes later in the
        // pass (children are drawn newest first) into view, and another
        // out of it.
        Probe* first = nullptr;
        // All the children have the same plane, so walking from the newest to the oldest follows
        // the drawing order, and the first one in view is the first the pass will draw.
        for (auto child = children.rbegin(); child != children.rend() && first == nullptr; ++child) {
            first = inView(**child) ? child->get() : nullptr;
        }
        Probe& comesIn = *children[0];
        Probe& goesOut = *children[1];
        // The two moved children are the oldest and would be drawn last, so any other first child
        // runs its callback before the pass gets to them. If goesOut itself came first, it would
        // be drawn and then move away, and the check below would expect 0 draws of it.
        if (first != nullptr && first != &comesIn && first != &goesOut) {
            first->OnDraw = [&] {
                comesIn.SetArea(Rect(0, 5, 20, 15));
                goesOut.SetArea(Rect(0, 500, 20, 510));
            };
        }
        for (const auto& child : children) {
            child->Draws = 0;
        }
        App.Wait();
        // The callback belongs to this round. Left in place, it would move the two children again
        // whenever this child is drawn in a later one.
        if (first != nullptr) {
            first->OnDraw = nullptr;
        }
        for (std::size_t index = 0; index < children.size(); ++index) {
            // The view is worked out after the pass, from the rectangles as the callback left
            // them, which are also those the pass must have used for the moved children.
            ASSERT_EQ(children[index]->Draws, inView(*children[index]) ? 1 : 0)
                << "round " << round << ", child " << index;
        }
    }
}

// A child added after a pass is drawn by the next one, among a few children
// and among the many whose areas a clipping parent keeps in an index.
TEST_F(GraphicObjectTest, AChildAddedToAClippingParentAfterAPassIsDrawnByTheNext)
{
    for (const int siblings : {3, 40}) {
        Probe viewport(App, Rect(0, 0, 40, 40), 0);
        viewport.SetClipsChildren(true);
        std::vector<std::unique_ptr<Probe>> children;
        for (int child = 0; child < siblings; ++child) {
            const auto top = static_cast<float>(10 * child);
            children.push_back(std::make_unique<Probe>(Rect(20, top, 30, top + 10), 0, viewport));
        }
        // A pass before the addition lets the application prepare whatever it keeps for these
        // children, so the new one has to be worked into that.
        App.Wait();
        // The siblings start at x = 20 and this one ends at 15, so at (10, 10) there is nothing
        // but it and the viewport behind it.
        Probe added(Rect(5, 5, 15, 15), 0, viewport);
        App.Wait();
        EXPECT_EQ(added.Draws, 1) << "among " << siblings;
        EXPECT_EQ(App.ObjectAt(10, 10), &added) << "among " << siblings;
    }
}

// No point outside a clipping ancestor hits a descendant, whatever the
// descendant's own rectangle holds; the ancestor itself is hit where it is.
TEST_F(GraphicObjectTest, HitTestFindsNothingOfASubtreeOutsideItsClippingAncestors)
{
    Probe viewport(App, Rect(0, 0, 10, 10), 0);
    Probe wide(Rect(-20, -20, 30, 30), 1, viewport);
    Probe away(Rect(50, 50, 60, 60), 0, viewport);
    Probe underAway(Rect(0, 0, 5, 5), 0, away);
    Probe hidden(Rect(0, 0, 10, 10), 2, viewport);
    hidden.Visible = false;
    EXPECT_EQ(App.ObjectAt(25, 25), &wide) << "not clipping yet";
    // Away has plane 0 and is drawn after wide on plane 1; its child holds (2, 2) although away
    // itself does not, and wins. With clipping on, away lies outside the viewport and its subtree
    // drops out, so the same point finds wide.
    EXPECT_EQ(App.ObjectAt(2, 2), &underAway) << "not clipping yet";

    viewport.SetClipsChildren(true);
    EXPECT_EQ(App.ObjectAt(25, 25), nullptr);
    EXPECT_EQ(App.ObjectAt(55, 55), nullptr);
    EXPECT_EQ(App.ObjectAt(2, 2), &wide) << "the subtree of an object outside the viewport is not drawn";
    wide.Visible = false;
    // With wide hidden as well, hidden is the one child left that holds this point, and being
    // invisible it must be passed over in favour of the viewport.
    EXPECT_EQ(App.ObjectAt(2, 2), &viewport);
    EXPECT_EQ(App.ObjectAt(10, 5), nullptr) << "the right edge is outside";
}

// A layout leaves a hidden member no room: hiding and showing an object that
// a layout places asks for the layout again.
// Connect takes a name the object does not emit, which never fires, and
// says so once for each class and name in an application.
TEST_F(GraphicObjectTest, ConnectWarnsOnceOfANameTheObjectsClassDoesNotEmit)
{
    ErrorCapture errors;
    Button ok(App, Rect(0, 0, 10, 10), 0);
    Button other(App, Rect(0, 0, 10, 10), 0);
    Probe probe(App, Rect(0, 0, 10, 10), 0);
    struct Step {
        const char* what;
        GraphicObject& object;
        const char* name;
        bool warns;
    };
    // The steps build on each other and must keep their order. A warning is expected the first
    // time a class and name come together: "clicked" is silent on the second button, because the
    // first has used it up, but warns again on the probe.
    const Step steps[] = {
        {"a name the button emits", ok, Button::Clicked, false},
        {"Qt's spelling", ok, "clicked", true},
        {"the same again", ok, "clicked", false},
        {"on another button", other, "clicked", false},
        {"another name", other, "Click", true},
        {"on an object of another class", probe, "clicked", true},
        {"on an object that emits nothing", probe, Button::Clicked, true},
    };
    int calls = 0;
    for (const Step& step : steps) {
        step.object.Connect(step.name, [&calls] { ++calls; });
        const std::string warning = errors.Take();
        if (step.warns) {
            EXPECT_NE(warning.find(std::string("\"") + step.name + "\""), std::string::npos) << step.what << warning;
            EXPECT_NE(warning.find(&step.object == &probe ? "Probe" : "mox::GUI::Button"), std::string::npos)
                << step.what << warning;
        } else {
            EXPECT_EQ(warning, "") << step.what;
        }
    }
    ok.Emit("clicked");
    // The name was connected to this button twice, in the second and third steps. Each connection
    // counts, so one Emit makes two calls.
    EXPECT_EQ(calls, 2) << "connected all the same";

    Application second;
    Button elsewhere(second, Rect(0, 0, 10, 10), 0);
    elsewhere.Connect("clicked", [] {});
    EXPECT_NE(errors.Take(), "") << "each application warns of its own";
}

TEST_F(GraphicObjectTest, SetVisibleOnAPlacedObjectAsksForALayout)
{
    struct Placing : Implementation::Arrangement {
        // Does nothing, because an arranger that is not null is all the test needs.
        void Forget(GraphicObject&) override {}
    } layout;
    Probe placed(App, Rect(0, 0, 1, 1), 0);
    Probe free(App, Rect(0, 0, 1, 1), 0);
    placed.SetArranger(&layout);
    // Clears a request that the setup may have raised, so the flag below reflects the SetVisible
    // calls alone.
    App.ClearLayoutRequest();
    free.SetVisible(false);
    EXPECT_FALSE(App.NeedsLayout());
    placed.SetVisible(true);
    EXPECT_FALSE(App.NeedsLayout()) << "no change";
    placed.SetVisible(false);
    EXPECT_TRUE(App.NeedsLayout());
    App.ClearLayoutRequest();
    placed.SetVisible(true);
    EXPECT_TRUE(App.NeedsLayout());
    placed.SetArranger(nullptr);
}

// A chain of 200,000 levels, each object the only child of the one above:
// passes, hit tests and destruction in any order walk it without recursion,
// and destroying it costs time linear in its depth.
class DeepChainTest : public ::testing::Test {
protected:
    static constexpr std::size_t Levels = 200000;

    DeepChainTest()
    {
        AllowSeconds(60);
        // Tracing is switched off, because with 200,000 objects each construction and each visit
        // of a pass would write lines.
        SetTraceOutput(nullptr);
        Chain.push_back(std::make_unique<Probe>(App, Rect(0, 0, 10, 10), 0));
        for (std::size_t level = 1; level < Levels; ++level) {
            // The parent is the heap object that back() points to. Growing the vector moves the
            // pointers but not the objects, so the links between levels stay valid.
            Chain.push_back(std::make_unique<Probe>(Rect(0, 0, 10, 10), 0, *Chain.back()));
        }
    }
    // The trace output outlasts the fixture, so it goes back to std::cout for the tests that run
    // afterwards.
    ~DeepChainTest() override { SetTraceOutput(&std::cout); }

    // How many objects from the top are still linked to it, and the deepest of them.
    std::size_t AttachedLevels() const
    {
        // The first empty slot cuts off all below it: with Chain[3] destroyed, levels 0 to 2 count
        // and the result is 3. The loop indexes up to Levels, so Chain must still have all its
        // slots; objects have to be reset in place, not popped, before this is called.
        std::size_t levels = 0;
        while (levels < Levels && Chain[levels] != nullptr) {
            ++levels;
        }
        return levels;
    }

    // A pass draws exactly the levels still linked to the top, and the hit
    // test names the deepest of them.
    void ExpectPassAndHitTestReachTheAttachedLevels()
    {
        // Draw counters run on from pass to pass, so the check compares the gain over this one. A
        // destroyed level gets 0 here and is skipped below.
        std::vector<int> before(Levels, 0);
        for (std::size_t level = 0; level < Levels; ++level) {
            before[level] = Chain[level] ? Chain[level]->Draws : 0;
        }
        App.Wait();
        const std::size_t attached = AttachedLevels();
        for (std::size_t level = 0; level < Levels; ++level) {
            if (Chain[level]) {
                // Asserting stops at the first wrong level rather than reporting up to 200,000 of
                // them.
                ASSERT_EQ(Chain[level]->Draws - before[level], level < attached ? 1 : 0) << "level " << level;
            }
        }
        // All rectangles are the same and a child is drawn over its parent, so the deepest level
        // still linked lies on top at (5, 5).
        EXPECT_EQ(App.ObjectAt(5, 5), attached == 0 ? nullptr : Chain[attached - 1].get());
    }

    Application App;
    // Declared after App, so what remains of the chain is destroyed before the application.
    std::vector<std::unique_ptr<Probe>> Chain;
};

TEST_F(DeepChainTest, SurvivesAPassAndAHitTestThenDestructionDeepestFirst)
{
    ExpectPassAndHitTestReachTheAttachedLevels();
    while (!Chain.empty()) {
        // The last element has no child left when it goes, so each step removes the end of the
        // chain.
        Chain.pop_back();
    }
    App.Wait();
}

TEST_F(DeepChainTest, SurvivesDestructionTopFirstThenAPass)
{
    // Each object destroyed here is the top of what remains, and its child loses its parent just
    // before being destroyed in turn. The slots stay, empty, so the helper can still index them.
    for (std::unique_ptr<Probe>& object : Chain) {
        object.reset();
    }
    ExpectPassAndHitTestReachTheAttachedLevels();
}

TEST_F(DeepChainTest, SurvivesDestructionInAShuffledOrderBetweenPassesAndHitTests)
{
    std::vector<std::size_t> order(Levels);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The fixed seed makes a failure repeatable with the same standard library.
    std::shuffle(order.begin(), order.end(), std::mt19937(26));
    for (std::size_t step = 0; step < Levels; ++step) {
        Chain[order[step]].reset();
        // After step 10, eleven objects are gone and the levels above the smallest destroyed index
        // are still attached. At the halfway point loose pieces of the chain exist beside empty
        // slots, and none of them may be drawn or hit.
        if (step == 10 || step == Levels / 2) {
            ExpectPassAndHitTestReachTheAttachedLevels();
        }
    }
    ExpectPassAndHitTestReachTheAttachedLevels();
}

// The deepest object's Draw destroys the top of the chain: the pass ends
// there, and the rest of the chain is detached whole.
TEST_F(DeepChainTest, SurvivesItsTopDestroyedByTheDeepestDraw)
{
    // The callback runs while the pass is at the bottom of the chain, so the pass must cope with
    // its starting point vanishing as the Draw returns.
    Chain.back()->OnDraw = [this] { Chain.front().reset(); };
    App.Wait();
    EXPECT_EQ(Chain.back()->Draws, 1);
    EXPECT_EQ(App.ObjectAt(5, 5), nullptr);
    EXPECT_EQ(Chain[1]->ParentObject(), nullptr);
    // The front is already gone and the callback is no longer needed. The last pass finds nothing
    // attached to the application, so the deepest count stays at 1.
    Chain.back()->OnDraw = nullptr;
    App.Wait();
    EXPECT_EQ(Chain.back()->Draws, 1);
}

}  // namespace
}  // namespace mox::GUI::Testing
