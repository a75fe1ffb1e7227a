#include <gui/HitIndex.h>

#include <gui/GraphicObject.h>
#include <gui/SceneAccess.h>

#include <array>
#include <limits>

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

// The clip that both clips leave; none only when neither clips.
Clip Combined(const Clip& a, const Clip& b)
{
    if (!a || !b) {
        return a ? a : b;
    }
    return Intersection(*a, *b);
}

Rectangle<float> Moved(const Rectangle<float>& area, Point by)
{
    return {area.Left + by.X, area.Top + by.Y, area.Right + by.X, area.Bottom + by.Y};
}

}  // namespace

// The objects found at a point, with what checking them costs: a walk up to
// the top level for each.
class HitIndex::Candidates {
public:
    void Add(GraphicObject* candidate)
    {
        if (Count < Found.size()) {
            Found[Count] = candidate;
            Cost += SceneAccess::Tree(*candidate).Depth + 1;
        }
        ++Count;
    }
    bool Overflowed() const { return Count > Found.size(); }
    std::size_t Size() const { return Count; }
    std::size_t WalkCost() const { return Cost; }
    GraphicObject* operator[](std::size_t index) const { return Found[index]; }

private:
    std::array<GraphicObject*, MaximumCandidates> Found{};
    std::size_t Count = 0;
    std::size_t Cost = 0;
};

HitIndex::HitIndex(const Registry& topLevel) : TopLevel(topLevel)
{
}

HitIndex::~HitIndex() = default;

// Each candidate costs a walk up to the top level, so a point held by more
// objects, or by objects deeper, than a walk of the whole tree would visit
// is left to that walk: the index never costs much more than the walk.
GraphicObject* HitIndex::ObjectAt(float x, float y) const
{
    if (Dropped) {
        return WalkAt(x, y);
    }
    Candidates found;
    const bool framed = !Frames.empty();
    if (!framed) {
        Host.Objects.VisitAt(x, y, [&](GraphicObject* candidate) { found.Add(candidate); });
    } else if (!Collect(x, y, found)) {
        return WalkAt(x, y);
    }
    if (found.Overflowed() || found.WalkCost() > IndexedObjects) {
        return WalkAt(x, y);
    }
    GraphicObject* top = nullptr;
    for (std::size_t index = 0; index < found.Size(); ++index) {
        GraphicObject* candidate = found[index];
        const bool drawn = framed ? IsDrawnInFrames(*candidate) : IsDrawn(*candidate);
        if (drawn && (top == nullptr || DrawnBefore(*top, *candidate))) {
            top = candidate;
        }
    }
    return top;
}

// Frames are looked into one after another, each at the point in its own
// coordinates, which ChildrenOrigin gives as it gives them to the pointer
// events of its objects.
bool HitIndex::Collect(float x, float y, Candidates& found) const
{
    std::array<const GraphicObject*, MaximumFrames> pending{};
    std::size_t waiting = 0;
    bool overflowed = false;
    const auto look = [&](const Frame& frame, float atX, float atY) {
        frame.Objects.VisitAt(atX, atY, [&](GraphicObject* candidate) { found.Add(candidate); });
        if (frame.Inner.IsEmpty()) {
            return;
        }
        frame.Inner.VisitAt(atX, atY, [&](const GraphicObject* inner) {
            if (waiting < pending.size()) {
                pending[waiting++] = inner;
            } else {
                overflowed = true;
            }
        });
    };
    look(Host, x, y);
    while (waiting > 0 && !overflowed && !found.Overflowed()) {
        const GraphicObject* frame = pending[--waiting];
        const Point origin = SceneAccess::ChildrenOrigin(*frame);
        look(FrameOf(frame), x - origin.X, y - origin.Y);
    }
    return !overflowed;
}

// Walks the objects in the reverse of the pass's order, each subtree before
// its root, without recursion, entering only what a pass would draw. The
// clip only narrows on the way down but for the shift of a frame's
// children: a clipping object's subtree is entered only when the object
// holds the point, and then the object itself is hit when nothing in its
// subtree is. The point is kept in the coordinates of the objects walked.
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
    Point at{x, y};
    if (object != nullptr && object->ParentObject() != nullptr) {
        const Point origin = SceneAccess::Origin(*object);
        at = {x - origin.X, y - origin.Y};
    }
    const auto stepBack = [&](const GraphicObject& from, bool& entering) {
        GraphicObject* next = previous(from, entering);
        if (next != nullptr && !entering) {
            BackUpTo(*next, clip, at, x, y);
        }
        return next;
    };
    bool entering = true;
    while (object != nullptr) {
        if (entering) {
            if (!IsShownUnder(clip, *object)) {
                object = stepBack(*object, entering);
                continue;
            }
            if (EntersForWalk(clip, *object, at)) {
                if (object->ContentOffset().X != 0 || object->ContentOffset().Y != 0) {
                    const Point origin = SceneAccess::ChildrenOrigin(*object);
                    at = {x - origin.X, y - origin.Y};
                }
                object = SceneAccess::Children(*object).Last();
                continue;
            }
        }
        if (Contains(object->Area(), at.X, at.Y)) {
            return object;
        }
        object = stepBack(*object, entering);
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
        Index(object);
    } catch (...) {
        Drop();
    }
}

void HitIndex::Index(GraphicObject& object)
{
    HitLinks& links = SceneAccess::Hits(object);
    Frame& frame = FrameOf(links.Frame);
    frame.Objects.Insert(&object, links.IndexedArea, links.Cells);
    links.Indexed = true;
    ++frame.Members;
    ++IndexedObjects;
}

void HitIndex::Removed(GraphicObject& object) noexcept
{
    HitLinks& links = SceneAccess::Hits(object);
    if (Dropped || !links.Indexed) {
        return;
    }
    Frame& frame = FrameOf(links.Frame);
    frame.Objects.Remove(links.IndexedArea, links.Cells);
    --frame.Members;
    links.Indexed = false;
    --IndexedObjects;
    if (links.IsFrame) {
        RemoveEntry(object, FrameOf(&object));
        ReleaseIfEmpty(&object);
    }
    if (links.Frame != nullptr) {
        ReleaseIfEmpty(links.Frame);
    }
}

// Moves the object, then each descendant whose clip changed with it: the
// children of one parent share one clip, so a subtree whose first child
// keeps its clip keeps every clip below it, and a frame's children start a
// clip of their own.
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
            FrameOf(links.Frame).Objects.Move(object, from, links.IndexedArea, links.Cells);
            if (links.IsFrame) {
                MoveEntry(*object, FrameOf(object));
            }
            const GraphicObject* first = SceneAccess::Children(*object).First();
            const bool clipsChanged =
                first != nullptr && !SameClip(SceneAccess::Hits(*first).AncestorClip, ClipOfChildren(*object));
            object = SceneAccess::NextWithin(*object, root, clipsChanged);
        }
    } catch (...) {
        Drop();
    }
}

// A frame's offset moves nothing in the index; the first one makes it.
void HitIndex::Shifted(GraphicObject& object) noexcept
{
    const HitLinks& links = SceneAccess::Hits(object);
    if (Dropped || !links.Indexed || links.IsFrame ||
        (object.ContentOffset().X == 0 && object.ContentOffset().Y == 0)) {
        return;
    }
    try {
        MakeFrame(object);
    } catch (...) {
        Drop();
    }
}

// Every level up to the top level must be visible, and keep some area
// under the clip of its ancestors.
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

// The same, with the clip of the frames above each level as well.
bool HitIndex::IsDrawnInFrames(const GraphicObject& object) const
{
    const GraphicObject* frame = SceneAccess::Hits(object).Frame;
    Clip frameClip = ChildrenClipOf(frame);
    for (const GraphicObject* level = &object;; level = level->ParentObject()) {
        const HitLinks& links = SceneAccess::Hits(*level);
        if (links.Frame != frame) {
            frame = links.Frame;
            frameClip = ChildrenClipOf(frame);
        }
        if (!level->Visible) {
            return false;
        }
        if (frameClip ? HasNoArea(Intersection(*frameClip, links.IndexedArea))
                      : links.AncestorClip && HasNoArea(links.IndexedArea)) {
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

// What the index keeps of each object is its ancestors' clip inside its
// frame, so the clip of its children follows from it by the rule the pass
// follows.
Clip HitIndex::ClipOfChildren(const GraphicObject& object)
{
    const HitLinks& links = SceneAccess::Hits(object);
    return links.IsFrame ? Clip{} : SceneAccess::ClipOfChildren(links.AncestorClip, object);
}

// From the outermost frame down to this one, without a list of them: the
// frames of one path are few, so each step walks up to the next one again.
Clip HitIndex::ChildrenClipOf(const GraphicObject* frame) const
{
    std::size_t frames = 0;
    for (const GraphicObject* above = frame; above != nullptr; above = SceneAccess::Hits(*above).Frame) {
        ++frames;
    }
    Clip clip;
    for (std::size_t outer = frames; outer > 0; --outer) {
        const GraphicObject* step = frame;
        for (std::size_t up = 1; up < outer; ++up) {
            step = SceneAccess::Hits(*step).Frame;
        }
        clip = SceneAccess::ClipOfChildren(Combined(clip, SceneAccess::Hits(*step).AncestorClip), *step);
    }
    return clip;
}

void HitIndex::Place(GraphicObject& object)
{
    HitLinks& links = SceneAccess::Hits(object);
    const GraphicObject* parent = object.ParentObject();
    if (parent == nullptr) {
        links.Frame = nullptr;
        links.AncestorClip.reset();
    } else {
        const HitLinks& above = SceneAccess::Hits(*parent);
        links.Frame = above.IsFrame ? parent : above.Frame;
        links.AncestorClip = ClipOfChildren(*parent);
    }
    links.IndexedArea = links.AncestorClip ? Intersection(*links.AncestorClip, object.Area()) : object.Area();
}

HitIndex::Frame& HitIndex::FrameOf(const GraphicObject* frame)
{
    return frame == nullptr ? Host : *Frames.find(frame)->second;
}

const HitIndex::Frame& HitIndex::FrameOf(const GraphicObject* frame) const
{
    return frame == nullptr ? Host : *Frames.find(frame)->second;
}

// The descendants move in the order of a pass, parents first, each from the
// index that held it to the new frame's, or to that of a frame below it;
// the frames below keep their own objects.
void HitIndex::MakeFrame(GraphicObject& object)
{
    Frame& own = *Frames.emplace(&object, std::make_unique<Frame>()).first->second;
    SceneAccess::Hits(object).IsFrame = true;
    // The frames that the objects leave for a moment stay; should an
    // insertion fail, the whole index is dropped.
    Framing = true;
    GraphicObject* next = SceneAccess::NextWithin(object, object, true);
    while (next != nullptr) {
        HitLinks& links = SceneAccess::Hits(*next);
        if (links.Indexed) {
            Removed(*next);
            Place(*next);
            Index(*next);
            if (links.IsFrame) {
                InsertEntry(*next, FrameOf(next));
            }
        }
        next = SceneAccess::NextWithin(*next, object, !links.IsFrame);
    }
    InsertEntry(object, own);
    Framing = false;
}

// A frame that clips its children is hit inside its rectangle alone; one
// that does not, anywhere its ancestors' clip leaves.
Rectangle<float> HitIndex::EntryAreaOf(const GraphicObject& object)
{
    const HitLinks& links = SceneAccess::Hits(object);
    if (object.ClipsChildren()) {
        return links.IndexedArea;
    }
    constexpr float far = std::numeric_limits<float>::infinity();
    return links.AncestorClip ? *links.AncestorClip : Rectangle<float>(-far, -far, far, far);
}

void HitIndex::InsertEntry(const GraphicObject& object, Frame& own)
{
    own.EntryArea = EntryAreaOf(object);
    FrameOf(SceneAccess::Hits(object).Frame).Inner.Insert(&object, own.EntryArea, own.EntryCells);
    own.EntryIndexed = true;
}

void HitIndex::MoveEntry(const GraphicObject& object, Frame& own)
{
    const Rectangle<float> from = own.EntryArea;
    own.EntryArea = EntryAreaOf(object);
    FrameOf(SceneAccess::Hits(object).Frame).Inner.Move(&object, from, own.EntryArea, own.EntryCells);
}

void HitIndex::RemoveEntry(const GraphicObject& object, Frame& own) noexcept
{
    if (own.EntryIndexed) {
        FrameOf(SceneAccess::Hits(object).Frame).Inner.Remove(own.EntryArea, own.EntryCells);
        own.EntryIndexed = false;
    }
}

void HitIndex::ReleaseIfEmpty(const GraphicObject* frame) noexcept
{
    if (Framing || SceneAccess::Hits(*frame).Indexed) {
        return;
    }
    const auto found = Frames.find(frame);
    if (found != Frames.end() && found->second->Members == 0) {
        Frames.erase(found);
    }
}

void HitIndex::Drop() noexcept
{
    Dropped = true;
    Host.Objects.Clear();
    Host.Inner.Clear();
    Frames.clear();
}

// Whether a pass under clip draws the object: it is visible, and leaves the
// clip some area.
bool HitIndex::IsShownUnder(const Clip& clip, const GraphicObject& object)
{
    return object.Visible && !(clip && HasNoArea(Intersection(*clip, object.Area())));
}

// Whether the walk goes into the object's children, moving clip to them: a
// clipping object's children only when it holds the point.
bool HitIndex::EntersForWalk(Clip& clip, const GraphicObject& object, Point at)
{
    if (SceneAccess::Children(object).First() == nullptr) {
        return false;
    }
    if (object.ClipsChildren() && !Contains(object.Area(), at.X, at.Y)) {
        return false;
    }
    clip = SceneAccess::ClipOfChildren(clip, object);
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

// A clipping parent holds the point, and is hit; the clip of one that does
// not is its children's moved back by its offset.
void HitIndex::BackUpTo(const GraphicObject& parent, Clip& clip, Point& at, float x, float y)
{
    const Point shift = parent.ContentOffset();
    if (shift.X == 0 && shift.Y == 0) {
        return;
    }
    if (clip && !parent.ClipsChildren()) {
        clip = Moved(*clip, shift);
    }
    const Point origin = SceneAccess::Origin(parent);
    at = {x - origin.X, y - origin.Y};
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
