#include <gui/HitIndex.h>

#include <gui/GraphicObject.h>
#include <gui/SceneAccess.h>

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
            cost += SceneAccess::Tree(*candidate).Depth + 1;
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

// Walks the objects in the reverse of the pass's order, each subtree before
// its root, without recursion, entering only what a pass would draw. The
// clip only narrows on the way down: a clipping object's subtree is entered
// only when the object holds the point, and then the object itself is hit
// when nothing in its subtree is.
GraphicObject* HitIndex::WalkAt(float x, float y) const
{
    return Walk(TopLevel.Last(), x, y,
                [this](const GraphicObject& object, bool& entering) { return PreviousForWalk(object, entering); });
}

GraphicObject* HitIndex::WalkWithin(GraphicObject& root, float x, float y)
{
    return Walk(&root, x, y, [&root](const GraphicObject& object, bool& entering) {
        return PreviousWithin(root, object, entering);
    });
}

// The walk from object, which previous steps back from.
template <class Previous>
GraphicObject* HitIndex::Walk(GraphicObject* object, float x, float y, Previous previous)
{
    Clip clip;
    bool entering = true;
    while (object != nullptr) {
        if (entering) {
            if (!IsShownUnder(clip, *object)) {
                object = previous(*object, entering);
                continue;
            }
            if (EntersForWalk(clip, *object, x, y)) {
                object = SceneAccess::Children(*object).Last();
                continue;
            }
        }
        if (Contains(object->Area(), x, y)) {
            return object;
        }
        object = previous(*object, entering);
    }
    return nullptr;
}

void HitIndex::Added(GraphicObject& object) noexcept
{
    HitLinks& links = SceneAccess::Hits(object);
    links.Registration = ++Registrations;
    if (Dropped) {
        return;
    }
    Place(object);
    try {
        Index.Insert(&object, links.IndexedArea, links.Cells);
        links.Indexed = true;
    } catch (...) {
        Drop();
    }
}

void HitIndex::Removed(GraphicObject& object) noexcept
{
    HitLinks& links = SceneAccess::Hits(object);
    if (Dropped || !links.Indexed) {
        return;
    }
    Index.Remove(links.IndexedArea, links.Cells);
    links.Indexed = false;
}

// Moves the object, then each descendant whose clip changed with it: the
// children of one parent share one clip, so a subtree whose first child
// keeps its clip keeps every clip below it.
void HitIndex::Reshaped(GraphicObject& root) noexcept
{
    if (Dropped || !SceneAccess::Hits(root).Indexed) {
        return;
    }
    try {
        for (GraphicObject* object = &root; object != nullptr;) {
            HitLinks& links = SceneAccess::Hits(*object);
            const Rectangle<float> from = links.IndexedArea;
            Place(*object);
            Index.Move(object, from, links.IndexedArea, links.Cells);
            const GraphicObject* first = SceneAccess::Children(*object).First();
            const bool clipsChanged =
                first != nullptr && !SameClip(SceneAccess::Hits(*first).AncestorClip, ClipOfChildren(*object));
            object = SceneAccess::NextWithin(*object, root, clipsChanged);
        }
    } catch (...) {
        Drop();
    }
}

bool HitIndex::IsDrawn(const GraphicObject& object) const
{
    for (const GraphicObject* level = &object;; level = level->ParentObject()) {
        const HitLinks& links = SceneAccess::Hits(*level);
        if (!level->Visible || (links.AncestorClip && HasNoArea(links.IndexedArea))) {
            return false;
        }
        if (level->ParentObject() == nullptr) {
            return SceneAccess::Tree(*level).Holder == &TopLevel;
        }
    }
}

bool HitIndex::DrawnBefore(const GraphicObject& first, const GraphicObject& second)
{
    // A parent is drawn before its subtree; otherwise the order is that of
    // the two ancestors that are siblings.
    const GraphicObject* a = &first;
    const GraphicObject* b = &second;
    while (SceneAccess::Tree(*a).Depth > SceneAccess::Tree(*b).Depth) {
        a = a->ParentObject();
        if (a == b) {
            return false;
        }
    }
    while (SceneAccess::Tree(*b).Depth > SceneAccess::Tree(*a).Depth) {
        b = b->ParentObject();
        if (b == a) {
            return true;
        }
    }
    while (a->ParentObject() != b->ParentObject()) {
        a = a->ParentObject();
        b = b->ParentObject();
    }
    if (a == b) {
        return false;
    }
    // Larger planes first; among equal planes the newer first.
    const unsigned planeA = SceneAccess::Tree(*a).Entry->second;
    const unsigned planeB = SceneAccess::Tree(*b).Entry->second;
    if (planeA != planeB) {
        return planeA > planeB;
    }
    return SceneAccess::Hits(*a).Registration > SceneAccess::Hits(*b).Registration;
}

// What the index keeps of each object is its ancestors' clip, so the clip of
// its children follows from it by the rule the pass follows.
Clip HitIndex::ClipOfChildren(const GraphicObject& object)
{
    return Implementation::ClipOfChildren(SceneAccess::Hits(object).AncestorClip, object);
}

void HitIndex::Place(GraphicObject& object)
{
    HitLinks& links = SceneAccess::Hits(object);
    const GraphicObject* parent = object.ParentObject();
    links.AncestorClip = parent == nullptr ? Clip{} : ClipOfChildren(*parent);
    links.IndexedArea = links.AncestorClip ? Intersection(*links.AncestorClip, object.Area()) : object.Area();
}

void HitIndex::Drop() noexcept
{
    Dropped = true;
    Index.Clear();
}

// Whether a pass under clip draws the object: it is visible, and leaves the
// clip some area.
bool HitIndex::IsShownUnder(const Clip& clip, const GraphicObject& object)
{
    return object.Visible && !(clip && HasNoArea(Intersection(*clip, object.Area())));
}

// Whether the walk goes into the object's children, narrowing clip to them:
// a clipping object's children only when it holds the point.
bool HitIndex::EntersForWalk(Clip& clip, const GraphicObject& object, float x, float y)
{
    if (SceneAccess::Children(object).First() == nullptr) {
        return false;
    }
    if (object.ClipsChildren() && !Contains(object.Area(), x, y)) {
        return false;
    }
    clip = Implementation::ClipOfChildren(clip, object);
    return true;
}

// The object the walk looks at after this one: the previous sibling, whose
// subtree it enters, or else the parent, which it tests itself.
GraphicObject* HitIndex::PreviousForWalk(const GraphicObject& object, bool& entering) const
{
    const TreeLinks& tree = SceneAccess::Tree(object);
    if (GraphicObject* previous = tree.Holder->Before(tree.Entry)) {
        entering = true;
        return previous;
    }
    entering = false;
    return tree.Holder == &TopLevel ? nullptr : object.ParentObject();
}

// PreviousForWalk, ending at root.
GraphicObject* HitIndex::PreviousWithin(const GraphicObject& root, const GraphicObject& object, bool& entering)
{
    if (&object == &root) {
        return nullptr;
    }
    const TreeLinks& tree = SceneAccess::Tree(object);
    if (GraphicObject* previous = tree.Holder->Before(tree.Entry)) {
        entering = true;
        return previous;
    }
    entering = false;
    return object.ParentObject();
}

}  // namespace mox::GUI::Implementation
