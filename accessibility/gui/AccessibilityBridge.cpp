/*
 * Finds out whether an accessibility bus is in reach and ties the process to it. BusIsRunning asks
 * over a short-lived connection of its own, while Join sets up ATK's bridge and hands out one
 * shared object. The host then brackets each sleep with BeforeSleep and AfterSleep, which pass its
 * time on to the pump.
 */
#include <gui/AccessibilityBridge.h>

#include <gui/AtkRoot.h>
#include <gui/MainContextPump.h>

#include <utility>

#include <atk-bridge.h>
#include <gio/gio.h>

namespace mox::GUI {

namespace {

// The session bus's address, where one is given: none rather than one
// that GLib would launch.
std::string SessionBusAddress()
{
    // A variable that is set but empty counts as unset, and the socket in the user's runtime
    // directory is tried next; an empty result means neither was found.
    if (const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return address;
    }
    gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    std::string address = g_file_test(socket, G_FILE_TEST_EXISTS) == TRUE ? std::string("unix:path=") + socket : "";
    g_free(socket);
    return address;
}

// An error, or no answer within 1000 ms, counts as no owner.
bool HasOwner(GDBusConnection* bus, const char* name)
{
    GError* error = nullptr;
    constexpr gint Timeout = 1000;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, Timeout, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned == TRUE;
}

}  // namespace

bool AccessibilityBridge::BusIsRunning()
{
    if (const gchar* given = g_getenv("AT_SPI_BUS_ADDRESS"); given != nullptr && *given != '\0') {
        return true;
    }
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        return false;
    }
    GError* error = nullptr;
    // A private connection, not GLib's shared one, so that closing it below does not touch other
    // users of the session bus.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    const bool running = HasOwner(bus, "org.a11y.Bus");
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return running;
}

std::shared_ptr<AccessibilityBridge> AccessibilityBridge::Join()
{
    // Weak, so that the object goes with its last holder and a later call makes another.
    static std::weak_ptr<AccessibilityBridge> joined;
    if (std::shared_ptr<AccessibilityBridge> bridge = joined.lock()) {
        return bridge;
    }
    Implementation::RootObject();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        return nullptr;
    }
    std::shared_ptr<AccessibilityBridge> bridge(new AccessibilityBridge);
    joined = bridge;
    return bridge;
}

void AccessibilityBridge::SetApplicationName(std::string name)
{
    Implementation::SetApplicationName(std::move(name));
}

AccessibilityBridge::AccessibilityBridge() : Pump(std::make_unique<Implementation::MainContextPump>())
{
}

// Defaulted here, where MainContextPump is a complete type, as the unique_ptr needs.
AccessibilityBridge::~AccessibilityBridge() = default;

std::optional<std::chrono::milliseconds> AccessibilityBridge::BeforeSleep(std::function<void()> wake)
{
    // Waiting requests are served before Arm works out how long the host may sleep.
    Pump->Dispatch(ServingBudget);
    return Pump->Arm(std::move(wake));
}

void AccessibilityBridge::AfterSleep()
{
    Pump->Disarm(ServingBudget);
}

}  // namespace mox::GUI
