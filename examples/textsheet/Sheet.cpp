/*
 * Draws the sample texts as a sheet of four panels into the OpenGL context that is current when
 * Draw is called. Draw goes through Panels, and DrawPanel gives each one its own application, with
 * a theme, a content scale and a label per sample placed by RowArea. Labels are placed in units;
 * the viewport and the projection map these to the panel's pixels.
 */
#include <textsheet/Sheet.h>

#include <gui/Application.h>
#include <gui/Label.h>
#include <gui/Theme.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace textsheet {

const std::array<Sample, 9> Samples{{
    {"Latin", "The quick brown fox jumps over"},
    {"ligatures", "office, fjord, AVATAR, Type"},
    {"marks", "\u00dcber na\u0308ive e\u0301te\u0301 \u1ebf Z\u0327\u0302"},
    {"Hebrew", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"},
    {"Arabic", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
    {"mixed", "Hello \u05e9\u05dc\u05d5\u05dd 123 \u0645\u0631\u062d\u0628\u0627!"},
    {"Devanagari", "\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e \u0915\u094d\u0937"},
    {"CJK", "\u4f60\u597d\uff0c\u4e16\u754c \u3053\u3093\u306b\u3061\u306f \ud55c\uad6d\uc5b4"},
    {"emoji",
     "\U0001F600 \U0001F44D\U0001F3FD \U0001F469\u200D\U0001F469\u200D\U0001F467 \U0001F1EB\U0001F1F7 "
     "\u2764\uFE0F 1\uFE0F\u20E3"},
}};

// X and Y are pixels, so a 2x panel covers 500 rows: the third runs from 250 to 750, where the
// fourth begins.
const std::array<Panel, 4> Panels{{
    {false, 1, 0, 0},
    {true, 1, PanelWidth, 0},
    {false, 2, 0, PanelHeight},
    {true, 2, 0, 3 * PanelHeight},
}};

// Row 1, for example, runs from 8 + 26 = 34 down to 60.
std::array<float, 4> RowArea(std::size_t row)
{
    const auto top = static_cast<float>(Margin + static_cast<int>(row) * RowHeight);
    return {static_cast<float>(Margin), top, static_cast<float>(PanelWidth - Margin), top + RowHeight};
}

namespace {

void DrawPanel(const Panel& panel)
{
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    app.SetTheme(panel.Dark ? mox::GUI::Theme::Dark() : mox::GUI::Theme::Light());
    app.SetContentScale(panel.Scale);
    const mox::GUI::Font& font = mox::GUI::Theme::Of(app).Font;
    // Declared after app, so the labels are destroyed before it; they must last until Wait has
    // drawn them.
    std::vector<std::unique_ptr<mox::GUI::Label>> labels;
    for (std::size_t row = 0; row < Samples.size(); ++row) {
        const std::array<float, 4> area = RowArea(row);
        labels.push_back(std::make_unique<mox::GUI::Label>(app, mox::GUI::Rectangle(area[0], area[1], area[2], area[3]),
                                                           0, Samples[row].Text, font));
    }
    const auto width = static_cast<int>(static_cast<float>(PanelWidth) * panel.Scale);
    const auto height = static_cast<int>(static_cast<float>(PanelHeight) * panel.Scale);
    // OpenGL counts rows from the bottom.
    const int bottom = Height - panel.Y - height;
    glViewport(panel.X, bottom, width, height);
    glScissor(panel.X, bottom, width, height);
    // glClear ignores the viewport: without the scissor, each panel would wipe the ones drawn
    // before it.
    glEnable(GL_SCISSOR_TEST);
    const std::array<float, 3>& window = *app.WindowColour();
    glClearColor(window[0], window[1], window[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The same 320 by 250 units at either scale, y growing downwards.
    glOrtho(0, PanelWidth, PanelHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    app.Wait();
}

}  // namespace

void Draw()
{
    for (const Panel& panel : Panels) {
        DrawPanel(panel);
    }
    glFinish();
}

}  // namespace textsheet
