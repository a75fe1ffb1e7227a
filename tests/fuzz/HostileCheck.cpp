/*
 * Turns input bytes into a script of hostile acts against the toolkit and returns the first broken
 * invariant as text. A Scenario reads steps that build or destroy nodes, queue deeds on them, send
 * input, move the clock and fire timers. Hooks, callbacks and timer actions carry out the deeds
 * from inside the toolkit's own calls. Model holds what the tree should be, and after each step
 * drawing, hit testing, hover and focus are compared with it. Acts that destroy, hide or disable
 * update the model before they call the toolkit, so a hook run by that call finds it current.
 */
#include "HostileCheck.h"

#include "FuzzInput.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/GraphicObject.h>
#include <gui/Input.h>
#include <gui/Timer.h>
#include <gui/Trace.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <ios>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {

namespace {

using Rect = Implementation::Rectangle<float>;

// What a handler, a callback or an action throws on purpose.
struct Sabotage {};

enum class DeedKind : std::uint8_t {
    Nothing,
    DestroySelf,
    DestroyParent,
    DestroyOther,
    ToggleVisible,
    AddChild,
    AddTopLevel,
    AddTimer,
    RemoveTimer,
    UseTimerObject,
    Throw,
    NestMove,
    NestPress,
    NestRelease,
    NestKey,
    NestPass,
    NestFire,
    SetFocus,
    ClickButton,
    ToggleEnabled,
    ReorderTab,
    // Not a deed. DeedFrom takes bytes modulo this value, so it must stay last.
    Count
};

// One hostile act; Arg picks its target or its details.
struct Deed {
    DeedKind Kind;
    std::uint8_t Arg;
};

// Makes a valid deed of whatever byte comes: with 21 kinds, 23 wraps to 2, which is DestroyParent.
Deed DeedFrom(std::uint8_t kind, std::uint8_t arg)
{
    return {static_cast<DeedKind>(kind % static_cast<std::uint8_t>(DeedKind::Count)), arg};
}

Deed ReadDeed(Reader& in)
{
    // Read in a statement of its own, because C++ does not fix the order in which the arguments of
    // a call are evaluated. Two reads in one call could swap kind and argument between compilers,
    // and a saved input would then replay differently.
    const std::uint8_t kind = in.Byte();
    return DeedFrom(kind, in.Byte());
}

// The counts a node keeps of the calls it gets, which the checks balance.
struct Calls {
    int Enters = 0;
    int Leaves = 0;
    int Gains = 0;
    int Losses = 0;
    int Pressed = 0;
    int Released = 0;
    int Cancels = 0;
};

class Scenario;

// What every node of the scenario does, whatever its base: it counts its
// calls, checks the state it sees, and then does the next of its deeds.
class NodeHooks {
public:
    NodeHooks(Scenario& owner, int id, bool handles, bool focusable)
        : Owner(owner),
          Id(id),
          Handles(handles),
          Focusable(focusable)
    {
    }

    // Outlives the node: the scenario owns its nodes and destroys them in its destructor.
    Scenario& Owner;
    // The node's index in the scenario's Model, which stays valid because entries are not erased.
    const int Id;
    // Whether the node claims events that its base declines. Quiet scopes suspend this.
    const bool Handles;
    const bool Focusable;
    // First in, first out: each call of Act takes one deed from the front, so a node with no deeds
    // left only counts and checks.
    std::deque<Deed> Deeds;
    Calls Counts;
};

// A node on a Button or on a plain GraphicObject. Every hook calls Act last,
// and touches nothing of the node afterwards: Act may destroy it.
template <class Base>
class Node : public Base, public NodeHooks {
public:
    // The place is handed on to the base's constructor: application, area and plane for a
    // top-level node, or area, plane and holder for a child.
    template <class... Place>
    Node(Scenario& owner, int id, bool handles, bool focusable, Place&&... place)
        : Base(std::forward<Place>(place)...),
          NodeHooks(owner, id, handles, focusable)
    {
    }

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override
    {
        return Offer([&] { return Base::HandlePointerPress(event); });
    }
    bool HandlePointerRelease(const PointerEvent& event) override
    {
        return Offer([&] { return Base::HandlePointerRelease(event); });
    }
    bool HandlePointerMove(const PointerEvent& event) override
    {
        return Offer([&] { return Base::HandlePointerMove(event); });
    }
    bool HandlePointerScroll(const ScrollEvent& event) override
    {
        return Offer([&] { return Base::HandlePointerScroll(event); });
    }
    void HandlePointerCancel() override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override
    {
        return Offer([&] { return Base::HandleKeyPress(event); });
    }
    bool HandleKeyRelease(const KeyEvent& event) override
    {
        return Offer([&] { return Base::HandleKeyRelease(event); });
    }
    void HandleKeyCancel() override;
    bool HandleText(char32_t codepoint) override
    {
        return Offer([&] { return Base::HandleText(codepoint); });
    }
    void HandleFocus(bool gained) override;
    // Must agree with the Focusable flag that Create stores in the model, or CheckTabCycle would
    // expect the wrong set of objects.
    bool AcceptsFocus() const override { return Base::AcceptsFocus() || Focusable; }

private:
    // The base's handler first, whose callbacks may destroy the node; then
    // the node's own answer, and its deed.
    template <class BaseHandler>
    bool Offer(BaseHandler handler);
    // Counts the call, runs the base's handler, then the deed.
    template <class BaseHandler>
    void Notified(int& count, const char* where, BaseHandler handler);
};

// The scenario: the application, the nodes it owns, a plain model of the
// tree, the timers, and the first broken invariant.
class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs one step read from in; false once an invariant is broken.
    bool Step(Reader& in);
    const std::string& Failure() const { return FirstFailure; }

    // Called by the hooks.
    bool IsQuiet() const { return Quiet > 0; }
    void CheckReferences(const char* where);
    void Drawn(int id);
    void Act(NodeHooks& hooks);

private:
    struct ModelNode {
        // Set when the node is created, and changed only to Detached, when the parent is
        // destroyed.
        int Parent;  // TopLevel, Detached or a node
        unsigned Plane;
        Rect Area;
        bool Visible;
        bool Enabled;
        // Once this is false, Object and Hooks point to a destroyed node and must not be followed.
        bool Alive;
        bool Focusable;
        GraphicObject* Object;
        NodeHooks* Hooks;
        bool IsButton;
    };
    // These markers are negative so that walks up the tree can stop at the first id below zero.
    // TopLevel equals the -1 that Select returns when no node lives, so adding a child to an empty
    // tree adds a top-level node instead.
    static constexpr int TopLevel = -1;
    static constexpr int Detached = -2;
    static constexpr int NoActor = -1;
    // MostNodes bounds the live nodes, MostCreated those ever created. The second is needed
    // because Model keeps its dead entries, and ChildrenOf scans all of them for each node it
    // visits.
    static constexpr std::size_t MostNodes = 40;
    static constexpr std::size_t MostCreated = 160;
    static constexpr int DeepestNesting = 3;
    static constexpr std::size_t MostTimers = 48;

    // Takes nothing: the failing stream's writes fail, and the throwing
    // stream's throw.
    class FailingBuffer : public std::streambuf {
    protected:
        // Reporting end of file makes the stream that writes here set its badbit, which
        // ThrowingStream turns into an exception.
        int_type overflow(int_type) override { return traits_type::eof(); }
    };

    // Runs its body with every hook quiet: they count and check, but act not.
    class QuietScope {
    public:
        // A count and not a flag, so that the end of an inner scope does not wake the hooks while
        // an outer one is still open.
        explicit QuietScope(Scenario& scenario) : Owner(scenario) { ++Owner.Quiet; }
        ~QuietScope() { --Owner.Quiet; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        Scenario& Owner;
    };

    void Fail(const std::string& what);
    void RunStep(Reader& in);

    // The tree.
    int Create(int parent, std::uint8_t shape, std::uint8_t place);
    void Destroy(int id);
    void ToggleVisible(int id);
    void ToggleEnabled(int id);
    bool IsEnabled(int id) const;
    int Select(std::uint8_t byte) const;
    std::vector<int> Live() const;
    bool IsShown(int id) const;
    std::vector<int> ChildrenOf(int parent) const;
    void ModelPass(int parent, std::vector<int>& order) const;
    static Rect AreaFrom(std::uint8_t shape, std::uint8_t place);
    static std::pair<float, float> PointFrom(std::uint8_t byte);

    // The timers.
    std::function<void()> TimerAction(int serial, Deed deed, const std::shared_ptr<unsigned>& id, unsigned runs);
    void AddTimer(std::uint8_t how, Deed deed);
    void RemoveTimer(std::uint8_t which);
    void UseTimerObject(std::uint8_t how, Deed deed);
    void Removed(int serial) { RemovedSerials.insert(serial); }

    // Deeds and the events they nest.
    void Perform(int actor, Deed deed);
    void Nested(std::uint8_t arg, const std::function<void()>& call);
    void Event(DeedKind kind, std::uint8_t arg);
    void SetTrace(std::uint8_t mode);

    // The checks after every step.
    std::string CheckAll(int step);
    // order: the model's pass order.
    std::string CheckPass(const std::vector<int>& order);
    std::string CheckHits(int step, const std::vector<int>& order);
    std::string CheckBalance() const;
    std::string CheckTabCycle(bool backward);

    std::string FirstFailure;
    // Above zero while a QuietScope is open. Hooks, timer actions and the time source then perform
    // no deeds.
    int Quiet = 0;
    int Nesting = 0;
    int Steps = 0;
    // The time the application is given. Only a step of RunStep moves it, so timers depend on the
    // input and not on how fast the machine runs.
    clock_t Now = 1000000;
    // Performed at the next reading of the clock outside a quiet scope, if it concerns timers, and
    // dropped otherwise.
    std::optional<Deed> ClockDeed;

    DiscardingBuffer Discard;
    std::ostream Discarding{&Discard};
    FailingBuffer Failing;
    std::ostream FailingStream{&Failing};
    std::ostream ThrowingStream{&Failing};
    std::ostream* SavedTrace;

    Application App;
    // A deque: the hooks hold on to nodes while others are added.
    std::deque<ModelNode> Model;
    // Owns the live nodes, by id. A destroyed node leaves this map at once but keeps its entry in
    // Model.
    std::map<int, std::unique_ptr<GraphicObject>> Nodes;
    // The addresses of the live nodes, so that a pointer from the application can be checked
    // without following it.
    std::set<const GraphicObject*> LiveObjects;
    // The ids in the order they were drawn. CheckPass clears it before the pass it compares.
    std::vector<int> PassLog;

    // Timer serials, the identifiers of the raw timers that are still
    // there, and the Timer objects.
    int Serials = 0;
    // Serials are not used twice, so a serial in this set marks one timer for good, even if the
    // application were to give its identifier to another.
    std::set<int> RemovedSerials;
    // Two maps, since the two kinds of timer are removed by different calls. An identifier found
    // in both would still name two timers.
    std::map<unsigned, int> NumberedSerials;
    std::map<unsigned, int> RepeatingSerials;
    std::array<std::unique_ptr<Timer>, 4> TimerObjects;
    // The serial of the latest start in each slot, or -1 when none stands.
    std::array<int, 4> TimerObjectSerials{-1, -1, -1, -1};
};

template <class Base>
void Node<Base>::Draw()
{
    Base::Draw();
    // Logged before Act, which may destroy the node or change whether it is shown.
    Owner.Drawn(Id);
    Owner.Act(*this);
}

template <class Base>
void Node<Base>::HandlePointerCancel()
{
    Notified(Counts.Cancels, "in a cancel handler", [this] { Base::HandlePointerCancel(); });
}

template <class Base>
void Node<Base>::HandleKeyCancel()
{
    Notified(Counts.Cancels, "in a cancel handler", [this] { Base::HandleKeyCancel(); });
}

template <class Base>
void Node<Base>::HandlePointerEnter()
{
    Notified(Counts.Enters, "in an enter handler", [this] { Base::HandlePointerEnter(); });
}

template <class Base>
void Node<Base>::HandlePointerLeave()
{
    Notified(Counts.Leaves, "in a leave handler", [this] { Base::HandlePointerLeave(); });
}

template <class Base>
void Node<Base>::HandleFocus(bool gained)
{
    // The conditional yields the member itself and not a copy, so Notified raises the right count
    // through its reference.
    Notified(gained ? Counts.Gains : Counts.Losses, "in a focus handler",
             [this, gained] { Base::HandleFocus(gained); });
}

template <class Base>
template <class BaseHandler>
void Node<Base>::Notified(int& count, const char* where, BaseHandler handler)
{
    // Counted first: the base's handler may throw, from a callback.
    ++count;
    // Must be made before the handler runs, since it is what tells afterwards, without touching
    // the node, whether the node still exists.
    const GraphicObject::Tracker self(*this);
    handler();
    // A callback of the base may have destroyed the node. Owner is a member of it, so not even the
    // scenario can be reached from here.
    if (self.Gone()) {
        return;
    }
    Owner.CheckReferences(where);
    Owner.Act(*this);
}

template <class Base>
template <class BaseHandler>
bool Node<Base>::Offer(BaseHandler handler)
{
    const GraphicObject::Tracker self(*this);
    const bool byBase = handler();
    if (self.Gone()) {
        return byBase;
    }
    // Worked out before Act, which may destroy the node and Handles with it. In a quiet scope only
    // the base's answer counts, so a node that claims everything cannot swallow the Tab presses of
    // CheckTabCycle.
    const bool handled = byBase || (Handles && !Owner.IsQuiet());
    Owner.CheckReferences("in an event handler");
    Owner.Act(*this);
    return handled;
}

Scenario::Scenario() : SavedTrace(TraceOutput())
{
    ThrowingStream.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    // This stream is bad from the start, so writes to it fail without an exception. SetTrace
    // leaves it that way.
    FailingStream.setstate(std::ios_base::badbit);
    SetTraceOutput(nullptr);
    App.SetTimeSource([this] {
        if (ClockDeed && !IsQuiet()) {
            // Copied and cleared before it is performed: starting a timer may read the clock
            // again, and the same deed would otherwise run inside itself.
            const Deed deed = *ClockDeed;
            ClockDeed.reset();
            // A time source may change the timers, but not the tree.
            if (deed.Kind == DeedKind::AddTimer || deed.Kind == DeedKind::RemoveTimer ||
                deed.Kind == DeedKind::UseTimerObject) {
                Perform(NoActor, deed);
            }
        }
        return Now;
    });
}

Scenario::~Scenario()
{
    // Destroying a node may call hooks of others. Quiet, they cannot add nodes or timers while the
    // loop below empties the tree.
    const QuietScope quiet(*this);
    for (auto& timer : TimerObjects) {
        timer.reset();
    }
    while (!Nodes.empty()) {
        Destroy(Nodes.begin()->first);
    }
    // Last, because the trace may still point to one of this object's streams, which end with it.
    SetTraceOutput(SavedTrace);
}

void Scenario::Fail(const std::string& what)
{
    // Keeps the first failure, as later ones may only follow from it. An empty text changes
    // nothing, so callers may pass on a check's result without testing it.
    if (FirstFailure.empty()) {
        FirstFailure = what;
    }
}

bool Scenario::Step(Reader& in)
{
    ++Steps;
    try {
        RunStep(in);
    } catch (const Sabotage&) {
    } catch (const std::ios_base::failure&) {
    } catch (const std::exception& error) {
        Fail(std::string("unexpected exception: ") + error.what());
    } catch (...) {
        Fail("unexpected exception");
    }
    // Runs after an exception too: the toolkit must keep its invariants when a handler throws out
    // of it. A failure noted during the step comes back unchanged, and Fail then ignores it.
    const std::string broken = CheckAll(Steps);
    Fail(broken);
    if (!FirstFailure.empty()) {
        // Added once only, since the caller stops at the first false.
        FirstFailure.insert(0, "step " + std::to_string(Steps) + ": ");
        return false;
    }
    return true;
}

void Scenario::RunStep(Reader& in)
{
    // Any byte names a step, and reads past the end give zeros, so a script cut short in the
    // middle of a step still completes it.
    switch (in.Byte() % 20) {
    case 0: {
        const int parent = in.Byte() % 3 == 0 ? TopLevel : Select(in.Byte());
        // Named first so that shape is read before place, whatever order the compiler evaluates
        // arguments in.
        const std::uint8_t shape = in.Byte();
        Create(parent, shape, in.Byte());
        return;
    }
    case 1:
        Destroy(Select(in.Byte()));
        return;
    case 2:
        ToggleVisible(Select(in.Byte()));
        return;
    case 3: {
        const int id = Select(in.Byte());
        const int count = 1 + in.Byte() % 4;
        for (int deed = 0; deed < count; ++deed) {
            // Read even when there is no node to take it, so the bytes that follow keep their
            // meaning.
            const Deed planned = ReadDeed(in);
            if (id >= 0) {
                Model[static_cast<std::size_t>(id)].Hooks->Deeds.push_back(planned);
            }
        }
        return;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        // A move stands twice, so two of the five values of the byte's remainder give one.
        static const DeedKind events[] = {DeedKind::NestMove, DeedKind::NestPress, DeedKind::NestRelease,
                                          DeedKind::NestKey, DeedKind::NestMove};
        const std::uint8_t which = in.Byte();
        Event(events[which % 5], in.Byte());
        return;
    }
    case 9:
        App.DrawGUI();
        return;
    case 10:
    case 11: {
        const std::uint8_t how = in.Byte();
        AddTimer(how, ReadDeed(in));
        return;
    }
    case 12:
        RemoveTimer(in.Byte());
        return;
    case 13: {
        const std::uint8_t how = in.Byte();
        UseTimerObject(how, ReadDeed(in));
        return;
    }
    case 14:
        App.FireTimers();
        return;
    case 15:
        // Mostly forward, sometimes back.
        Now += static_cast<clock_t>(static_cast<std::int8_t>(in.Byte())) * 7 + 300;
        return;
    case 16:
        SetTrace(in.Byte());
        return;
    case 17: {
        const std::string broken = CheckTabCycle(in.Byte() % 2 == 1);
        Fail(broken);
        return;
    }
    case 18:
        // Replaces a deed that is still waiting.
        ClockDeed = ReadDeed(in);
        return;
    default: {
        const int id = Select(in.Byte());
        App.SetFocus(id < 0 ? nullptr : Model[static_cast<std::size_t>(id)].Object);
        return;
    }
    }
}

// Builds a node in the toolkit first and records it in the model after. Returns its id, or -1 when
// a limit is reached or the parent cannot take children. The top two bits of shape give the plane,
// and the low three bits of place choose a button, a node that handles events and one that takes
// the focus.
int Scenario::Create(int parent, std::uint8_t shape, std::uint8_t place)
{
    if (Live().size() >= MostNodes || Model.size() >= MostCreated || parent == Detached) {
        return -1;
    }
    if (parent != TopLevel && (parent < 0 || !Model[static_cast<std::size_t>(parent)].Alive)) {
        return -1;
    }
    const int id = static_cast<int>(Model.size());
    const Rect area = AreaFrom(shape, place);
    const auto plane = static_cast<unsigned>(shape >> 6);
    const bool isButton = (place & 1) != 0;
    const bool handles = (place & 2) != 0;
    const bool focusable = (place & 4) != 0;
    std::unique_ptr<GraphicObject> object;
    NodeHooks* hooks = nullptr;
    // The trace may throw: then nothing is built and the model stays as it was.
    if (parent == TopLevel && isButton) {
        auto node = std::make_unique<Node<Button>>(*this, id, handles, focusable, App, area, plane);
        // Taken while the full type is known: NodeHooks is a separate base, which a GraphicObject
        // pointer does not lead to by a plain conversion.
        hooks = node.get();
        object = std::move(node);
    } else if (parent == TopLevel) {
        auto node = std::make_unique<Node<GraphicObject>>(*this, id, handles, focusable, App, area, plane);
        hooks = node.get();
        object = std::move(node);
    } else {
        GraphicObject& holder = *Model[static_cast<std::size_t>(parent)].Object;
        if (isButton) {
            auto node = std::make_unique<Node<Button>>(*this, id, handles, focusable, area, plane, holder);
            hooks = node.get();
            object = std::move(node);
        } else {
            auto node = std::make_unique<Node<GraphicObject>>(*this, id, handles, focusable, area, plane, holder);
            hooks = node.get();
            object = std::move(node);
        }
    }
    GraphicObject* const built = object.get();
    Model.push_back({parent, plane, area, true, true, true, isButton || focusable, built, hooks, isButton});
    LiveObjects.insert(built);
    Nodes.emplace(id, std::move(object));
    if (isButton) {
        auto* button = static_cast<Button*>(built);
        // The callbacks act as the button's own hooks do.
        button->Connect(Button::Pressed, [this, hooks](void*) {
            // Counted before Act, which may destroy the button and the counts with it.
            ++hooks->Counts.Pressed;
            Act(*hooks);
        });
        button->Connect(Button::Released, [this, hooks](void*) {
            ++hooks->Counts.Released;
            Act(*hooks);
        });
        button->Connect(Button::Clicked, [this, hooks](void*) { Act(*hooks); });
    }
    return id;
}

// Takes the node out of the books and then destroys it. An id that owns no node, such as -1,
// Detached or one already destroyed, does nothing, so callers need not check.
void Scenario::Destroy(int id)
{
    const auto found = Nodes.find(id);
    if (found == Nodes.end()) {
        return;
    }
    // Ownership moves to a local, so a hook that asks for the same id again during the destruction
    // finds nothing and returns.
    std::unique_ptr<GraphicObject> doomed = std::move(found->second);
    Nodes.erase(found);
    ModelNode& node = Model[static_cast<std::size_t>(id)];
    node.Alive = false;
    LiveObjects.erase(doomed.get());
    // Children are not destroyed with their parent. They stay in Nodes, detached, and are no
    // longer shown; the script may still pick and destroy them.
    for (ModelNode& child : Model) {
        if (child.Parent == id) {
            child.Parent = Detached;
        }
    }
    // Last, once the model is up to date: a reference to this node seen in a hook from here on is
    // a failure.
    doomed.reset();
}

void Scenario::ToggleVisible(int id)
{
    if (id < 0) {
        return;
    }
    ModelNode& node = Model[static_cast<std::size_t>(id)];
    // The model turns first, so that a hook run by SetVisible is checked against the new state.
    // Hidden ancestors are left to IsShown.
    node.Visible = !node.Visible;
    node.Object->SetVisible(node.Visible);
}

void Scenario::ToggleEnabled(int id)
{
    if (id < 0) {
        return;
    }
    ModelNode& node = Model[static_cast<std::size_t>(id)];
    node.Enabled = !node.Enabled;
    node.Object->SetEnabled(node.Enabled);
}

// Whether the node and its ancestors are enabled.
bool Scenario::IsEnabled(int id) const
{
    for (; id >= 0; id = Model[static_cast<std::size_t>(id)].Parent) {
        if (!Model[static_cast<std::size_t>(id)].Enabled) {
            return false;
        }
    }
    return true;
}

// A live node, or -1 when there is none.
int Scenario::Select(std::uint8_t byte) const
{
    const std::vector<int> live = Live();
    // Wraps round the live ids in ascending order: with 2, 5 and 9 alive, byte 7 gives 7 % 3 = 1,
    // hence node 5.
    return live.empty() ? -1 : live[byte % live.size()];
}

std::vector<int> Scenario::Live() const
{
    std::vector<int> live;
    for (const auto& node : Nodes) {
        live.push_back(node.first);
    }
    return live;
}

// Walks up to the root: one hidden ancestor hides the node, and a chain that ends in Detached is
// not shown even if all of it is visible.
bool Scenario::IsShown(int id) const
{
    while (id >= 0) {
        const ModelNode& node = Model[static_cast<std::size_t>(id)];
        if (!node.Alive || !node.Visible) {
            return false;
        }
        id = node.Parent;
    }
    return id == TopLevel;
}

// In registry order: the largest plane first, the newest first among equal planes.
std::vector<int> Scenario::ChildrenOf(int parent) const
{
    std::vector<int> children;
    // Newest first, an order the stable sort keeps within a plane. Nodes 0 and 1 on plane 1 and
    // node 2 on plane 0 come out as 1, 0, 2.
    for (int id = static_cast<int>(Model.size()) - 1; id >= 0; --id) {
        const ModelNode& node = Model[static_cast<std::size_t>(id)];
        if (node.Alive && node.Parent == parent) {
            children.push_back(id);
        }
    }
    std::stable_sort(children.begin(), children.end(), [this](int a, int b) {
        return Model[static_cast<std::size_t>(a)].Plane > Model[static_cast<std::size_t>(b)].Plane;
    });
    return children;
}

// A parent comes before its children, and a hidden node leaves out its whole subtree. Being
// disabled makes no difference to drawing.
void Scenario::ModelPass(int parent, std::vector<int>& order) const
{
    for (int id : ChildrenOf(parent)) {
        if (Model[static_cast<std::size_t>(id)].Visible) {
            order.push_back(id);
            ModelPass(id, order);
        }
    }
}

// A rectangle on a grid of tens, inverted now and then.
Rect Scenario::AreaFrom(std::uint8_t shape, std::uint8_t place)
{
    // Shape 43 and place 81 give left 20, top 20 + 10 = 30, width 50 - 10 = 40 and height 40 - 10
    // = 30, hence {20, 30, 60, 60}. When the bits for a width or height are zero, it is -10 and
    // the rectangle is inverted.
    const auto left = static_cast<float>((place >> 3) % 8 * 10);
    const auto top = static_cast<float>((place >> 6) * 20 + shape % 2 * 10);
    const auto width = static_cast<float>((shape >> 1) % 8 * 10) - 10;
    const auto height = static_cast<float>((shape >> 4) % 4 * 20) - 10;
    return {left, top, left + width, top + height};
}

// A point on a grid of fives, edges of the rectangles included.
std::pair<float, float> Scenario::PointFrom(std::uint8_t byte)
{
    // Byte 37 is column 5 and row 2, the point (25, 10). Both coordinates run from 0 to 75.
    const int column = byte % 16;
    const int row = byte / 16;
    return {static_cast<float>(column * 5), static_cast<float>(row * 5)};
}

// Makes the action of a timer. The identifier is shared because it is known only after the timer
// has been added, when the action has already been handed over; AddTimer fills it in then.
std::function<void()> Scenario::TimerAction(int serial, Deed deed, const std::shared_ptr<unsigned>& id, unsigned runs)
{
    // runs counts down the firings of a single-shot or counted timer; 0 for a repeating one.
    return [this, serial, deed, id, runs]() mutable {
        // Checked before the deed, which may itself remove this very timer while it runs.
        if (RemovedSerials.count(serial) != 0) {
            Fail("timer " + std::to_string(serial) + " ran after its removal");
        }
        if (runs > 0 && --runs == 0) {
            // The application removed the record before it ran the action.
            const auto entry = NumberedSerials.find(*id);
            // The serial is compared so that an entry which now belongs to another timer is left
            // alone. Erasing comes before the deed, so that a RemoveTimer deed cannot pick a timer
            // that is finished.
            if (entry != NumberedSerials.end() && entry->second == serial) {
                NumberedSerials.erase(entry);
            }
        }
        if (!IsQuiet()) {
            Perform(NoActor, deed);
        }
    };
}

void Scenario::AddTimer(std::uint8_t how, Deed deed)
{
    // Timers whose actions add timers would double at every FireTimers.
    if (NumberedSerials.size() + RepeatingSerials.size() >= MostTimers) {
        return;
    }
    const int serial = Serials++;
    const auto id = std::make_shared<unsigned>(0);
    // For how = 100 the time is 12 * 0.05 = 0.6 and 100 % 3 = 1 picks the numbered timer. Its
    // count is 2, as it is whenever this kind is chosen.
    const float time = static_cast<float>(how >> 3) * 0.05f;
    const unsigned count = 1 + how % 3;
    switch (how % 3) {
    case 0:
        *id = App.AddOnceTimer(TimerAction(serial, deed, id, 1), time);
        NumberedSerials[*id] = serial;
        break;
    case 1:
        *id = App.AddNumberedTimer(TimerAction(serial, deed, id, count), time, count, time / 2);
        NumberedSerials[*id] = serial;
        break;
    default:
        *id = App.AddRecursiveTimer(TimerAction(serial, deed, id, 0), time, time / 2);
        RepeatingSerials[*id] = serial;
        break;
    }
}

void Scenario::RemoveTimer(std::uint8_t which)
{
    // The lowest bit picks the map and the rest an entry: 7 is odd, so repeating, and 7 / 2 = 3
    // among two timers gives the second.
    const bool repeating = which % 2 == 1;
    std::map<unsigned, int>& serials = repeating ? RepeatingSerials : NumberedSerials;
    if (serials.empty()) {
        return;
    }
    auto entry = serials.begin();
    std::advance(entry, static_cast<long>((which / 2) % serials.size()));
    const unsigned id = entry->first;
    // Recorded ahead of the call, so that a run of the action from within the removal is reported
    // too. The identifier was copied because erasing ends the entry.
    Removed(entry->second);
    serials.erase(entry);
    if (repeating) {
        App.RemoveRecursiveTimer(id);
    } else {
        App.RemoveTimer(id);
    }
}

// Starts, stops or destroys one of four Timer objects. The low two bits of how pick the slot, the
// next two the use and the top four the interval: 84 is slot 0, StartOnce and 125 milliseconds.
// Stopping or destroying an empty slot does nothing.
void Scenario::UseTimerObject(std::uint8_t how, Deed deed)
{
    const std::size_t slot = how % TimerObjects.size();
    std::unique_ptr<Timer>& timer = TimerObjects[slot];
    // A reference, so that what a nested call does to this slot is seen after the start.
    int& serial = TimerObjectSerials[slot];
    const std::chrono::milliseconds interval((how >> 4) * 25);
    const int use = (how >> 2) % 4;
    if (use >= 2) {
        if (serial >= 0) {
            Removed(serial);
            serial = -1;
        }
        if (use == 3) {
            timer.reset();
        } else if (timer) {
            timer->Stop();
        }
        return;
    }
    if (!timer) {
        timer = std::make_unique<Timer>(App);
    }
    Timer* const started = timer.get();
    const int mine = Serials++;
    if (use == 0) {
        // The identifier is a dummy and runs is 0, because Timer objects have no entry in
        // NumberedSerials to erase.
        started->Start(interval, TimerAction(mine, deed, std::make_shared<unsigned>(0), 0));
    } else {
        started->StartOnce(interval, TimerAction(mine, deed, std::make_shared<unsigned>(0), 0));
    }
    // The time source, read during the start, may have used this slot: the
    // start that ends last stands, unless its timer is gone.
    if (timer.get() != started) {
        Removed(mine);
        return;
    }
    // With serial 4 in the slot, start 7 may read the clock and nest start 8, which retires 4.
    // Back here 8 is retired in turn, and 7 stands.
    if (serial >= 0 && serial != mine) {
        Removed(serial);
    }
    serial = mine;
}

void Scenario::Act(NodeHooks& hooks)
{
    if (IsQuiet() || hooks.Deeds.empty()) {
        return;
    }
    const Deed deed = hooks.Deeds.front();
    // Removed before it is performed: the deed may destroy the node that holds the queue, or lead
    // back to this node, which should then get its next deed.
    hooks.Deeds.pop_front();
    Perform(hooks.Id, deed);
}

void Scenario::Perform(int actor, Deed deed)
{
    // Without an actor, as from a timer, the parent is Detached. Deeds aimed at the actor or its
    // parent then come to nothing in Destroy and the toggles.
    const int parent = actor >= 0 ? Model[static_cast<std::size_t>(actor)].Parent : Detached;
    switch (deed.Kind) {
    case DeedKind::Nothing:
        return;
    case DeedKind::DestroySelf:
        Destroy(actor);
        return;
    case DeedKind::DestroyParent:
        Destroy(parent);
        return;
    case DeedKind::DestroyOther:
        Destroy(Select(deed.Arg));
        return;
    case DeedKind::ToggleVisible:
        ToggleVisible(deed.Arg % 4 == 0 ? actor : Select(deed.Arg));
        return;
    case DeedKind::AddChild:
        // When Arg is a multiple of 4, its complement ends in two set bits, so the new node is a
        // button that handles events. Arg 40 gives place 215.
        Create(deed.Arg % 4 == 0 && actor >= 0 ? actor : Select(deed.Arg), deed.Arg,
               static_cast<std::uint8_t>(~deed.Arg));
        return;
    case DeedKind::AddTopLevel:
        // The product wraps at 256, so Arg 40 gives place 24.
        Create(TopLevel, deed.Arg, static_cast<std::uint8_t>(deed.Arg * 7));
        return;
    case DeedKind::AddTimer:
        // One argument shapes both the timer and its deed. Arg 80 makes a repeating timer, and 80
        // / 8 = 10 makes it throw when it fires.
        AddTimer(deed.Arg, DeedFrom(deed.Arg / 8, deed.Arg));
        return;
    case DeedKind::RemoveTimer:
        RemoveTimer(deed.Arg);
        return;
    case DeedKind::UseTimerObject:
        // Arg / 16 is at most 15, so these timers get deeds up to NestPass and none of the later
        // kinds.
        UseTimerObject(deed.Arg, DeedFrom(deed.Arg / 16, deed.Arg));
        return;
    case DeedKind::Throw:
        throw Sabotage{};
    case DeedKind::SetFocus: {
        const int id = Select(deed.Arg);
        App.SetFocus(id < 0 ? nullptr : Model[static_cast<std::size_t>(id)].Object);
        return;
    }
    case DeedKind::ClickButton: {
        const int id = Select(deed.Arg);
        if (id >= 0 && Model[static_cast<std::size_t>(id)].IsButton) {
            Nested(deed.Arg, [this, id] { static_cast<Button*>(Model[static_cast<std::size_t>(id)].Object)->Click(); });
        }
        return;
    }
    case DeedKind::ToggleEnabled:
        ToggleEnabled(deed.Arg % 4 == 0 ? actor : Select(deed.Arg));
        return;
    case DeedKind::ReorderTab: {
        const int first = Select(deed.Arg);
        const int second = Select(static_cast<std::uint8_t>(deed.Arg / 7));
        if (first >= 0 && second >= 0) {
            App.SetTabOrder(*Model[static_cast<std::size_t>(first)].Object,
                            *Model[static_cast<std::size_t>(second)].Object);
        }
        return;
    }
    case DeedKind::NestPass:
        Nested(deed.Arg, [this] { App.DrawGUI(); });
        return;
    case DeedKind::NestFire:
        Nested(deed.Arg, [this] { App.FireTimers(); });
        return;
    default:
        // The kinds left are the nested move, press, release and key, which Event sends.
        Nested(deed.Arg, [this, deed] { Event(deed.Kind, deed.Arg); });
        return;
    }
}

// Runs call nested in a hook, to a bounded depth; with an odd arg, what it
// throws on purpose stops here.
void Scenario::Nested(std::uint8_t arg, const std::function<void()>& call)
{
    // Without this bound, hooks with long queues could nest passes and events ever deeper on the
    // stack.
    if (Nesting >= DeepestNesting) {
        return;
    }
    ++Nesting;
    try {
        call();
    } catch (const Sabotage&) {
        // Lowered on the way out by exception as well. Step goes on after a throw, so a level left
        // behind would count against the rest of the script.
        --Nesting;
        if (arg % 2 == 0) {
            throw;
        }
        return;
    } catch (...) {
        --Nesting;
        throw;
    }
    --Nesting;
}

void Scenario::Event(DeedKind kind, std::uint8_t arg)
{
    const auto [x, y] = PointFrom(arg);
    // Position and button come from the same byte: 37 is the point (25, 10) with the right button,
    // as 37 % 8 = 5.
    const unsigned button = arg % 8 < 5 ? PointerButtons::Left : arg % 8 < 7 ? PointerButtons::Right : 40;
    switch (kind) {
    case DeedKind::NestPress:
        App.PointerPressed(x, y, button);
        return;
    case DeedKind::NestRelease:
        App.PointerReleased(x, y, button);
        return;
    case DeedKind::NestKey: {
        static const int keys[] = {Keys::Tab, Keys::Tab, Keys::Space, Keys::Enter, Keys::Escape, 'A'};
        // Arg 33 is Enter, since 33 % 6 = 3, with Shift, since 33 / 6 = 5 is odd, and released,
        // since 33 / 12 = 2. Entered text ignores the modifiers.
        const int key = keys[arg % 6];
        const unsigned modifiers = arg / 6 % 2 == 1 ? Modifiers::Shift : 0;
        if (arg / 12 % 3 == 2) {
            App.KeyReleased(key, modifiers);
        } else if (arg / 12 % 3 == 1) {
            App.TextEntered(static_cast<char32_t>(key));
        } else {
            App.KeyPressed(key, modifiers);
        }
        return;
    }
    default:
        // The last four columns of the grid stand for other calls, so moves reach x = 55 at most,
        // while presses reach 75.
        if (arg % 16 == 15) {
            App.PointerScrolled(0, 1);
        } else if (arg % 16 == 14) {
            App.PointerLeft();
        } else if (arg % 16 == 13) {
            App.CancelHolds();
        } else if (arg % 16 == 12) {
            App.RefreshHover();
        } else {
            App.PointerMoved(x, y);
        }
        return;
    }
}

void Scenario::SetTrace(std::uint8_t mode)
{
    std::ostream* const outputs[] = {nullptr, &Discarding, &FailingStream, &ThrowingStream, nullptr, nullptr};
    // An earlier failure leaves its error bits set. They are cleared so that the stream starts
    // afresh when it is chosen again.
    ThrowingStream.clear();
    SetTraceOutput(outputs[mode % 6]);
}

void Scenario::CheckReferences(const char* where)
{
    const GraphicObject* const named[] = {App.Hovered(), App.PointerGrab(), App.Focus()};
    const char* const what[] = {"the hover", "the grab", "the focus"};
    for (int reference = 0; reference < 3; ++reference) {
        // Only the address is looked up, so a pointer to a destroyed object does no harm here.
        if (named[reference] != nullptr && LiveObjects.count(named[reference]) == 0) {
            Fail(std::string(what[reference]) + " names a destroyed object " + where);
        }
    }
}

void Scenario::Drawn(int id)
{
    if (!IsShown(id)) {
        Fail("node " + std::to_string(id) + " was drawn while hidden or detached");
    }
    PassLog.push_back(id);
    CheckReferences("in a Draw");
}

std::string Scenario::CheckAll(int step)
{
    CheckReferences("after the step");
    // Stops before the application is run again on a state already known to be broken.
    if (!FirstFailure.empty()) {
        return FirstFailure;
    }
    std::vector<int> order;
    // Computed once for both checks below: the pass runs with the hooks quiet, so they do not
    // change the tree in between.
    ModelPass(TopLevel, order);
    std::string broken = CheckPass(order);
    if (broken.empty()) {
        broken = CheckHits(step, order);
    }
    if (broken.empty()) {
        broken = CheckBalance();
    }
    return broken;
}

std::string Scenario::CheckPass(const std::vector<int>& order)
{
    const QuietScope quiet(*this);
    std::ostream* const trace = TraceOutput();
    // Switched off for the pass, as a throwing trace would otherwise break it off, and put back
    // afterwards for the next step.
    SetTraceOutput(nullptr);
    PassLog.clear();
    App.DrawGUI();
    SetTraceOutput(trace);
    return PassLog == order ? std::string() : "a pass drew other objects than the model";
}

std::string Scenario::CheckHits(int step, const std::vector<int>& order)
{
    for (int sample = 0; sample < 6; ++sample) {
        // The points vary with the step and repeat on replay. Step 1 begins with 37, the point
        // (25, 10), then 138, the point (50, 40).
        const auto [x, y] = PointFrom(static_cast<std::uint8_t>(step * 37 + sample * 101));
        const GraphicObject* expected = nullptr;
        for (int id : order) {
            const Rect& area = Model[static_cast<std::size_t>(id)].Area;
            // Left and top edges belong to the area, right and bottom do not, so an inverted
            // rectangle contains no point. The loop does not stop at a match: what is drawn later
            // lies on top, and the last match wins.
            if (area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom) {
                expected = Model[static_cast<std::size_t>(id)].Object;
            }
        }
        if (App.ObjectAt(x, y) != expected) {
            return "ObjectAt(" + std::to_string(x) + ", " + std::to_string(y) + ") differs from the model";
        }
    }
    return {};
}

std::string Scenario::CheckBalance() const
{
    // Covers live nodes only, since a destroyed one took its counts with it.
    for (const auto& [id, object] : Nodes) {
        const ModelNode& node = Model[static_cast<std::size_t>(id)];
        const Calls& calls = node.Hooks->Counts;
        const int hovered = object->IsUnderPointer() ? 1 : 0;
        const int focused = object.get() == App.Focus() ? 1 : 0;
        const std::string name = "node " + std::to_string(id);
        // A node with three enters and two leaves must be under the pointer now; equal counts mean
        // it is not. The focus follows the same rule.
        if (calls.Enters - calls.Leaves != hovered) {
            return name + ": " + std::to_string(calls.Enters) + " enters and " + std::to_string(calls.Leaves) +
                " leaves, hovered " + std::to_string(hovered);
        }
        if (calls.Gains - calls.Losses != focused) {
            return name + ": " + std::to_string(calls.Gains) + " focus gains and " + std::to_string(calls.Losses) +
                " losses, focused " + std::to_string(focused);
        }
        // Each release follows a press, so a button has had as many of both, or one press more
        // while it is held down.
        if (node.IsButton && (calls.Pressed < calls.Released || calls.Pressed > calls.Released + 1)) {
            return name + ": " + std::to_string(calls.Pressed) + " \"Pressed\" and " + std::to_string(calls.Released) +
                " \"Released\"";
        }
    }
    return {};
}

// Tab through a whole cycle, with every hook quiet: each object that accepts
// the focus and is shown and enabled gets it once.
std::string Scenario::CheckTabCycle(bool backward)
{
    const QuietScope quiet(*this);
    std::set<const GraphicObject*> focusable;
    for (const auto& node : Nodes) {
        const ModelNode& model = Model[static_cast<std::size_t>(node.first)];
        if (model.Focusable && IsShown(node.first) && IsEnabled(node.first)) {
            focusable.insert(model.Object);
        }
    }
    std::set<const GraphicObject*> visited;
    // As many presses as there are objects, each landing on a new one of the set, must reach them
    // all, wherever the focus was before. With an empty set nothing is pressed.
    for (std::size_t press = 0; press < focusable.size(); ++press) {
        App.KeyPressed(Keys::Tab, backward ? Modifiers::Shift : 0);
        const GraphicObject* focus = App.Focus();
        // A null focus is not in the set, so losing the focus on the way fails as well.
        if (focusable.count(focus) == 0 || !visited.insert(focus).second) {
            return std::string(backward ? "Shift+Tab" : "Tab") + " press " + std::to_string(press + 1) + " of " +
                std::to_string(focusable.size()) + " reached an object twice or one it should not";
        }
    }
    return {};
}

}  // namespace

// Returns an empty text when the whole script ran with its invariants intact, and for empty input,
// which runs no step.
std::string CheckHostileScenario(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    std::string failure;
    {
        Scenario scenario;
        while (!in.Done() && scenario.Step(in)) {}
        // Copied out while the scenario still exists. The block then ends it before the return, so
        // tearing down whatever the script left behind is part of the run.
        failure = scenario.Failure();
    }
    return failure;
}

}  // namespace mox::GUI::Testing
