/*
 * Ties menus to objects and opens the right one when a right press is left unhandled. The pairs
 * live in one ContextMenus for each application, kept in an extension slot of the application and
 * made by the first Set; Clear and Of look it up without making it. It observes the application's
 * input for presses and for objects that are destroyed, which keeps its plain pointers from
 * outliving what they point to.
 */
#include <gui/ContextMenu.h>

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Menu.h>

#include <iterator>
#include <memory>

namespace mox::GUI {

namespace {

// The address serves as the key to the slot; the value is not used.
const char ExtensionKey = 0;

}  // namespace

void ContextMenu::Set(GraphicObject& object, Menu& menu)
{
    Implementation::ContextMenus::Of(object.App()).Set(object, &menu);
}

void ContextMenu::Clear(GraphicObject& object)
{
    if (Implementation::ContextMenus* menus = Implementation::ContextMenus::Find(object.App())) {
        menus->Set(object, nullptr);
    }
}

Menu* ContextMenu::Of(const GraphicObject& object)
{
    const Implementation::ContextMenus* menus = Implementation::ContextMenus::Find(object.App());
    return menus != nullptr ? menus->Find(object) : nullptr;
}

namespace Implementation {

ContextMenus& ContextMenus::Of(mox::GUI::Application& app)
{
    // The slot is held by reference, so the assignment below stores the new registry in the
    // application itself. The shared_ptr<void> remembers the real type and still runs
    // ~ContextMenus.
    std::shared_ptr<void>& slot = app.Extension(&ExtensionKey);
    if (!slot) {
        slot = std::make_shared<ContextMenus>(app);
    }
    return *static_cast<ContextMenus*>(slot.get());
}

ContextMenus* ContextMenus::Find(mox::GUI::Application& app)
{
    // Gives null when no menu has been set in this application.
    return static_cast<ContextMenus*>(app.Extension(&ExtensionKey).get());
}

ContextMenus::ContextMenus(mox::GUI::Application& app) : App(app)
{
    App.AddInputObserver(*this);
}

ContextMenus::~ContextMenus()
{
    App.RemoveInputObserver(*this);
}

void ContextMenus::Set(const GraphicObject& object, Menu* menu)
{
    if (menu == nullptr) {
        Menus.erase(&object);
    } else {
        Menus[&object] = menu;
    }
}

Menu* ContextMenus::Find(const GraphicObject& object) const
{
    const auto found = Menus.find(&object);
    return found != Menus.end() ? found->second : nullptr;
}

bool ContextMenus::PointerPressDelivered(const PointerEvent& event, bool handled)
{
    if (handled || event.Button != PointerButtons::Right) {
        return false;
    }
    // The search climbs from the innermost object, so the nearest menu wins: a press on a label
    // without a menu opens that of the panel around it.
    for (const GraphicObject* object = App.ObjectAt(event.X, event.Y); object != nullptr;
         object = object->ParentObject()) {
        if (Menu* const menu = Find(*object)) {
            menu->Popup(event.X, event.Y);
            return true;
        }
    }
    return false;
}

// An object going takes its menu with it; a menu going leaves the objects.
void ContextMenus::ObjectDestroyed(const GraphicObject& object)
{
    Menus.erase(&object);
    // The object may itself be a menu set on several others, so all values are looked through;
    // erase returns the next entry, which keeps the loop valid.
    for (auto entry = Menus.begin(); entry != Menus.end();) {
        entry = entry->second == &object ? Menus.erase(entry) : std::next(entry);
    }
}

}  // namespace Implementation

}  // namespace mox::GUI
