// The hit test against a plain model of what a pass draws: random trees on
// random planes, moved, clipped, shifted, hidden and destroyed at random,
// tested at random points after every change, by the index and by the walk
// it stands in for.
#include "support/TestBound.h"

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/HitIndex.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Rect = Implementation::Rectangle<float>;

// One object as the model sees it; the model never reads the toolkit's state.
struct Modelled {
    // Null once destroyed. The entry itself stays in the list, so the indices held in Parent and
    // Born remain valid.
    std::unique_ptr<GraphicObject> Object;
    // Index of the parent in HitModel::Objects, kept even after that parent is destroyed; empty
    // for a top-level object.
    std::optional<std::size_t> Parent;
    bool TopLevel = false;
    unsigned Plane = 0;
    std::size_t Born = 0;
    // As the object reports it, copied back by Refresh after every step.
    Rect Area{0, 0, 0, 0};
    bool Clips = false;
    // Moves the children and all below them, not the object itself.
    float ShiftX = 0;
    float ShiftY = 0;
};

// Makes each random change on real objects while noting what it needs to work out the hit by
// itself. Step changes one thing, then ModelAt walks the noted tree in drawing order and gives the
// answer that the toolkit has to match.
class HitModel {
public:
    explicit HitModel(unsigned seed) : Random(seed) {}

    void Step()
    {
        const auto live = LiveObjects();
        // Out of 11: 0 to 3 build, 4 and 5 move, 6 toggles clipping, 7 toggles visibility, 8 and 9
        // destroy, 10 shifts the contents. With nothing alive it builds, so Pick never gets an
        // empty list.
        const unsigned choice = Random() % 11;
        if (live.empty() || choice < 4) {
            Build(live);
        } else if (choice < 6) {
            Objects[Pick(live)].Object->SetArea(RandomArea());
        } else if (choice == 6) {
            Modelled& object = Objects[Pick(live)];
            object.Clips = !object.Clips;
            object.Object->SetClipsChildren(object.Clips);
        } else if (choice == 10) {
            Modelled& object = Objects[Pick(live)];
            std::uniform_int_distribution<int> shift(-30, 30);
            object.ShiftX = Random() % 3 == 0 ? 0.0f : static_cast<float>(shift(Random));
            object.ShiftY = static_cast<float>(shift(Random));
            object.Object->SetContentOffset(object.ShiftX, object.ShiftY);
        } else if (choice == 7) {
            GraphicObject& object = *Objects[Pick(live)].Object;
            // Half through the setter, half written directly.
            if (Random() % 2 == 0) {
                object.SetVisible(!object.Visible);
            } else {
                // Visible is a public field, so a change may come without any call; the hit test
                // has to notice this one as well. The model reads the same field, so it needs no
                // note of its own.
                object.Visible = !object.Visible;
            }
        } else {
            // Only the picked object goes. Its children stay alive in Objects and can still be
            // picked, changed or given children, though no pass reaches them any more.
            Objects[Pick(live)].Object.reset();
        }
        Refresh();
    }

    // The object that the model's pass draws last at the point.
    GraphicObject* ModelAt(float x, float y) const
    {
        // Each object drawn at the point overwrites the one before, so what remains is the
        // topmost, or null where nothing is drawn.
        GraphicObject* hit = nullptr;
        for (const std::size_t top : ChildrenInPassOrder(std::nullopt)) {
            VisitInPassOrder(top, std::nullopt, 0, 0, x, y, hit);
        }
        return hit;
    }

    std::pair<float, float> RandomPoint()
    {
        // Reaches a little past the origin, where no corner is placed. A draw of 37.3 is doubled
        // to 74.6, rounded to 75 and halved to 37.5.
        std::uniform_real_distribution<float> spread(-10, 210);
        // Whole numbers and halves land on edges often.
        return {std::round(spread(Random) * 2) / 2, std::round(spread(Random) * 2) / 2};
    }

    // Declared before Objects and so destroyed after them, since the top-level objects are built
    // on it.
    Application App;

private:
    Rect RandomArea()
    {
        std::uniform_int_distribution<int> corner(0, 200);
        // Zero and negative extents are meant to occur: a left of 100 with an extent of -5 gives a
        // right of 95, a rectangle that holds no point but may still have children.
        std::uniform_int_distribution<int> extent(-5, 60);
        const auto left = static_cast<float>(corner(Random));
        const auto top = static_cast<float>(corner(Random));
        return {left, top, left + static_cast<float>(extent(Random)), top + static_cast<float>(extent(Random))};
    }

    void Build(const std::vector<std::size_t>& live)
    {
        Modelled object;
        object.Plane = static_cast<unsigned>(Random() % 3);
        object.Area = RandomArea();
        // Equals the index the entry gets from push_back below, so it is unique and grows with age
        // of the list.
        object.Born = Objects.size();
        if (live.empty() || Random() % 4 == 0) {
            object.TopLevel = true;
            object.Object = std::make_unique<GraphicObject>(App, object.Area, object.Plane);
        } else {
            const std::size_t parent = Pick(live);
            object.Parent = parent;
            object.Object = std::make_unique<GraphicObject>(object.Area, object.Plane, *Objects[parent].Object);
        }
        // Growing the vector moves the entries but not the objects on the heap, so children keep
        // valid references to their parents.
        Objects.push_back(std::move(object));
    }

    // Reads back the rectangles, which SetArea changed.
    void Refresh()
    {
        for (Modelled& object : Objects) {
            if (object.Object) {
                object.Area = object.Object->Area();
            }
        }
    }

    std::vector<std::size_t> LiveObjects() const
    {
        std::vector<std::size_t> live;
        for (std::size_t index = 0; index < Objects.size(); ++index) {
            if (Objects[index].Object) {
                live.push_back(index);
            }
        }
        return live;
    }

    // Needs a non-empty list, as it divides by its size. Returns an index into Objects, not a
    // position in live.
    std::size_t Pick(const std::vector<std::size_t>& live) { return live[Random() % live.size()]; }

    // Larger planes first, then the newer first; children of a destroyed
    // object are in no registry that a pass reaches.
    std::vector<std::size_t> ChildrenInPassOrder(std::optional<std::size_t> parent) const
    {
        std::vector<std::size_t> children;
        for (std::size_t index = 0; index < Objects.size(); ++index) {
            const Modelled& object = Objects[index];
            const bool child = parent ? object.Parent == parent : object.TopLevel;
            if (object.Object && child) {
                children.push_back(index);
            }
        }
        // Later means on top. Of one object on plane 2 and two on plane 0 born 3 and 5, the order
        // is plane 2, then 5, then 3, so 3 wins where all overlap. Born differs between entries,
        // so no ties are left to the unstable sort.
        std::sort(children.begin(), children.end(), [this](std::size_t a, std::size_t b) {
            const Modelled& first = Objects[a];
            const Modelled& second = Objects[b];
            return first.Plane != second.Plane ? first.Plane > second.Plane : first.Born > second.Born;
        });
        return children;
    }

    static bool Holds(const Rect& area, float x, float y)
    {
        // Left and top belong to the rectangle, right and bottom do not, so of two that share an
        // edge only one holds a point on it.
        return area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom;
    }

    static bool HasArea(const Rect& area) { return area.Left < area.Right && area.Top < area.Bottom; }

    static Rect Cut(const Rect& a, const Rect& b)
    {
        // Rectangles that do not meet give an inverted result, such as 30 to 20 for 0 to 20 and 30
        // to 50; HasArea then tells that nothing is left.
        return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
    }

    // In the host's coordinates throughout: each rectangle moved by the
    // offsets above it (dx, dy), the clip where it appears.
    void VisitInPassOrder(std::size_t index, const std::optional<Rect>& clip, float dx, float dy, float x, float y,
                          GraphicObject*& hit) const
    {
        const Modelled& object = Objects[index];
        const Rect appears(object.Area.Left + dx, object.Area.Top + dy, object.Area.Right + dx,
                           object.Area.Bottom + dy);
        // Leaves out the whole subtree, not just this object. An empty rectangle ends the walk
        // only under a clip; without one its children are still visited.
        if (!object.Object->Visible || (clip && !HasArea(Cut(*clip, appears)))) {
            return;
        }
        // The clip is tested too, because an object that is partly cut off still has its full
        // rectangle.
        if (Holds(appears, x, y) && (!clip || Holds(*clip, x, y))) {
            hit = object.Object.get();
        }
        std::optional<Rect> childClip = clip;
        if (object.Clips) {
            // Clips add up: a nested one can only narrow what the outer one left. With no outer
            // clip an empty rectangle becomes the clip, and then no child is drawn.
            childClip = clip ? Cut(*clip, appears) : appears;
        }
        for (const std::size_t child : ChildrenInPassOrder(index)) {
            // Offsets add up on the way down: under a shift of 10 and then one of 5, a grandchild
            // appears 15 further on.
            VisitInPassOrder(child, childClip, dx + object.ShiftX, dy + object.ShiftY, x, y, hit);
        }
    }

    std::mt19937 Random;
    std::vector<Modelled> Objects;
};

// Restores the output in its destructor, so a failed ASSERT that leaves the test early does not
// keep later tests silent.
struct SilencedTrace {
    SilencedTrace() { SetTraceOutput(nullptr); }
    ~SilencedTrace() { SetTraceOutput(&std::cout); }
};

TEST(HitIndexTest, AgreesWithAModelOfThePassUnderRandomChanges)
{
    AllowSeconds(60);
    const SilencedTrace silence;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // A fresh application and tree for each seed, so a failure can be repeated from its seed
        // alone, without the earlier ones.
        HitModel model(seed);
        for (int step = 0; step < 150; ++step) {
            model.Step();
            for (int probe = 0; probe < 20; ++probe) {
                const auto [x, y] = model.RandomPoint();
                GraphicObject* const expected = model.ModelAt(x, y);
                // Stops at the first mismatch, right after the change that caused it. In all 40 x
                // 150 x 20 = 120,000 points are tested, each by both ways of searching.
                ASSERT_EQ(model.App.ObjectAt(x, y), expected)
                    << "seed " << seed << ", step " << step << ", at " << x << ' ' << y;
                ASSERT_EQ(Implementation::HitIndexOf(model.App).WalkAt(x, y), expected)
                    << "the walk; seed " << seed << ", step " << step << ", at " << x << ' ' << y;
            }
        }
    }
}

// A clipping parent that grows on one side only shows its child there, and
// the hit test finds it where it is drawn.
TEST(HitIndexTest, AClippingParentGrownOnOneSideShowsItsChildThere)
{
    const SilencedTrace silence;
    struct Case {
        const char* side;
        Rect grown;
        float x, y;
    };
    // Each rectangle moves one edge out by 20 and keeps the other three; the point lies in the
    // strip gained, as x = -10 does between -20 and 0.
    const Case cases[] = {
        {"left", Rect(-20, 0, 20, 20), -10, 10},
        {"top", Rect(0, -20, 20, 20), 10, -10},
        {"right", Rect(0, 0, 40, 20), 30, 10},
        {"bottom", Rect(0, 0, 20, 40), 10, 30},
    };
    for (const Case& c : cases) {
        Application app;
        GraphicObject parent(app, Rect(0, 0, 20, 20), 0);
        // Reaches beyond the parent on every side, even after it has grown, so the clip alone
        // decides whether the child is hit.
        GraphicObject child(Rect(-30, -30, 50, 50), 0, parent);
        parent.SetClipsChildren(true);
        // Asking before the parent grows also makes the hit test work with the small clip first,
        // so an answer kept from then would show below.
        EXPECT_EQ(app.ObjectAt(c.x, c.y), nullptr) << c.side << ": outside the clip";
        parent.SetArea(c.grown);
        EXPECT_EQ(app.ObjectAt(c.x, c.y), &child) << c.side;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
