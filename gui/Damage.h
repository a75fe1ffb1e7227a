#ifndef MOX_GUI_DAMAGE_H
#define MOX_GUI_DAMAGE_H

#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The parts of the window that changes made stale since a host last took
// them, in the coordinates the host draws in: each change marks where what
// it touched appears (an object's rectangle, cut by its clipping
// ancestors, with its subtree's where it does not clip it), so that a
// frame draws only there. Kept only once a host asks for it (Track):
// until then, and whenever the areas would be too many to be worth
// keeping apart, the whole window is stale.
class MOX_GUI_API Damage {
public:
    // Keeps areas from now on; the window is whole stale until the first Take.
    void Track() { Tracking = true; }
    bool IsTracking() const { return Tracking; }
    // The window's area, to which marks are cut.
    void SetWindow(const Rectangle<float>& window);

    // Marks the whole window.
    void MarkAll() { Whole = true; }
    // Marks area, unless it has none.
    void Mark(const Rectangle<float>& area);
    // Marks where the object appears, its subtree with it; throughClip, its
    // children as if it did not clip them (it has just begun to).
    void MarkShown(const GraphicObject& object, bool throughClip = false);
    // Marks where the object appeared at before, its ancestors as they are.
    void MarkMoved(const GraphicObject& object, const Rectangle<float>& before);
    // Marks where the object shows its children.
    void MarkContents(const GraphicObject& object);

    // Hands the stale areas to areas (the window's alone when all of it is
    // stale), and starts afresh.
    void Take(std::vector<Rectangle<float>>& areas);
    bool IsWhole() const { return Whole; }
    const std::vector<Rectangle<float>>& Areas() const { return Marked; }

private:
    // Where a subtree appears: the offset that takes its coordinates into
    // the window's, and the cut of its clipping ancestors, in the window's.
    struct Placement {
        Point Origin{0, 0};
        std::optional<Rectangle<float>> Clip;
    };
    // The placement of the children of parent (of the top level if null),
    // if all of parent's ancestors and itself are shown.
    static std::optional<Placement> PlacementOf(const GraphicObject* parent);
    static std::optional<Rectangle<float>> Shown(const Rectangle<float>& area, const Placement& placement);
    // Marks the subtree of object, placed by placement, whose root counts as
    // shown: each shown object where it appears, down to those that clip
    // their children.
    void MarkSubtree(const GraphicObject& root, const Placement& placement, bool throughClip);
    void Merge(Rectangle<float> area);

    bool Tracking = false;
    bool Whole = true;
    Rectangle<float> Window{0, 0, 0, 0};
    std::vector<Rectangle<float>> Marked;
    // The objects that MarkSubtree has still to mark, each with its placement.
    std::vector<std::pair<const GraphicObject*, Placement>> Pending;
};

}  // namespace mox::GUI::Implementation

#endif
