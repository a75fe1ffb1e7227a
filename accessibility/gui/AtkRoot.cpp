/*
 * Gives ATK one application-level object for the process and keeps the list of windows beneath it.
 * RootObject builds that object once, after writing this toolkit's functions into AtkUtil's class,
 * so that ATK's requests for the root, the toolkit's name and event listeners land here. The
 * root's class functions answer from two process-wide values, the window list and the application
 * name, not from the object itself. AddWindow and RemoveWindow change the list before they emit
 * children-changed, so a listener that asks back sees the new state.
 */
#include <gui/AtkRoot.h>

#include <gui/Version.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

namespace mox::GUI::Implementation {

namespace {

// GObject treats a pointer to the instance as one to its parent type, so Parent must stay the
// first member.
struct RootInstance {
    AtkObject Parent;
};

struct RootClass {
    AtkObjectClass Parent;
};

// Holds plain pointers without references: a window has to leave through RemoveWindow before its
// last reference goes, or RootChild would hand out a dangling pointer.
std::vector<AtkObject*>& Windows()
{
    static std::vector<AtkObject*> windows;
    return windows;
}

std::string& ApplicationName()
{
    static std::string name;
    return name;
}

// The program's file name, as GLib or the C library knows it.
std::string ProgramName()
{
    if (const gchar* name = g_get_prgname()) {
        return name;
    }
    return program_invocation_short_name;
}

// The result points into the kept string and holds until SetApplicationName replaces it. An empty
// name counts as unset, so setting one brings the program's name back on the next call.
const gchar* RootName(AtkObject* /*root*/)
{
    if (ApplicationName().empty()) {
        ApplicationName() = ProgramName();
    }
    return ApplicationName().c_str();
}

gint RootChildCount(AtkObject* /*root*/)
{
    return static_cast<gint>(Windows().size());
}

// Gives null for an index out of range. The caller of ref_child owns the reference it gets, and
// the list has none to give away, hence the g_object_ref.
AtkObject* RootChild(AtkObject* /*root*/, gint index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Windows().size()) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(Windows()[static_cast<std::size_t>(index)]));
}

AtkObject* NoParent(AtkObject* /*root*/)
{
    return nullptr;
}

gint NoIndex(AtkObject* /*root*/)
{
    return -1;
}

AtkRole ApplicationRole(AtkObject* /*root*/)
{
    return ATK_ROLE_APPLICATION;
}

void RootClassInit(gpointer type, gpointer /*data*/)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(type);
    atk->get_name = RootName;
    atk->get_n_children = RootChildCount;
    atk->ref_child = RootChild;
    atk->get_parent = NoParent;
    atk->get_index_in_parent = NoIndex;
    atk->get_role = ApplicationRole;
}

GType RootType()
{
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(RootClass);
        info.class_init = RootClassInit;
        info.instance_size = sizeof(RootInstance);
        return g_type_register_static(ATK_TYPE_OBJECT, "MoxGuiApplicationAccessible", &info, GTypeFlags{});
    }();
    return type;
}

// The global event listeners: each an emission hook on the signal that
// its event names, "Toolkit:Type:signal" ("Gtk:AtkObject:state-change").
struct Listener {
    guint Signal;
    gulong Hook;
};

std::map<guint, Listener>& Listeners()
{
    static std::map<guint, Listener> listeners;
    return listeners;
}

// The signal of an event's type and name, with the type's class or
// interface kept, so that its signals stay registered; 0 when there is none.
guint SignalOf(const gchar* typeName, const gchar* signalName)
{
    const GType type = g_type_from_name(typeName);
    if (type == 0) {
        return 0;
    }
    if (G_TYPE_IS_INTERFACE(type)) {
        g_type_default_interface_ref(type);
    } else if (G_TYPE_IS_CLASSED(type)) {
        g_type_class_ref(type);
    }
    return g_signal_lookup(signalName, type);
}

// "window:create" and the other events of that old form are refused, so
// that the bridge follows AtkWindow's signals.
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType)
{
    // "Gtk:AtkObject:state-change" splits into three parts, the last two naming type and signal;
    // "window:create" gives only two and leaves id at 0.
    gchar** parts = g_strsplit(eventType, ":", 3);
    guint id = 0;
    if (g_strv_length(parts) == 3) {
        const guint signal = SignalOf(parts[1], parts[2]);
        if (signal != 0) {
            // Ids start at 1, because 0 tells the caller that nothing was added.
            static guint lastId = 0;
            id = ++lastId;
            // Detail 0 makes the hook run for every detail of the signal, so one on
            // children-changed hears both ::add and ::remove.
            Listeners()[id] = Listener{signal, g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr)};
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalEventListener(guint id)
{
    const auto found = Listeners().find(id);
    if (found != Listeners().end()) {
        g_signal_remove_emission_hook(found->second.Signal, found->second.Hook);
        Listeners().erase(found);
    }
}

guint AddKeyEventListener(AtkKeySnoopFunc /*listener*/, gpointer /*data*/)
{
    return 0;
}

void RemoveKeyEventListener(guint /*id*/)
{
}

AtkObject* GetRoot()
{
    return RootObject();
}

const gchar* ToolkitName()
{
    return "mox GUI";
}

const gchar* ToolkitVersion()
{
    return G_STRINGIFY(MOX_GUI_VERSION_MAJOR) "." G_STRINGIFY(MOX_GUI_VERSION_MINOR) "." G_STRINGIFY(
        MOX_GUI_VERSION_PATCH);
}

void InstallUtil()
{
    // This class reference is kept for good, so the functions put into the class stay in place.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = AddGlobalEventListener;
    util->remove_global_event_listener = RemoveGlobalEventListener;
    util->add_key_event_listener = AddKeyEventListener;
    util->remove_key_event_listener = RemoveKeyEventListener;
    util->get_root = GetRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
}

}  // namespace

AtkObject* RootObject()
{
    // The initializer runs once, and no step in it may call RootObject: entering a static's
    // initialization again from within is undefined.
    static AtkObject* const root = [] {
        InstallUtil();
        auto* object = ATK_OBJECT(g_object_new(RootType(), nullptr));
        atk_object_initialize(object, nullptr);
        return object;
    }();
    return root;
}

void AddWindow(AtkObject* window)
{
    AtkObject* root = RootObject();
    Windows().push_back(window);
    // The arguments are variadic, so the index must have exactly the signal's type, guint. The
    // third window is announced with index 2.
    g_signal_emit_by_name(root, "children-changed::add", static_cast<guint>(Windows().size() - 1), window);
}

void RemoveWindow(AtkObject* window)
{
    std::vector<AtkObject*>& windows = Windows();
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (found == windows.end()) {
        return;
    }
    // Taken before the erase, which invalidates found. Removing the second of three windows emits
    // 1, and the third then moves from 2 to 1.
    const auto index = static_cast<guint>(found - windows.begin());
    windows.erase(found);
    g_signal_emit_by_name(RootObject(), "children-changed::remove", index, window);
}

void SetApplicationName(std::string name)
{
    ApplicationName() = std::move(name);
    // With no windows, nothing is emitted and the root is not made just for a name.
    if (!Windows().empty()) {
        g_object_notify(G_OBJECT(RootObject()), "accessible-name");
    }
}

}  // namespace mox::GUI::Implementation
