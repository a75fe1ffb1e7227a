/*
 * Turns the objects of an application into the tree that assistive technologies walk, computing
 * each answer afresh from the objects, so nothing here is cached or needs invalidating. Going
 * down, AppendShown and AppendChildren call each other to let the children of a None object rise
 * to its place; going up, Parent and IsInTree follow the same rules in reverse, so a change to one
 * direction needs the matching change in the other. Item nodes get their data through
 * DescribeItem, which asks the owning object each time. Describe joins what the object says with
 * given names, a label's name and the toolkit's states, which depend on Focused and on clipping.
 */
#include <gui/AccessibleNode.h>

#include <gui/Accessibility.h>
#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Scene.h>
#include <gui/SceneAccess.h>

#include <algorithm>
#include <iterator>

namespace mox::GUI {

namespace {

using Implementation::Accessibility;

// Both comparisons are strict, so a rectangle of no width or height has no area, nor has an
// inverted one.
bool HasArea(const Rectangle& area)
{
    return area.Right > area.Left && area.Bottom > area.Top;
}

float Middle(float low, float high)
{
    return (low + high) / 2;
}

// Puts objects, given newest first as a registry holds them, in reading
// order (see AccessibleNode).
void SortInReadingOrder(std::vector<GraphicObject*>& objects)
{
    // Reversing first gives the order of building, which the stable steps below then keep for
    // objects that tie.
    std::reverse(objects.begin(), objects.end());
    const auto unplaced = std::stable_partition(objects.begin(), objects.end(),
                                                [](const GraphicObject* object) { return HasArea(object->Area()); });
    std::stable_sort(objects.begin(), unplaced,
                     [](const GraphicObject* a, const GraphicObject* b) { return a->Area().Top < b->Area().Top; });
    for (auto line = objects.begin(); line != unplaced;) {
        const float bottom = (*line)->Area().Bottom;
        // The line's first object alone sets its bottom. If it spans 0 to 20, one from 8 to 28 has
        // its middle at 18 and joins it, while one from 12 to 32 has its middle at 22 and starts
        // the next line.
        const auto end = std::find_if(std::next(line), unplaced, [bottom](const GraphicObject* object) {
            return Middle(object->Area().Top, object->Area().Bottom) >= bottom;
        });
        // Sorting by Left comes after the line's end is found, because that search needs the
        // objects ordered by Top.
        std::stable_sort(
            line, end, [](const GraphicObject* a, const GraphicObject* b) { return a->Area().Left < b->Area().Left; });
        line = end;
    }
}

AccessibleDescription OwnDescription(const GraphicObject& object)
{
    AccessibleDescription about;
    object.Describe(about);
    return about;
}

// Object as a node if it shows itself, or the nodes that stand in its place.
void AppendShown(GraphicObject& object, std::vector<AccessibleNode>& nodes);

// Invisible children are dropped here with all that is below them; AppendShown itself does not
// look at Visible.
void AppendChildren(const GraphicObject& object, std::vector<AccessibleNode>& nodes)
{
    std::vector<GraphicObject*> children;
    Accessibility::Children(object, children);
    SortInReadingOrder(children);
    for (GraphicObject* child : children) {
        if (child->Visible) {
            AppendShown(*child, nodes);
        }
    }
}

void AppendShown(GraphicObject& object, std::vector<AccessibleNode>& nodes)
{
    const AccessibleDescription about = OwnDescription(object);
    if (about.Role != AccessibleRole::None) {
        nodes.emplace_back(object);
    } else if (!about.HidesChildren) {
        // An object with no role that also hides its children adds nothing at all.
        AppendChildren(object, nodes);
    }
}

// Whether object and its ancestors are visible.
bool IsVisibleUp(const GraphicObject& object)
{
    for (const GraphicObject* up = &object; up != nullptr; up = up->ParentObject()) {
        if (!up->Visible) {
            return false;
        }
    }
    return true;
}

// What is left of area, in the window's coordinates, inside the objects
// above object that clip their children; nothing (an empty rectangle) when
// they clip it all away.
Rectangle ClippedUp(const GraphicObject& object, Rectangle area)
{
    // The walk starts at the parent: an object's own clipping applies to its children, not to
    // itself.
    for (const GraphicObject* up = object.ParentObject(); up != nullptr; up = up->ParentObject()) {
        if (up->ClipsChildren()) {
            area = Implementation::Intersection(area, up->WindowArea());
        }
    }
    return area;
}

bool IsShowing(const GraphicObject& object, const Rectangle& area)
{
    return Accessibility::IsAttached(object) && IsVisibleUp(object) && HasArea(ClippedUp(object, area));
}

// Whether the object takes the focus, or, for one that hides its children,
// one of them takes it for it (a spin box's field).
bool AcceptsFocusFor(const GraphicObject& object)
{
    if (Accessibility::AcceptsFocus(object)) {
        return true;
    }
    if (!OwnDescription(object).HidesChildren) {
        return false;
    }
    // The direct children alone are asked, in whatever order they come, since one that accepts the
    // focus is enough.
    std::vector<GraphicObject*> children;
    Accessibility::Children(object, children);
    return std::any_of(children.begin(), children.end(),
                       [](const GraphicObject* child) { return Accessibility::AcceptsFocus(*child); });
}

// The name of the label that the object's arrangement puts beside it.
const GraphicObject* LabelBeside(const GraphicObject& object)
{
    const Implementation::Arrangement* arrangement = object.Arranger();
    const GraphicObject* label = arrangement != nullptr ? arrangement->LabelFor(object) : nullptr;
    // Requiring the Label role also keeps Describe from recursing further, since it looks for no
    // label beside a Label.
    if (label == nullptr || OwnDescription(*label).Role != AccessibleRole::Label) {
        return nullptr;
    }
    return label;
}

// The item that holds an open popup as its content, in the object the
// popup was opened from (a menu bar's title its menu), if any.
std::optional<AccessibleNode> HolderOf(const GraphicObject& popup)
{
    GraphicObject* owner = Accessibility::PopupOwner(popup);
    // A popup with no owner gives a null pointer here, which the cast passes on as null, so the
    // result is empty.
    const auto* items = dynamic_cast<const AccessibleItems*>(owner);
    const std::optional<std::size_t> item = items != nullptr ? items->AccessibleItemOf(popup) : std::nullopt;
    return item ? std::optional<AccessibleNode>(AccessibleNode(*owner, *item)) : std::nullopt;
}

}  // namespace

void AccessibleNode::TopLevel(mox::GUI::Application& app, std::vector<AccessibleNode>& nodes)
{
    nodes.clear();
    std::vector<GraphicObject*> objects;
    std::vector<GraphicObject*> popups;
    Accessibility::TopLevel(app, objects, popups);
    SortInReadingOrder(objects);
    // In the order they were built, but those that an item holds, which
    // come under it.
    std::reverse(popups.begin(), popups.end());
    // A popup held by an item is reached through that item's Content, so listing it here too would
    // show it twice. The others follow the sorted objects.
    std::copy_if(popups.begin(), popups.end(), std::back_inserter(objects),
                 [](const GraphicObject* popup) { return !HolderOf(*popup); });
    for (GraphicObject* object : objects) {
        if (object->Visible) {
            AppendShown(*object, nodes);
        }
    }
}

void AccessibleNode::Children(std::vector<AccessibleNode>& nodes) const
{
    nodes.clear();
    if (Index) {
        // Content is appended without a look at Visible, unlike ordinary children, so that a tab's
        // hidden page can still be reached; IsInTree makes the same exception.
        if (GraphicObject* content = DescribeItem().Content) {
            AppendShown(*content, nodes);
        }
        return;
    }
    if (!OwnDescription(*Target).HidesChildren) {
        AppendChildren(*Target, nodes);
    }
    // Items are added even when the object hides its children, as the two are independent.
    if (const AccessibleItems* items = Items()) {
        const std::size_t count = items->AccessibleItemCount();
        nodes.reserve(nodes.size() + count);
        for (std::size_t item = 0; item < count; ++item) {
            nodes.emplace_back(*Target, item);
        }
    }
}

std::optional<AccessibleNode> AccessibleNode::Parent() const
{
    if (Index) {
        return AccessibleNode(*Target);
    }
    // child trails one step behind up, so that each ancestor is asked about its own direct child
    // on the path, which is what an item's Content would be.
    const GraphicObject* child = Target;
    for (GraphicObject* up = Target->ParentObject(); up != nullptr; child = up, up = up->ParentObject()) {
        // Items are asked before HidesChildren is checked: an object may hide its children and
        // still show one of them as an item's content.
        if (const auto* items = dynamic_cast<const AccessibleItems*>(up)) {
            if (const std::optional<std::size_t> item = items->AccessibleItemOf(*child)) {
                return AccessibleNode(*up, *item);
            }
        }
        const AccessibleDescription about = OwnDescription(*up);
        if (about.HidesChildren) {
            return std::nullopt;
        }
        if (about.Role != AccessibleRole::None) {
            return AccessibleNode(*up);
        }
    }
    // child is now the topmost object of the chain, which has a parent node only if it is a popup
    // that an item holds.
    return HolderOf(*child);
}

std::optional<AccessibleNode> AccessibleNode::Focused(mox::GUI::Application& app)
{
    GraphicObject* focus = app.Focus();
    // The object with the focus may be an inner part that is not in the tree, so the search climbs
    // until an ancestor is.
    while (focus != nullptr && !AccessibleNode(*focus).IsInTree()) {
        focus = focus->ParentObject();
    }
    if (focus == nullptr) {
        return std::nullopt;
    }
    const auto* items = dynamic_cast<const AccessibleItems*>(focus);
    const std::optional<std::size_t> current = items != nullptr ? items->AccessibleCurrentItem() : std::nullopt;
    return current ? AccessibleNode(*focus, *current) : AccessibleNode(*focus);
}

bool AccessibleNode::IsInTree() const
{
    if (!Accessibility::IsAttached(*Target)) {
        return false;
    }
    if (Index) {
        const AccessibleItems* items = OwnerItems();
        // An index past the current count means that the item has gone, so the node is out of the
        // tree even while its object stays in.
        return items != nullptr && *Index < items->AccessibleItemCount() && AccessibleNode(*Target).IsInTree();
    }
    if (OwnDescription(*Target).Role == AccessibleRole::None) {
        return false;
    }
    // Hidden objects stay out, but an item's content, which its item holds
    // whether it shows or not (a tab's page).
    const GraphicObject* child = Target;
    for (GraphicObject* up = Target->ParentObject(); up != nullptr; child = up, up = up->ParentObject()) {
        if (const auto* items = dynamic_cast<const AccessibleItems*>(up)) {
            if (items->AccessibleItemOf(*child)) {
                // The child's visibility is skipped on this path, but the object with the item
                // must still be in the tree itself.
                return AccessibleNode(*up).IsInTree();
            }
        }
        if (!child->Visible || OwnDescription(*up).HidesChildren) {
            return false;
        }
    }
    // The loop checks each child against its parent, which leaves the topmost object's own
    // visibility to check here.
    return child->Visible;
}

AccessibleDescription AccessibleNode::Describe() const
{
    AccessibleDescription about;
    if (Index) {
        AccessibleItem item = DescribeItem();
        about.Role = item.Role;
        about.Name = std::move(item.Name);
        about.Description = std::move(item.Description);
        about.States = item.States;
    } else {
        Target->Describe(about);
        if (const Accessibility* part = Accessibility::Of(*Target)) {
            if (const Accessibility::Given* given = part->GivenTo(*Target)) {
                // A given name or description replaces the object's own only when it is not empty.
                about.Name = given->Name.empty() ? about.Name : given->Name;
                about.Description = given->Description.empty() ? about.Description : given->Description;
            }
        }
        // This comes after the given name, so a name from the program or the object wins over the
        // label beside it.
        if (about.Name.empty() && about.Role != AccessibleRole::Label) {
            if (const GraphicObject* label = LabelBeside(*Target)) {
                about.Name = AccessibleNode(const_cast<GraphicObject&>(*label)).Describe().Name;
                about.LabelledBy = label;
            }
        }
    }
    AddToolkitStates(about);
    return about;
}

void AccessibleNode::AddToolkitStates(AccessibleDescription& about) const
{
    const bool attached = Accessibility::IsAttached(*Target);
    const bool focusable = attached && AcceptsFocusFor(*Target);
    // For an object with a current item, Focused returns the item's node, so the item gets the
    // state and the object does not.
    const bool focused = attached && Focused(Target->App()) == *this;
    // ClippedUp starts above the object, so an item is first cut to the object's own rectangle;
    // otherwise a row scrolled out of its view would count as showing.
    const Rectangle area = Index ? Implementation::Intersection(Area(), Target->WindowArea()) : Target->WindowArea();
    const bool itemEnabled = !Index || DescribeItem().Enabled;
    about.States.Set(AccessibleState::Enabled, Target->IsEnabled() && itemEnabled)
        .Set(AccessibleState::Visible, IsVisibleUp(*Target))
        .Set(AccessibleState::Showing, IsShowing(*Target, area))
        .Set(AccessibleState::Focusable, focusable)
        .Set(AccessibleState::Focused, focused);
}

Rectangle AccessibleNode::Area() const
{
    if (!Index) {
        return Target->WindowArea();
    }
    const Rectangle item = DescribeItem().Area;
    const Point offset = WindowOffset();
    return {item.Left + offset.X, item.Top + offset.Y, item.Right + offset.X, item.Bottom + offset.Y};
}

Point AccessibleNode::WindowOffset() const
{
    const Rectangle window = Target->WindowArea();
    const Rectangle& own = Target->Area();
    // If the object's rectangle starts at 10 and its window area at 110, the offset is 100, and an
    // item from 12 to 40 lies at 112 to 140 in the window.
    return {window.Left - own.Left, window.Top - own.Top};
}

std::size_t AccessibleNode::ActionCount() const
{
    if (Index) {
        return DescribeItem().ActionCount;
    }
    const auto* action = dynamic_cast<const AccessibleAction*>(Target);
    return action != nullptr ? action->AccessibleActionCount() : 0;
}

std::string_view AccessibleNode::ActionName(std::size_t index) const
{
    // This check also guards the cast below: an object without AccessibleAction has a count of 0
    // and never gets that far.
    if (index >= ActionCount()) {
        return {};
    }
    if (Index) {
        // The description is a temporary that ends with this statement, so the names in Actions
        // must view text that outlives it, such as string literals.
        return DescribeItem().Actions.at(index);
    }
    return dynamic_cast<const AccessibleAction*>(Target)->AccessibleActionName(index);
}

bool AccessibleNode::DoAction(std::size_t index) const
{
    if (index >= ActionCount()) {
        return false;
    }
    if (Index) {
        return OwnerItems()->DoAccessibleItemAction(*Index, index);
    }
    // The action may destroy the object, so nothing may use Target after this call.
    return dynamic_cast<AccessibleAction*>(Target)->DoAccessibleAction(index);
}

AccessibleValue* AccessibleNode::Value() const
{
    return Index ? nullptr : dynamic_cast<AccessibleValue*>(Target);
}

AccessibleText* AccessibleNode::Text() const
{
    return Index ? nullptr : dynamic_cast<AccessibleText*>(Target);
}

AccessibleItems* AccessibleNode::Items() const
{
    // Null for an item, so that a caller does not take its object's items for its children; code
    // that needs them for an item node uses OwnerItems.
    return Index ? nullptr : OwnerItems();
}

AccessibleItems* AccessibleNode::OwnerItems() const
{
    return dynamic_cast<AccessibleItems*>(Target);
}

AccessibleItem AccessibleNode::DescribeItem() const
{
    AccessibleItem item;
    const AccessibleItems* items = OwnerItems();
    // An item that is gone, or an object without items, leaves the defaults: no name, no Content
    // and no actions, so callers need no check of their own.
    if (items != nullptr && Index && *Index < items->AccessibleItemCount()) {
        items->DescribeAccessibleItem(*Index, item);
    }
    return item;
}

}  // namespace mox::GUI
