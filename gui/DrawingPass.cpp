#include <gui/DrawingPass.h>

#include <gui/GraphicObject.h>
#include <gui/Trace.h>

#include <algorithm>

namespace mox::GUI::Implementation {

namespace {

// Under a clip, a registry of fewer objects is walked whole: looking at each
// costs less than keeping their index.
constexpr std::size_t IndexedFrom = 32;

}  // namespace

bool DrawingPass::StepByStep = false;

void DrawingOrder::Reserve(std::size_t objects)
{
    if (Objects.capacity() < objects) {
        Objects.reserve(std::max(objects, 2 * Objects.capacity()));
    }
}

void DrawingOrder::Build(const Registry& registry)
{
    Objects.clear();
    registry.VisitEach([this](GraphicObject* object) { Objects.push_back(object); });
    Valid = true;
    ++Builds;
}

// Marks the pass as running, and gives up whatever levels are left however
// the pass ends.
class DrawingPass::Session {
public:
    explicit Session(DrawingPass& pass) : Pass(pass) { Pass.Running = true; }
    ~Session()
    {
        Pass.Cut(0);
        Pass.StaleFrom.reset();
        Pass.Running = false;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    DrawingPass& Pass;
};

// The next object of the innermost level: from its index while that stays
// valid, else from the live registry, where the entry last visited stays,
// emptied if it was erased, while the level holds the registry.
inline GraphicObject* DrawingPass::Advance()
{
    Level& level = Levels.back();
    level.Order = nullptr;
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
    Stream(TopLevelOrder, TopLevel);
    while (!Levels.empty()) {
        const Level& level = Levels.back();
        if (!level.Clip && level.Index == nullptr && !StepByStep) {
            WalkUnclipped();
        } else if (GraphicObject* object = Advance()) {
            Visit(*object);
        } else {
            Leave();
        }
    }
}

void DrawingPass::Reserve(std::size_t depth)
{
    if (Levels.capacity() <= depth) {
        Levels.reserve(std::max(depth + 1, 2 * Levels.capacity()));
    }
}

void DrawingPass::TopLevelAdded()
{
    Reserve(0);
    TopLevelOrder.Reserve(TopLevel.Size());
    TopLevelOrder.Invalidate();
}

void DrawingPass::UseStepByStepWalk(bool on)
{
    StepByStep = on;
}

void DrawingPass::Withdrawn(const GraphicObject& object)
{
    if (const auto level = LevelOf(object)) {
        Cut(*level);
    }
}

void DrawingPass::Destroyed(const GraphicObject& object)
{
    if (object.Holder == &TopLevel) {
        TopLevelOrder.Invalidate();
    }
    if (&object == Drawn) {
        Drawn = nullptr;
    }
    Withdrawn(object);
}

void DrawingPass::Reshaped(const GraphicObject& object)
{
    if (const auto level = LevelOf(object)) {
        StaleFrom = std::min(StaleFrom.value_or(*level), *level);
    }
}

void DrawingPass::Stream(DrawingOrder& order, const Registry& registry)
{
    if (StepByStep) {
        return;
    }
    if (!order.Valid) {
        order.Build(registry);
    }
    Level& level = Levels.back();
    level.Order = &order;
    level.OrderBuild = order.Builds;
}

// How many objects ahead a streamed walk asks for the lines it will read.
constexpr std::size_t FetchedAhead = 4;

inline GraphicObject* DrawingPass::NextUnclipped(Level& level)
{
    const DrawingOrder* order = level.Order;
    if (order != nullptr && order->Valid && order->Builds == level.OrderBuild) {
        const std::vector<GraphicObject*>& objects = order->Objects;
        if (level.Next + FetchedAhead < objects.size()) {
            const GraphicObject* ahead = objects[level.Next + FetchedAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->Visible);
        }
        return level.Next < objects.size() ? objects[level.Next++] : nullptr;
    }
    level.Order = nullptr;
    return level.Current ? level.Walked->After(*level.Current) : level.Walked->First();
}

// Advance and Visit for a level that no ancestor clips, the common case, in
// one loop over its registry: until the level ends or is cut, the walk
// enters an object's children, or a Draw gives the level a clip. The level
// is found again after each Draw, which may make room for more levels.
inline void DrawingPass::WalkUnclipped()
{
    const std::size_t depth = Levels.size();
    const std::size_t level = depth - 1;
    for (;;) {
        GraphicObject* object = NextUnclipped(Levels[level]);
        if (object == nullptr) {
            Leave();
            return;
        }
        Levels[level].Current = object->Entry;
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
    // An object destroyed by its own Draw tells Destroyed, as it is still
    // attached then: its level stands, since a level is cut when an
    // ancestor is destroyed first.
    Drawn = &object;
    try {
        object.Draw();
    } catch (...) {
        Drawn = nullptr;
        UnClipAll();
        throw;
    }
    UnClipAll();
    const bool alive = Drawn != nullptr;
    Drawn = nullptr;
    return alive;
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
        Stream(object.ChildOrder, object.ChildObjects);
    } else if (object.ChildObjects.Size() >= IndexedFrom) {
        Levels.back().Index = object.IndexedChildren();
    }
}

void DrawingPass::Leave()
{
    Cut(Levels.size() - 1);
    CatchUp();
}

void DrawingPass::Cut(std::size_t level)
{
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
