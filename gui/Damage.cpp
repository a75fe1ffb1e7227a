/*
 * Collects the rectangles of the window that must be drawn again and keeps their number small. A
 * mark made for an object first climbs its ancestors for an offset and a clip, which turn the
 * object's rectangle into window coordinates; the result is cut to the window and merged with the
 * areas already held. Once the whole window is stale, further marks return at once, until Take
 * hands the result over and clears the state. The window should be set before marking, since marks
 * are cut as they come in.
 */
#include <gui/Damage.h>

#include <gui/GraphicObject.h>
#include <gui/SceneAccess.h>

#include <algorithm>
#include <utility>

namespace mox::GUI::Implementation {

namespace {

// Beyond this many areas, a new one joins the one it grows least.
constexpr std::size_t MostAreas = 8;
// Two areas become their bounding box when it covers at most this much more
// than they do together, so that a frame fills little that did not change.
constexpr float MergedWaste = 1.1F;

// With both pairs of edges reversed the product is positive, so UnionArea tests the overlap with
// HasNoArea before it uses this.
float AreaOf(const Rectangle<float>& area)
{
    return (area.Right - area.Left) * (area.Bottom - area.Top);
}

Rectangle<float> BoundsOf(const Rectangle<float>& a, const Rectangle<float>& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Equal edges count as covered, so marking the same area twice adds nothing in Merge.
bool Covers(const Rectangle<float>& outer, const Rectangle<float>& inner)
{
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
        inner.Bottom <= outer.Bottom;
}

// The area that two together cover.
float UnionArea(const Rectangle<float>& a, const Rectangle<float>& b)
{
    const Rectangle<float> overlap = Intersection(a, b);
    return AreaOf(a) + AreaOf(b) - (HasNoArea(overlap) ? 0 : AreaOf(overlap));
}

Rectangle<float> Moved(const Rectangle<float>& area, Point by)
{
    return {area.Left + by.X, area.Top + by.Y, area.Right + by.X, area.Bottom + by.Y};
}

}  // namespace

void Damage::SetWindow(const Rectangle<float>& window)
{
    // Areas already marked keep their old cut; a whole mark takes the window set when Take runs.
    Window = window;
}

void Damage::Mark(const Rectangle<float>& area)
{
    if (Whole) {
        return;
    }
    // Until a window with an area is set, marks are kept uncut.
    const Rectangle<float> cut = HasNoArea(Window) ? area : Intersection(area, Window);
    if (!HasNoArea(cut)) {
        Merge(cut);
    }
}

void Damage::MarkShown(const GraphicObject& object, bool throughClip)
{
    if (Whole) {
        return;
    }
    // Only the ancestors' visibility is tested, so an object that is itself hidden still marks the
    // place it leaves.
    if (const std::optional<Placement> placement = PlacementOf(object.ParentObject())) {
        MarkSubtree(object, *placement, throughClip);
    }
}

void Damage::MarkMoved(const GraphicObject& object, const Rectangle<float>& before)
{
    if (Whole || !object.Visible) {
        return;
    }
    if (const std::optional<Placement> placement = PlacementOf(object.ParentObject())) {
        if (const std::optional<Rectangle<float>> shown = Shown(before, *placement)) {
            Mark(*shown);
        }
        if (const std::optional<Rectangle<float>> shown = Shown(object.Area(), *placement)) {
            Mark(*shown);
        }
    }
}

// An object that does not clip its children may have them anywhere: the
// whole window then.
void Damage::MarkContents(const GraphicObject& object)
{
    if (Whole || !object.Visible) {
        return;
    }
    if (!object.ClipsChildren()) {
        MarkAll();
        return;
    }
    if (const std::optional<Placement> placement = PlacementOf(object.ParentObject())) {
        if (const std::optional<Rectangle<float>> shown = Shown(object.Area(), *placement)) {
            Mark(*shown);
        }
    }
}

void Damage::Take(std::vector<Rectangle<float>>& areas)
{
    areas.clear();
    if (Whole) {
        areas.push_back(Window);
    } else {
        areas.insert(areas.end(), Marked.begin(), Marked.end());
    }
    // MarkAll leaves the marked areas in place, so they are dropped here in the whole case too.
    Marked.clear();
    Whole = false;
}

// The offsets of parent and its ancestors add up to the children's origin;
// each clipping ancestor cuts at its rectangle, moved by the offsets above
// it alone.
std::optional<Damage::Placement> Damage::PlacementOf(const GraphicObject* parent)
{
    Placement placement;
    for (const GraphicObject* above = parent; above != nullptr; above = above->ParentObject()) {
        if (!above->Visible) {
            return std::nullopt;
        }
        const Point shift = above->ContentOffset();
        placement.Origin.X += shift.X;
        placement.Origin.Y += shift.Y;
    }
    // Starts from the full sum and takes off one offset per step: with X offsets of 3 for the
    // parent and 10 for the grandparent, the parent's rectangle moves by 10 and the grandparent's
    // by 0.
    Point origin = placement.Origin;
    for (const GraphicObject* above = parent; above != nullptr; above = above->ParentObject()) {
        const Point shift = above->ContentOffset();
        origin.X -= shift.X;
        origin.Y -= shift.Y;
        if (above->ClipsChildren()) {
            const Rectangle<float> clip = Moved(above->Area(), origin);
            placement.Clip = placement.Clip ? Intersection(*placement.Clip, clip) : clip;
        }
    }
    return placement;
}

std::optional<Rectangle<float>> Damage::Shown(const Rectangle<float>& area, const Placement& placement)
{
    Rectangle<float> shown = Moved(area, placement.Origin);
    if (placement.Clip) {
        shown = Intersection(shown, *placement.Clip);
    }
    if (HasNoArea(shown)) {
        return std::nullopt;
    }
    return shown;
}

void Damage::MarkSubtree(const GraphicObject& root, const Placement& placement, bool throughClip)
{
    Pending.clear();
    Pending.emplace_back(&root, placement);
    while (!Pending.empty() && !Whole) {
        // Copied out, since pop_back destroys the entry and the pushes below may move the storage.
        const auto [object, at] = Pending.back();
        Pending.pop_back();
        const std::optional<Rectangle<float>> shown = Shown(object->Area(), at);
        // An object that shows nothing itself is still descended into, as its children may lie
        // outside it.
        if (shown) {
            Mark(*shown);
        }
        // What an object clips appears within it.
        if (object->ClipsChildren() && !(throughClip && object == &root)) {
            continue;
        }
        const Point shift = object->ContentOffset();
        const Placement children{{at.Origin.X + shift.X, at.Origin.Y + shift.Y}, at.Clip};
        Application::SceneAccess::Children(*object).VisitEach([&](GraphicObject* child) {
            if (child->Visible) {
                Pending.emplace_back(child, children);
            }
        });
    }
}

void Damage::Merge(Rectangle<float> area)
{
    for (std::size_t index = 0; index < Marked.size();) {
        const Rectangle<float>& kept = Marked[index];
        if (Covers(kept, area)) {
            return;
        }
        const Rectangle<float> bounds = BoundsOf(kept, area);
        // Two 10 by 10 squares side by side have bounds of 200, within 1.1 times 200, and join;
        // with a gap of 10 between them the bounds are 300, over 220, and they stay apart.
        if (AreaOf(bounds) <= MergedWaste * UnionArea(kept, area)) {
            area = bounds;
            Marked[index] = Marked.back();
            Marked.pop_back();
            // The grown area may now join ones passed over before, so the search restarts; it ends
            // because each join removes an entry.
            index = 0;
            continue;
        }
        ++index;
    }
    // Joining one entry frees a place, so the push below never exceeds the limit. The joined area
    // is not compared with the rest again, so kept areas may overlap.
    if (Marked.size() == MostAreas) {
        const auto growth = [&](const Rectangle<float>& kept) { return AreaOf(BoundsOf(kept, area)) - AreaOf(kept); };
        auto least = std::min_element(Marked.begin(), Marked.end(),
                                      [&](const auto& a, const auto& b) { return growth(a) < growth(b); });
        area = BoundsOf(*least, area);
        *least = Marked.back();
        Marked.pop_back();
    }
    // Without the first test, a window still at its initial zeros would count as covered by any
    // area around the origin.
    if (!HasNoArea(Window) && Covers(area, Window)) {
        Whole = true;
        Marked.clear();
        return;
    }
    Marked.push_back(area);
}

}  // namespace mox::GUI::Implementation
