// The slider's pointer, wheel and key input, its signal, and its lifetime
// through its own signal.
#include "support/OffscreenContext.h"
#include "support/WidgetTest.h"

#include <gui/Slider.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// A horizontal slider whose handle travels exactly 100 pixels, so that each
// pixel of a drag is one unit of its 0 to 100 range.
class SliderTest : public WidgetTest {
protected:
    SliderTest()
    {
        // Reads the value back from the slider during the signal, so Seen also shows that the new
        // value is already in place when the signal goes out.
        Values.Connect(Slider::ValueChanged, [this](void*) { Seen.push_back(Values.Value()); });
    }

    // Rounded to whole pixels, so that the slider's edges and the handle's positions at whole
    // values fall on whole pixels.
    static float Handle() { return std::round(Theme::Light().Font.LineHeight()); }
    // The handle's centre for the current value.
    float HandleX() const
    {
        // Moves with the value, so a test that needs the old place after a change must keep it in
        // a variable first.
        const Rectangle handle = Values.HandleArea();
        return (handle.Left + handle.Right) / 2;
    }
    std::vector<int> TakeSeen()
    {
        // Swapping empties Seen, so a later check sees just the signals sent since this call.
        std::vector<int> taken;
        taken.swap(Seen);
        return taken;
    }

    // The handle's own length is added to the 100 pixels because its left edge travels the width
    // less that length: from 10 at value 0 to 110 at value 100.
    Slider Values{App, {10, 20, 10 + 100 + Handle(), 40}, 0};
    std::vector<int> Seen;
};

TEST_F(SliderTest, StartsFromZeroToAHundredByOnesAndPagesOfTen)
{
    EXPECT_EQ(Values.Value(), 0);
    EXPECT_EQ(Values.Minimum(), 0);
    EXPECT_EQ(Values.Maximum(), 100);
    EXPECT_EQ(Values.Step(), 1);
    EXPECT_EQ(Values.PageStep(), 10);
    EXPECT_EQ(Values.Axis(), Orientation::Horizontal);
    const Rectangle handle = Values.HandleArea();
    EXPECT_EQ(handle.Left, 10);
    EXPECT_EQ(handle.Right, 10 + Handle());
    EXPECT_EQ(handle.Top, 20);
    EXPECT_EQ(handle.Bottom, 40);
}

TEST_F(SliderTest, KeysStepPageAndGoToTheEnds)
{
    struct Case {
        int key;
        int from;
        int to;
    };
    // The last rows of the table check the ends: 98 + 5 stops at 100 and 3 - 5 at 0. In the final
    // two the value is at the end already.
    const Case cases[] = {
        {Keys::Right, 50, 55},   {Keys::Up, 50, 55},       {Keys::Left, 50, 45},    {Keys::Down, 50, 45},
        {Keys::PageUp, 50, 70},  {Keys::PageDown, 50, 30}, {Keys::Home, 50, 0},     {Keys::End, 50, 100},
        {Keys::Right, 98, 100},  {Keys::Left, 3, 0},       {Keys::PageUp, 90, 100}, {Keys::PageDown, 5, 0},
        {Keys::Right, 100, 100}, {Keys::Home, 0, 0},
    };
    Values.SetStep(5);
    Values.SetPageStep(20);
    App.SetFocus(&Values);
    ASSERT_EQ(App.Focus(), &Values);
    for (const Case& c : cases) {
        // Setting the starting value sends a signal of its own, which has to be dropped before the
        // key is pressed.
        Values.SetValue(c.from);
        TakeSeen();
        // The key counts as handled even where the value cannot move, such as Right at 100, so it
        // does not go on to the parents.
        EXPECT_TRUE(App.KeyPressed(c.key, 0));
        EXPECT_EQ(Values.Value(), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(TakeSeen(), c.from == c.to ? std::vector<int>{} : std::vector<int>{c.to})
            << "one signal for each change, none without";
    }
    EXPECT_FALSE(App.KeyPressed(Keys::Enter, 0)) << "other keys go to the parents";
}

TEST_F(SliderTest, DraggingTheHandlePicksTheNearestValueOnTheStepGrid)
{
    struct Case {
        int step;
        float by;  // pixels from the handle's centre at 0
        int value;
    };
    // With step 7 the grid is 0, 7 and so on up to 98, and the maximum 100 can be picked too
    // although it is off the grid. 99.6 is nearer to 100; 99 lies midway and goes to 98; 95 is 3
    // from 98 and 4 from 91, and 94 the other way round.
    const Case cases[] = {
        {1, 70, 70},  {1, 70.4f, 70},  {1, 70.6f, 71}, {1, 250, 100}, {1, -30, 0}, {10, 34, 30},
        {10, 36, 40}, {7, 99.6f, 100}, {7, 99, 98},    {7, 95, 98},   {7, 94, 91},
    };
    for (const Case& c : cases) {
        // The value goes back to 0 before the handle's place is read, since the distances in the
        // table count from there.
        Values.SetValue(0);
        Values.SetStep(c.step);
        TakeSeen();
        const float start = HandleX();
        Drag(start, 30, start + c.by, 30);
        EXPECT_EQ(Values.Value(), c.value) << "step " << c.step << ", by " << c.by;
        EXPECT_FALSE(Values.IsDragged());
    }
}

TEST_F(SliderTest, TheDragKeepsWhereOnTheHandleItTookIt)
{
    Values.SetValue(40);
    TakeSeen();
    const float start = HandleX();
    // Pressed 5 pixels right of the centre. The move to 15 is therefore 10 pixels of travel and
    // gives 50; a handle that jumped its centre to the pointer would give 55.
    App.PointerPressed(start + 5, 30, PointerButtons::Left);
    EXPECT_TRUE(Values.IsDragged());
    EXPECT_EQ(Values.Value(), 40) << "taking the handle off centre moves nothing";
    // At 90 the pointer is well below the slider, which ends at 40; the drag goes on because the
    // press holds the pointer until the release.
    App.PointerMoved(start + 15, 90);
    EXPECT_EQ(Values.Value(), 50) << "and the pointer may leave the slider";
    App.PointerReleased(start + 15, 90, PointerButtons::Left);
    App.PointerMoved(start + 60, 30);
    EXPECT_EQ(Values.Value(), 50) << "a move after the release does not drag";
    // One signal in all: neither the press nor the move after the release sent any.
    EXPECT_EQ(TakeSeen(), (std::vector<int>{50}));
}

TEST_F(SliderTest, APressOnTheTrackMovesAPageTowardsIt)
{
    Values.SetValue(50);
    const float handle = HandleX();
    // Thirty pixels right of the centre is where 80 would be, but the press moves by one page of
    // 10, to 60, and does not jump to the pointer.
    Click(handle + 30, 30);
    EXPECT_EQ(Values.Value(), 60);
    // The handle has moved to 60, so its edge is read afresh; one pixel before it is already
    // track.
    Click(Values.HandleArea().Left - 1, 30);
    EXPECT_EQ(Values.Value(), 50);
    Click(10, 30);
    EXPECT_EQ(Values.Value(), 40);
    App.PointerPressed(handle, 30, PointerButtons::Right);
    App.PointerReleased(handle, 30, PointerButtons::Right);
    EXPECT_EQ(Values.Value(), 40) << "only the left button";
    EXPECT_EQ(App.Focus(), &Values) << "a press takes the focus";
}

// Three steps a notch, as Qt's three lines, or 1 % of the range when that is
// more; the fractions of a touchpad add up to whole steps.
TEST_F(SliderTest, TheWheelMovesThreeStepsPerNotchOrAHundredthOfTheRangeAndAddsUpFractions)
{
    struct Case {
        float dx, dy;
        int change;
    };
    struct Range {
        int maximum, step;
        std::vector<Case> turns;
    };
    // A notch of three steps of 2 moves 6. Half a notch is 1.5 steps: one is taken and the half
    // kept, so the next half notch makes two. For 1000 by 3, a hundredth is 10, more than three
    // steps: 3 1/3 steps a notch gives 9, 9 and then 12, once the thirds make a whole step.
    const Range ranges[] = {
        {100, 2, {{0, 1, 6}, {0, -1, -6}, {0, 3, 18}, {0, 0.5f, 2}, {0, 0.5f, 4}, {-1, 0, 6}, {1, 0, -6}}},
        {100, 1, {{0, 0.2f, 0}, {0, 0.2f, 1}, {0, 0.2f, 0}, {0, 0.4f, 2}}},
        {10000, 1, {{0, 1, 100}, {0, -2, -200}, {0, 0.25f, 25}}},
        {1000, 3, {{0, 1, 9}, {0, 1, 9}, {0, 1, 12}}},
    };
    // The wheel turns what lies under the pointer, so the pointer has to be over the slider first.
    App.PointerMoved(HandleX(), 30);
    for (const Range& range : ranges) {
        Values.SetRange(0, range.maximum);
        Values.SetStep(range.step);
        // Starting halfway leaves room both ways, so no turn in the table is cut short by an end.
        Values.SetValue(range.maximum / 2);
        for (const Case& c : range.turns) {
            const int before = Values.Value();
            EXPECT_TRUE(App.PointerScrolled(c.dx, c.dy));
            EXPECT_EQ(Values.Value() - before, c.change)
                << "0.." << range.maximum << " by " << range.step << ": " << c.dx << ", " << c.dy;
        }
    }
}

TEST_F(SliderTest, AWheelTurnStopsAtTheEndsWhateverItsSize)
{
    App.PointerMoved(HandleX(), 30);
    Values.SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Values.SetStep(std::numeric_limits<int>::max());
    // The order matters: the infinite turn and the one that is not a number come after the huge
    // turn down and must leave the value at the minimum. The turn after the loop shows that they
    // did not block later ones.
    for (const float turn : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        App.PointerScrolled(0, turn);
    }
    EXPECT_EQ(Values.Value(), std::numeric_limits<int>::min()) << "the huge turn down reached the minimum";
    App.PointerScrolled(0, 1e30f);
    EXPECT_EQ(Values.Value(), std::numeric_limits<int>::max());
}

TEST_F(SliderTest, AVerticalSliderHasItsMinimumAtTheBottom)
{
    Slider upright(App, {200, 10, 220, 10 + 100 + Handle()}, 0, Orientation::Vertical);
    const Rectangle handle = upright.HandleArea();
    EXPECT_EQ(handle.Bottom, 10 + 100 + Handle()) << "at 0, the handle sits at the bottom";
    const float y = (handle.Top + handle.Bottom) / 2;
    // Upwards is towards smaller y, so a drag by -30 pixels raises the value by 30.
    Drag(210, y, 210, y - 30);
    EXPECT_EQ(upright.Value(), 30);
    // The slider was not given the focus explicitly; the press that began the drag gave it.
    App.KeyPressed(Keys::Up, 0);
    EXPECT_EQ(upright.Value(), 31);
    Click(210, 12);
    EXPECT_EQ(upright.Value(), 41) << "a press above the handle pages up";
}

TEST_F(SliderTest, SetRangeClampsTheValueAndSetValueClampsToIt)
{
    Values.SetValue(80);
    TakeSeen();
    Values.SetRange(10, 50);
    EXPECT_EQ(Values.Value(), 50);
    Values.SetValue(-5);
    EXPECT_EQ(Values.Value(), 10);
    Values.SetRange(30, 20);
    EXPECT_EQ(Values.Maximum(), 30) << "a maximum below the minimum is raised to it";
    EXPECT_EQ(Values.Value(), 30);
    // One signal for each change so far: 50 and 30 came from SetRange moving the value into the
    // new range, 10 from SetValue being clamped.
    EXPECT_EQ(TakeSeen(), (std::vector<int>{50, 10, 30}));
    Values.SetStep(0);
    EXPECT_EQ(Values.Step(), 1);
    Values.SetRange(5, 5);
    // With equal ends there is no range to divide the handle's travel into, and a drag must still
    // give a defined value.
    Drag(HandleX(), 30, HandleX() + 50, 30);
    EXPECT_EQ(Values.Value(), 5) << "an empty range holds one value";
}

// The widest range and turns and coordinates beyond any number of steps:
// the handle sits where the value is, and nothing wraps or overflows.
TEST_F(SliderTest, TheWidestRangePlacesTheHandleAndMovesWithoutOverflow)
{
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    // The span of this range, 4294967295, does not fit an int, so a plain difference of the ends
    // would overflow.
    Values.SetRange(lowest, highest);
    Values.SetValue(highest);
    const Rectangle area = Values.Area();
    EXPECT_EQ(Values.HandleArea().Right, area.Right) << "at the maximum, the handle sits at the end";
    App.DrawGUI();
    Click(area.Left + 1, 30);
    EXPECT_EQ(Values.Value(), highest - 10) << "a press before the handle pages down";
    Values.SetValue(0);
    // The range has no exact middle at 0, and pixels are coarse beside it, hence the tolerance of
    // one pixel.
    EXPECT_NEAR((Values.HandleArea().Left + Values.HandleArea().Right) / 2, (area.Left + area.Right) / 2, 1);
    // Ends 50 pixels beyond the slider, where the position would stand for a value above the
    // largest int; it has to be clamped before it is converted.
    Drag(HandleX(), 30, area.Right + 50, 30);
    EXPECT_EQ(Values.Value(), highest);
    Drag(HandleX(), 30, area.Left - 50, 30);
    EXPECT_EQ(Values.Value(), lowest);
}

TEST_F(SliderTest, ATurnOrADragToNoNumberMovesNothingAndSpoilsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    App.PointerMoved(HandleX(), 30);
    Values.SetValue(50);
    App.PointerScrolled(nan, nan);
    EXPECT_EQ(Values.Value(), 50);
    // If the turn before had been added to the kept fractions, their sum would be no number from
    // then on and no later notch could move the value.
    App.PointerScrolled(0, 1);
    EXPECT_GT(Values.Value(), 50) << "a notch after it still moves";
    Values.SetValue(50);
    const float x = HandleX();
    App.PointerMoved(x, 30);
    App.PointerPressed(x, 30, PointerButtons::Left);
    ASSERT_TRUE(Values.IsDragged());
    App.PointerMoved(nan, 30);
    EXPECT_EQ(Values.Value(), 50) << "a drag to no number picks nothing";
    App.PointerMoved(x + 10, 30);
    // The 10 pixels count from the press, so the move to no number has not disturbed the place
    // where the handle was taken.
    EXPECT_EQ(Values.Value(), 60) << "and the drag goes on";
    App.PointerReleased(x + 10, 30, PointerButtons::Left);
}

TEST_F(SliderTest, ValueChangesAskForARedraw)
{
    // Drawing settles any redraw already asked for, so what the checks below see comes from
    // SetValue.
    App.DrawGUI();
    Values.SetValue(Values.Value());
    EXPECT_FALSE(App.NeedsRedraw()) << "no change, no redraw";
    Values.SetValue(3);
    EXPECT_TRUE(App.NeedsRedraw());
}

// The colour of a pixel of the offscreen framebuffer, rows from the top.
Colour PixelAt(const OffscreenContext& gl, const std::vector<unsigned char>& rows, float x, float y)
{
    // Four bytes a pixel, of which the first three are the colour. The casts drop the fraction of
    // a coordinate, so one halfway across a pixel still reads that pixel.
    const std::size_t offset =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(gl.Width()) + static_cast<std::size_t>(x)) * 4;
    return {rows[offset], rows[offset + 1], rows[offset + 2]};
}

TEST_F(SliderTest, DrawsTheFilledTrackTheHandleAndTheFocusFromTheTheme)
{
    OffscreenContext gl(200, 60);
    Values.SetValue(50);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        // The round before left the focus on the slider, and its frame would change what the plain
        // drawing is checked for.
        App.SetFocus(nullptr);
        App.DrawGUI();
        std::vector<unsigned char> rows = gl.ReadRows();
        const Rectangle handle = Values.HandleArea();
        EXPECT_EQ(PixelAt(gl, rows, HandleX(), 30), theme.Button) << "the handle's face";
        EXPECT_EQ(PixelAt(gl, rows, handle.Left, 30), theme.Frame) << "the handle's edge";
        EXPECT_EQ(PixelAt(gl, rows, handle.Left - 20, 30), theme.Highlight) << "the track up to the value";
        EXPECT_EQ(PixelAt(gl, rows, handle.Right + 20, 30), theme.Base) << "the track beyond it";
        // At 22 the point is inside the slider's area, which starts at 20, but above the track, so
        // the slider must leave the background as it was.
        EXPECT_EQ(PixelAt(gl, rows, handle.Right + 20, 22), (Colour{0, 0, 0})) << "nothing beside the track";

        App.SetFocus(&Values);
        App.PointerMoved(HandleX(), 30);
        App.DrawGUI();
        rows = gl.ReadRows();
        EXPECT_EQ(PixelAt(gl, rows, 11, 21), theme.FocusFrame) << "the focus frame";
        EXPECT_EQ(PixelAt(gl, rows, HandleX(), 30), Mix(theme.Button, theme.Highlight, 0.15f)) << "hovered";
        // Moved away so that neither the disabled drawing nor the next theme's first one has a
        // hovered handle.
        App.PointerMoved(0, 0);

        Values.SetEnabled(false);
        App.DrawGUI();
        rows = gl.ReadRows();
        EXPECT_EQ(PixelAt(gl, rows, HandleX(), 30), theme.Window) << "a disabled handle is flat";
        EXPECT_EQ(PixelAt(gl, rows, handle.Left - 20, 30), theme.DisabledText) << "and its track grey";
        Values.SetEnabled(true);
    }
}

TEST_F(SliderTest, ASliderDestroyedFromItsOwnSignalEndsItsInput)
{
    struct Case {
        const char* what;
        std::function<void(float handle)> act;
    };
    // Each input makes the value change partway through its own handling. In the drag, the release
    // arrives when the slider is already gone.
    const Case cases[] = {
        {"dragged", [this](float x) { Drag(x, 110, x + 40, 110); }},
        {"paged", [this](float x) { Click(x + 40, 110); }},
        {"keyed", [this](float) { Press(Keys::End); }},
        {"scrolled", [this](float) { App.PointerScrolled(0, 1); }},
    };
    for (const Case& c : cases) {
        auto doomed = std::make_unique<Slider>(App, Rectangle{0, 100, 100 + Handle(), 120}, 0);
        // Destroys the slider while it is sending its signal, so the code that sent it must not
        // touch a member afterwards.
        doomed->Connect(Slider::ValueChanged, [&doomed](void*) { doomed.reset(); });
        App.SetFocus(doomed.get());
        const Rectangle handle = doomed->HandleArea();
        // Worked out before the input, since the slider cannot be asked once its signal has been
        // sent.
        const float x = (handle.Left + handle.Right) / 2;
        // Moved down to the doomed slider's row.
        Values.SetArea({10, 200, 20, 210});
        App.PointerMoved(x, 110);
        c.act(x);
        EXPECT_EQ(doomed, nullptr) << c.what;
        // A grab or a focus left behind would point at the destroyed slider, and the next input
        // would go to it.
        EXPECT_EQ(App.PointerGrab(), nullptr) << c.what;
        EXPECT_EQ(App.Focus(), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
