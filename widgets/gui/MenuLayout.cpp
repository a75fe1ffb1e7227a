#include <gui/MenuLayout.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mox::GUI::Implementation {

namespace {

constexpr float LeastWidthInLines = 6;

struct Widest {
    float Text = 0;
    float Shortcut = 0;
    bool Checkable = false;
    bool Submenu = false;
};

Widest Measure(const std::vector<MenuRow>& rows)
{
    Widest widest;
    for (const MenuRow& row : rows) {
        if (row.Separator) {
            continue;
        }
        widest.Text = std::max(widest.Text, std::ceil(row.TextWidth));
        widest.Shortcut = std::max(widest.Shortcut, std::ceil(row.ShortcutWidth));
        widest.Checkable = widest.Checkable || row.Checkable;
        widest.Submenu = widest.Submenu || row.Submenu;
    }
    return widest;
}

}  // namespace

int MenuPlan::RowAt(float y) const
{
    if (Tops.size() < 2 || !(y >= Tops.front()) || !(y < Tops.back())) {
        return -1;
    }
    const auto after = std::upper_bound(Tops.begin(), Tops.end(), y);
    return static_cast<int>(std::distance(Tops.begin(), after)) - 1;
}

// Columns from the left: the frame, the padding, the marks' column and the
// padding (when an item is checkable), the captions; from the right: the
// frame, the padding, the arrows' column and the padding (when an item has
// a submenu), the shortcuts, and a line of text between them and the
// captions.
void PlanMenu(const std::vector<MenuRow>& rows, const MenuMeasures& measures, MenuPlan& plan)
{
    const float line = std::ceil(measures.LineHeight);
    const float padding = std::round(measures.Padding);
    const float frame = std::ceil(measures.FrameWidth);
    const Widest widest = Measure(rows);

    plan.MarkSide = line;
    plan.IndicatorLeft = frame + padding;
    plan.TextLeft = plan.IndicatorLeft + (widest.Checkable ? line + padding : 0);
    const float arrows = widest.Submenu ? line + padding : 0;
    const float shortcuts = widest.Shortcut > 0 ? line + widest.Shortcut : 0;
    const float needed = plan.TextLeft + widest.Text + shortcuts + arrows + padding + frame;
    plan.Whole.Width = std::max(needed, std::ceil(LeastWidthInLines * line));
    plan.ArrowLeft = plan.Whole.Width - frame - padding - line;
    plan.ShortcutRight = plan.Whole.Width - frame - padding - arrows;

    plan.Tops.clear();
    float top = frame + std::round(padding / 2);
    for (const MenuRow& row : rows) {
        plan.Tops.push_back(top);
        top += row.Separator ? padding + frame : line + padding;
    }
    plan.Tops.push_back(top);
    plan.Whole.Height = top + std::round(padding / 2) + frame;
}

}  // namespace mox::GUI::Implementation
