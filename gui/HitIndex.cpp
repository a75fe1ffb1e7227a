#include <gui/HitIndex.h>

#include <gui/GraphicObject.h>

#include <array>

namespace mox::GUI::Implementation {

namespace {

using Clip = std::optional<Rectangle<float>>;

bool SameClip(const Clip& a, const Clip& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->Left == b->Left && a->Right == b->Right && a->Top == b->Top && a->Bottom == b->Bottom);
}

}  // namespace

// Each candidate costs a walk up to the top level, so a point held by more
// objects, or by objects deeper, than a walk of the whole tree would visit
// is left to that walk: the index never costs much more than the walk.
GraphicObject* HitIndex::ObjectAt(float x, float y) const
{
    if (Dropped) {
        return WalkAt(x, y);
    }
    std::array<GraphicObject*, MaximumCandidates> candidates{};
    std::size_t count = 0;
    std::size_t cost = 0;
    Index.VisitAt(x, y, [&](GraphicObject* candidate) {
        if (count < candidates.size()) {
            candidates[count] = candidate;
            cost += candidate->Depth + 1;
        }
        ++count;
    });
    if (count > candidates.size() || cost > Index.Size()) {
        return WalkAt(x, y);
    }
    GraphicObject* top = nullptr;
    for (std::size_t index = 0; index < count; ++index) {
        GraphicObject* candidate = candidates[index];
        if (IsDrawn(*candidate) && (top == nullptr || DrawnBefore(*top, *candidate))) {
            top = candidate;
        }
    }
    return top;
}

GraphicObject* HitIndex::WalkAt(float x, float y) const
{
    return GraphicObject::HitTestAmong(TopLevel, x, y);
}

void HitIndex::Added(GraphicObject& object) noexcept
{
    object.Registration = ++Registrations;
    if (Dropped) {
        return;
    }
    Place(object);
    try {
        Index.Insert(&object, object.IndexedArea, object.HitSlots);
        object.Indexed = true;
    } catch (...) {
        Drop();
    }
}

void HitIndex::Removed(GraphicObject& object) noexcept
{
    if (Dropped || !object.Indexed) {
        return;
    }
    Index.Remove(object.IndexedArea, object.HitSlots);
    object.Indexed = false;
}

// Moves the object, then each descendant whose clip changed with it: the
// children of one parent share one clip, so a subtree whose first child
// keeps its clip keeps every clip below it.
void HitIndex::Reshaped(GraphicObject& root) noexcept
{
    if (Dropped || !root.Indexed) {
        return;
    }
    try {
        for (GraphicObject* object = &root; object != nullptr;) {
            const Rectangle<float> from = object->IndexedArea;
            Place(*object);
            Index.Move(object, from, object->IndexedArea, object->HitSlots);
            const GraphicObject* first = object->ChildObjects.First();
            const bool clipsChanged = first != nullptr && !SameClip(first->AncestorClip, object->ClipOfChildren());
            object = object->NextWithin(root, clipsChanged);
        }
    } catch (...) {
        Drop();
    }
}

bool HitIndex::IsDrawn(const GraphicObject& object) const
{
    for (const GraphicObject* level = &object;; level = level->ParentObject()) {
        if (!level->Visible || (level->AncestorClip && HasNoArea(level->IndexedArea))) {
            return false;
        }
        if (level->ParentObject() == nullptr) {
            return level->Holder == &TopLevel;
        }
    }
}

bool HitIndex::DrawnBefore(const GraphicObject& first, const GraphicObject& second)
{
    // A parent is drawn before its subtree; otherwise the order is that of
    // the two ancestors that are siblings.
    const GraphicObject* a = &first;
    const GraphicObject* b = &second;
    while (a->Depth > b->Depth) {
        a = a->ParentObject();
        if (a == b) {
            return false;
        }
    }
    while (b->Depth > a->Depth) {
        b = b->ParentObject();
        if (b == a) {
            return true;
        }
    }
    while (a->Parent != b->Parent) {
        a = a->ParentObject();
        b = b->ParentObject();
    }
    if (a == b) {
        return false;
    }
    // Larger planes first; among equal planes the newer first.
    const unsigned planeA = a->Entry->second;
    const unsigned planeB = b->Entry->second;
    if (planeA != planeB) {
        return planeA > planeB;
    }
    return a->Registration > b->Registration;
}

void HitIndex::Place(GraphicObject& object)
{
    const GraphicObject* parent = object.ParentObject();
    object.AncestorClip = parent == nullptr ? Clip{} : parent->ClipOfChildren();
    object.IndexedArea = object.AncestorClip ? Intersection(*object.AncestorClip, object.Position) : object.Position;
}

void HitIndex::Drop() noexcept
{
    Dropped = true;
    Index.Clear();
}

}  // namespace mox::GUI::Implementation
