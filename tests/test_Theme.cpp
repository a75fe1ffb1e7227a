// The two themes and how an application holds one.
#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Look.h>
#include <gui/PushButton.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(Colour colour)
{
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) + 0.0722 * linear(colour.Blue);
}

double Contrast(Colour a, Colour b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every pair of colours a widget draws one on the other, as the widgets
// compute them (Look's faces, fields, edges and inks in each state), meets
// WCAG 2.1 AA in both themes: 4.5 to 1 for text of every kind (SC 1.4.3),
// 3 to 1 for frames, focus frames, state marks and the slider's track
// (SC 1.4.11). The text and marks of a disabled widget are exempt (they
// must recede, yet still show: 1.5 to 1, below the enabled text's).
TEST(ThemeTest, EveryPairAWidgetDrawsMeetsWcagAA)
{
    struct Pair {
        const char* What;
        Colour Front;
        Colour Back;
        double Least;
    };
    constexpr double TextContrast = 4.5;
    constexpr double GraphicContrast = 3.0;
    // The menu bar's hovered title leans towards the highlight as a
    // hovered button's face does.
    constexpr float MenuBarHoverTint = 0.15F;
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        const Look::State rest{true, false, false, false};
        const Look::State hovered{true, true, false, false};
        const Look::State down{true, true, true, false};
        const Look::State focused{true, false, false, true};
        const Pair pairs[] = {
            {"text on the window (labels, captions, headings, tabs)", theme.Text, theme.Window, TextContrast},
            {"text on a base (fields, lists, menus, plots)", theme.Text, theme.Base, TextContrast},
            {"a caption on a button's face", Look::Ink(theme, rest), Look::Face(theme, rest), TextContrast},
            {"a caption on a hovered face", Look::Ink(theme, hovered), Look::Face(theme, hovered), TextContrast},
            {"a caption on a pressed face", Look::Ink(theme, down), Look::Face(theme, down), TextContrast},
            {"a progress bar's text on its field", Look::Ink(theme, rest), Look::Field(theme, rest), TextContrast},
            {"selected text on the highlight", theme.HighlightedText, theme.Highlight, TextContrast},
            {"a placeholder in a field", theme.PlaceholderText, Look::Field(theme, rest), TextContrast},
            {"a placeholder in a pressed field", theme.PlaceholderText, Look::Field(theme, down), TextContrast},
            {"a hovered menu bar title", theme.Text, Mix(theme.Window, theme.Highlight, MenuBarHoverTint),
             TextContrast},
            {"a frame on the window", theme.Frame, theme.Window, GraphicContrast},
            {"a frame round a base (fields, the slider's track)", theme.Frame, theme.Base, GraphicContrast},
            {"a hovered edge on the window", Look::Edge(theme, hovered), theme.Window, GraphicContrast},
            {"a hovered edge round a base", Look::Edge(theme, hovered), theme.Base, GraphicContrast},
            {"the focus frame on the window", theme.FocusFrame, theme.Window, GraphicContrast},
            {"the focus frame on a base", theme.FocusFrame, theme.Base, GraphicContrast},
            {"the focus frame on a face", theme.FocusFrame, Look::Face(theme, focused), GraphicContrast},
            {"the focus frame on a hovered face", theme.FocusFrame, Look::Face(theme, hovered), GraphicContrast},
            {"a mark or the slider's fill on a field", theme.Highlight, Look::Field(theme, rest), GraphicContrast},
            {"a mark on a pressed field", theme.Highlight, Look::Field(theme, down), GraphicContrast},
            {"a selection or fill on the window", theme.Highlight, theme.Window, GraphicContrast},
            {"a check box's tick on its mark", theme.HighlightedText, theme.Highlight, GraphicContrast},
        };
        const char* name = theme.Window == Theme::Light().Window ? "light" : "dark";
        for (const Pair& pair : pairs) {
            EXPECT_GE(Contrast(pair.Front, pair.Back), pair.Least)
                << name << ": " << pair.What << " " << Contrast(pair.Front, pair.Back);
        }
        for (const Colour background : {theme.Window, theme.Base, theme.Button}) {
            EXPECT_GE(Contrast(theme.DisabledText, background), 1.5) << name;
            EXPECT_LT(Contrast(theme.DisabledText, background), Contrast(theme.Text, background)) << name;
        }
        EXPECT_NE(theme.FocusFrame, theme.Highlight) << "a pressed button with the focus still shows it";
        EXPECT_GT(theme.Padding, 0);
        EXPECT_GT(theme.FrameWidth, 0);
        EXPECT_GT(theme.Font.LineHeight(), 0);
    }
    EXPECT_GT(Luminance(Theme::Light().Window), Luminance(Theme::Dark().Window));
}

TEST(ThemeTest, AnApplicationDrawsFromTheLightThemeUntilItIsGivenAnother)
{
    Application app;
    EXPECT_EQ(Theme::Of(app).Window, Theme::Light().Window);
    EXPECT_EQ(app.ThemeRevision(), 0u);
    EXPECT_FALSE(app.WindowColour()) << "the host's own background until a theme is set";
    EXPECT_FALSE(app.NeedsLayout());
    app.DrawGUI();
    ASSERT_FALSE(app.NeedsRedraw());

    app.SetTheme(Theme::Dark());
    EXPECT_TRUE(app.NeedsRedraw());
    EXPECT_EQ(Theme::Of(app).Window, Theme::Dark().Window);
    EXPECT_EQ(app.ThemeRevision(), 1u);
    EXPECT_TRUE(app.NeedsLayout()) << "a font may change the widgets' sizes";
    EXPECT_EQ(app.WindowColour(), (std::array<float, 3>{34 / 255.0f, 36 / 255.0f, 40 / 255.0f}));

    Theme custom = Theme::Light();
    custom.Padding = 20;
    app.SetTheme(custom);
    EXPECT_EQ(Theme::Of(app).Padding, 20);
    EXPECT_EQ(app.ThemeRevision(), 2u);

    Application other;
    EXPECT_EQ(Theme::Of(other).Window, Theme::Light().Window) << "each application has its own";
}

// Writes its name to a shared record at each theme change, then does what a
// test asks of it there.
class ThemeListener : public GraphicObject {
public:
    ThemeListener(mox::GUI::Application& app, std::vector<std::string>& told, std::string name)
        : GraphicObject(app, {0, 0, 10, 10}, 0),
          Told(told),
          Name(std::move(name))
    {
    }
    ThemeListener(GraphicObject& parent, std::vector<std::string>& told, std::string name)
        : GraphicObject({0, 0, 10, 10}, 0, parent),
          Told(told),
          Name(std::move(name))
    {
    }

    std::function<void()> OnTheme;

protected:
    void HandleThemeChange() override
    {
        Told.push_back(Name + (Theme::Of(App()).Window == Theme::Dark().Window ? " dark" : " light"));
        if (OnTheme) {
            OnTheme();
        }
    }

private:
    std::vector<std::string>& Told;
    std::string Name;
};

// Hidden and detached objects hear of it too; a handler that destroys the
// next object, builds one or reorders the Tab order leaves every other
// object told once, and none destroyed before its turn.
TEST(ThemeTest, EveryObjectHearsOfANewThemeOnceWithTheThemeInPlace)
{
    Application app;
    std::vector<std::string> told;
    auto first = std::make_unique<ThemeListener>(app, told, "first");
    auto hidden = std::make_unique<ThemeListener>(*first, told, "hidden");
    hidden->SetVisible(false);
    auto destroyed = std::make_unique<ThemeListener>(app, told, "destroyed");
    auto parent = std::make_unique<ThemeListener>(app, told, "parent");
    auto detached = std::make_unique<ThemeListener>(*parent, told, "detached");
    parent.reset();
    auto reorders = std::make_unique<ThemeListener>(app, told, "reorders");
    auto last = std::make_unique<ThemeListener>(app, told, "last");
    std::unique_ptr<ThemeListener> built;

    first->OnTheme = [&] { destroyed.reset(); };
    hidden->OnTheme = [&] { built = std::make_unique<ThemeListener>(app, told, "built"); };
    reorders->OnTheme = [&] { app.SetTabOrder(*first, *last); };
    app.SetTheme(Theme::Dark());

    EXPECT_EQ(told,
              (std::vector<std::string>{"first dark", "hidden dark", "detached dark", "reorders dark", "last dark",
                                        "built dark"}));
    told.clear();
    first->OnTheme = nullptr;
    hidden->OnTheme = nullptr;
    app.SetTheme(Theme::Light());
    EXPECT_EQ(told.size(), 6u) << "the new object too, and the marks of the last walk do not count";
}

// A widget built on an application without a theme keeps the light one in
// it, which its widgets drew from already: no revision, no object told, no
// layout; only the host learns the window colour. A theme set before stays.
TEST(ThemeTest, TheFirstWidgetKeepsTheLightThemeInItsApplication)
{
    for (const bool setBefore : {false, true}) {
        Application app;
        if (setBefore) {
            app.SetTheme(Theme::Dark());
        }
        std::vector<std::string> told;
        const ThemeListener listener(app, told, "listener");
        app.ClearLayoutRequest();
        const unsigned revision = app.ThemeRevision();
        const PushButton ok(app, "OK");
        EXPECT_EQ(Theme::Of(app).Window, setBefore ? Theme::Dark().Window : Theme::Light().Window);
        const Colour window = Theme::Of(app).Window;
        EXPECT_EQ(app.WindowColour(),
                  (std::array<float, 3>{window.Red / 255.0f, window.Green / 255.0f, window.Blue / 255.0f}));
        EXPECT_EQ(app.ThemeRevision(), revision) << setBefore;
        EXPECT_EQ(told, std::vector<std::string>{}) << setBefore;
        EXPECT_FALSE(app.NeedsLayout()) << setBefore;
    }
}

TEST(ThemeTest, AThrowingThemeHandlerLeavesTheOthersToldAndPassesOn)
{
    Application app;
    std::vector<std::string> told;
    ThemeListener throws(app, told, "throws");
    ThemeListener destroysItself(app, told, "destroys itself");
    auto self = std::make_unique<ThemeListener>(app, told, "self");
    ThemeListener after(app, told, "after");
    throws.OnTheme = [] { throw std::runtime_error("theme"); };
    self->OnTheme = [&] { self.reset(); };
    EXPECT_THROW(app.SetTheme(Theme::Dark()), std::runtime_error);
    EXPECT_EQ(told, (std::vector<std::string>{"throws dark", "destroys itself dark", "self dark", "after dark"}));
    EXPECT_EQ(Theme::Of(app).Window, Theme::Dark().Window);
}

}  // namespace
}  // namespace mox::GUI::Testing
