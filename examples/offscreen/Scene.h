#ifndef MOX_GUI_EXAMPLES_SCENE_H
#define MOX_GUI_EXAMPLES_SCENE_H

#include <common/Panel.h>
#include <common/Picture.h>

#include <gui/Application.h>

#include <memory>
#include <vector>

namespace offscreen {

using examples::Colour;

// Edges in pixels, y growing downwards.
struct Area {
    float Left, Top, Right, Bottom;
};

struct PanelLayout {
    const char* Name;
    Area Where;
    unsigned Plane;
    Colour Fill;
    bool Visible;
    int Parent;  // index of the parent panel, or -1 for a top-level one
};

constexpr int Width = 320;
constexpr int Height = 200;

// Planes: the sidebar (2) is drawn first, the hidden overlay (1) is skipped,
// the window (0) last, then the window's badge, which sticks out of it.
inline const PanelLayout Panels[] = {
    {"window", {20, 20, 200, 160}, 0, {40, 90, 200}, true, -1},
    {"sidebar", {150, 40, 300, 180}, 2, {60, 170, 90}, true, -1},
    {"overlay", {0, 0, 320, 200}, 1, {220, 40, 40}, false, -1},
    {"badge", {160, 120, 250, 150}, 0, {240, 160, 40}, true, 0},
    {"title", {30, 30, 190, 50}, 1, {230, 230, 230}, true, 0},
};

using examples::Panel;
using examples::Rectangle;

// Builds the panels on app, in the order of Panels.
std::vector<std::unique_ptr<Panel>> BuildScene(mox::GUI::Application& app);

}  // namespace offscreen

#endif
