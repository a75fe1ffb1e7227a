#ifndef MOX_GUI_CONTEXTMENU_H
#define MOX_GUI_CONTEXTMENU_H

#include <gui/Export.h>
#include <gui/InputObserver.h>

#include <unordered_map>

namespace mox::GUI {

class Application;
class GraphicObject;
class Menu;

// Context menus, as Qt's contextMenuEvent: a right-button press on an
// object that nothing handled opens the menu it was given (or the menu of
// the nearest of its parents that has one) at the pointer.
//
// Lifetime: an object's menu is forgotten when the object or the menu is
// destroyed.
class MOX_GUI_API ContextMenu {
public:
    static void Set(GraphicObject& object, Menu& menu);
    static void Clear(GraphicObject& object);
    // The object's own menu, or null.
    static Menu* Of(const GraphicObject& object);
};

namespace Implementation {

// The context menus of one application, in its extension slot, made by
// the first ContextMenu::Set; it hears the presses as an input observer.
class MOX_GUI_API ContextMenus final : public InputObserver {
public:
    static ContextMenus& Of(mox::GUI::Application& app);
    static ContextMenus* Find(mox::GUI::Application& app);

    explicit ContextMenus(mox::GUI::Application& app);
    ~ContextMenus();
    ContextMenus(const ContextMenus&) = delete;
    ContextMenus& operator=(const ContextMenus&) = delete;

    void Set(const GraphicObject& object, Menu* menu);
    Menu* Find(const GraphicObject& object) const;

    bool PointerPressDelivered(const PointerEvent& event, bool handled) override;
    void ObjectDestroyed(const GraphicObject& object) override;

private:
    mox::GUI::Application& App;
    std::unordered_map<const GraphicObject*, Menu*> Menus;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
