#include <gui/DrawingPass.h>

#include <gui/GraphicObject.h>
#include <gui/Trace.h>

#include <algorithm>

namespace mox::GUI::Implementation {

namespace {

// Under a clip, a registry of fewer objects is walked whole: looking at each
// costs less than keeping their index.
constexpr std::size_t IndexedFrom = 32;
// How many places ahead a streamed walk asks for the lines it will read.
constexpr std::size_t FetchedAhead = 8;
// What the top level's owner would show.
constexpr bool Shown = true;

}  // namespace

bool DrawingPass::StepByStep = false;

void DrawingOrder::Reserve(std::size_t objects)
{
    if (Items.capacity() < objects) {
        Items.reserve(std::max(objects, 2 * Items.capacity()));
    }
}

// Without recursion: from an object without children the walk climbs to
// the first ancestor with a next sibling, closing the subtrees it leaves.
void DrawingOrder::Build(const Registry& topLevel)
{
    Items.clear();
    Valid = false;
    const std::size_t room = std::min<std::size_t>(Items.capacity(), NoParent);
    std::uint32_t parent = NoParent;
    const bool* parentVisible = &Shown;
    for (GraphicObject* object = topLevel.First(); object != nullptr;) {
        if (Items.size() == room) {
            return;
        }
        const auto place = static_cast<std::uint32_t>(Items.size());
        Items.push_back({object, parentVisible, place + 1, parent});
        object->OrderPlace = place;
        if (GraphicObject* child = object->ChildObjects.First()) {
            parent = place;
            parentVisible = &object->Visible;
            object = child;
            continue;
        }
        GraphicObject* sibling = object->Holder->After(object->Entry);
        while (sibling == nullptr && parent != NoParent) {
            Item& closed = Items[parent];
            closed.End = static_cast<std::uint32_t>(Items.size());
            parent = closed.ParentPlace;
            parentVisible = closed.ParentVisible;
            sibling = closed.Object->Holder->After(closed.Object->Entry);
        }
        object = sibling;
    }
    Valid = true;
}

bool DrawingOrder::Holds(std::size_t place, const GraphicObject& object) const
{
    return place < Items.size() && Items[place].Object == &object;
}

// Marks the pass as running, and gives up whatever levels are left however
// the pass ends.
class DrawingPass::Session {
public:
    explicit Session(DrawingPass& pass) : Pass(pass)
    {
        Pass.Running = true;
        ++Pass.Passes;
    }
    ~Session()
    {
        Pass.ResetDrawState();
        Pass.Cut(0);
        Pass.StaleFrom.reset();
        Pass.Drawn = nullptr;
        Pass.Running = false;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    DrawingPass& Pass;
};

// Ends a streamed walk's hold on the levels below the innermost real one,
// however the walk ends.
class DrawingPass::StreamScope {
public:
    explicit StreamScope(DrawingPass& pass) : Pass(pass) {}
    ~StreamScope() { Pass.Cursor = NoCursor; }
    StreamScope(const StreamScope&) = delete;
    StreamScope& operator=(const StreamScope&) = delete;

private:
    DrawingPass& Pass;
};

// The next object of the innermost level: from its index while that stays
// valid, else from the live registry, where the entry last visited stays,
// emptied if it was erased, while the level holds the registry.
inline GraphicObject* DrawingPass::Advance()
{
    Level& level = Levels.back();
    level.Streamed = false;
    if (level.Index != nullptr && (!level.Index->IsValid() || !level.Clip)) {
        level.Index = nullptr;
    }
    GraphicObject* next = nullptr;
    if (level.Index != nullptr) {
        level.Position = level.Index->NextMeeting(level.Current ? level.Position + 1 : 0, *level.Clip);
        next = level.Index->At(level.Position);
    } else {
        next = level.Current ? level.Walked->After(*level.Current) : level.Walked->First();
    }
    if (next != nullptr) {
        level.Current = next->Entry;
    }
    return next;
}

void DrawingPass::Run()
{
    if (Running) {
        return;
    }
    const Session session(*this);
    Levels.push_back({&TopLevel, std::nullopt, nullptr, std::nullopt});
    TopLevel.HoldErasures();
    if (!StepByStep && !Order.Valid) {
        Order.Build(TopLevel);
    }
    Stream(DrawingOrder::NoParent, 0, Order.Items.size());
    while (!Levels.empty()) {
        const Level& level = Levels.back();
        if (Streams(level)) {
            WalkStreamed();
        } else if (!level.Clip && level.Index == nullptr && !StepByStep) {
            WalkUnclipped();
        } else if (GraphicObject* object = Advance()) {
            Visit(*object);
        } else {
            Leave();
        }
    }
}

bool DrawingPass::KeepDrawState(SharedDrawState& state)
{
    if (Drawn == nullptr || !Drawn->SharesState) {
        return false;
    }
    Kept = &state;
    return true;
}

void DrawingPass::ResetDrawState()
{
    if (Kept != nullptr) {
        SharedDrawState* kept = Kept;
        Kept = nullptr;
        kept->Reset();
    }
}

void DrawingPass::Added(std::size_t depth)
{
    if (Levels.capacity() <= depth) {
        Levels.reserve(std::max(depth + 1, 2 * Levels.capacity()));
    }
    Order.Reserve(Reachable + 1);
    ++Reachable;
    TreeChanged();
}

void DrawingPass::UseStepByStepWalk(bool on)
{
    StepByStep = on;
}

void DrawingPass::Withdrawn(const GraphicObject& object)
{
    ++Notices;
    if (OnStreamedPath(object)) {
        Materialize();
    }
    if (const auto level = LevelOf(object)) {
        Cut(*level);
    }
}

void DrawingPass::Destroyed(const GraphicObject& object)
{
    if (&object == Drawn) {
        Drawn = nullptr;
    }
    Detached();
    Withdrawn(object);
}

void DrawingPass::Detached()
{
    --Reachable;
    TreeChanged();
}

void DrawingPass::Reshaped(const GraphicObject& object)
{
    ++Notices;
    if (OnStreamedPath(object)) {
        Materialize();
    }
    if (const auto level = LevelOf(object)) {
        StaleFrom = std::min(StaleFrom.value_or(*level), *level);
    }
}

// The streamed levels become real before the order goes stale, so that the
// walk goes on from them over the live lists.
void DrawingPass::TreeChanged()
{
    ++Notices;
    if (Cursor != NoCursor) {
        Materialize();
    }
    Order.Invalidate();
}

void DrawingPass::Stream(std::uint32_t ownerPlace, std::size_t begin, std::size_t end)
{
    if (StepByStep || !Order.Valid) {
        return;
    }
    Level& level = Levels.back();
    level.Streamed = true;
    level.OwnerPlace = ownerPlace;
    level.Next = begin;
    level.End = end;
}

inline bool DrawingPass::Streams(const Level& level) const
{
    return level.Streamed && Order.Valid && !level.Clip;
}

// The streamed levels are those of the objects on the way from the
// innermost real level down to the object drawn, each an ancestor of it
// that lies after the real level's owner in the order.
bool DrawingPass::OnStreamedPath(const GraphicObject& object) const
{
    if (Cursor == NoCursor || !Order.Holds(object.OrderPlace, object)) {
        return false;
    }
    const std::size_t place = object.OrderPlace;
    const std::uint32_t realOwner = Levels.back().OwnerPlace;
    return place < Cursor && Cursor < Order.Items[place].End &&
        (realOwner == DrawingOrder::NoParent || place > realOwner);
}

void DrawingPass::Materialize()
{
    const std::vector<DrawingOrder::Item>& items = Order.Items;
    const std::size_t drawn = Cursor;
    Cursor = NoCursor;
    const std::size_t real = Levels.size() - 1;
    const std::uint32_t realOwner = Levels[real].OwnerPlace;
    std::size_t streamed = 0;
    for (std::uint32_t owner = items[drawn].ParentPlace; owner != realOwner; owner = items[owner].ParentPlace) {
        ++streamed;
    }
    // Registration made room for a level per depth.
    Levels.resize(Levels.size() + streamed);
    std::size_t child = drawn;
    for (std::size_t level = real + streamed; level > real; --level) {
        const std::uint32_t place = items[child].ParentPlace;
        GraphicObject& owner = *items[place].Object;
        Level& made = Levels[level];
        made.Walked = &owner.ChildObjects;
        made.Current = items[child].Object->Entry;
        made.Owner = &owner;
        made.Streamed = true;
        made.OwnerPlace = place;
        made.Next = items[child].End;
        made.End = items[place].End;
        owner.ChildObjects.HoldErasures();
        child = place;
    }
    Levels[real].Current = items[child].Object->Entry;
    Levels[real].Next = items[child].End;
    DrawnLevel = real + streamed;
}

// Advance and Visit for a level that no ancestor clips and whose order is
// stale, in one loop over its registry: until the level ends or is cut, the
// walk enters an object's children, or a Draw gives the level a clip. The
// level is found again after each Draw, which may make room for more levels.
inline void DrawingPass::WalkUnclipped()
{
    const std::size_t depth = Levels.size();
    const std::size_t level = depth - 1;
    for (;;) {
        Level& walked = Levels[level];
        GraphicObject* object = walked.Current ? walked.Walked->After(*walked.Current) : walked.Walked->First();
        if (object == nullptr) {
            Leave();
            return;
        }
        walked.Current = object->Entry;
        TraceType("\nObjectTypeForEach=", *object);
        TraceType("\nCalling ", *object);
        if (!object->Visible) {
            continue;
        }
        if (!Draw(*object, nullptr)) {
            if (Levels.size() < depth) {
                return;
            }
            continue;
        }
        if (StaleFrom || (Levels.size() > 1 && !Levels.back().Owner->Visible)) {
            CatchUp();
        }
        if (Levels.size() < depth) {
            return;
        }
        if (object->Visible && !object->ChildObjects.IsEmpty()) {
            Enter(*object);
        }
        if (Levels.size() > depth || Levels[level].Clip) {
            return;
        }
    }
}

// The innermost level and the subtrees of its children, from the drawing
// order, asking for the lines of the object some places ahead. The levels
// below are the loop's own: owner is the place of the object whose children
// the walk is at. It does what the step-by-step walk does, in the same
// order: a level whose owner is found hidden after a Draw, or when the walk
// comes back up to it, ends; a hidden object is traced and skipped with its
// subtree. Whatever a Draw tells the pass (an object that comes, goes,
// hides, moves or clips) makes the streamed levels real first, as does an
// object that clips its children, and the walk goes on step by step.
inline void DrawingPass::WalkStreamed()
{
    const StreamScope scope(*this);
    const Level& real = Levels.back();
    const DrawingOrder::Item* const items = Order.Items.data();
    const std::size_t fetchable = Order.Items.size();
    const std::size_t end = real.End;
    const std::uint32_t realPlace = real.OwnerPlace;
    std::size_t next = real.Next;
    std::uint32_t owner = realPlace;
    // Ends the streamed levels whose owners are hidden, from the level of
    // walked up (its parent owns the level being walked); false once the
    // real level ends too.
    const auto ownersShown = [&](const DrawingOrder::Item* walked) {
        while (!*walked->ParentVisible) {
            if (walked->ParentPlace == realPlace) {
                CatchUp();
                return false;
            }
            walked = &items[walked->ParentPlace];
            next = walked->End;
            owner = walked->ParentPlace;
        }
        return true;
    };
    const std::size_t fetchedUpTo = fetchable > FetchedAhead ? fetchable - FetchedAhead : 0;
    for (;;) {
        if (next >= end) {
            Leave();
            return;
        }
        const DrawingOrder::Item& item = items[next];
        // Both tests made, so that the usual case takes one branch.
        const bool cameBack = item.ParentPlace != owner;
        owner = item.ParentPlace;
        if (cameBack & !*item.ParentVisible) {
            if (!ownersShown(&item)) {
                return;
            }
            continue;
        }
        if (next < fetchedUpTo) {
            const DrawingOrder::Item& ahead = items[next + FetchedAhead];
            __builtin_prefetch(ahead.Object);
            __builtin_prefetch(&ahead.Object->Visible);
            __builtin_prefetch(ahead.ParentVisible);
        }
        GraphicObject& object = *item.Object;
        Cursor = next;
        // Tested here, so that a silenced trace costs one test per object.
        if (TraceOutput() != nullptr) {
            TraceType("\nObjectTypeForEach=", object);
            TraceType("\nCalling ", object);
        }
        if (!object.Visible) {
            next = item.End;
            continue;
        }
        const std::size_t notices = Notices;
        DrawStreamed(object);
        if (Notices != notices) {
            // A cut of the real level ends the streamed ones with it.
            if (Cursor != NoCursor) {
                Materialize();
            }
            const bool alive = Drawn != nullptr;
            Drawn = nullptr;
            if (alive) {
                Visited(object, DrawnLevel);
            }
            return;
        }
        if (!*item.ParentVisible) {
            if (!ownersShown(&item)) {
                return;
            }
            continue;
        }
        const std::size_t drawn = next;
        const bool enters = object.Visible & (item.End != drawn + 1);
        if (enters & object.ClipsContents) {
            Materialize();
            Visited(object, DrawnLevel);
            return;
        }
        owner = enters ? static_cast<std::uint32_t>(drawn) : owner;
        next = enters ? drawn + 1 : item.End;
    }
}

// NOTE: the trace texts are exact; an object that its clipping ancestors
// leave no area is not visited at all.
inline void DrawingPass::Visit(GraphicObject& object)
{
    const std::size_t level = Levels.size() - 1;
    std::optional<Rectangle<float>> clip;
    if (const std::optional<Rectangle<float>>& outer = Levels.back().Clip) {
        clip = Intersection(*outer, object.Position);
        if (HasNoArea(*clip)) {
            return;
        }
    }
    TraceType("\nObjectTypeForEach=", object);
    TraceType("\nCalling ", object);
    if (!object.Visible || !Draw(object, clip ? &*clip : nullptr)) {
        return;
    }
    Visited(object, level);
}

// A Draw may destroy its object after an ancestor's destruction detached
// it, which Drawn does not see: then the object's level is gone, and the
// object is not touched.
void DrawingPass::Visited(GraphicObject& object, std::size_t level)
{
    if (StaleFrom || (Levels.size() > 1 && !Levels.back().Owner->Visible)) {
        CatchUp();
    }
    const bool stillWalked = Levels.size() > level;
    if (stillWalked && object.Visible && !object.ChildObjects.IsEmpty()) {
        Enter(object);
    }
}

inline bool DrawingPass::Draw(GraphicObject& object, const Rectangle<float>* clip)
{
    if (clip != nullptr) {
        ClipAll(ClipPlanesOf(*clip));
    } else {
        ClipAll(object.ClippingEquations);
    }
    DrawClipped(object);
    const bool alive = Drawn != nullptr;
    Drawn = nullptr;
    return alive;
}

// Draw, for the streamed walk: what a Draw tells the pass, its own
// destruction included, counts a notice, so Drawn is read only then. The
// object whose Draw ran last may stay in Drawn until the next Draw.
inline void DrawingPass::DrawStreamed(GraphicObject& object)
{
    ClipAll(object.ClippingEquations);
    DrawClipped(object);
}

// An object destroyed by its own Draw tells Destroyed, as it is still
// attached then: its level stands, since a level is cut when an ancestor is
// destroyed first.
inline void DrawingPass::DrawClipped(GraphicObject& object)
{
    if (Kept != nullptr && !object.SharesState) {
        ResetDrawState();
    }
    Drawn = &object;
    try {
        object.Draw();
    } catch (...) {
        Drawn = nullptr;
        UnClipAll();
        throw;
    }
    UnClipAll();
}

// A subtree is skipped when its clip has no area, and when its root's own
// Draw moved it out of its clipping ancestors.
void DrawingPass::Enter(GraphicObject& object)
{
    const std::optional<Rectangle<float>>& outer = Levels.back().Clip;
    if (outer && HasNoArea(Intersection(*outer, object.Position))) {
        return;
    }
    const std::optional<Rectangle<float>> clip = ClipOfChildren(outer, object);
    if (clip && HasNoArea(*clip)) {
        return;
    }
    Levels.push_back({&object.ChildObjects, std::nullopt, &object, clip});
    object.ChildObjects.HoldErasures();
    if (!clip) {
        const std::size_t place = object.OrderPlace;
        if (Order.Holds(place, object)) {
            Stream(static_cast<std::uint32_t>(place), place + 1, Order.Items[place].End);
        }
    } else if (object.ChildObjects.Size() >= IndexedFrom) {
        Levels.back().Index = object.IndexedChildren();
    }
}

void DrawingPass::Leave()
{
    Cut(Levels.size() - 1);
    CatchUp();
}

// Cutting the innermost real level ends the streamed levels below it, that
// of the object drawn included.
void DrawingPass::Cut(std::size_t level)
{
    if (Levels.size() > level && Cursor != NoCursor) {
        DrawnLevel = Levels.size() - 1;
        Cursor = NoCursor;
    }
    while (Levels.size() > level) {
        Levels.back().Walked->ReleaseErasures();
        Levels.pop_back();
    }
}

// A level whose owner was hidden by writing its Visible field ends here; a
// level whose owner or a further ancestor was moved or reclipped is clipped
// anew, and ends if that leaves it no area.
void DrawingPass::CatchUp()
{
    while (Levels.size() > 1 && !Levels.back().Owner->Visible) {
        Cut(Levels.size() - 1);
    }
    if (!StaleFrom) {
        return;
    }
    for (std::size_t level = *StaleFrom; level < Levels.size(); ++level) {
        Levels[level].Clip = ClipOfChildren(Levels[level - 1].Clip, *Levels[level].Owner);
        if (Levels[level].Clip && HasNoArea(*Levels[level].Clip)) {
            Cut(level);
        }
    }
    StaleFrom.reset();
}

// Level 0 walks the top level, so the children of an object at depth d are
// walked at level d + 1.
std::optional<std::size_t> DrawingPass::LevelOf(const GraphicObject& object) const
{
    const std::size_t level = object.Depth + 1;
    if (level < Levels.size() && Levels[level].Owner == &object) {
        return level;
    }
    return std::nullopt;
}

std::optional<Rectangle<float>> DrawingPass::ClipOfChildren(const std::optional<Rectangle<float>>& clip,
                                                            const GraphicObject& object)
{
    if (!object.ClipsContents) {
        return clip;
    }
    return clip ? Intersection(*clip, object.Position) : object.Position;
}

}  // namespace mox::GUI::Implementation
