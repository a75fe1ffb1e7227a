#include <gui/Theme.h>

#include <gui/Application.h>

#include <any>

namespace mox::GUI {

namespace {

constexpr float FontPixels = 14;
constexpr float ThemePadding = 6;
constexpr float ThemeFrameWidth = 1;

// Looked up once: fontconfig's match is costly, and a font handle is shared.
const Font& ThemeFont()
{
    static const Font font = Font::Find("DejaVu Sans", FontPixels);
    return font;
}

}  // namespace

Theme Theme::Light()
{
    return {
        {239, 239, 239},  // Window
        {255, 255, 255},  // Base
        {32, 32, 32},  // Text
        {225, 225, 225},  // Button
        {48, 120, 200},  // Highlight
        {255, 255, 255},  // HighlightedText
        {150, 150, 150},  // DisabledText
        {190, 85, 0},  // FocusFrame
        {128, 128, 128},  // Frame
        {0, 0, 0, 90},  // Shade
        ThemePadding,    ThemeFrameWidth, ThemeFont(),
    };
}

Theme Theme::Dark()
{
    Theme dark{
        {34, 36, 40},  // Window
        {24, 25, 28},  // Base
        {232, 232, 232},  // Text
        {62, 65, 72},  // Button
        {60, 114, 204},  // Highlight
        {255, 255, 255},  // HighlightedText
        {120, 122, 128},  // DisabledText
        {240, 170, 60},  // FocusFrame
        {118, 121, 128},  // Frame
        {0, 0, 0, 130},  // Shade
        ThemePadding,    ThemeFrameWidth, ThemeFont(),
    };
    dark.PlaceholderText = {150, 152, 158};
    dark.Series = {
        {{100, 170, 240}, {255, 160, 60}, {110, 200, 110}, {240, 110, 110}, {190, 150, 230}, {220, 190, 100}}};
    return dark;
}

const Theme& Theme::Of(const Application& app)
{
    if (const auto* theme = std::any_cast<Theme>(&app.ThemeSlot())) {
        return *theme;
    }
    static const Theme light = Light();
    return light;
}

void Theme::EnsureSet(Application& app)
{
    if (!app.ThemeSlot().has_value()) {
        app.SetDefaultTheme(Light());
    }
}

}  // namespace mox::GUI
