#ifndef MOX_GUI_ACCESSIBILITY_H
#define MOX_GUI_ACCESSIBILITY_H

#include <gui/AccessibilityObserver.h>
#include <gui/Accessible.h>
#include <gui/Export.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace mox::GUI {
class Application;
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The accessibility part of a scene: the observer that follows the tree
// for assistive technologies, if any, and the names and descriptions the
// program gave its objects, kept for the few objects that have one. With
// no observer, the notices cost one test each.
class MOX_GUI_API Accessibility {
public:
    // What the program gave an object.
    struct Given {
        std::string Name;
        std::string Description;
    };

    AccessibilityObserver* Observer() const { return Watcher; }
    void SetObserver(AccessibilityObserver* observer) { Watcher = observer; }

    // The notices of the scene that the observer hears of.
    void Added(GraphicObject& object) const;
    void Shown(GraphicObject& object, bool shown) const;
    void Enabled(GraphicObject& object, bool enabled) const;
    void Changed(GraphicObject& object, const AccessibleEvent& event) const;
    // Forgets what the program gave the object, and tells the observer.
    void Destroying(const GraphicObject& object) noexcept;

    void SetName(const GraphicObject& object, std::string name);
    void SetDescription(const GraphicObject& object, std::string description);
    // What the program gave the object, or null.
    const Given* GivenTo(const GraphicObject& object) const;

    // The part of the scene of the object's application; null once the
    // application is gone.
    static const Accessibility* Of(const GraphicObject& object);
    // What the walks of AccessibleNode need of the objects beyond their
    // public contract: the children in registry order, whether a pass
    // reaches the object, and whether a press or Tab may give it the focus.
    static void Children(const GraphicObject& object, std::vector<GraphicObject*>& children);
    // The top-level objects of an application and its popups (open while
    // they are shown), each in registry order.
    static void TopLevel(mox::GUI::Application& app, std::vector<GraphicObject*>& objects,
                         std::vector<GraphicObject*>& popups);
    // The object that an open popup was opened from, if it gave one.
    static GraphicObject* PopupOwner(const GraphicObject& popup);
    static bool IsAttached(const GraphicObject& object);
    static bool AcceptsFocus(const GraphicObject& object);

private:
    AccessibilityObserver* Watcher = nullptr;
    std::unordered_map<const GraphicObject*, Given> Gifts;
};

}  // namespace mox::GUI::Implementation

#include <gui/Accessibility.inl>

#endif
