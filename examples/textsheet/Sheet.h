#ifndef MOX_GUI_EXAMPLES_TEXTSHEET_SHEET_H
#define MOX_GUI_EXAMPLES_TEXTSHEET_SHEET_H

#include <array>
#include <cstddef>

namespace textsheet {

// The nine texts of the sheet, one a row: Latin, marks, the right-to-left
// scripts alone and mixed with Latin and digits, Devanagari, CJK and emoji.
struct Sample {
    const char* Name;
    const char* Text;
};
extern const std::array<Sample, 9> Samples;

// Four panels of the nine rows, in the light and the dark theme, at 1x
// side by side at the top, then at 2x below each other; in units, each
// panel is PanelWidth by PanelHeight, and a row RowHeight tall.
struct Panel {
    bool Dark;
    float Scale;
    // The top left corner in the picture, in pixels.
    int X;
    int Y;
};
constexpr int PanelWidth = 320;
constexpr int RowHeight = 26;
constexpr int Margin = 8;
constexpr int PanelHeight = 2 * Margin + static_cast<int>(Samples.size()) * RowHeight;
extern const std::array<Panel, 4> Panels;
constexpr int Width = 2 * PanelWidth;
constexpr int Height = PanelHeight + 2 * 2 * PanelHeight;

// The row's rectangle in a panel, in units: left, top, right, bottom.
std::array<float, 4> RowArea(std::size_t row);

// Draws the sheet into the current context, whose framebuffer is Width by
// Height pixels.
void Draw();

}  // namespace textsheet

#endif
