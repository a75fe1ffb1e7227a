/*
 * Presents the nodes of a published accessibility tree to ATK as GObjects, so that assistive
 * technology can read and drive them. One abstract GObject type carries the AtkObject methods and
 * a NodeData; concrete types derive from it, one for each combination of interfaces asked for, and
 * MakeNodeObject picks the type and ties the object to its tree. ATK enters through the method
 * tables that the init functions fill, and the methods reach the node through DataOf and the
 * tree's Guarded, with a fallback result. An object with a Tree but no Node is the window; one
 * without a Tree is defunct, which Orphan brings about while clients may still hold references.
 */
#include <gui/AtkNodes.h>

#include <gui/Application.h>
#include <gui/AtkRoot.h>
#include <gui/GraphicObject.h>
#include <gui/PublishedTree.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace mox::GUI::Implementation {

namespace {

// GObject needs the parent struct first, so that one pointer serves as both AtkObject and
// NodeInstance. It allocates plain memory and runs no C++ constructors, which is why NodeData sits
// behind a pointer.
struct NodeInstance {
    AtkObject Parent;
    // Owned by the instance: created in BaseInstanceInit, deleted in Finalize.
    NodeData* Data;
};

// Adds nothing to AtkObjectClass; it gives GTypeInfo a class size.
struct NodeClass {
    AtkObjectClass Parent;
};

// AtkObject's class, stored by BaseClassInit so that Finalize can chain up to it.
GObjectClass* BaseParentClass = nullptr;

// ATK's states for the toolkit's, the first of each for AtkStateOf.
constexpr std::pair<AccessibleState, AtkStateType> StatePairs[] = {
    {AccessibleState::Checkable, ATK_STATE_CHECKABLE},
    {AccessibleState::Checked, ATK_STATE_CHECKED},
    {AccessibleState::Indeterminate, ATK_STATE_INDETERMINATE},
    {AccessibleState::Pressed, ATK_STATE_PRESSED},
    {AccessibleState::Selectable, ATK_STATE_SELECTABLE},
    {AccessibleState::Selected, ATK_STATE_SELECTED},
    {AccessibleState::Expandable, ATK_STATE_EXPANDABLE},
    {AccessibleState::Expanded, ATK_STATE_EXPANDED},
    {AccessibleState::Editable, ATK_STATE_EDITABLE},
    {AccessibleState::ReadOnly, ATK_STATE_READ_ONLY},
    {AccessibleState::SingleLine, ATK_STATE_SINGLE_LINE},
    {AccessibleState::MultiLine, ATK_STATE_MULTI_LINE},
    {AccessibleState::Modal, ATK_STATE_MODAL},
    {AccessibleState::Horizontal, ATK_STATE_HORIZONTAL},
    {AccessibleState::Vertical, ATK_STATE_VERTICAL},
    {AccessibleState::Default, ATK_STATE_DEFAULT},
    {AccessibleState::HasPopup, ATK_STATE_HAS_POPUP},
    {AccessibleState::ManagesDescendants, ATK_STATE_MANAGES_DESCENDANTS},
    {AccessibleState::MultiSelectable, ATK_STATE_MULTISELECTABLE},
    {AccessibleState::Enabled, ATK_STATE_ENABLED},
    {AccessibleState::Enabled, ATK_STATE_SENSITIVE},
    {AccessibleState::Visible, ATK_STATE_VISIBLE},
    {AccessibleState::Showing, ATK_STATE_SHOWING},
    {AccessibleState::Focusable, ATK_STATE_FOCUSABLE},
    {AccessibleState::Focused, ATK_STATE_FOCUSED},
};

// The live node of an object, or none for the window and for a defunct object.
std::optional<AccessibleNode> NodeOf(gpointer object)
{
    const NodeData* data = DataOf(ATK_OBJECT(object));
    if (data == nullptr || data->Tree == nullptr) {
        return std::nullopt;
    }
    // Empty for the window as well, so a caller that must tell it from a defunct object also asks
    // TreeOf or IsWindow.
    return data->Node;
}

// The window has a tree too; null means a defunct object or one that is not of this file's types.
PublishedTree* TreeOf(gpointer object)
{
    const NodeData* data = DataOf(ATK_OBJECT(object));
    return data != nullptr ? data->Tree : nullptr;
}

// Orphan clears both Tree and Node, so testing the tree as well keeps a defunct object from
// passing for the window.
bool IsWindow(gpointer object)
{
    const NodeData* data = DataOf(ATK_OBJECT(object));
    return data != nullptr && data->Tree != nullptr && !data->Node;
}

// Runs call on the node of object inside the tree's guard, or gives failed
// for the window and a defunct object.
template <class Result, class Call>
Result OnNode(gpointer object, Result failed, Call call)
{
    // A copy, so the node handed to call stays valid even if the object's own NodeData is reset
    // meanwhile.
    const std::optional<AccessibleNode> node = NodeOf(object);
    if (!node) {
        return failed;
    }
    // Result is deduced from failed, which is why callers pass a cast null pointer: a bare nullptr
    // would deduce the wrong type.
    return TreeOf(object)->Guarded(failed, [&] { return call(*node); });
}

// Text offsets: ATK counts characters, the toolkit bytes of UTF-8.
gint Characters(const std::string& text, std::size_t bytes)
{
    // Cuts an offset beyond the text back to its end. In "aéb", four bytes long, byte 3 is
    // character 2, because é takes two bytes.
    bytes = std::min(bytes, text.size());
    return static_cast<gint>(g_utf8_strlen(text.data(), static_cast<gssize>(bytes)));
}

// The inverse of Characters. A negative or too large count means the end of the text, which is how
// ATK's end offset of -1 works. In "aéb" character 2 is byte 3, and -1 gives byte 4.
std::size_t Bytes(const std::string& text, gint characters)
{
    const auto count = static_cast<gint>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    if (characters < 0 || characters > count) {
        characters = count;
    }
    return static_cast<std::size_t>(g_utf8_offset_to_pointer(text.data(), characters) - text.data());
}

// Returns a new string that the caller frees with g_free. The start is bounded first because the
// clamp of the end uses it as its lower limit; a reversed range then gives an empty string instead
// of wrapping the unsigned subtraction.
gchar* Copy(const std::string& text, std::size_t start, std::size_t end)
{
    start = std::min(start, text.size());
    end = std::clamp(end, start, text.size());
    return g_strndup(text.data() + start, end - start);
}

// ---- AtkObject

const gchar* GetName(AtkObject* object)
{
    NodeData* data = DataOf(object);
    if (data == nullptr || data->Tree == nullptr) {
        return nullptr;
    }
    if (!data->Node) {
        // The window's name comes from the tree, as there is no node to describe. The pointer is
        // handed out as it is, so Title must return a reference to a string that outlives this
        // call.
        return data->Tree->Title().c_str();
    }
    // ATK does not free the name it gets, so the string is kept in the NodeData. The pointer holds
    // until the next GetName on this object or until the object is finalized.
    data->Name = data->Tree->Guarded(std::string(), [&] { return data->Node->Describe().Name; });
    return data->Name.c_str();
}

// The window has no description and answers null like a defunct object; otherwise the string is
// kept in the NodeData, as for the name.
const gchar* GetDescription(AtkObject* object)
{
    NodeData* data = DataOf(object);
    if (data == nullptr || !data->Node || data->Tree == nullptr) {
        return nullptr;
    }
    data->Description = data->Tree->Guarded(std::string(), [&] { return data->Node->Describe().Description; });
    return data->Description.c_str();
}

// Windows hang under the application's root object, and the tree finds the parent of other nodes.
// The result carries no new reference, as ATK expects of get_parent.
AtkObject* GetParent(AtkObject* object)
{
    if (IsWindow(object)) {
        return RootObject();
    }
    return OnNode(object, static_cast<AtkObject*>(nullptr),
                  [&](const AccessibleNode& node) { return TreeOf(object)->ParentObjectOf(node); });
}

// Gives the address of the tree's own list, not a copy, so callers use it at once and do not keep
// it. For the window the node is empty, and the tree is asked with that empty node. Null means
// that the object is defunct or that Guarded fell back.
const std::vector<AccessibleNode>* ChildrenOf(AtkObject* object)
{
    PublishedTree* tree = TreeOf(object);
    if (tree == nullptr) {
        return nullptr;
    }
    const std::optional<AccessibleNode> node = DataOf(object)->Node;
    return tree->Guarded(static_cast<const std::vector<AccessibleNode>*>(nullptr),
                         [&] { return &tree->ChildrenOf(node); });
}

gint GetChildCount(AtkObject* object)
{
    const std::vector<AccessibleNode>* children = ChildrenOf(object);
    return children != nullptr ? static_cast<gint>(children->size()) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index)
{
    const std::vector<AccessibleNode>* children = ChildrenOf(object);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (children == nullptr || index < 0 || static_cast<std::size_t>(index) >= children->size()) {
        return nullptr;
    }
    // Copied out of the list, so that looking up its object does not depend on the list staying as
    // it was.
    const AccessibleNode child = (*children)[static_cast<std::size_t>(index)];
    PublishedTree* tree = TreeOf(object);
    AtkObject* found = tree->Guarded(static_cast<AtkObject*>(nullptr), [&] { return tree->ObjectOf(child); });
    // ATK's ref_child hands its caller a reference to drop later, so one is added to the object
    // the tree gave.
    return found != nullptr ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

// Windows are searched for among the root's children by object, other objects among their siblings
// by node. The result is -1 when there is no parent or no match.
gint GetIndexInParent(AtkObject* object)
{
    AtkObject* parent = atk_object_get_parent(object);
    if (parent == nullptr) {
        return -1;
    }
    if (parent == RootObject()) {
        // The root is asked through ATK's public functions, since its children do not come from a
        // PublishedTree's list.
        const gint count = atk_object_get_n_accessible_children(parent);
        for (gint index = 0; index < count; ++index) {
            AtkObject* window = atk_object_ref_accessible_child(parent, index);
            // The reference can go before the comparison, as only the address is compared and the
            // caller keeps object itself alive.
            g_object_unref(window);
            if (window == object) {
                return index;
            }
        }
        return -1;
    }
    const std::vector<AccessibleNode>* siblings = ChildrenOf(parent);
    const std::optional<AccessibleNode> node = NodeOf(object);
    if (siblings == nullptr || !node) {
        return -1;
    }
    // Compares nodes, not objects, so no objects have to be looked up for the siblings. The third
    // sibling gives 2.
    const auto found = std::find(siblings->begin(), siblings->end(), *node);
    return found != siblings->end() ? static_cast<gint>(found - siblings->begin()) : -1;
}

// The window is a frame; a defunct object answers ATK_ROLE_INVALID.
AtkRole GetRole(AtkObject* object)
{
    if (IsWindow(object)) {
        return ATK_ROLE_FRAME;
    }
    return OnNode(object, ATK_ROLE_INVALID, [](const AccessibleNode& node) { return AtkRoleOf(node.Describe().Role); });
}

// One toolkit state may add several ATK states: Enabled stands in two pairs and so sets both
// ATK_STATE_ENABLED and ATK_STATE_SENSITIVE.
void AddStates(AtkStateSet* set, const AccessibleStates& states)
{
    for (const auto& [state, atk] : StatePairs) {
        if (states.Has(state)) {
            atk_state_set_add_state(set, atk);
        }
    }
}

// There is no node to describe a window, so its states are fixed except for ATK_STATE_ACTIVE,
// which follows the tree.
void AddWindowStates(AtkStateSet* set, const PublishedTree& tree)
{
    for (const AtkStateType state :
         {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_RESIZABLE}) {
        atk_state_set_add_state(set, state);
    }
    if (tree.IsActive()) {
        atk_state_set_add_state(set, ATK_STATE_ACTIVE);
    }
}

// Returns a new set that belongs to the caller. A defunct object still gets a set, holding
// ATK_STATE_DEFUNCT alone.
AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* set = atk_state_set_new();
    PublishedTree* tree = TreeOf(object);
    const std::optional<AccessibleNode> node = NodeOf(object);
    // The window has to be sorted out first, because the next test dereferences node. With the
    // window gone, a tree that is not null means that there is a node.
    if (tree != nullptr && !node) {
        AddWindowStates(set, *tree);
    } else if (tree == nullptr || !tree->Guarded(false, [&] { return node->IsInTree(); })) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    } else {
        // Guarded needs a result to pass on, hence the 0 that nobody reads.
        tree->Guarded(0, [&] {
            AddStates(set, node->Describe().States);
            return 0;
        });
    }
    return set;
}

// Returns a new set that belongs to the caller; it stays empty for the window, a defunct object
// and a node without a label.
AtkRelationSet* RefRelationSet(AtkObject* object)
{
    AtkRelationSet* set = atk_relation_set_new();
    OnNode(object, 0, [&](const AccessibleNode& node) {
        // AccessibleNode takes a reference that is not const, so the label's const is cast away to
        // build the node by which the tree looks up its object.
        const GraphicObject* label = node.Describe().LabelledBy;
        AtkObject* target =
            label != nullptr ? TreeOf(object)->ObjectOf(AccessibleNode(const_cast<GraphicObject&>(*label))) : nullptr;
        if (target != nullptr) {
            atk_relation_set_add_relation_by_type(set, ATK_RELATION_LABELLED_BY, target);
        }
        return 0;
    });
    return set;
}

// The same for every object, defunct ones included. The caller frees the list with
// atk_attribute_set_free, which uses g_free on the strings and the attribute, so they come from
// g_strdup and g_malloc and not from new.
AtkAttributeSet* GetAttributes(AtkObject* /*object*/)
{
    auto* toolkit = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    toolkit->name = g_strdup("toolkit");
    toolkit->value = g_strdup("mox GUI");
    return g_slist_prepend(nullptr, toolkit);
}

// Runs when the last reference is dropped. Data has to be deleted before chaining up, while the
// instance is still whole.
void Finalize(GObject* object)
{
    delete reinterpret_cast<NodeInstance*>(object)->Data;
    BaseParentClass->finalize(object);
}

// Runs for the abstract base alone. The concrete types give no class_init, and GObject starts
// their class as a copy of this one, so they inherit these entries.
void BaseClassInit(gpointer type, gpointer /*data*/)
{
    // This is AtkObject's class only because type is the base here. Run for a derived type, it
    // would store the base itself and Finalize would call itself without end.
    BaseParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(type));
    G_OBJECT_CLASS(type)->finalize = Finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(type);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_parent = GetParent;
    atk->get_n_children = GetChildCount;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = GetIndexInParent;
    atk->get_role = GetRole;
    atk->ref_state_set = RefStateSet;
    atk->ref_relation_set = RefRelationSet;
    atk->get_attributes = GetAttributes;
}

// Also runs when an instance of a derived type is made, before g_object_new returns, so
// MakeNodeObject finds Data in place.
void BaseInstanceInit(GTypeInstance* instance, gpointer /*type*/)
{
    reinterpret_cast<NodeInstance*>(instance)->Data = new NodeData;
}

// Registers the type on the first call; the static keeps that to once, as GType accepts a name
// only once. Being abstract, it cannot be instantiated, and DataOf uses it to recognise the
// objects of all the concrete types.
GType BaseType()
{
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(NodeClass);
        info.class_init = BaseClassInit;
        info.instance_size = sizeof(NodeInstance);
        info.instance_init = BaseInstanceInit;
        return g_type_register_static(ATK_TYPE_OBJECT, "MoxGuiAccessible", &info, G_TYPE_FLAG_ABSTRACT);
    }();
    return type;
}

// ---- AtkComponent

struct Extents {
    gint X;
    gint Y;
    gint Width;
    gint Height;
};

// A rectangle of units in the window, in the screen's pixels or the
// window's (ATK_XY_WINDOW).
Extents ToPixels(const PublishedTree& tree, const mox::GUI::Rectangle& area, AtkCoordType coordinates)
{
    const ScreenPlacement place = tree.Placement();
    // Every type but ATK_XY_WINDOW counts as the screen here, so GetExtents must deal with
    // ATK_XY_PARENT itself.
    const bool screen = coordinates != ATK_XY_WINDOW;
    const auto pixel = [&](float units, int origin) {
        return static_cast<gint>(std::lround(units * place.PixelsPerUnit)) + (screen ? origin : 0);
    };
    // Edges are rounded, not sizes, so that rectangles sharing an edge in units also meet in
    // pixels. At 1.5 pixels to the unit and a window at 100, an area from 1 to 2 has its left at
    // 102 and its right at 103, so its width is 1.
    const gint left = pixel(area.Left, place.Left);
    const gint top = pixel(area.Top, place.Top);
    // The origin is in both edges and cancels out of the size; an inverted area gets size 0, not a
    // negative one.
    return {left, top, std::max(pixel(area.Right, place.Left) - left, 0),
            std::max(pixel(area.Bottom, place.Top) - top, 0)};
}

// A node reports its own area and the window the whole of its placement. A defunct object reports
// zeros.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    Extents extents{0, 0, 0, 0};
    PublishedTree* tree = TreeOf(component);
    if (tree != nullptr) {
        const std::optional<AccessibleNode> node = NodeOf(component);
        const ScreenPlacement place = tree->Placement();
        // The window's pixels are divided into units here because ToPixels multiplies them back,
        // so both cases can share the conversion.
        const mox::GUI::Rectangle area = node
            ? tree->Guarded(mox::GUI::Rectangle{0, 0, 0, 0}, [&] { return node->Area(); })
            : mox::GUI::Rectangle(0, 0, static_cast<float>(place.Width / place.PixelsPerUnit),
                                  static_cast<float>(place.Height / place.PixelsPerUnit));
        // An extent relative to the parent is first worked out on the screen, and then the
        // parent's screen position is taken off: 120 with a parent at 100 gives 20. The window
        // skips the second step and keeps its screen position.
        extents = ToPixels(*tree, area, coordinates == ATK_XY_PARENT ? ATK_XY_SCREEN : coordinates);
        if (coordinates == ATK_XY_PARENT && node) {
            gint parentX = 0;
            gint parentY = 0;
            // ATK's public function accepts null for the sizes that are not wanted.
            atk_component_get_extents(ATK_COMPONENT(atk_object_get_parent(ATK_OBJECT(component))), &parentX, &parentY,
                                      nullptr, nullptr, ATK_XY_SCREEN);
            extents.X -= parentX;
            extents.Y -= parentY;
        }
    }
    for (auto [out, value] : {std::pair{x, extents.X}, std::pair{y, extents.Y}, std::pair{width, extents.Width},
                              std::pair{height, extents.Height}}) {
        if (out != nullptr) {
            *out = value;
        }
    }
}

// Focus goes to graphic objects. For an item, its owner takes the focus and the item is then
// selected, and that selection decides the result.
gboolean GrabFocus(AtkComponent* component)
{
    return OnNode(component, FALSE, [](const AccessibleNode& node) {
        GraphicObject& object = node.Object();
        object.App().SetFocus(&object);
        if (const std::optional<std::size_t> item = node.Item()) {
            // Items() is asked of a node made from the object alone, which stands for the owner
            // and not for the item.
            return AccessibleNode(object).Items()->SelectAccessibleItem(*item, true) ? TRUE : FALSE;
        }
        // Reads the focus back instead of assuming that SetFocus took effect.
        return object.App().Focus() == &object ? TRUE : FALSE;
    });
}

AtkLayer GetLayer(AtkComponent* component)
{
    return IsWindow(component) ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

// GType runs an interface's init for each concrete type that adds it. Entries not set here keep
// the defaults that ATK gives the interface.
void ComponentInit(gpointer iface, gpointer /*data*/)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = GetExtents;
    component->grab_focus = GrabFocus;
    component->get_layer = GetLayer;
}

// ---- AtkAction

gint GetActionCount(AtkAction* action)
{
    return OnNode(action, 0, [](const AccessibleNode& node) { return static_cast<gint>(node.ActionCount()); });
}

gboolean DoAction(AtkAction* action, gint index)
{
    // The cast to an unsigned index would turn -1 into a huge number. The upper limit is not
    // tested here but left to the tree.
    if (index < 0) {
        return FALSE;
    }
    return OnNode(action, FALSE, [&](const AccessibleNode& node) {
        return TreeOf(action)->DoAction(node, static_cast<std::size_t>(index)) ? TRUE : FALSE;
    });
}

// The name is kept in the NodeData, one for the whole object, so asking for action 1 invalidates
// the pointer returned for action 0. An empty name is reported as null.
const gchar* GetActionName(AtkAction* action, gint index)
{
    NodeData* data = DataOf(ATK_OBJECT(action));
    if (index < 0 || data == nullptr) {
        return nullptr;
    }
    const bool named = OnNode(action, false, [&](const AccessibleNode& node) {
        data->ActionName = std::string(node.ActionName(static_cast<std::size_t>(index)));
        return !data->ActionName.empty();
    });
    return named ? data->ActionName.c_str() : nullptr;
}

const gchar* GetActionDescription(AtkAction* /*action*/, gint /*index*/)
{
    return "";
}

void ActionInit(gpointer iface, gpointer /*data*/)
{
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = GetActionCount;
    action->do_action = DoAction;
    action->get_name = GetActionName;
    // One function serves both entries, so the plain and the localized name are the same string.
    action->get_localized_name = GetActionName;
    action->get_description = GetActionDescription;
}

// ---- AtkValue

AccessibleValue::Range RangeOf(gpointer value)
{
    // Value() is dereferenced untested: an object may have ATK's value interface only if its node
    // has a value, which InterfacesOf checks. A defunct object gives a range of zeros.
    return OnNode(value, AccessibleValue::Range{0, 0, 0, 0},
                  [](const AccessibleNode& node) { return node.Value()->AccessibleRange(); });
}

// Either output may be null. The text is a new string that the caller frees; "%g" keeps six
// significant digits, so 0.123456789 reads 0.123457 while current has the full number.
void GetValueAndText(AtkValue* value, gdouble* current, gchar** text)
{
    const AccessibleValue::Range range = RangeOf(value);
    if (current != nullptr) {
        *current = range.Current;
    }
    if (text != nullptr) {
        *text = g_strdup_printf("%g", range.Current);
    }
}

// The caller frees the range with atk_range_free. The null is its description, which is optional.
AtkRange* GetRange(AtkValue* value)
{
    const AccessibleValue::Range range = RangeOf(value);
    return atk_range_new(range.Minimum, range.Maximum, nullptr);
}

gdouble GetIncrement(AtkValue* value)
{
    return RangeOf(value).Step;
}

// ATK's set_value returns nothing, so a refusal is dropped here; SetCurrentValue reports it.
void SetValue(AtkValue* value, gdouble number)
{
    OnNode(value, false, [number](const AccessibleNode& node) { return node.Value()->SetAccessibleValue(number); });
}

// g_value_init works on a zeroed GValue, so out must not already hold a value.
void PutDouble(GValue* out, double number)
{
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, number);
}

void GetCurrentValue(AtkValue* value, GValue* out)
{
    PutDouble(out, RangeOf(value).Current);
}

void GetMinimumValue(AtkValue* value, GValue* out)
{
    PutDouble(out, RangeOf(value).Minimum);
}

void GetMaximumValue(AtkValue* value, GValue* out)
{
    PutDouble(out, RangeOf(value).Maximum);
}

void GetMinimumIncrement(AtkValue* value, GValue* out)
{
    PutDouble(out, RangeOf(value).Step);
}

// The client may send another numeric type, such as an int 3, which becomes 3.0. A type that GLib
// cannot transform into a double gives FALSE, and the node is not touched.
gboolean SetCurrentValue(AtkValue* value, const GValue* number)
{
    GValue converted = G_VALUE_INIT;
    // A double owns no memory, so converted needs no g_value_unset on either return.
    g_value_init(&converted, G_TYPE_DOUBLE);
    if (g_value_transform(number, &converted) == FALSE) {
        return FALSE;
    }
    const double wanted = g_value_get_double(&converted);
    return OnNode(value, FALSE, [wanted](const AccessibleNode& node) {
        return node.Value()->SetAccessibleValue(wanted) ? TRUE : FALSE;
    });
}

void ValueInit(gpointer iface, gpointer /*data*/)
{
    auto* value = static_cast<AtkValueIface*>(iface);
    value->get_value_and_text = GetValueAndText;
    value->get_range = GetRange;
    value->get_increment = GetIncrement;
    value->set_value = SetValue;
    // ATK has deprecated the GValue functions in favour of those above. They are filled in as well
    // for callers of the older interface and read the same range.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    value->get_current_value = GetCurrentValue;
    value->get_minimum_value = GetMinimumValue;
    value->get_maximum_value = GetMaximumValue;
    value->get_minimum_increment = GetMinimumIncrement;
    value->set_current_value = SetCurrentValue;
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// ---- AtkText

// What a text node shows and where its caret is, read once per call.
struct TextState {
    std::string Content;
    // Caret and Anchor are byte offsets into Content. They are equal when nothing is selected, and
    // the anchor may lie on either side of the caret.
    std::size_t Caret = 0;
    std::size_t Anchor = 0;
};

// Copies content, caret and anchor in one guarded call, so that the offsets belong to the text
// they are converted with. Empty for a defunct object. As with values, Text() must not be null,
// which InterfacesOf checks before granting the interface.
std::optional<TextState> TextOf(gpointer text)
{
    return OnNode(text, std::optional<TextState>(), [](const AccessibleNode& node) {
        AccessibleText& source = *node.Text();
        return std::optional<TextState>(
            TextState{source.AccessibleTextContent(), source.AccessibleCaret(), source.AccessibleAnchor()});
    });
}

gchar* GetText(AtkText* text, gint start, gint end)
{
    const std::optional<TextState> state = TextOf(text);
    if (!state) {
        return nullptr;
    }
    // An end of -1 becomes the end of the text in Bytes, so 0 and -1 give everything.
    return Copy(state->Content, Bytes(state->Content, start), Bytes(state->Content, end));
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset)
{
    const std::optional<TextState> state = TextOf(text);
    // The range is tested here because Bytes takes a negative or too large offset for the end of
    // the text and would not report it.
    if (!state || offset < 0 || offset >= Characters(state->Content, state->Content.size())) {
        return 0;
    }
    return g_utf8_get_char(state->Content.data() + Bytes(state->Content, offset));
}

gint GetCharacterCount(AtkText* text)
{
    const std::optional<TextState> state = TextOf(text);
    return state ? Characters(state->Content, state->Content.size()) : 0;
}

gint GetCaretOffset(AtkText* text)
{
    const std::optional<TextState> state = TextOf(text);
    return state ? Characters(state->Content, state->Caret) : 0;
}

// Start becomes the anchor and end the caret, without sorting, so a client can select backwards.
// Equal offsets leave no selection and just move the caret, which is what SetCaretOffset and
// RemoveSelection rely on.
bool Select(gpointer text, gint start, gint end)
{
    const std::optional<TextState> state = TextOf(text);
    if (!state) {
        return false;
    }
    const std::size_t anchor = Bytes(state->Content, start);
    const std::size_t caret = Bytes(state->Content, end);
    return OnNode(text, false,
                  [&](const AccessibleNode& node) { return node.Text()->SelectAccessibleText(anchor, caret); });
}

gboolean SetCaretOffset(AtkText* text, gint offset)
{
    return Select(text, offset, offset) ? TRUE : FALSE;
}

// A text has at most one selection, so the count is 0 or 1 and the only index the selection
// functions accept is 0.
gint GetSelectionCount(AtkText* text)
{
    const std::optional<TextState> state = TextOf(text);
    return state && state->Caret != state->Anchor ? 1 : 0;
}

// start and end are written without a test, since ATK's public function passes pointers of its own
// when the caller gives null.
gchar* GetSelection(AtkText* text, gint index, gint* start, gint* end)
{
    const std::optional<TextState> state = TextOf(text);
    *start = 0;
    *end = 0;
    if (!state || index != 0 || state->Caret == state->Anchor) {
        return nullptr;
    }
    // ATK expects the start before the end, whichever way the user selected: a caret at 2 and an
    // anchor at 5 give 2 and 5, and so does the reverse.
    const std::size_t low = std::min(state->Caret, state->Anchor);
    const std::size_t high = std::max(state->Caret, state->Anchor);
    *start = Characters(state->Content, low);
    *end = Characters(state->Content, high);
    return Copy(state->Content, low, high);
}

// Refused while something is selected, as a second selection cannot be held; SetSelection replaces
// the present one.
gboolean AddSelection(AtkText* text, gint start, gint end)
{
    return GetSelectionCount(text) == 0 && Select(text, start, end) ? TRUE : FALSE;
}

gboolean SetSelection(AtkText* text, gint index, gint start, gint end)
{
    return index == 0 && Select(text, start, end) ? TRUE : FALSE;
}

gboolean RemoveSelection(AtkText* text, gint index)
{
    const gint caret = GetCaretOffset(text);
    // Collapses the selection onto the caret, which therefore stays where it was.
    return index == 0 && GetSelectionCount(text) == 1 && Select(text, caret, caret) ? TRUE : FALSE;
}

void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coordinates)
{
    const std::optional<TextState> state = TextOf(text);
    PublishedTree* tree = TreeOf(text);
    const std::size_t bytes = state ? Bytes(state->Content, offset) : 0;
    const mox::GUI::Rectangle area = OnNode(text, mox::GUI::Rectangle{0, 0, 0, 0}, [bytes](const AccessibleNode& node) {
        // The character's area is relative to the node, while ToPixels expects units in the
        // window, so the node's offset is added to all four edges.
        const mox::GUI::Rectangle character = node.Text()->AccessibleCharacterArea(bytes);
        const Point offset = node.WindowOffset();
        return mox::GUI::Rectangle(character.Left + offset.X, character.Top + offset.Y, character.Right + offset.X,
                                   character.Bottom + offset.Y);
    });
    const Extents extents = tree != nullptr ? ToPixels(*tree, area, coordinates) : Extents{0, 0, 0, 0};
    *x = extents.X;
    *y = extents.Y;
    *width = extents.Width;
    *height = extents.Height;
}

// The way of ToPixels backwards: take off the window's origin, divide by the scale, then take off
// the node's offset. With x at 130, a window at 100 and 1.5 pixels to the unit, the point is at 20
// units; in a node offset by 8 it is at 12. The result is -1 for a defunct object or when the node
// finds no offset there.
gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coordinates)
{
    PublishedTree* tree = TreeOf(text);
    const std::optional<TextState> state = TextOf(text);
    if (tree == nullptr || !state) {
        return -1;
    }
    const ScreenPlacement place = tree->Placement();
    const bool screen = coordinates != ATK_XY_WINDOW;
    const auto unitsX = static_cast<float>((x - (screen ? place.Left : 0)) / place.PixelsPerUnit);
    const auto unitsY = static_cast<float>((y - (screen ? place.Top : 0)) / place.PixelsPerUnit);
    const std::optional<std::size_t> offset =
        OnNode(text, std::optional<std::size_t>(), [&](const AccessibleNode& node) {
            const Point shift = node.WindowOffset();
            return node.Text()->AccessibleOffsetAt(unitsX - shift.X, unitsY - shift.Y);
        });
    return offset ? Characters(state->Content, *offset) : -1;
}

// The word around a character: the run of characters that are spaces, or
// that are not, that holds it.
std::pair<gint, gint> WordAround(const std::string& content, gint offset)
{
    // Decoded first, because the search steps both ways by character and UTF-8 cannot be indexed
    // by character.
    std::vector<gunichar> characters;
    for (const gchar* at = content.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
        characters.push_back(g_utf8_get_char(at));
    }
    const auto count = static_cast<gint>(characters.size());
    // An offset at or past the end takes the last character. The inner max keeps the upper limit
    // from falling below 0 for an empty text, which clamp does not allow.
    offset = std::clamp(offset, 0, std::max(count - 1, 0));
    if (count == 0) {
        return {0, 0};
    }
    // Only spaces divide, so punctuation belongs to its word. In "ab  cd" offset 3 is a space and
    // gives 2 to 4; offset 6 is past the end, is moved to 5 and gives 4 to 6.
    const bool space = g_unichar_isspace(characters[static_cast<std::size_t>(offset)]) == TRUE;
    const auto same = [&](gint index) {
        return (g_unichar_isspace(characters[static_cast<std::size_t>(index)]) == TRUE) == space;
    };
    gint start = offset;
    while (start > 0 && same(start - 1)) {
        --start;
    }
    gint end = offset + 1;
    while (end < count && same(end)) {
        ++end;
    }
    return {start, end};
}

// Finds the range in characters, then copies it. Granularities other than character and word, such
// as line or sentence, give the whole text.
gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    const std::optional<TextState> state = TextOf(text);
    *start = 0;
    *end = 0;
    if (!state) {
        return nullptr;
    }
    const gint count = Characters(state->Content, state->Content.size());
    // At the end of the text start and end are both count, so the string is empty: with 3
    // characters, offset 2 gives 2 to 3 and offset 3 gives 3 to 3.
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        *start = std::clamp(offset, 0, count);
        *end = std::min(*start + 1, count);
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        std::tie(*start, *end) = WordAround(state->Content, offset);
    } else {
        *end = count;
    }
    return Copy(state->Content, Bytes(state->Content, *start), Bytes(state->Content, *end));
}

// An AtkAttributeSet is a GSList, for which null is the valid empty list.
AtkAttributeSet* NoAttributes(AtkText* /*text*/)
{
    return nullptr;
}

// Reports the whole text as one run, so a client that goes from run to run by the end offset is
// done after one step.
AtkAttributeSet* NoRunAttributes(AtkText* text, gint /*offset*/, gint* start, gint* end)
{
    *start = 0;
    *end = GetCharacterCount(text);
    return nullptr;
}

void TextInit(gpointer iface, gpointer /*data*/)
{
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = GetText;
    text->get_character_at_offset = GetCharacterAtOffset;
    text->get_character_count = GetCharacterCount;
    text->get_caret_offset = GetCaretOffset;
    text->set_caret_offset = SetCaretOffset;
    text->get_n_selections = GetSelectionCount;
    text->get_selection = GetSelection;
    text->add_selection = AddSelection;
    text->remove_selection = RemoveSelection;
    text->set_selection = SetSelection;
    text->get_character_extents = GetCharacterExtents;
    text->get_offset_at_point = GetOffsetAtPoint;
    text->get_string_at_offset = GetStringAtOffset;
    text->get_run_attributes = NoRunAttributes;
    text->get_default_attributes = NoAttributes;
}

// ---- AtkEditableText

void InsertText(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    const std::optional<TextState> state = TextOf(text);
    if (!state || string == nullptr) {
        return;
    }
    // Length counts bytes and is negative for a string that ends in a null character, whereas
    // position counts characters.
    const std::string_view inserted(string, length < 0 ? std::strlen(string) : static_cast<std::size_t>(length));
    const std::size_t offset = Bytes(state->Content, *position);
    const bool done = OnNode(
        text, false, [&](const AccessibleNode& node) { return node.Text()->InsertAccessibleText(offset, inserted); });
    // ATK expects position to end up behind the inserted text. It moves by characters and only on
    // success: "é" inserted at 3 is two bytes but gives 4.
    if (done) {
        *position += static_cast<gint>(g_utf8_strlen(inserted.data(), static_cast<gssize>(inserted.size())));
    }
}

void DeleteText(AtkEditableText* text, gint start, gint end)
{
    const std::optional<TextState> state = TextOf(text);
    if (!state) {
        return;
    }
    // Bytes lets an end of -1 delete up to the end of the text. ATK's delete_text returns nothing,
    // so the node's answer is dropped.
    const std::size_t from = Bytes(state->Content, start);
    const std::size_t to = Bytes(state->Content, end);
    OnNode(text, false, [&](const AccessibleNode& node) { return node.Text()->DeleteAccessibleText(from, to); });
}

// Works as two separate edits, the delete over the whole text and the insert at its start. A null
// string stops InsertText, so just the delete is carried out.
void SetTextContents(AtkEditableText* text, const gchar* string)
{
    DeleteText(text, 0, -1);
    gint position = 0;
    InsertText(text, string, -1, &position);
}

void EditableTextInit(gpointer iface, gpointer /*data*/)
{
    auto* text = static_cast<AtkEditableTextIface*>(iface);
    text->insert_text = InsertText;
    text->delete_text = DeleteText;
    text->set_text_contents = SetTextContents;
}

// ---- AtkSelection: of an object's items

std::optional<AccessibleNode> ChildAt(gpointer selection, gint index)
{
    const std::vector<AccessibleNode>* children = ChildrenOf(ATK_OBJECT(selection));
    if (children == nullptr || index < 0 || static_cast<std::size_t>(index) >= children->size()) {
        return std::nullopt;
    }
    return (*children)[static_cast<std::size_t>(index)];
}

// The item of child index, if that child is one.
std::optional<std::size_t> ItemAt(gpointer selection, gint index)
{
    const std::optional<AccessibleNode> child = ChildAt(selection, index);
    // Child and item indexes can differ, since a child that is not an item has an index among the
    // children but no Item().
    return child ? child->Item() : std::nullopt;
}

// Gives the owner's item indexes, not child indexes. Items() must not be null, which InterfacesOf
// checks before granting SelectionInterface.
std::vector<std::size_t> SelectedItems(gpointer selection)
{
    return OnNode(selection, std::vector<std::size_t>(),
                  [](const AccessibleNode& node) { return node.Items()->SelectedAccessibleItems(); });
}

bool SelectItem(gpointer selection, std::size_t item, bool selected)
{
    return OnNode(selection, false,
                  [&](const AccessibleNode& node) { return node.Items()->SelectAccessibleItem(item, selected); });
}

// Here index is that of a child, whereas in RefItemSelection and RemoveItemSelection it counts the
// selected items; that is ATK's convention.
gboolean AddItemSelection(AtkSelection* selection, gint index)
{
    const std::optional<std::size_t> item = ItemAt(selection, index);
    return item && SelectItem(selection, *item, true) ? TRUE : FALSE;
}

gboolean ClearItemSelection(AtkSelection* selection)
{
    bool cleared = true;
    // Loops over a copy of the list, so deselecting items does not disturb the loop.
    for (const std::size_t item : SelectedItems(selection)) {
        // The call comes before the &&, so the remaining items are still deselected after one has
        // failed. With nothing selected the result is TRUE.
        cleared = SelectItem(selection, item, false) && cleared;
    }
    return cleared ? TRUE : FALSE;
}

AtkObject* RefItemSelection(AtkSelection* selection, gint index)
{
    const std::vector<std::size_t> selected = SelectedItems(selection);
    if (index < 0 || static_cast<std::size_t>(index) >= selected.size()) {
        return nullptr;
    }
    AtkObject* found = OnNode(selection, static_cast<AtkObject*>(nullptr), [&](const AccessibleNode& node) {
        // The selection yields just an item's index, so its node is rebuilt from the owner and
        // that index before the tree looks up its object.
        return TreeOf(selection)->ObjectOf(AccessibleNode(node.Object(), selected[static_cast<std::size_t>(index)]));
    });
    return found != nullptr ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

gint GetItemSelectionCount(AtkSelection* selection)
{
    return static_cast<gint>(SelectedItems(selection).size());
}

gboolean IsItemSelected(AtkSelection* selection, gint index)
{
    const std::optional<std::size_t> item = ItemAt(selection, index);
    if (!item) {
        return FALSE;
    }
    const std::vector<std::size_t> selected = SelectedItems(selection);
    // The binary search needs SelectedAccessibleItems to return the indexes in ascending order.
    return std::binary_search(selected.begin(), selected.end(), *item) ? TRUE : FALSE;
}

// Index counts the selected items: with items 2, 5 and 7 selected, index 1 deselects item 5.
gboolean RemoveItemSelection(AtkSelection* selection, gint index)
{
    const std::vector<std::size_t> selected = SelectedItems(selection);
    if (index < 0 || static_cast<std::size_t>(index) >= selected.size()) {
        return FALSE;
    }
    return SelectItem(selection, selected[static_cast<std::size_t>(index)], false) ? TRUE : FALSE;
}

gboolean SelectAllItems(AtkSelection* selection)
{
    const std::size_t count = OnNode(selection, std::size_t{0},
                                     [](const AccessibleNode& node) { return node.Items()->AccessibleItemCount(); });
    bool all = true;
    for (std::size_t item = 0; item < count; ++item) {
        // As in ClearItemSelection, the call comes first so that each item is tried. Without items
        // the result is TRUE.
        all = SelectItem(selection, item, true) && all;
    }
    return all ? TRUE : FALSE;
}

void SelectionInit(gpointer iface, gpointer /*data*/)
{
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->add_selection = AddItemSelection;
    selection->clear_selection = ClearItemSelection;
    selection->ref_selection = RefItemSelection;
    selection->get_selection_count = GetItemSelectionCount;
    selection->is_child_selected = IsItemSelected;
    selection->remove_selection = RemoveItemSelection;
    selection->select_all_selection = SelectAllItems;
}

// ---- AtkSelection: of the radio buttons among an object's children, the
// checked ones selected. Selecting one checks it as a click does; a radio
// button is unchecked only by checking another.

bool IsRadioButton(const AccessibleNode& node)
{
    // Enters no guard of its own; the selection functions below call it and IsChecked from inside
    // the tree's Guarded.
    return node.Describe().Role == AccessibleRole::RadioButton;
}

bool IsChecked(const AccessibleNode& node)
{
    return node.Describe().States.Has(AccessibleState::Checked);
}

std::vector<AccessibleNode> CheckedRadioButtons(gpointer selection)
{
    std::vector<AccessibleNode> checked;
    if (const std::vector<AccessibleNode>* children = ChildrenOf(ATK_OBJECT(selection))) {
        // ChildrenOf returned a list, so the object has a tree and TreeOf is not null here. The
        // nodes are copied in the order of the children.
        TreeOf(selection)->Guarded(0, [&] {
            std::copy_if(children->begin(), children->end(), std::back_inserter(checked),
                         [](const AccessibleNode& child) { return IsRadioButton(child) && IsChecked(child); });
            return 0;
        });
    }
    return checked;
}

// Index is that of a child. A button that is already checked counts as success without its action
// being run again, and a child that is no radio button gives FALSE.
gboolean CheckRadioButton(AtkSelection* selection, gint index)
{
    const std::optional<AccessibleNode> child = ChildAt(selection, index);
    if (!child) {
        return FALSE;
    }
    return TreeOf(selection)->Guarded(FALSE, [&] {
        if (!IsRadioButton(*child)) {
            return FALSE;
        }
        // Its one action checks it, as a click does.
        return IsChecked(*child) || child->DoAction(0) ? TRUE : FALSE;
    });
}

// Serves both clearing and selecting all, neither of which a group of radio buttons can do; FALSE
// tells the client that nothing has changed.
gboolean KeepRadioButtons(AtkSelection* /*selection*/)
{
    return FALSE;
}

gboolean KeepRadioButton(AtkSelection* /*selection*/, gint /*index*/)
{
    return FALSE;
}

// Index counts the checked buttons, not the children. Once it is in range there was a list of
// children, and hence a tree, so tree needs no test.
AtkObject* RefCheckedRadioButton(AtkSelection* selection, gint index)
{
    const std::vector<AccessibleNode> checked = CheckedRadioButtons(selection);
    if (index < 0 || static_cast<std::size_t>(index) >= checked.size()) {
        return nullptr;
    }
    PublishedTree* tree = TreeOf(selection);
    AtkObject* found = tree->Guarded(static_cast<AtkObject*>(nullptr),
                                     [&] { return tree->ObjectOf(checked[static_cast<std::size_t>(index)]); });
    return found != nullptr ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

gint GetCheckedRadioButtonCount(AtkSelection* selection)
{
    return static_cast<gint>(CheckedRadioButtons(selection).size());
}

gboolean IsRadioButtonChecked(AtkSelection* selection, gint index)
{
    const std::optional<AccessibleNode> child = ChildAt(selection, index);
    // The tree is only reached when ChildAt found a child, which it cannot do for a defunct
    // object.
    return child && TreeOf(selection)->Guarded(false, [&] { return IsRadioButton(*child) && IsChecked(*child); })
        ? TRUE
        : FALSE;
}

// Fills the same ATK interface as SelectionInit, so a type can use only one of the two.
void RadioSelectionInit(gpointer iface, gpointer /*data*/)
{
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->add_selection = CheckRadioButton;
    selection->clear_selection = KeepRadioButtons;
    selection->ref_selection = RefCheckedRadioButton;
    selection->get_selection_count = GetCheckedRadioButtonCount;
    selection->is_child_selected = IsRadioButtonChecked;
    selection->remove_selection = KeepRadioButton;
    selection->select_all_selection = KeepRadioButtons;
}

// ---- AtkWindow: its signals alone.

void WindowInit(gpointer /*iface*/, gpointer /*data*/)
{
}

// The type of the objects with these interfaces, registered when first asked for.
GType TypeWith(unsigned interfaces)
{
    // One slot for each of the 128 combinations of seven interface bits, where 0 means not yet
    // registered. An eighth interface needs a larger array as well as a row in the table below.
    static GType types[1U << 7] = {};
    GType& type = types[interfaces];
    if (type != 0) {
        return type;
    }
    GTypeInfo info{};
    info.class_size = sizeof(NodeClass);
    info.instance_size = sizeof(NodeInstance);
    // GType names must be unique in the process, so the bits become part of the name: interfaces 5
    // gives MoxGuiAccessible5. GType keeps its own copy, so a local string will do.
    const std::string name = "MoxGuiAccessible" + std::to_string(interfaces);
    type = g_type_register_static(BaseType(), name.c_str(), &info, GTypeFlags{});
    const auto add = [&](GType iface, GInterfaceInitFunc init) {
        // GType copies this struct too. The interfaces are added right after registration, before
        // the first instance of the type can exist.
        const GInterfaceInfo implementation{init, nullptr, nullptr};
        g_type_add_interface_static(type, iface, &implementation);
    };
    add(ATK_TYPE_COMPONENT, ComponentInit);
    // ATK_TYPE_SELECTION stands in two rows, and a type can add an interface only once, so
    // SelectionInterface and RadioSelectionInterface must not be set together.
    const std::pair<unsigned, std::pair<GType, GInterfaceInitFunc>> optional[] = {
        {ActionInterface, {ATK_TYPE_ACTION, ActionInit}},
        {ValueInterface, {ATK_TYPE_VALUE, ValueInit}},
        {TextInterface, {ATK_TYPE_TEXT, TextInit}},
        {EditableTextInterface, {ATK_TYPE_EDITABLE_TEXT, EditableTextInit}},
        {SelectionInterface, {ATK_TYPE_SELECTION, SelectionInit}},
        {WindowInterface, {ATK_TYPE_WINDOW, WindowInit}},
        {RadioSelectionInterface, {ATK_TYPE_SELECTION, RadioSelectionInit}},
    };
    for (const auto& [bit, iface] : optional) {
        if ((interfaces & bit) != 0) {
            add(iface.first, iface.second);
        }
    }
    return type;
}

// Asks the node itself for its children, as InterfacesOf has no tree at hand. Only direct children
// count, as they are what the radio selection works on.
bool HoldsRadioButtons(const AccessibleNode& node)
{
    std::vector<AccessibleNode> children;
    node.Children(children);
    return std::any_of(children.begin(), children.end(), IsRadioButton);
}

}  // namespace

// Decides by what the node offers at this moment. A GObject's type is fixed when it is made, so an
// object does not follow a node whose interfaces change later. The Value, Text and Items pointers
// tested here are the ones that the interface functions dereference untested.
unsigned InterfacesOf(const AccessibleNode& node)
{
    unsigned interfaces = 0;
    if (node.ActionCount() > 0) {
        interfaces |= ActionInterface;
    }
    if (node.Value() != nullptr) {
        interfaces |= ValueInterface;
    }
    if (node.Text() != nullptr) {
        interfaces |= TextInterface;
        if (node.Describe().States.Has(AccessibleState::Editable)) {
            interfaces |= EditableTextInterface;
        }
    }
    if (node.Items() != nullptr) {
        // Items come first, and radio buttons count only without them, as both would fill
        // AtkSelection.
        interfaces |= SelectionInterface;
    } else if (HoldsRadioButtons(node)) {
        interfaces |= RadioSelectionInterface;
    }
    const AccessibleRole role = node.Describe().Role;
    if (role == AccessibleRole::Dialog || role == AccessibleRole::Alert) {
        interfaces |= WindowInterface;
    }
    return interfaces;
}

// Makes the window's object when node is empty. The caller owns the one reference returned. The
// object stores the tree's address without owning the tree, so Orphan has to be called before the
// tree goes away.
AtkObject* MakeNodeObject(PublishedTree& tree, const std::optional<AccessibleNode>& node, unsigned interfaces)
{
    auto* object = ATK_OBJECT(g_object_new(TypeWith(interfaces), nullptr));
    NodeData* data = DataOf(object);
    data->Tree = &tree;
    data->Node = node;
    // Comes after the data is set, so that whatever ATK does while initializing meets a live
    // object.
    atk_object_initialize(object, nullptr);
    return object;
}

// The entry point for objects of any kind: the type is tested before the cast, so null or a
// foreign AtkObject gives null instead of misread memory. Objects of the derived types pass the
// test.
NodeData* DataOf(AtkObject* object)
{
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType())) {
        return nullptr;
    }
    return reinterpret_cast<NodeInstance*>(object)->Data;
}

// Cuts the object off from its tree when its node goes away, as clients may keep references to it
// for longer. A second call returns early, so the change is announced once.
void Orphan(AtkObject* object)
{
    NodeData* data = DataOf(object);
    if (data == nullptr || data->Tree == nullptr) {
        return;
    }
    // Cleared before the signal, so that a handler that queries the object already finds it
    // defunct.
    data->Tree = nullptr;
    data->Node.reset();
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
}

// Takes the first matching pair, so Enabled gives ATK_STATE_ENABLED and not ATK_STATE_SENSITIVE. A
// state without a pair gives ATK_STATE_INVALID.
AtkStateType AtkStateOf(AccessibleState state)
{
    const auto* found = std::find_if(std::begin(StatePairs), std::end(StatePairs),
                                     [state](const auto& pair) { return pair.first == state; });
    return found != std::end(StatePairs) ? found->second : ATK_STATE_INVALID;
}

// The role's number is the index into the table, so the rows must keep the order of
// AccessibleRole, and a new role needs its row at the same place.
AtkRole AtkRoleOf(AccessibleRole role)
{
    static constexpr AtkRole Roles[] = {
        ATK_ROLE_FILLER,
        ATK_ROLE_PANEL,
        ATK_ROLE_PUSH_BUTTON,
        ATK_ROLE_CHECK_BOX,
        ATK_ROLE_RADIO_BUTTON,
        ATK_ROLE_SLIDER,
        ATK_ROLE_PROGRESS_BAR,
        ATK_ROLE_SCROLL_BAR,
        ATK_ROLE_ENTRY,
        ATK_ROLE_PASSWORD_TEXT,
        ATK_ROLE_TEXT,
        ATK_ROLE_LABEL,
        ATK_ROLE_SCROLL_PANE,
        ATK_ROLE_LIST,
        ATK_ROLE_LIST_ITEM,
        ATK_ROLE_TABLE,
        ATK_ROLE_TABLE_ROW,
        ATK_ROLE_TABLE_CELL,
        ATK_ROLE_COLUMN_HEADER,
        ATK_ROLE_TREE,
        ATK_ROLE_TREE_ITEM,
        ATK_ROLE_MENU_BAR,
        ATK_ROLE_MENU,
        ATK_ROLE_MENU_ITEM,
        ATK_ROLE_CHECK_MENU_ITEM,
        ATK_ROLE_RADIO_MENU_ITEM,
        ATK_ROLE_COMBO_BOX,
        ATK_ROLE_DIALOG,
        ATK_ROLE_ALERT,
        ATK_ROLE_PAGE_TAB_LIST,
        ATK_ROLE_PAGE_TAB,
        ATK_ROLE_SPIN_BUTTON,
        ATK_ROLE_IMAGE,
        ATK_ROLE_SEPARATOR,
        ATK_ROLE_GROUPING,
        ATK_ROLE_SPLIT_PANE,
        ATK_ROLE_TOOL_TIP,
        ATK_ROLE_CHART,
    };
    // Compares the length alone, not the order, and counts on Chart being the last role.
    static_assert(sizeof Roles / sizeof Roles[0] == static_cast<std::size_t>(AccessibleRole::Chart) + 1,
                  "one ATK role for each role");
    return Roles[static_cast<std::size_t>(role)];
}

}  // namespace mox::GUI::Implementation
