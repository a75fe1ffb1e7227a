#ifndef MOX_GUI_ACCESSIBILITYOBSERVER_H
#define MOX_GUI_ACCESSIBILITYOBSERVER_H

#include <gui/Accessible.h>
#include <gui/Export.h>

namespace mox::GUI {

class GraphicObject;

// Follows an application's tree for assistive technologies: the
// accessibility component is one (Application::SetAccessibilityObserver).
// It hears of the objects that a pass reaches; none of its calls may throw
// or change the tree, and each comes after the change it tells.
//
// Lifetime: the observer sets itself aside (a null observer) before it goes.
class MOX_GUI_API AccessibilityObserver {
public:
    // A new object was registered. Its constructor has not ended: describe
    // it later, not from this call.
    virtual void ObjectAdded(GraphicObject& object) noexcept = 0;
    // An object's destruction began: forget it. Only its address counts;
    // its children are still there, and are detached from now on.
    virtual void ObjectDestroyed(const GraphicObject& object) noexcept = 0;
    // SetVisible showed or hid it.
    virtual void ObjectShown(GraphicObject& object, bool shown) noexcept = 0;
    // SetEnabled enabled or disabled it.
    virtual void ObjectEnabled(GraphicObject& object, bool enabled) noexcept = 0;
    // The object told of a change (GraphicObject::TellAccessibility), its
    // name and description set by the program included.
    virtual void ObjectChanged(GraphicObject& object, const AccessibleEvent& event) noexcept = 0;

protected:
    AccessibilityObserver() = default;
    ~AccessibilityObserver() = default;
    AccessibilityObserver(const AccessibilityObserver&) = default;
    AccessibilityObserver& operator=(const AccessibilityObserver&) = default;
};

}  // namespace mox::GUI

#endif
