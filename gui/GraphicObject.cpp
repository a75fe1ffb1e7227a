#include <gui/GraphicObject.h>

#include <gui/Application.h>
#include <gui/Trace.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace mox::GUI {

namespace {

bool IsFinite(const Implementation::Rectangle<float>& area)
{
    return std::isfinite(area.Left) && std::isfinite(area.Right) && std::isfinite(area.Top) &&
        std::isfinite(area.Bottom);
}

// The key of the application's record of the names Connect warned about.
const char WarnedSignalsKey = 0;
using WarnedSignals = std::set<std::pair<std::type_index, std::string>>;

// The name of a type as its source spells it, where the compiler can tell.
std::string ReadableName(const std::type_info& type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    if (status == 0 && name) {
        return name.get();
    }
#endif
    return type.name();
}

}  // namespace

GraphicObject::GraphicObject(mox::GUI::Application& App, const Implementation::Rectangle<float>& Pos,
                             unsigned int Plane)
    : Visible(true),
      Owner(&App),
      Parent(nullptr),
      Position(Pos),
      Application(App)
{
    // NOTE: the trace texts are exact, typos included.
    Implementation::TraceType("\nTypeConstrcutor : ", *this);
    BuildClippingEquations();
    App.RegisterWidget(this, Plane);
    App.Input.Enlist(*this);
}

GraphicObject::GraphicObject(const Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P)
    : Visible(true),
      Owner(P.Owner),
      Depth(P.Depth + 1),
      Parent(&P),
      Position(Pos),
      Application(P.Application)
{
    BuildClippingEquations();
    P.RegisterChild(this, Plane);
    App().Input.Enlist(*this);
}

GraphicObject::~GraphicObject()
{
    if (PlacedBy != nullptr) {
        PlacedBy->Forget(*this);
    }
    // Detached objects are still in their application's Tab order.
    if (Links.Listed) {
        App().Observers.Tell(&InputObserver::ObjectDestroyed, *this);
        App().Input.Forget(*this);
    }
    if (Owner != nullptr) {
        Owner->Hits.Removed(*this);
        Owner->Pass.Destroyed(*this);
        Owner->RequestRedraw();
    }
    if (Holder != nullptr) {
        Holder->Erase(Entry);
    }
    if (GraphicObject* parent = ParentObject()) {
        parent->ChildrenChanged();
    }
    ChildObjects.VisitEach([](GraphicObject* child) { child->Detach(); });
}

const Implementation::Rectangle<float>& GraphicObject::Area() const
{
    return Position;
}

void GraphicObject::SetArea(const Implementation::Rectangle<float>& area)
{
    if (!IsFinite(area)) {
        throw std::invalid_argument("SetArea: a coordinate of the rectangle is not finite");
    }
    Position = area;
    BuildClippingEquations();
    RequestRedraw();
    if (GraphicObject* parent = ParentObject()) {
        parent->ChildMoved(*this);
    }
    if (Owner != nullptr) {
        Owner->Pass.Reshaped(*this);
        Owner->Hits.Reshaped(*this);
    }
    HandleAreaChange();
}

void GraphicObject::SetVisible(bool visible)
{
    if (Visible == visible) {
        return;
    }
    Visible = visible;
    RequestRedraw();
    if (!visible && Owner != nullptr) {
        Owner->Pass.Withdrawn(*this);
    }
    // A hidden object takes no room in the layout that places it.
    if (PlacedBy != nullptr) {
        RequestLayout();
    }
}

void GraphicObject::SetClipsChildren(bool clips)
{
    if (ClipsContents == clips) {
        return;
    }
    ClipsContents = clips;
    RequestRedraw();
    if (Owner != nullptr) {
        Owner->Pass.Reshaped(*this);
        Owner->Hits.Reshaped(*this);
    }
}

bool GraphicObject::ClipsChildren() const
{
    return ClipsContents;
}

void GraphicObject::RequestRedraw()
{
    if (Owner != nullptr) {
        Owner->RequestRedraw();
    }
}

// The field is const as it has always been; the application it names was
// given to the object, or to its top-level object, as a non-const reference.
mox::GUI::Application& GraphicObject::App() const
{
    return const_cast<mox::GUI::Application&>(Application);
}

bool GraphicObject::EmitsSignal(std::string_view /*name*/) const
{
    return false;
}

void GraphicObject::WarnUnlessEmitted(const std::string& name)
{
    if (EmitsSignal(name)) {
        return;
    }
    std::shared_ptr<void>& slot = App().Extension(&WarnedSignalsKey);
    if (!slot) {
        slot = std::make_shared<WarnedSignals>();
    }
    if (!static_cast<WarnedSignals*>(slot.get())->emplace(typeid(*this), name).second) {
        return;
    }
    std::cerr << "mox GUI: " << ReadableName(typeid(*this)) << " emits no signal \"" << name
              << "\": what is connected to it is never called (constants such as Button::Clicked name the "
                 "signals a class emits)\n";
}

GraphicObject* GraphicObject::ParentObject() const
{
    return static_cast<GraphicObject*>(Parent);
}

SizeHint GraphicObject::Hint() const
{
    const Size current{std::max(Position.Right - Position.Left, 0.0F), std::max(Position.Bottom - Position.Top, 0.0F)};
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    return SizeHint{Size{0, 0}, current, Size{unbounded, unbounded}};
}

bool GraphicObject::HasHeightForWidth() const
{
    return false;
}

float GraphicObject::HeightForWidth(float /*width*/) const
{
    return Hint().Preferred.Height;
}

void GraphicObject::RequestLayout()
{
    if (mox::GUI::Application* app = AttachedApplication()) {
        app->LayoutRequested = true;
    }
}

Implementation::Arrangement* GraphicObject::Arranger() const
{
    return PlacedBy;
}

void GraphicObject::SetArranger(Implementation::Arrangement* arrangement)
{
    PlacedBy = arrangement;
}

void GraphicObject::SetSharesDrawState(bool shares)
{
    SharesState = shares;
}

void GraphicObject::SetEnabled(bool enabled)
{
    if (enabled == Enabled) {
        return;
    }
    Enabled = enabled;
    RequestRedraw();
    if (Links.Listed) {
        App().Input.EnabledChanged(enabled);
    }
}

bool GraphicObject::IsEnabled() const
{
    for (const GraphicObject* object = this; object != nullptr; object = object->ParentObject()) {
        if (!object->Enabled) {
            return false;
        }
    }
    return true;
}

void GraphicObject::Draw()
{
    Implementation::Trace("\nBase Draw Called");
}

bool GraphicObject::HandlePointerPress(const PointerEvent&)
{
    return false;
}

bool GraphicObject::HandlePointerRelease(const PointerEvent&)
{
    return false;
}

bool GraphicObject::HandlePointerMove(const PointerEvent&)
{
    return false;
}

void GraphicObject::HandlePointerCancel()
{
}

bool GraphicObject::HandlePointerScroll(const ScrollEvent&)
{
    return false;
}

void GraphicObject::HandlePointerEnter()
{
}

void GraphicObject::HandlePointerLeave()
{
}

bool GraphicObject::HandleKeyPress(const KeyEvent&)
{
    return false;
}

bool GraphicObject::HandleKeyRelease(const KeyEvent&)
{
    return false;
}

void GraphicObject::HandleKeyCancel()
{
}

bool GraphicObject::HandleText(char32_t)
{
    return false;
}

bool GraphicObject::HandleComposition(const CompositionEvent&)
{
    return false;
}

void GraphicObject::HandleFocus(bool)
{
}

void GraphicObject::HandleTabFocusWithin(GraphicObject&)
{
}

bool GraphicObject::AcceptsFocus() const
{
    return false;
}

bool GraphicObject::IsTabStop() const
{
    return true;
}

void GraphicObject::HandleAreaChange()
{
}

void GraphicObject::HandleThemeChange()
{
}

void GraphicObject::RegisterChild(GraphicObject* ChildWidget, unsigned int Plane)
{
    const auto entry = ChildObjects.Insert(ChildWidget, Plane);
    try {
        if (Owner != nullptr) {
            Owner->Pass.Added(ChildWidget->Depth);
        }
    } catch (...) {
        ChildObjects.Erase(entry);
        throw;
    }
    ChildWidget->Registered(ChildObjects, entry);
    if (Owner != nullptr) {
        Owner->Hits.Added(*ChildWidget);
    }
    ChildrenChanged();
    RequestRedraw();
}

void GraphicObject::ChildrenChanged()
{
    if (ChildAreas != nullptr) {
        ChildAreas->Invalidate();
    }
}

void GraphicObject::ChildMoved(const GraphicObject& child)
{
    if (ChildAreas != nullptr) {
        ChildAreas->Moved(child);
    }
}

// A pass that cannot have the index walks the registry instead.
Implementation::AreaIndex* GraphicObject::IndexedChildren()
{
    try {
        if (ChildAreas == nullptr) {
            ChildAreas = std::make_unique<Implementation::AreaIndex>();
        }
        if (!ChildAreas->IsValid()) {
            ChildAreas->Build(ChildObjects);
        }
        return ChildAreas.get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void GraphicObject::BuildClippingEquations()
{
    const std::array<Implementation::ClipEquation, 4> planes = Implementation::ClipPlanesOf(Position);
    std::copy(planes.begin(), planes.end(), std::begin(ClippingEquations));
}

void GraphicObject::Registered(Registry& holder, Registry::Place entry)
{
    Holder = &holder;
    Entry = entry;
}

void GraphicObject::Detach()
{
    Holder = nullptr;
    Parent = nullptr;
    DetachSubtree();
}

// A subtree whose root is detached is detached whole, so the walk enters
// only objects still attached: each object is detached once, and destroying
// a tree in any order costs time linear in its size.
void GraphicObject::DetachSubtree()
{
    for (GraphicObject* object = this; object != nullptr;) {
        const bool wasAttached = object->Owner != nullptr;
        if (wasAttached) {
            object->Owner->Hits.Removed(*object);
            object->Owner->Pass.Detached();
        }
        object->Owner = nullptr;
        object = object->NextWithin(*this, wasAttached);
    }
}

// Whether a hit test goes into the object's children, narrowing clip to it
// if it clips them.
inline bool GraphicObject::EntersForHitTest(std::optional<Implementation::Rectangle<float>>& clip, float x,
                                            float y) const
{
    if (ChildObjects.First() == nullptr) {
        return false;
    }
    if (!ClipsContents) {
        return true;
    }
    if (!Implementation::Contains(Position, x, y)) {
        return false;
    }
    clip = clip ? Intersection(*clip, Position) : Position;
    return true;
}

// The object a hit test looks at after this one: the previous sibling, whose
// subtree it enters, or else the parent, which it tests itself.
inline GraphicObject* GraphicObject::PreviousForHitTest(const Registry& registry, bool& entering) const
{
    if (GraphicObject* previous = Holder->Before(Entry)) {
        entering = true;
        return previous;
    }
    entering = false;
    return Holder == &registry ? nullptr : ParentObject();
}

// Walks the objects in the reverse of the pass's order, each subtree before
// its root, without recursion, entering only what a pass would draw. The
// clip only narrows on the way down: a clipping object's subtree is entered
// only when the object holds the point, and then the object itself is hit
// when nothing in its subtree is.
GraphicObject* GraphicObject::HitTestAmong(const Registry& registry, float x, float y)
{
    std::optional<Implementation::Rectangle<float>> clip;
    GraphicObject* object = registry.Last();
    bool entering = true;
    while (object != nullptr) {
        if (entering) {
            const bool shown = object->Visible && !(clip && HasNoArea(Intersection(*clip, object->Position)));
            if (!shown) {
                object = object->PreviousForHitTest(registry, entering);
                continue;
            }
            if (!object->ChildObjects.IsEmpty() && object->EntersForHitTest(clip, x, y)) {
                object = object->ChildObjects.Last();
                continue;
            }
        }
        if (Implementation::Contains(object->Position, x, y)) {
            return object;
        }
        object = object->PreviousForHitTest(registry, entering);
    }
    return nullptr;
}

mox::GUI::Application* GraphicObject::AttachedApplication() const
{
    return Owner;
}

GraphicObject* GraphicObject::NextWithin(const GraphicObject& root, bool intoChildren) const
{
    if (intoChildren) {
        if (GraphicObject* child = ChildObjects.First()) {
            return child;
        }
    }
    for (const GraphicObject* object = this; object != &root; object = object->ParentObject()) {
        if (GraphicObject* sibling = object->Holder->After(object->Entry)) {
            return sibling;
        }
    }
    return nullptr;
}

std::optional<Implementation::Rectangle<float>> GraphicObject::ClipOfChildren() const
{
    if (!ClipsContents) {
        return AncestorClip;
    }
    return AncestorClip ? Intersection(*AncestorClip, Position) : Position;
}

}  // namespace mox::GUI
