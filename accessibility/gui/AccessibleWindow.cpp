/*
 * Keeps one ATK object for each accessible node that has been asked for, and turns the
 * application's changes into ATK signals on those objects. The application calls the tree as its
 * observer: state, value and text changes go out at once, and only for nodes whose object has been
 * made, while objects added or destroyed are queued. Flush then tells the removals, the additions
 * and the focus, in that order. Lists of children are cached as they are walked, until a change
 * clears them. The public window class forwards to this tree.
 */
#include <gui/AccessibleWindow.h>

#include <gui/Application.h>
#include <gui/AtkNodes.h>
#include <gui/AtkRoot.h>
#include <gui/GraphicObject.h>
#include <gui/PublishedTree.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

namespace Implementation {

namespace {

// Items told of one by one at most, in one change; a larger change is told
// as a change of everything the object shows.
constexpr std::size_t MostItemsTold = 256;

bool IsTextEvent(AccessibleEvent::Kind what)
{
    using Kind = AccessibleEvent::Kind;
    return what == Kind::TextInserted || what == Kind::TextRemoved || what == Kind::CaretMoved ||
        what == Kind::TextSelectionChanged;
}

// An object counts as within itself. The walk follows the objects' own parents, not the accessible
// tree's, so it also passes through containers that are not published.
bool IsWithin(const GraphicObject& object, const GraphicObject& ancestor)
{
    for (const GraphicObject* up = &object; up != nullptr; up = up->ParentObject()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// ATK counts characters where the objects count bytes of UTF-8: in "aéb", 3 bytes are 2
// characters. An offset past the end is cut to the text's length.
gint Characters(const std::string& text, std::size_t bytes)
{
    return static_cast<gint>(g_utf8_strlen(text.data(), static_cast<gssize>(std::min(bytes, text.size()))));
}

gint Characters(std::string_view text)
{
    return static_cast<gint>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace

std::size_t PublishedTree::KeyHash::operator()(const Key& key) const
{
    return std::hash<const GraphicObject*>()(key.Object) ^ (std::hash<std::size_t>()(key.Item) << 1U);
}

// A node that is no item gets the largest size_t in the item's place, so an object and its items
// have distinct keys. Withdraw and MustRepublish build the object's own key with the same value.
PublishedTree::Key PublishedTree::KeyOf(const AccessibleNode& node)
{
    return {&node.Object(), node.Item().value_or(static_cast<std::size_t>(-1))};
}

PublishedTree::PublishedTree(mox::GUI::Application& app, std::string title, AccessibleWindow::Placement placement)
    : Owner(app),
      Caption(std::move(title)),
      Place(std::move(placement)),
      WindowObject(MakeNodeObject(*this, std::nullopt, WindowInterface))
{
    // An application has one observer at most. The window object was made in the initialiser list,
    // and no destructor runs after a throw here, so its reference is given back by hand.
    if (app.AccessibilityObserver() != nullptr) {
        g_object_unref(WindowObject);
        throw std::logic_error("AccessibleWindow: the application is published already");
    }
    app.SetAccessibilityObserver(this);
    AddWindow(WindowObject);
}

// The tree stops observing first, so that no change reaches it while it comes apart. Removals
// still queued are released untold, and the window object goes last, after the objects below it.
PublishedTree::~PublishedTree()
{
    if (Owner.AccessibilityObserver() == this) {
        Owner.SetAccessibilityObserver(nullptr);
    }
    RemoveWindow(WindowObject);
    for (const Removal& removal : std::exchange(Removed, {})) {
        g_object_unref(removal.Parent);
        g_object_unref(removal.Child);
    }
    Forget();
    Orphan(WindowObject);
    g_object_unref(WindowObject);
}

void PublishedTree::SetTitle(std::string title)
{
    Caption = std::move(title);
    g_object_notify(G_OBJECT(WindowObject), "accessible-name");
}

// Clients hear of a change only: a host may call this with the same value each round without a
// signal going out.
void PublishedTree::SetActive(bool active)
{
    if (active == Active) {
        return;
    }
    Active = active;
    atk_object_notify_state_change(WindowObject, ATK_STATE_ACTIVE, active ? TRUE : FALSE);
    g_signal_emit_by_name(WindowObject, active ? "activate" : "deactivate");
}

ScreenPlacement PublishedTree::Placement() const
{
    return Place ? Place() : ScreenPlacement{};
}

// An object made before is returned even if its node has since left the tree, so a hidden object
// keeps its ATK object until it is destroyed or withdrawn. Only a new one needs its node in the
// tree.
AtkObject* PublishedTree::ObjectOf(const AccessibleNode& node)
{
    if (AtkObject* found = FoundObjectOf(node)) {
        return found;
    }
    if (!node.IsInTree()) {
        return nullptr;
    }
    const std::optional<AccessibleNode> parent = node.Parent();
    const AccessibleDescription about = node.Describe();
    AtkObject* made = MakeNodeObject(*this, node, InterfacesOf(node));
    // The map takes over the reference that Drop or Forget releases. The parent and
    // ManagesDescendants are kept as they are now: TellRemoved needs the parent when the node can
    // no longer be asked, and MustRepublish compares the flag with the later one.
    Objects.emplace(KeyOf(node),
                    Made{made, parent ? std::optional<Key>(KeyOf(*parent)) : std::nullopt,
                         about.States.Has(AccessibleState::ManagesDescendants)});
    // Items are also filed by object and index, in order, so that DropItemsFrom can find those
    // from an index on. Labelled leads from a label to the objects it names.
    if (const std::optional<std::size_t> item = node.Item()) {
        Items[&node.Object()][*item] = made;
    } else if (about.LabelledBy != nullptr) {
        Labelled.emplace(about.LabelledBy, &node.Object());
    }
    return made;
}

AtkObject* PublishedTree::FoundObjectOf(const AccessibleNode& node) const
{
    const auto found = Objects.find(KeyOf(node));
    return found != Objects.end() ? found->second.Object : nullptr;
}

// No node stands for the window, whose children are the top level ones. The reference returned
// holds only until Children is next cleared, so a caller that emits signals while it reads the
// list takes a copy, as TellAdded does.
const std::vector<AccessibleNode>& PublishedTree::ChildrenOf(const std::optional<AccessibleNode>& node)
{
    AtkObject* object = node ? ObjectOf(*node) : WindowObject;
    const auto cached = Children.find(object);
    if (cached != Children.end()) {
        return cached->second;
    }
    std::vector<AccessibleNode>& children = Children[object];
    if (!node) {
        AccessibleNode::TopLevel(Owner, children);
    } else if (object != nullptr) {
        node->Children(children);
    }
    return children;
}

// Makes the parent's object if there is none yet; a node without a parent belongs to the window.
AtkObject* PublishedTree::ParentObjectOf(const AccessibleNode& node)
{
    const std::optional<AccessibleNode> parent = node.Parent();
    return parent ? ObjectOf(*parent) : WindowObject;
}

std::exception_ptr PublishedTree::TakeFailure()
{
    return std::exchange(Failure, nullptr);
}

// When actions are deferred, the client has its answer before anything runs, so what can be
// checked now is: the action's index and whether the node is enabled. True then means queued, not
// done.
bool PublishedTree::DoAction(const AccessibleNode& node, std::size_t action)
{
    if (!Deferring) {
        return node.DoAction(action);
    }
    const AccessibleDescription about = node.Describe();
    if (action >= node.ActionCount() || !about.States.Has(AccessibleState::Enabled)) {
        return false;
    }
    Deferred.push_back({node, action});
    return true;
}

bool PublishedTree::RunDeferredAction()
{
    if (Deferred.empty()) {
        return false;
    }
    // Copied and taken off the queue before it runs: the action may throw, or run a loop that
    // calls this again, and must not come up a second time.
    const DeferredAction next = Deferred.front();
    Deferred.pop_front();
    if (next.Node.IsInTree()) {
        next.Node.DoAction(next.Action);
    }
    // True even when the node had left the tree and nothing ran, since an entry was used up; a
    // host can loop until false to empty the queue.
    return true;
}

// The actions kept for object go, or those of its items only.
void PublishedTree::DropDeferredActions(const GraphicObject& object, bool itemsOnly) noexcept
{
    Deferred.erase(std::remove_if(Deferred.begin(), Deferred.end(),
                                  [&](const DeferredAction& kept) {
                                      return &kept.Node.Object() == &object && (!itemsOnly || kept.Node.Item());
                                  }),
                   Deferred.end());
}

// Removals go before additions because TellItems may withdraw an object and queue it anew in the
// same round: clients must lose the old one before they meet its successor. The focus comes last,
// so that it can land on an object just told of.
void PublishedTree::Flush()
{
    Guarded(0, [&] {
        TellRemovedLater();
        return 0;
    });
    // The queued removals carry their indexes already; the additions need the children as they are
    // now.
    Children.clear();
    // Taken out whole, so that objects added while these are told wait for the next Flush instead
    // of changing the list under the loop.
    const std::vector<GraphicObject*> added = std::exchange(Added, {});
    for (GraphicObject* object : added) {
        Guarded(0, [&] {
            TellAdded(*object);
            return 0;
        });
    }
    Guarded(0, [&] {
        TellFocus();
        return 0;
    });
}

// The queue holds a plain pointer, which ObjectDestroyed takes out again if the object goes before
// the next Flush.
void PublishedTree::ObjectAdded(GraphicObject& object) noexcept
{
    Children.clear();
    try {
        Added.push_back(&object);
    } catch (...) {
        // Short of memory, the object comes to clients when they next walk its parent.
    }
}

// Added and Deferred both refer to the object by address, so its entries there go before its ATK
// objects do.
void PublishedTree::ObjectDestroyed(const GraphicObject& object) noexcept
{
    Added.erase(std::remove(Added.begin(), Added.end(), &object), Added.end());
    DropDeferredActions(object, false);
    Withdraw(object);
}

// The objects made for object and its items go, defunct, and its parent
// tells clients so at the end of the round: while an object is destroyed,
// what its parent tells of itself may read it (a dialog its title), and so
// may the bridge, asking the parent's states as it tells of a child.
void PublishedTree::Withdraw(const GraphicObject& object) noexcept
{
    // Focused would otherwise refer to a destroyed object. When TellItems withdraws a living one
    // that has the focus, forgetting it also makes the next TellFocus tell the focus again, on the
    // new ATK object.
    if (Focused && &Focused->Object() == &object) {
        Focused.reset();
    }
    // Defunct before its parent tells that it went, so that no client asks
    // the object, half destroyed, anything more.
    DropItemsFrom(object, 0);
    ForgetLabels(object);
    const Key key{&object, static_cast<std::size_t>(-1)};
    const auto found = Objects.find(key);
    if (found != Objects.end()) {
        // Drop erases the map's entry and releases its reference, so TellRemoved works from a copy
        // and a reference of its own.
        const Made made = found->second;
        g_object_ref(made.Object);
        Drop(key);
        TellRemoved(key, made, true);
        g_object_unref(made.Object);
    }
    // Cleared only now, because TellRemoved looks up the index in the parent's cached children.
    Children.clear();
}

void PublishedTree::ObjectShown(GraphicObject& object, bool shown) noexcept
{
    TellSubtreeState(object, ATK_STATE_VISIBLE, shown);
    TellSubtreeState(object, ATK_STATE_SHOWING, shown);
    // The parent's children as they were, for the index of those that go.
    TellShown(object, shown);
    Children.clear();
}

// An object shown or hidden, a popup opened or closed: its parent's
// children change (the window's for a popup), and a dialog is activated or
// deactivated as a window is. The one shown is told at the end of the
// round, once it is placed.
void PublishedTree::TellShown(GraphicObject& object, bool shown) noexcept
{
    if (shown) {
        ObjectAdded(object);
        return;
    }
    // Only the topmost published objects under the one hidden are told. If a group with a button
    // in it is hidden, the group is told and the button is not, as its parent lies within too. If
    // the container itself is not published, each published child that hangs directly from an
    // outside parent is told. The entries stay in Objects, so the same ATK objects return when
    // shown again.
    for (const auto& [key, made] : Objects) {
        const bool below = made.Parent && IsWithin(*made.Parent->Object, object);
        if (!below && IsWithin(*key.Object, object)) {
            if (!made.Parent && G_TYPE_CHECK_INSTANCE_TYPE(made.Object, ATK_TYPE_WINDOW)) {
                g_signal_emit_by_name(made.Object, "deactivate");
            }
            TellRemoved(key, made, false);
        }
    }
}

void PublishedTree::ObjectEnabled(GraphicObject& object, bool enabled) noexcept
{
    TellSubtreeState(object, ATK_STATE_ENABLED, enabled);
    TellSubtreeState(object, ATK_STATE_SENSITIVE, enabled);
}

void PublishedTree::ObjectChanged(GraphicObject& object, const AccessibleEvent& event) noexcept
{
    using Kind = AccessibleEvent::Kind;
    // These speak of a range of items, not of one node, and may drop objects, so they take a path
    // of their own.
    if (event.What == Kind::ItemsInserted || event.What == Kind::ItemsRemoved || event.What == Kind::ItemsReset) {
        Guarded(0, [&] {
            TellItems(object, event);
            return 0;
        });
        return;
    }
    // Done before the label's own object is looked for: the objects it names may be known to
    // clients when the label is not.
    if (event.What == Kind::NameChanged && !event.Item) {
        TellLabelledNames(object);
    }
    AccessibleNode node = event.Item ? AccessibleNode(object, *event.Item) : AccessibleNode(object);
    AtkObject* atk = FoundObjectOf(node);
    if (atk == nullptr && IsTextEvent(event.What) && !event.Item) {
        if (const std::optional<AccessibleNode> standIn = TextStandIn(object)) {
            node = *standIn;
            atk = FoundObjectOf(node);
        }
    }
    // No object was made, so no client can be holding one that needs the news.
    if (atk == nullptr) {
        return;
    }
    Guarded(0, [&] {
        switch (event.What) {
        case Kind::NameChanged:
            g_object_notify(G_OBJECT(atk), "accessible-name");
            break;
        case Kind::DescriptionChanged:
            g_object_notify(G_OBJECT(atk), "accessible-description");
            break;
        case Kind::StateChanged:
            TellState(atk, object, event);
            break;
        case Kind::ValueChanged: {
            g_object_notify(G_OBJECT(atk), "accessible-value");
            if (const AccessibleValue* value = node.Value()) {
                const double current = value->AccessibleRange().Current;
                // The signal carries the number and a text for it, to six significant digits: 0.25
                // gives "0.25" and 1000000 gives "1e+06".
                gchar* text = g_strdup_printf("%g", current);
                g_signal_emit_by_name(atk, "value-changed", current, text);
                g_free(text);
            }
            break;
        }
        case Kind::TextInserted:
        case Kind::TextRemoved:
        case Kind::CaretMoved:
        case Kind::TextSelectionChanged:
            if (AccessibleText* text = node.Text()) {
                TellText(atk, *text, event);
            }
            break;
        case Kind::SelectionChanged:
            g_signal_emit_by_name(atk, "selection-changed");
            break;
        default:
            break;
        }
        return 0;
    });
}

// The published object that shows the text of part, hidden in it, as its
// own (a spin box its field's), if there is one: its text's changes are
// that object's.
std::optional<AccessibleNode> PublishedTree::TextStandIn(GraphicObject& part) const
{
    if (AccessibleNode(part).IsInTree()) {
        return std::nullopt;
    }
    // Climbs to the nearest ancestor in the tree, past other parts that are hidden as well.
    GraphicObject* up = part.ParentObject();
    while (up != nullptr && !AccessibleNode(*up).IsInTree()) {
        up = up->ParentObject();
    }
    if (up == nullptr) {
        return std::nullopt;
    }
    const AccessibleNode standIn(*up);
    const AccessibleText* own = AccessibleNode(part).Text();
    const AccessibleText* shown = standIn.Text();
    if (own == nullptr || shown == nullptr || own->AccessibleTextContent() != shown->AccessibleTextContent()) {
        return std::nullopt;
    }
    return standIn;
}

// The objects a label names have its new name.
void PublishedTree::TellLabelledNames(const GraphicObject& label)
{
    // Several objects may share a label. The cast is there because a node takes a non-const
    // object; here it serves for the lookup alone.
    const auto [first, last] = Labelled.equal_range(&label);
    for (auto named = first; named != last; ++named) {
        if (AtkObject* atk = FoundObjectOf(AccessibleNode(const_cast<GraphicObject&>(*named->second)))) {
            g_object_notify(G_OBJECT(atk), "accessible-name");
        }
    }
}

// The object may be a label, a key here, or named by one, a value here. The second case has no
// index, so the whole map is gone through.
void PublishedTree::ForgetLabels(const GraphicObject& object)
{
    Labelled.erase(&object);
    for (auto named = Labelled.begin(); named != Labelled.end();) {
        named = named->second == &object ? Labelled.erase(named) : std::next(named);
    }
}

// A client may hold references of its own that outlive the tree's, so each object is orphaned
// before it is released.
void PublishedTree::Forget()
{
    for (auto& [key, made] : Objects) {
        Orphan(made.Object);
        g_object_unref(made.Object);
    }
    Objects.clear();
    Items.clear();
    Labelled.clear();
    Children.clear();
}

// The entries go before Orphan is called, so that a lookup no longer finds the object. Its cached
// children go too, as they are filed by its address, which a later object may be given. Items and
// Labelled are left to the caller.
void PublishedTree::Drop(const Key& key)
{
    const auto found = Objects.find(key);
    if (found == Objects.end()) {
        return;
    }
    AtkObject* object = found->second.Object;
    Objects.erase(found);
    Children.erase(object);
    Orphan(object);
    g_object_unref(object);
}

// The items of object from first on: their indexes name other items now.
void PublishedTree::DropItemsFrom(const GraphicObject& object, std::size_t first)
{
    const auto found = Items.find(&object);
    if (found == Items.end()) {
        return;
    }
    std::map<std::size_t, AtkObject*>& made = found->second;
    // The indexes are collected first, since erasing while walking would invalidate the iterator.
    // With items 1, 3 and 7 made and first at 3, items 3 and 7 go and 1 stays.
    std::vector<std::size_t> dropped;
    for (auto item = made.lower_bound(first); item != made.end(); ++item) {
        dropped.push_back(item->first);
    }
    for (const std::size_t item : dropped) {
        made.erase(item);
        Drop(Key{&object, item});
    }
    if (made.empty()) {
        Items.erase(found);
    }
}

// The nodes that the object is, or that stand in its place (the children
// of a plain container, a popup's), come among their parent's children,
// if clients know that parent.
void PublishedTree::TellAdded(GraphicObject& object)
{
    // Only the parent's existing object is looked up, never made: clients that have not met the
    // parent will find the new children when they walk it.
    const std::optional<AccessibleNode> parent = AccessibleNode(object).Parent();
    AtkObject* parentObject = parent ? FoundObjectOf(*parent) : WindowObject;
    if (parentObject == nullptr) {
        return;
    }
    // A copy, because ObjectOf and the handlers of the signals below may come back to the tree and
    // change the cache.
    const std::vector<AccessibleNode> children = ChildrenOf(parent);
    // If the parent now has children A, B and C, and the object added is an unpublished container
    // of B and C, two additions are told, at 1 and 2. An object that is not shown matches no child
    // and tells nothing.
    for (std::size_t index = 0; index < children.size(); ++index) {
        if (!IsWithin(children[index].Object(), object)) {
            continue;
        }
        AtkObject* added = ObjectOf(children[index]);
        g_signal_emit_by_name(parentObject, "children-changed::add", static_cast<guint>(index), added);
        // A window at the top level, such as a dialog, is told as opened and activated, the
        // counterpart of the "deactivate" in TellShown.
        if (!parent && G_TYPE_CHECK_INSTANCE_TYPE(added, ATK_TYPE_WINDOW)) {
            g_signal_emit_by_name(added, "create");
            g_signal_emit_by_name(added, "activate");
        }
    }
}

void PublishedTree::TellItems(GraphicObject& object, const AccessibleEvent& event)
{
    using Kind = AccessibleEvent::Kind;
    // Their indexes may name other items now.
    DropDeferredActions(object, true);
    if (MustRepublish(object, event)) {
        Withdraw(object);
        ObjectAdded(object);
        return;
    }
    Children.clear();
    AtkObject* owner = FoundObjectOf(AccessibleNode(object));
    // A change of 256 rows is still told row by row, one of 257 is not. A reset names no rows to
    // tell.
    const bool told = owner != nullptr && event.What != Kind::ItemsReset && event.Count <= MostItemsTold;
    // The rows that went, kept until told: defunct by then, as the rows
    // after them have their indexes.
    std::vector<std::pair<std::size_t, AtkObject*>> gone;
    // Rows without an ATK object are passed over. Each reference taken here keeps its row alive
    // past DropItemsFrom, which releases the tree's own.
    if (told && event.What == Kind::ItemsRemoved) {
        for (std::size_t item = event.Offset; item < event.Offset + event.Count; ++item) {
            if (AtkObject* row = FoundObjectOf(AccessibleNode(object, item))) {
                gone.emplace_back(item, ATK_OBJECT(g_object_ref(row)));
            }
        }
    }
    // An insertion or removal shifts each row from its offset on. If 2 rows go at 5, the objects
    // made for 5, 6 and all later rows are dropped, and what was row 7 gets a new object as row 5
    // when next asked for.
    DropItemsFrom(object, event.What == Kind::ItemsReset ? 0 : event.Offset);
    for (const auto& [item, row] : gone) {
        g_signal_emit_by_name(owner, "children-changed::remove", static_cast<guint>(item), row);
        g_object_unref(row);
    }
    if (told && event.What == Kind::ItemsInserted) {
        for (std::size_t item = event.Offset; item < event.Offset + event.Count; ++item) {
            const AccessibleNode added(object, item);
            g_signal_emit_by_name(owner, "children-changed::add", static_cast<guint>(IndexAmongSiblings(added)),
                                  ObjectOf(added));
        }
    }
    // Only objects that manage their descendants get here, after a reset or a large change; the
    // others were republished above.
    if (owner != nullptr && !told) {
        g_signal_emit_by_name(owner, "visible-data-changed");
    }
}

// Clients keep the items of an object that does not manage its descendants,
// and follow them by its children-changed: when it starts or stops managing
// them, or changes more of them than are told one by one, they are told
// that it went and that a new object came in its place, with its items
// anew.
bool PublishedTree::MustRepublish(GraphicObject& object, const AccessibleEvent& event) const
{
    const auto found = Objects.find(Key{&object, static_cast<std::size_t>(-1)});
    // Without an ATK object there is nothing to replace.
    if (found == Objects.end()) {
        return false;
    }
    const bool manages = AccessibleNode(object).Describe().States.Has(AccessibleState::ManagesDescendants);
    if (manages != found->second.ManagesDescendants) {
        return true;
    }
    return !manages && (event.What == AccessibleEvent::Kind::ItemsReset || event.Count > MostItemsTold);
}

// Compares the focus with the one last told, so a focus that moved several times in a round is
// told once, where it ended.
void PublishedTree::TellFocus()
{
    const std::optional<AccessibleNode> now = AccessibleNode::Focused(Owner);
    if (now == Focused) {
        return;
    }
    if (Focused) {
        if (AtkObject* before = FoundObjectOf(*Focused)) {
            atk_object_notify_state_change(before, ATK_STATE_FOCUSED, FALSE);
        }
    }
    Focused = now;
    AtkObject* focus = now ? ObjectOf(*now) : nullptr;
    if (focus == nullptr) {
        return;
    }
    // For an item, its view first tells which descendant is active, and then the item itself tells
    // that it is focused.
    if (now->Item()) {
        if (AtkObject* owner = ObjectOf(AccessibleNode(now->Object()))) {
            g_signal_emit_by_name(owner, "active-descendant-changed", focus);
        }
    }
    atk_object_notify_state_change(focus, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(focus);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void PublishedTree::TellText(AtkObject* atk, AccessibleText& text, const AccessibleEvent& event)
{
    using Kind = AccessibleEvent::Kind;
    const std::string content = text.AccessibleTextContent();
    // The offset is in bytes. The text ahead of it is the same before and after an insertion or
    // removal there, so the current content serves to convert it in both cases.
    const gint at = Characters(content, event.Offset);
    switch (event.What) {
    case Kind::TextInserted: {
        // A copy, as the signal takes a C string that must end in a NUL.
        const std::string inserted(event.Text);
        g_signal_emit_by_name(atk, "text-insert", at, Characters(event.Text), inserted.c_str());
        break;
    }
    case Kind::TextRemoved: {
        const std::string removed(event.Text);
        g_signal_emit_by_name(atk, "text-remove", at, Characters(event.Text), removed.c_str());
        break;
    }
    case Kind::CaretMoved:
        g_signal_emit_by_name(atk, "text-caret-moved", at);
        break;
    default:
        g_signal_emit_by_name(atk, "text-selection-changed");
        break;
    }
}

void PublishedTree::TellState(AtkObject* atk, GraphicObject& object, const AccessibleEvent& event)
{
    atk_object_notify_state_change(atk, AtkStateOf(event.State), event.On ? TRUE : FALSE);
    // A radio button checked changes the selection of the object that
    // holds it (the one it unchecked tells no second change).
    if (event.State != AccessibleState::Checked || !event.On || event.Item) {
        // Items stop here too: a checked row has no radio button's group to tell.
        return;
    }
    const AccessibleNode button(object);
    if (button.Describe().Role != AccessibleRole::RadioButton) {
        return;
    }
    const std::optional<AccessibleNode> holder = button.Parent();
    AtkObject* group = holder ? FoundObjectOf(*holder) : nullptr;
    if (group != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(group, ATK_TYPE_SELECTION)) {
        g_signal_emit_by_name(group, "selection-changed");
    }
}

// Items are covered as well, since their key holds the object they belong to. The walk goes over
// the made objects rather than the subtree, so nothing is made just to be told a state.
void PublishedTree::TellSubtreeState(const GraphicObject& object, AtkStateType state, bool on)
{
    for (const auto& [key, made] : Objects) {
        if (IsWithin(*key.Object, object)) {
            atk_object_notify_state_change(made.Object, state, on ? TRUE : FALSE);
        }
    }
}

void PublishedTree::TellRemoved(const Key& key, const Made& made, bool later)
{
    AtkObject* parent = WindowObject;
    if (made.Parent) {
        // The parent may have been dropped before its child; then nobody is left to tell.
        const auto found = Objects.find(*made.Parent);
        parent = found != Objects.end() ? found->second.Object : nullptr;
    }
    if (parent == nullptr) {
        return;
    }
    // The index as the parent's children were last walked, if they were.
    auto index = static_cast<guint>(-1);
    const auto walked = Children.find(parent);
    if (walked != Children.end()) {
        const auto found = std::find_if(walked->second.begin(), walked->second.end(),
                                        [&key](const AccessibleNode& node) { return KeyOf(node) == key; });
        if (found != walked->second.end()) {
            index = static_cast<guint>(found - walked->second.begin());
        }
    }
    if (!later) {
        g_signal_emit_by_name(parent, "children-changed::remove", index, made.Object);
        return;
    }
    try {
        // The queue needs references of its own: the tree has let go of the child already, and may
        // let go of the parent before the next Flush.
        Removed.push_back({ATK_OBJECT(g_object_ref(parent)), index, ATK_OBJECT(g_object_ref(made.Object))});
    } catch (...) {
        // The references were taken before push_back ran out of memory, so they are given back and
        // the removal goes untold.
        g_object_unref(parent);
        g_object_unref(made.Object);
    }
}

void PublishedTree::TellRemovedLater()
{
    // Taken out first, so that a removal queued by a signal's handler waits for the next Flush.
    for (const Removal& removal : std::exchange(Removed, {})) {
        g_signal_emit_by_name(removal.Parent, "children-changed::remove", removal.Index, removal.Child);
        g_object_unref(removal.Parent);
        g_object_unref(removal.Child);
    }
}

// Walks the parent's children if they are not cached. A node that is not among them gives 0, the
// same as the first child.
std::size_t PublishedTree::IndexAmongSiblings(const AccessibleNode& node)
{
    const std::optional<AccessibleNode> parent = node.Parent();
    const std::vector<AccessibleNode>& siblings = ChildrenOf(parent);
    const auto found = std::find(siblings.begin(), siblings.end(), node);
    return found != siblings.end() ? static_cast<std::size_t>(found - siblings.begin()) : 0;
}

}  // namespace Implementation

AccessibleWindow::AccessibleWindow(mox::GUI::Application& app, std::string title, Placement placement)
    : Tree(std::make_unique<Implementation::PublishedTree>(app, std::move(title), std::move(placement)))
{
}

// Defaulted here, where PublishedTree is complete; the header only declares it.
AccessibleWindow::~AccessibleWindow() = default;

AtkObject* AccessibleWindow::Accessible() const
{
    return Tree->Window();
}

AtkObject* AccessibleWindow::AccessibleOf(const AccessibleNode& node)
{
    return Tree->ObjectOf(node);
}

void AccessibleWindow::Flush()
{
    Tree->Flush();
}

void AccessibleWindow::SetTitle(std::string title)
{
    Tree->SetTitle(std::move(title));
}

void AccessibleWindow::SetActive(bool active)
{
    Tree->SetActive(active);
}

std::exception_ptr AccessibleWindow::TakeFailure()
{
    return Tree->TakeFailure();
}

void AccessibleWindow::SetDefersActions(bool defers)
{
    Tree->SetDefersActions(defers);
}

bool AccessibleWindow::RunDeferredAction()
{
    return Tree->RunDeferredAction();
}

bool AccessibleWindow::HasDeferredActions() const
{
    return Tree->HasDeferredActions();
}

}  // namespace mox::GUI
