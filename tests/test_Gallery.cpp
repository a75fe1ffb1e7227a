// The gallery, used as a person would under a virtual X server by
// drive-gallery.sh. The test lays the gallery's page out offscreen, as the
// program does, to tell the driver where each widget is and which colour
// shows that each step took; then it checks the lines the program wrote
// and the pictures of each step and of the last frame.
#include "support/ChildProcess.h"
#include "support/OffscreenContext.h"
#include "support/ScreenSpots.h"

#include <common/Picture.h>
#include <gallery/Gallery.h>
#include <gui/ListView.h>
#include <gui/Look.h>
#include <gui/Menu.h>
#include <gui/MessageBox.h>
#include <gui/Theme.h>
#include <gui/Trace.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using examples::Picture;

// A spot inside a check box's or a radio button's caption.
Spot CaptionOf(const GraphicObject& widget)
{
    const Rectangle box = Look::IndicatorCaptionBox(Theme::Of(widget.App()), widget.Area());
    return {static_cast<int>(box.Left) + 10, Middle(box).Y};
}

// A spot of the indicator's inside, clear of a tick or a dot's edge.
Spot IndicatorOf(const GraphicObject& widget, bool centre)
{
    const Rectangle box = Look::IndicatorArea(Theme::Of(widget.App()), widget.Area());
    return centre ? Middle(box) : Spot{static_cast<int>(box.Left) + 2, static_cast<int>(box.Top) + 2};
}

// The gallery's page laid out offscreen, as the program lays it out.
class GalleryTest : public ::testing::Test {
protected:
    GalleryTest()
    {
        App.SetWindowArea({0, 0, gallery::Width, gallery::Height});
        Page.Page().Apply({0, 0, gallery::Width, gallery::Height});
    }
    ~GalleryTest() override { SetTraceOutput(&std::cout); }

    std::ostringstream Sink;
    // Silenced before the page is built, as the host silences it.
    bool Silenced = (SetTraceOutput(nullptr), true);
    Application App;
    gallery::Gallery Page{App, Sink};
    Theme Light = Theme::Light();
    Theme Dark = Theme::Dark();
};

// The spots and colours of every step, and what the steps lead to.
struct Plan {
    std::string Places;
    int SliderValue;
    long WheelScroll;
    long LastScroll;
    // Where the list stays at the window's new size, taller, at its end.
    long ResizedScroll;
    Spot Field, Ok, Remember, Large, Medium, ProgressShare, Thumb, DarkBox, MoreProbe;
    long SplitterSize;
};

// The page of the tab at index laid out at the window's size, as the
// program lays it out when the tab is chosen.
void ShowTab(gallery::Gallery& page, int index)
{
    page.Tabs.SetCurrentIndex(index);
    page.Page().Apply({0, 0, gallery::Width, gallery::Height});
}

// The spots of the "More" tab's steps: its tab, the spin boxes' buttons and
// field, and a spot of the spin box's face where "Basics" shows the name
// field.
void PlanMore(gallery::Gallery& page, const Theme& light, std::ostringstream& places, Plan& plan)
{
    const auto put = [&places](const char* name, Spot spot, const std::string& colour = "") {
        places << name << "=(" << spot.X << " " << spot.Y << (colour.empty() ? "" : " " + colour) << ")\n";
    };
    put("more_tab", Middle(page.Tabs.Tabs().TabArea(2)));
    ShowTab(page, 2);
    put("count_up", Middle(page.More.Count.UpButtonArea()));
    put("scale_up", Middle(page.More.Scale.UpButtonArea()));
    const Rectangle field = page.More.Count.Field().Area();
    put("count_field", {static_cast<int>(field.Left) + 6, Middle(field).Y});
    const Rectangle down = page.More.Count.DownButtonArea();
    plan.MoreProbe = {static_cast<int>(down.Left) + 3, static_cast<int>(down.Bottom) - 3};
    put("probe_more", plan.MoreProbe, Channels(light.Button));
    put("probe_basics", plan.MoreProbe, Channels(light.Base));

    // The splitter's handle dragged 40 pixels to the right, where it stays
    // hovered; the plot zoomed by the wheel at its middle; the legend hidden.
    const gallery::MorePage& more = page.More;
    const Rectangle handle = more.Panes.HandleArea(0);
    const Spot grip = Middle(handle);
    put("handle_from", grip);
    put("handle_to", {grip.X + 40, grip.Y});
    plan.SplitterSize = std::lround(more.Panes.Sizes()[0]) + 40;
    places << "splitter_size=" << plan.SplitterSize << "\n";
    put("probe_splitter", {grip.X + 40, grip.Y}, Channels(light.Highlight));
    put("plot_middle", Middle(more.Wave.DataArea()));
    put("legend_caption", CaptionOf(more.Legend));
    ShowTab(page, 0);
}

// The spots of the popups' steps, each popup opened offscreen where the
// program opens it, and closed again: the tooltip of OK, the menus, the
// combo box's list and the About box.
void PlanPopups(gallery::Gallery& page, const Theme& light, std::ostringstream& places)
{
    const auto put = [&places](const char* name, Spot spot, const std::string& colour = "") {
        places << name << "=(" << spot.X << " " << spot.Y << (colour.empty() ? "" : " " + colour) << ")\n";
    };
    const Spot ok = Middle(page.Ok.Area());
    put("probe_tooltip", {ok.X + 2 + 3, ok.Y + 20 + 3}, Channels(light.Text));

    gallery::Menus& menus = page.Menus;
    const auto title = [&menus](std::size_t index) { return Middle(menus.Bar.TitleArea(index)); };
    const auto frame = [](const Menu& menu) {
        return Spot{static_cast<int>(menu.Area().Left), static_cast<int>(menu.Area().Top) + 10};
    };
    put("file_title", title(0));
    menus.Bar.OpenMenu(0);
    put("probe_file", frame(menus.File), Channels(light.Frame));
    put("edit_title", title(1));
    menus.Bar.OpenMenu(1);
    put("probe_edit", frame(menus.Edit), Channels(light.Frame));
    put("view_title", title(2));
    menus.Bar.OpenMenu(2);
    put("theme_item", Middle(menus.View.ItemArea(0)));
    menus.View.SetCurrentItem(0);
    menus.View.Activate(0);
    const Rectangle submenu = menus.Theme.Area();
    put("probe_theme", {static_cast<int>(submenu.Right) - 1, static_cast<int>(submenu.Top) + 10},
        Channels(light.Frame));
    put("light_item", Middle(menus.Theme.ItemArea(0)));
    put("help_title", title(3));
    menus.Bar.OpenMenu(3);
    put("about_item", Middle(menus.Help.ItemArea(0)));
    menus.Help.Close();

    put("size_combo", Middle(page.Size.Area()));
    page.Size.ShowPopup();
    const ListView& list = *page.Size.PopupList();
    const Rectangle medium = list.RowArea(1);
    put("probe_size_list", {static_cast<int>(medium.Left) + 2, static_cast<int>(medium.Top) + 2},
        Channels(light.Highlight));
    put("size_large", Middle(list.RowArea(2)));
    page.Size.HidePopup();

    menus.AboutBox.Open();
    const Rectangle panel = menus.AboutBox.PanelArea();
    put("probe_about", {static_cast<int>(panel.Left), static_cast<int>(panel.Top) + 10}, Channels(light.Frame));
    menus.AboutBox.Done(MessageBox::Ok);
}

Plan MakePlan(gallery::Gallery& page, const Theme& light, const Theme& dark)
{
    Plan plan{};
    std::ostringstream places;
    const auto put = [&places](const char* name, Spot spot, const std::string& colour = "") {
        places << name << "=(" << spot.X << " " << spot.Y;
        if (!colour.empty()) {
            places << " " << colour;
        }
        places << ")\n";
    };
    const Spot corner{2, 2};
    put("probe_start", corner, Channels(light.Window));
    put("name_field", Middle(page.Name.Area()));
    plan.Field = Middle(page.Name.Area());
    const Rectangle ok = page.Ok.Area();
    plan.Ok = {static_cast<int>(ok.Left), static_cast<int>(ok.Top)};
    put("ok_button", Middle(ok));
    put("probe_ok", plan.Ok, Channels(light.FocusFrame));
    put("remember_caption", CaptionOf(page.Remember));
    plan.Remember = IndicatorOf(page.Remember, false);
    put("probe_remember", plan.Remember, Channels(light.Highlight));
    put("large_caption", CaptionOf(page.Large));
    plan.Large = IndicatorOf(page.Large, true);
    plan.Medium = IndicatorOf(page.Medium, true);
    put("probe_large", plan.Large, Channels(light.Highlight));

    // From the handle's middle, a fifth of the travel to the right: 50 to 70.
    const Rectangle handle = page.Amount.HandleArea();
    const Rectangle slider = page.Amount.Area();
    const float travel = (slider.Right - slider.Left) - (handle.Right - handle.Left);
    const Spot from = Middle(handle);
    const int by = static_cast<int>(std::lround(travel / 5));
    const float centre = (handle.Left + handle.Right) / 2;
    plan.SliderValue = static_cast<int>(std::lround(50 + (static_cast<float>(from.X + by) - centre) / travel * 100));
    put("slider_from", from);
    put("slider_to", {from.X + by, from.Y});
    places << "slider_value=" << plan.SliderValue << "\n";
    const Rectangle bar = page.Progress.Area();
    plan.ProgressShare = {static_cast<int>(bar.Left + (bar.Right - bar.Left) * 0.62f), static_cast<int>(bar.Top) + 3};
    put("probe_slider", plan.ProgressShare, Channels(light.Highlight));

    put("list_middle", Middle(page.List.Viewport()));
    plan.WheelScroll = std::lround(3 * std::round(light.Font.LineHeight()));
    places << "wheel_scroll=" << plan.WheelScroll << "\n";
    page.List.ScrollTo(0, static_cast<float>(plan.WheelScroll));
    const Rectangle thumb = page.List.VerticalBar().ThumbArea();
    const Rectangle track = page.List.VerticalBar().Area();
    put("thumb_from", Middle(thumb));
    put("thumb_to", {Middle(thumb).X, static_cast<int>(track.Bottom) + 10});
    plan.LastScroll = std::lround(page.List.MaximumScrollY());
    places << "last_scroll=" << plan.LastScroll << "\n";
    page.List.ScrollTo(0, page.List.MaximumScrollY());
    const Rectangle last = page.List.VerticalBar().ThumbArea();
    plan.Thumb = {Middle(last).X, static_cast<int>(last.Bottom) - 3};
    put("rest", corner);
    put("probe_list", plan.Thumb, Channels(light.Button));

    PlanMore(page, light, places, plan);
    PlanPopups(page, light, places);

    put("dark_caption", CaptionOf(page.Dark));
    put("probe_dark", corner, Channels(dark.Window));
    put("probe_resized", {797, 557}, Channels(dark.Window));
    page.Dark.App().SetTheme(dark);
    page.Page().Apply({0, 0, 800, 560});
    plan.DarkBox = IndicatorOf(page.Dark, false);
    plan.ResizedScroll = std::lround(page.List.ScrollY());
    plan.Places = places.str();
    return plan;
}

TEST_F(GalleryTest, EveryStepShowsAndTellsWhatItDid)
{
    const Plan plan = MakePlan(Page, Light, Dark);
    ASSERT_EQ(plan.SliderValue, 70) << "the drag is planned to end at 70";
    const std::string out = MOXGUI_TEST_OUTPUT_DIR;
    const std::string places = out + "/gallery-places.sh";
    std::ofstream(places) << plan.Places;
    const std::string shots = out + "/gallery-steps";
    ASSERT_EQ(RunProgram("/bin/mkdir", {"-p", shots}).ExitStatus, 0);
    const std::string screenshot = out + "/gallery.png";
    const std::string log = out + "/gallery.log";
    const RunResult run = RunProgram(MOXGUI_DRIVE_GALLERY, {MOXGUI_GALLERY_PATH, places, shots, screenshot, log});
    ASSERT_EQ(run.ExitStatus, 0) << "drive-gallery.sh failed; its messages are above";

    EXPECT_EQ(ReadLines(log),
              (std::vector<std::string>{
                  "layout 640x480",
                  "TextChanged h",
                  "TextChanged he",
                  "TextChanged hel",
                  "TextChanged hell",
                  "TextChanged hello",
                  "Clicked OK",
                  "Toggled Remember me 1",
                  "Toggled Medium 0",
                  "Toggled Large 1",
                  "ValueChanged 70",
                  "Scrolled " + std::to_string(plan.WheelScroll),
                  "Scrolled " + std::to_string(plan.LastScroll),
                  "CurrentChanged 2 More",
                  "ValueChanged Count 51",
                  "ValueChanged Scale 1.25",
                  "ValueChanged Count 7",
                  "ValueChanged Count 75",
                  "SplitterMoved " + std::to_string(plan.SplitterSize),
                  "ViewChanged Plot",
                  "Toggled Legend 0",
                  "CurrentChanged 0 Basics",
                  "Triggered Light",
                  "Triggered Cut",
                  "TextChanged ",
                  "Triggered Paste",
                  "TextChanged hello",
                  "Triggered Open…",
                  "CurrentChanged 2 Large",
                  "CurrentChanged 1 Medium",
                  "CurrentChanged 2 Large",
                  "Triggered About",
                  "Finished About OK",
                  "Triggered About",
                  "Finished About OK",
                  "Triggered About",
                  "Finished About OK",
                  "Toggled Dark theme 1",
                  "layout 800x560",
                  "Scrolled " + std::to_string(plan.ResizedScroll),
                  "Triggered Quit",
              }));

    // Each step's picture keeps what the steps before it did.
    const Picture afterOk = examples::ReadPng(shots + "/ok.png");
    bool typed = false;
    const Rectangle field = Page.Name.Area();
    for (int x = static_cast<int>(field.Left) + 2; x < static_cast<int>(field.Right) - 2; ++x) {
        typed = typed || ColourAt(afterOk, {x, plan.Field.Y}).Red < 100;
    }
    EXPECT_TRUE(typed) << "dark text in the field";
    const Picture afterLarge = examples::ReadPng(shots + "/large.png");
    EXPECT_EQ(ColourAt(afterLarge, plan.Remember), Light.Highlight) << "Remember me stays ticked";
    EXPECT_EQ(ColourAt(afterLarge, plan.Medium), Light.Base) << "Medium lost the choice";
    const Picture afterSlider = examples::ReadPng(shots + "/slider.png");
    EXPECT_EQ(ColourAt(afterSlider, plan.Large), Light.Highlight);
    EXPECT_EQ(ColourAt(afterSlider, plan.ProgressShare), Light.Highlight) << "the bar follows the slider";
    const Picture afterDark = examples::ReadPng(shots + "/dark.png");
    EXPECT_EQ(ColourAt(afterDark, plan.Remember), Dark.Highlight) << "every widget takes the dark theme";
    EXPECT_EQ(ColourAt(afterDark, plan.Large), Dark.Highlight);
    EXPECT_EQ(ColourAt(afterDark, plan.Thumb), Dark.Button);

    // The last frame, at the new size: the page fills it, and the check
    // box at the bottom moved with the layout.
    const Picture frame = examples::ReadPng(screenshot);
    ASSERT_EQ(frame.Width, 800);
    ASSERT_EQ(frame.Height, 560);
    EXPECT_EQ(ColourAt(frame, {797, 557}), Dark.Window);
    EXPECT_EQ(ColourAt(frame, plan.DarkBox), Dark.Highlight) << "Dark theme, ticked, where the layout put it";
}

// After a frame, nothing asks for another until something happens: an idle
// gallery costs its host nothing.
TEST_F(GalleryTest, AFrameLeavesNothingToRedrawUntilSomethingChanges)
{
    OffscreenContext gl(gallery::Width, gallery::Height);
    App.ClearLayoutRequest();
    App.DrawGUI();
    EXPECT_FALSE(App.NeedsRedraw());
    EXPECT_FALSE(App.NeedsLayout());
    App.FireTimers();
    EXPECT_FALSE(App.NeedsRedraw()) << "no timer of the page asks for a frame";
    Page.Amount.SetValue(60);
    EXPECT_TRUE(App.NeedsRedraw());
    EXPECT_EQ(Page.Progress.Value(), 60) << "the bar follows the slider";
    EXPECT_EQ(Page.Percent.Text(), "60%");
}

// The "More" tab's sine grows by a timer that runs only while the tab is
// shown, so that the other tabs leave an idle window idle.
TEST_F(GalleryTest, TheSineGrowsOnlyWhileItsTabIsShown)
{
    clock_t now = 0;
    App.SetTimeSource([&now] { return now; });
    const Implementation::PlotSeries& sine = Page.More.Wave.Series(Page.More.Sine);
    const std::size_t start = sine.Size();
    EXPECT_FALSE(App.TimeToNextTimer().has_value());
    ShowTab(Page, 2);
    ASSERT_TRUE(App.TimeToNextTimer().has_value());
    App.DrawGUI();
    now += gallery::SineTickMilliseconds;
    App.FireTimers();
    EXPECT_EQ(sine.Size(), start + gallery::SinePointsPerTick);
    EXPECT_TRUE(App.NeedsRedraw());
    const PlotRange view = Page.More.Wave.View();
    EXPECT_NEAR(view.XMax - view.XMin, 4, 1e-9) << "its last four turns scroll by";
    EXPECT_GE(view.XMax, sine.At(sine.Size() - 1).X);
    ShowTab(Page, 0);
    EXPECT_FALSE(App.TimeToNextTimer().has_value()) << "hidden, it costs nothing";
    now += 10L * gallery::SineTickMilliseconds;
    App.FireTimers();
    EXPECT_EQ(sine.Size(), start + gallery::SinePointsPerTick);
}

// The value label keeps the width of "100%": the slider, the bar and the
// label stay where they are whatever the value.
TEST_F(GalleryTest, TheSliderRowStaysStillAsTheValueChanges)
{
    const std::vector<Rectangle> start{Page.Amount.Area(), Page.Progress.Area(), Page.Percent.Area()};
    for (const int value : {0, 7, 100, 50}) {
        Page.Amount.SetValue(value);
        Page.Page().Apply({0, 0, gallery::Width, gallery::Height});
        const std::vector<Rectangle> now{Page.Amount.Area(), Page.Progress.Area(), Page.Percent.Area()};
        for (std::size_t index = 0; index < now.size(); ++index) {
            EXPECT_EQ(now[index].Left, start[index].Left) << value << "% member " << index;
            EXPECT_EQ(now[index].Right, start[index].Right) << value << "% member " << index;
        }
    }
}

// Tab stops once on the sizes, on the checked one, as in GTK.
TEST_F(GalleryTest, TabStopsOnceOnTheSizesOnTheCheckedOne)
{
    const unsigned shift = Modifiers::Shift;
    struct Step {
        unsigned modifiers;
        const GraphicObject* focus;
        const char* what;
    };
    const Step steps[] = {
        {0, &Page.Medium, "the checked size"},
        {0, &Page.Amount, "past Large"},
        {shift, &Page.Medium, "back to the checked size"},
        {shift, &Page.Remember, "past Small"},
    };
    App.SetFocus(&Page.Remember);
    for (const Step& step : steps) {
        App.KeyPressed(Keys::Tab, step.modifiers);
        EXPECT_EQ(App.Focus(), step.focus) << step.what;
    }
}

// The page drawn offscreen as the host draws it: the projection of units
// over scale times as many pixels, and the text rasterised for them.
Picture DrawnOffscreen(Application& app, gallery::LoggedLayout& page, const Theme& theme, int scale)
{
    OffscreenContext gl(gallery::Width * scale, gallery::Height * scale);
    app.SetContentScale(static_cast<float>(scale));
    page.Apply({0, 0, gallery::Width, gallery::Height});
    const auto intensity = [](std::uint8_t channel) { return static_cast<float>(channel) / 255; };
    glClearColor(intensity(theme.Window.Red), intensity(theme.Window.Green), intensity(theme.Window.Blue), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, gallery::Width, gallery::Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    app.DrawGUI();
    return {gl.Width(), gl.Height(), gl.ReadRows()};
}

// At 192 dpi the gallery opens with twice its pixels each way, 1280 by 960,
// laid out as at 96 dpi, and draws what an offscreen pass at a content scale
// of 2 draws: text rasterised for the device's pixels, as sharp as there.
TEST_F(GalleryTest, AtTwiceTheDensityTheWindowHasTwiceThePixelsAndTheSharpTextOfTwiceTheScale)
{
    const std::string screenshot = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/gallery-dense.png";
    const RunResult run =
        RunProgram(MOXGUI_DRIVE_DENSE,
                   {MOXGUI_GALLERY_PATH, MOXGUI_CLOSE_WINDOW_PATH, "Gallery", "192", "1280", "960", screenshot});
    ASSERT_EQ(run.ExitStatus, 0) << "drive-dense.sh failed; its messages are above";
    const Picture window = examples::ReadPng(screenshot);
    const Picture offscreen = DrawnOffscreen(App, Page.Page(), Light, 2);
    ASSERT_EQ(window.Width, 1280);
    ASSERT_EQ(window.Height, 960);
    // The window's framebuffer and the offscreen one blend the glyphs' edges
    // a rounding apart; text stretched from 1x would be far off.
    int farthest = 0;
    for (int y = 0; y < window.Height; ++y) {
        for (int x = 0; x < window.Width; ++x) {
            const Colour a = ColourAt(window, {x, y});
            const Colour b = ColourAt(offscreen, {x, y});
            farthest =
                std::max({farthest, std::abs(a.Red - b.Red), std::abs(a.Green - b.Green), std::abs(a.Blue - b.Blue)});
        }
    }
    EXPECT_LE(farthest, 3) << "the largest difference of a channel from the offscreen picture at a scale of 2";
}

// The README's picture is the gallery as it starts, with the Edit menu
// open and Copy under the pointer.
TEST_F(GalleryTest, TheCommittedScreenshotIsTheGalleryAsItStartsWithTheEditMenuOpen)
{
    const Picture picture = examples::ReadPng(MOXGUI_COMMITTED_SCREENSHOT);
    ASSERT_EQ(picture.Width, gallery::Width);
    ASSERT_EQ(picture.Height, gallery::Height);
    EXPECT_EQ(ColourAt(picture, {2, 2}), Light.Window);
    const Rectangle cancel = Page.Cancel.Area();
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(cancel.Right) - 4, Middle(cancel).Y}), Light.Button);
    Page.Menus.Bar.OpenMenu(1);
    const Menu& edit = Page.Menus.Edit;
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(edit.Area().Left), static_cast<int>(edit.Area().Top) + 10}),
              Light.Frame)
        << "the menu's frame, under its title";
    const Rectangle undo = edit.ItemArea(0);
    const Rectangle copy = edit.ItemArea(4);
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(undo.Left) + 2, static_cast<int>(undo.Top) + 2}), Light.Base);
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(copy.Left) + 2, static_cast<int>(copy.Top) + 2}), Light.Highlight)
        << "Copy, under the pointer";
    EXPECT_EQ(ColourAt(picture, IndicatorOf(Page.Medium, true)), Light.Highlight) << "Medium checked";
    EXPECT_EQ(ColourAt(picture, IndicatorOf(Page.Large, true)), Light.Base);
    const Rectangle bar = Page.Progress.Area();
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(bar.Left) + 5, static_cast<int>(bar.Top) + 3}), Light.Highlight);
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(bar.Right) - 5, static_cast<int>(bar.Top) + 3}), Light.Base)
        << "at 50%";
}

// The README's second picture is the gallery started on its "More" tab.
TEST_F(GalleryTest, TheCommittedMoreScreenshotIsTheMoreTabAsItStarts)
{
    ShowTab(Page, 2);
    const Picture picture = examples::ReadPng(MOXGUI_COMMITTED_MORE_SCREENSHOT);
    ASSERT_EQ(picture.Width, gallery::Width);
    ASSERT_EQ(picture.Height, gallery::Height);
    const gallery::MorePage& more = Page.More;
    const Rectangle up = more.Count.UpButtonArea();
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(up.Left) + 2, static_cast<int>(up.Top) + 2}), Light.Button);
    const Rectangle options = more.Options.Area();
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(options.Left), Middle(options).Y}), Light.Frame) << "the group box";
    EXPECT_EQ(ColourAt(picture, IndicatorOf(more.Grid, false)), Light.Highlight) << "Grid ticked";
    EXPECT_EQ(ColourAt(picture, Middle(more.Panes.HandleArea(0))), Light.Frame) << "the splitter's grip";
    const Rectangle current = Page.Tabs.Tabs().TabArea(2);
    const Rectangle first = Page.Tabs.Tabs().TabArea(0);
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(current.Left) + 3, static_cast<int>(current.Top) + 4}), Light.Window);
    EXPECT_EQ(ColourAt(picture, {static_cast<int>(first.Left) + 3, static_cast<int>(first.Top) + 4}), Light.Button);
}

}  // namespace
}  // namespace mox::GUI::Testing
