#include "support/OffscreenContext.h"

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/PartialFrame.h>
#include <gui/Popup.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Rect = Implementation::Rectangle<float>;

constexpr std::array<float, 3> Background{0.1F, 0.2F, 0.3F};

// Fills its rectangle with its colour, blended when it is translucent, so
// that what lies below shows through; counts its Draws.
class Panel : public GraphicObject {
public:
    Panel(mox::GUI::Application& app, const Rect& area, unsigned plane) : GraphicObject(app, area, plane) {}
    Panel(const Rect& area, unsigned plane, GraphicObject& parent) : GraphicObject(area, plane, parent) {}
    Panel(mox::GUI::Application& app, PopupLayer layer) : GraphicObject(app, layer) {}

    void Recolour(std::array<unsigned char, 4> colour)
    {
        Colour = colour;
        RequestRedraw();
    }
    SizeHint Hint() const override { return {Size{0, 0}, Preferred, Size{1000, 1000}}; }

    Size Preferred{20, 12};
    int Draws = 0;

protected:
    void Draw() override
    {
        ++Draws;
        if (Colour[3] != 255) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glColor4ub(Colour[0], Colour[1], Colour[2], Colour[3]);
        glRecti(-10000, -10000, 10000, 10000);
        glDisable(GL_BLEND);
    }

private:
    std::array<unsigned char, 4> Colour{200, 120, 40, 255};
};

// An application drawn into an offscreen framebuffer of Pixels on a side,
// with a window of Units on a side over it.
class PartialFrameTest : public ::testing::Test {
protected:
    static constexpr int Pixels = 96;

    void SetUp() override
    {
        App.SetWindowArea({0, 0, Units, Units});
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, Units, Units, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // A partial frame over what the framebuffer holds, read back.
    std::vector<unsigned char> DrawChanges()
    {
        Frames.Draw({Pixels, Pixels, Units, Units, Background});
        return Gl.ReadRows();
    }
    // A whole frame, as Wait draws it, read back.
    std::vector<unsigned char> DrawWhole()
    {
        glClearColor(Background[0], Background[1], Background[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        App.Wait();
        return Gl.ReadRows();
    }
    // The first pixel where two frames differ, as text, or empty. NOTE:
    // llvmpipe blends a pixel by one of several paths, depending on how the
    // scissor and the primitive cover its block, whose roundings may differ
    // by one; a pixel left stale, or an object left out, differs by far more.
    static std::string FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        for (std::size_t at = 0; at < a.size() && a.size() == b.size(); ++at) {
            if (std::abs(a[at] - b[at]) > 1) {
                const std::size_t pixel = at / 4;
                return "pixel (" + std::to_string(pixel % Pixels) + ", " + std::to_string(pixel / Pixels) + ")";
            }
        }
        return a.size() == b.size() ? "" : "sizes";
    }

    OffscreenContext Gl{Pixels, Pixels};
    mox::GUI::Application App{mox::GUI::Application::WithoutTrace};
    PartialFrame Frames{App};
    // 1.5 pixels a unit: areas that do not fall on whole pixels.
    float Units = 64;
};

// Random changes of every kind a frame may follow: moves, hiding, showing,
// new looks, offsets, clips, objects built and destroyed, popups opened,
// moved and closed. After each, a partial frame drawn over the last one is,
// pixel for pixel, the whole frame.
TEST_F(PartialFrameTest, AfterAnyChangeAPartialFrameIsTheWholeFrame)
{
    std::mt19937 random(20240601);
    const auto coordinate = [&](std::mt19937::result_type most) {
        return static_cast<float>(random() % (most * 4U)) / 4;
    };
    const auto area = [&] {
        const float left = coordinate(60) - 4;
        const float top = coordinate(60) - 4;
        return Rect(left, top, left + coordinate(30), top + coordinate(30));
    };
    const auto colour = [&] {
        return std::array<unsigned char, 4>{static_cast<unsigned char>(random()), static_cast<unsigned char>(random()),
                                            static_cast<unsigned char>(random()),
                                            static_cast<unsigned char>(random() % 2 == 0 ? 255 : 128)};
    };
    std::vector<std::unique_ptr<Panel>> objects;
    const auto build = [&] {
        const unsigned plane = random() % 3;
        if (objects.empty() || random() % 3 == 0) {
            objects.push_back(std::make_unique<Panel>(App, area(), plane));
        } else {
            objects.push_back(std::make_unique<Panel>(area(), plane, *objects[random() % objects.size()]));
        }
        objects.back()->Recolour(colour());
    };
    for (int object = 0; object < 30; ++object) {
        build();
    }
    std::vector<std::unique_ptr<Panel>> popups;
    for (int popup = 0; popup < 3; ++popup) {
        popups.push_back(std::make_unique<Panel>(App, mox::GUI::PopupLayer{}));
        popups.back()->Recolour(colour());
    }
    DrawChanges();
    ASSERT_EQ(FirstDifference(DrawChanges(), DrawWhole()), "");

    for (int step = 0; step < 400; ++step) {
        Panel& object = *objects[random() % objects.size()];
        const unsigned change = random() % 10;
        switch (change) {
        case 0:
            object.SetArea(area());
            break;
        case 1:
            object.SetVisible(!object.Visible);
            break;
        case 2:
            object.Recolour(colour());
            break;
        case 3:
            object.SetContentOffset(coordinate(8) - 4, coordinate(8) - 4);
            break;
        case 4:
            object.SetClipsChildren(!object.ClipsChildren());
            break;
        case 5:
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(random() % objects.size()));
            build();
            break;
        case 6: {
            Panel& popup = *popups[random() % popups.size()];
            popup.Preferred = {coordinate(30) + 1, coordinate(30) + 1};
            PopupOptions options;
            options.Anchor = area();
            options.Passive = true;
            App.OpenPopup(popup, options);
            break;
        }
        case 7:
            App.ClosePopup(*popups[random() % popups.size()]);
            break;
        case 8:
            object.SetEnabled(random() % 2 == 0);
            break;
        default:
            popups[random() % popups.size()]->Recolour(colour());
            break;
        }
        const std::vector<unsigned char> partial = DrawChanges();
        ASSERT_EQ(FirstDifference(partial, DrawWhole()), "")
            << "after step " << step << ", a change of kind " << change;
    }
}

// A frame draws the objects that meet what changed, and no other: a change
// in one corner leaves the other corner's objects undrawn, and the
// children of a clipping object that is left out are not visited.
TEST_F(PartialFrameTest, AFrameDrawsOnlyTheObjectsThatMeetWhatChanged)
{
    Panel near(App, Rect(0, 0, 10, 10), 0);
    Panel far(App, Rect(40, 40, 60, 60), 0);
    Panel clipping(App, Rect(40, 0, 60, 20), 0);
    Panel clipped(Rect(40, 0, 50, 10), 0, clipping);
    Panel outside(Rect(0, 30, 10, 40), 0, far);
    clipping.SetClipsChildren(true);
    DrawChanges();
    for (Panel* object : {&near, &far, &clipping, &clipped, &outside}) {
        EXPECT_EQ(object->Draws, 1) << "the first frame is whole";
    }

    near.Recolour({1, 2, 3, 255});
    DrawChanges();
    EXPECT_EQ(near.Draws, 2);
    for (Panel* object : {&far, &clipping, &clipped, &outside}) {
        EXPECT_EQ(object->Draws, 1) << "far from the change";
    }

    // A child outside its parent: the parent is left out, the child drawn.
    outside.Recolour({4, 5, 6, 255});
    DrawChanges();
    EXPECT_EQ(outside.Draws, 2);
    EXPECT_EQ(far.Draws, 1);

    EXPECT_FALSE(App.NeedsRedraw()) << "a partial frame clears the request as a pass does";
    DrawChanges();
    EXPECT_EQ(near.Draws + far.Draws + clipping.Draws + clipped.Draws + outside.Draws, 7)
        << "nothing changed, nothing drawn";
}

// What changes while nothing tracks them is the whole window at the first
// frame; moves of hidden objects, or of objects their clipping ancestors
// hide, mark nothing.
TEST_F(PartialFrameTest, TheStaleAreasAreWhereChangesShow)
{
    Panel viewport(App, Rect(10, 10, 30, 30), 0);
    Panel row(Rect(10, 10, 30, 15), 0, viewport);
    Panel hidden(App, Rect(40, 40, 50, 50), 0);
    viewport.SetClipsChildren(true);
    hidden.SetVisible(false);
    std::vector<Rect> areas;
    App.TakeDamage(areas);
    ASSERT_EQ(areas.size(), 1U);
    EXPECT_EQ(areas[0].Right, Units) << "the whole window at first";

    hidden.SetArea(Rect(0, 0, 5, 5));
    row.SetArea(Rect(10, 40, 30, 45));
    App.TakeDamage(areas);
    EXPECT_TRUE(areas.size() == 1 && areas[0].Top == 10 && areas[0].Bottom == 15)
        << "only where the row was inside the viewport";

    viewport.SetContentOffset(0, -30);
    App.TakeDamage(areas);
    EXPECT_TRUE(areas.size() == 1 && areas[0].Left == 10 && areas[0].Bottom == 30) << "a scroll marks the viewport";
}

}  // namespace
}  // namespace mox::GUI::Testing
