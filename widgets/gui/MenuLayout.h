#ifndef MOX_GUI_MENULAYOUT_H
#define MOX_GUI_MENULAYOUT_H

#include <gui/Export.h>
#include <gui/Size.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Implementation {

// What the layout of a menu needs of one of its items.
struct MenuRow {
    bool Separator;
    // Of its caption and of its shortcut's text; 0 when it has none.
    float TextWidth;
    float ShortcutWidth;
    bool Checkable;
    bool Submenu;
};

// The theme's measures that a menu is laid out with.
struct MenuMeasures {
    float LineHeight;
    float Padding;
    float FrameWidth;
};

// Where a menu's items go, from its top left corner, as Qt's QMenu lays
// them out: a column for the check marks when an item is checkable, the
// captions, the shortcuts aligned on their right edge after a gap, and an
// arrow for the submenus, in a frame.
struct MOX_GUI_API MenuPlan {
    Size Whole{0, 0};
    // The left of the check marks' column, of the captions, the right of the
    // shortcuts, and the left of the arrows.
    float IndicatorLeft = 0;
    float TextLeft = 0;
    float ShortcutRight = 0;
    float ArrowLeft = 0;
    // The side of the check marks' and the arrows' boxes.
    float MarkSide = 0;
    // Row i spans Tops[i] to Tops[i + 1], across the whole inside of the
    // frame; there is one more top than rows.
    std::vector<float> Tops;

    // The row at height y from the top, or none (-1) above and below them.
    int RowAt(float y) const;
};

// Lays the rows out on whole pixels: each item is a line of text high with
// the padding, a separator the padding and a frame width; the menu is as
// wide as its widest row needs and at least six lines of text. Reuses the
// plan's storage, so that laying out the same rows again allocates nothing.
MOX_GUI_API void PlanMenu(const std::vector<MenuRow>& rows, const MenuMeasures& measures, MenuPlan& plan);

}  // namespace mox::GUI::Implementation

#endif
