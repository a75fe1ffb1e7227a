#include <gui/DrawingPass.h>

#include <gui/GraphicObject.h>
#include <gui/SceneAccess.h>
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
        SceneAccess::Pass(*object).OrderPlace = place;
        if (GraphicObject* child = SceneAccess::Children(*object).First()) {
            parent = place;
            parentVisible = &object->Visible;
            object = child;
            continue;
        }
        GraphicObject* sibling = SceneAccess::NextSibling(*object);
        while (sibling == nullptr && parent != NoParent) {
            Item& closed = Items[parent];
            closed.End = static_cast<std::uint32_t>(Items.size());
            parent = closed.ParentPlace;
            parentVisible = closed.ParentVisible;
            sibling = SceneAccess::NextSibling(*closed.Object);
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
        level.Current = SceneAccess::Tree(*next).Entry;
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

// Restores the walk that RunWithin puts aside, however the pass ends.
class DrawingPass::WithinScope {
public:
    WithinScope(DrawingPass& pass, const Rectangle<float>& area) : Pass(pass), StepByStep(pass.StepByStep)
    {
        Pass.Within = area;
        Pass.StepByStep = true;
    }
    ~WithinScope()
    {
        Pass.Within.reset();
        Pass.StepByStep = StepByStep;
    }
    WithinScope(const WithinScope&) = delete;
    WithinScope& operator=(const WithinScope&) = delete;

private:
    DrawingPass& Pass;
    bool StepByStep;
};

void DrawingPass::RunWithin(const Rectangle<float>& area)
{
    if (Running) {
        return;
    }
    const WithinScope scope(*this, area);
    Run();
}

// The levels' shifts add up to the modelview's translation.
bool DrawingPass::LeavesOut(const Rectangle<float>& visible) const
{
    Point origin{0, 0};
    for (const Level& level : Levels) {
        origin.X += level.Shift.X;
        origin.Y += level.Shift.Y;
    }
    const Rectangle<float> shown(visible.Left + origin.X, visible.Top + origin.Y, visible.Right + origin.X,
                                 visible.Bottom + origin.Y);
    return HasNoArea(Intersection(shown, *Within));
}

bool DrawingPass::KeepDrawState(SharedDrawState& state)
{
    if (Drawn == nullptr || !SceneAccess::Pass(*Drawn).SharesState) {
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

void DrawingPass::Reordered()
{
    TreeChanged();
}

void DrawingPass::Shifted(const GraphicObject& object)
{
    Reshaped(object);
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
    if (Cursor == NoCursor || !Order.Holds(SceneAccess::Pass(object).OrderPlace, object)) {
        return false;
    }
    const std::size_t place = SceneAccess::Pass(object).OrderPlace;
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
        made.Walked = &SceneAccess::Children(owner);
        made.Current = SceneAccess::Tree(*items[child].Object).Entry;
        made.Owner = &owner;
        made.Streamed = true;
        made.OwnerPlace = place;
        made.Next = items[child].End;
        made.End = items[place].End;
        SceneAccess::Children(owner).HoldErasures();
        child = place;
    }
    Levels[real].Current = SceneAccess::Tree(*items[child].Object).Entry;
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
        walked.Current = SceneAccess::Tree(*object).Entry;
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
        if (object->Visible && !SceneAccess::Children(*object).IsEmpty()) {
            Enter(*object);
        }
        if (Levels.size() > depth || Levels[level].Clip) {
            return;
        }
    }
}

// Where a streamed walk is in the drawing order: the place of the next
// object, the end of the innermost real level's places, the place of the
// object whose children the walk is at (the owner) and that of the real
// level's owner, and the last place whose lines may be asked for ahead.
struct DrawingPass::StreamCursor {
    const DrawingOrder::Item* Items;
    std::size_t Next;
    std::size_t End;
    std::uint32_t Owner;
    std::uint32_t RealOwner;
    std::size_t FetchedUpTo;
};

// The innermost level and the subtrees of its children, from the drawing
// order, asking for the lines of the object some places ahead. The levels
// below are the loop's own. It does what the step-by-step walk does, in the
// same order: a level whose owner is found hidden after a Draw, or when the
// walk comes back up to it, ends; a hidden object is traced and skipped with
// its subtree. Whatever a Draw tells the pass (an object that comes, goes,
// hides, moves or clips) makes the streamed levels real first, as does an
// object that clips its children, and the walk goes on step by step.
inline void DrawingPass::WalkStreamed()
{
    const StreamScope scope(*this);
    StreamCursor walk = StreamFromInnermost();
    for (;;) {
        if (walk.Next >= walk.End) {
            Leave();
            return;
        }
        const DrawingOrder::Item& item = walk.Items[walk.Next];
        if (CameBackToHiddenOwner(walk, item)) {
            if (!EndHiddenOwners(walk, item)) {
                return;
            }
            continue;
        }
        FetchAhead(walk);
        GraphicObject& object = *item.Object;
        Cursor = walk.Next;
        TraceVisit(object);
        if (!object.Visible) {
            walk.Next = item.End;
            continue;
        }
        const std::size_t notices = Notices;
        DrawStreamed(object);
        if (Notices != notices) {
            GoOnStepByStep(object);
            return;
        }
        if (!*item.ParentVisible) {
            if (!EndHiddenOwners(walk, item)) {
                return;
            }
            continue;
        }
        if (!StepPast(walk, item, object)) {
            return;
        }
    }
}

inline DrawingPass::StreamCursor DrawingPass::StreamFromInnermost() const
{
    const Level& real = Levels.back();
    const std::size_t fetchable = Order.Items.size();
    const std::size_t fetchedUpTo = fetchable > FetchedAhead ? fetchable - FetchedAhead : 0;
    return {Order.Items.data(), real.Next, real.End, real.OwnerPlace, real.OwnerPlace, fetchedUpTo};
}

// Whether the walk came back up to a level whose owner is hidden, noting the
// level it is at. Both tests made, so that the usual case takes one branch.
inline bool DrawingPass::CameBackToHiddenOwner(StreamCursor& walk, const DrawingOrder::Item& item)
{
    const bool cameBack = item.ParentPlace != walk.Owner;
    walk.Owner = item.ParentPlace;
    return cameBack & !*item.ParentVisible;
}

// Ends the streamed levels whose owners are hidden, from the level of walked
// up (its parent owns the level being walked), going on after the subtree of
// the last one ended; false once the real level ends too.
inline bool DrawingPass::EndHiddenOwners(StreamCursor& walk, const DrawingOrder::Item& walked)
{
    const DrawingOrder::Item* level = &walked;
    while (!*level->ParentVisible) {
        if (level->ParentPlace == walk.RealOwner) {
            CatchUp();
            return false;
        }
        level = &walk.Items[level->ParentPlace];
        walk.Next = level->End;
        walk.Owner = level->ParentPlace;
    }
    return true;
}

inline void DrawingPass::FetchAhead(const StreamCursor& walk)
{
    if (walk.Next < walk.FetchedUpTo) {
        const DrawingOrder::Item& ahead = walk.Items[walk.Next + FetchedAhead];
        __builtin_prefetch(ahead.Object);
        __builtin_prefetch(&ahead.Object->Visible);
        __builtin_prefetch(ahead.ParentVisible);
    }
}

// NOTE: the trace texts are exact. Tested here, so that a silenced trace
// costs one test per object.
inline void DrawingPass::TraceVisit(const GraphicObject& object)
{
    if (TraceOutput() != nullptr) {
        TraceType("\nObjectTypeForEach=", object);
        TraceType("\nCalling ", object);
    }
}

// A Draw told the pass something: the streamed levels become real (unless a
// cut of the real level ended them with it), and the object drawn, unless
// the Draw destroyed it, goes on as the step-by-step walk goes on.
inline void DrawingPass::GoOnStepByStep(GraphicObject& object)
{
    if (Cursor != NoCursor) {
        Materialize();
    }
    const bool alive = Drawn != nullptr;
    Drawn = nullptr;
    if (alive) {
        Visited(object, DrawnLevel);
    }
}

// Goes into the children of the object just drawn, or past its subtree;
// false when it clips its children, which the step-by-step walk then takes.
inline bool DrawingPass::StepPast(StreamCursor& walk, const DrawingOrder::Item& item, GraphicObject& object)
{
    const std::size_t drawn = walk.Next;
    const bool enters = object.Visible & (item.End != drawn + 1);
    if (enters & SceneAccess::WalksChildrenApart(object)) {
        Materialize();
        Visited(object, DrawnLevel);
        return false;
    }
    walk.Owner = enters ? static_cast<std::uint32_t>(drawn) : walk.Owner;
    walk.Next = enters ? drawn + 1 : item.End;
    return true;
}

// NOTE: the trace texts are exact; an object that its clipping ancestors
// leave no area is not visited at all.
inline void DrawingPass::Visit(GraphicObject& object)
{
    const std::size_t level = Levels.size() - 1;
    std::optional<Rectangle<float>> clip;
    if (const std::optional<Rectangle<float>>& outer = Levels.back().Clip) {
        clip = Intersection(*outer, object.Area());
        if (HasNoArea(*clip)) {
            return;
        }
    }
    if (Within && LeavesOut(clip ? *clip : object.Area())) {
        if (object.Visible && !object.ClipsChildren()) {
            Visited(object, level);
        }
        return;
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
    if (stillWalked && object.Visible && !SceneAccess::Children(object).IsEmpty()) {
        Enter(object);
    }
}

inline bool DrawingPass::Draw(GraphicObject& object, const Rectangle<float>* clip)
{
    if (clip != nullptr) {
        ClipAll(ClipPlanesOf(*clip));
    } else {
        ClipAll(SceneAccess::ClipPlanes(object));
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
    ClipAll(SceneAccess::ClipPlanes(object));
    DrawClipped(object);
}

// An object destroyed by its own Draw tells Destroyed, as it is still
// attached then: its level stands, since a level is cut when an ancestor is
// destroyed first.
inline void DrawingPass::DrawClipped(GraphicObject& object)
{
    if (Kept != nullptr && !SceneAccess::Pass(object).SharesState) {
        ResetDrawState();
    }
    Drawn = &object;
    try {
        SceneAccess::Draw(object);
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
    if (outer && HasNoArea(Intersection(*outer, object.Area()))) {
        return;
    }
    const std::optional<Rectangle<float>> clip = SceneAccess::ClipOfChildren(outer, object);
    if (clip && HasNoArea(*clip)) {
        return;
    }
    Levels.push_back({&SceneAccess::Children(object), std::nullopt, &object, clip});
    SceneAccess::Children(object).HoldErasures();
    ShiftInto(Levels.back());
    if (!clip) {
        const std::size_t place = SceneAccess::Pass(object).OrderPlace;
        if (Order.Holds(place, object)) {
            Stream(static_cast<std::uint32_t>(place), place + 1, Order.Items[place].End);
        }
    } else if (SceneAccess::Children(object).Size() >= IndexedFrom) {
        Levels.back().Index = AreaIndex::Of(object);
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
        Level& last = Levels.back();
        last.Walked->ReleaseErasures();
        if (last.Shift.X != 0 || last.Shift.Y != 0) {
            Translate(-last.Shift.X, -last.Shift.Y);
        }
        Levels.pop_back();
    }
}

// Moves the modelview from the offset the level was drawn at to its owner's
// content offset: the translations of the levels add up, so one level's
// changes alone.
void DrawingPass::ShiftInto(Level& level)
{
    const Point shift = level.Owner->ContentOffset();
    if (shift.X != level.Shift.X || shift.Y != level.Shift.Y) {
        Translate(shift.X - level.Shift.X, shift.Y - level.Shift.Y);
        level.Shift = shift;
    }
}

// A level whose owner was hidden by writing its Visible field ends here; a
// level whose owner or a further ancestor was moved, reclipped or shifted is
// clipped and shifted anew, and ends if that leaves it no area.
void DrawingPass::CatchUp()
{
    while (Levels.size() > 1 && !Levels.back().Owner->Visible) {
        Cut(Levels.size() - 1);
    }
    if (!StaleFrom) {
        return;
    }
    for (std::size_t level = *StaleFrom; level < Levels.size(); ++level) {
        Levels[level].Clip = SceneAccess::ClipOfChildren(Levels[level - 1].Clip, *Levels[level].Owner);
        ShiftInto(Levels[level]);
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
    const std::size_t level = SceneAccess::Tree(object).Depth + 1;
    if (level < Levels.size() && Levels[level].Owner == &object) {
        return level;
    }
    return std::nullopt;
}

}  // namespace mox::GUI::Implementation
