#ifndef MOX_GUI_SCENE_H
#define MOX_GUI_SCENE_H

#include <gui/Accessibility.h>
#include <gui/Damage.h>
#include <gui/DrawingPass.h>
#include <gui/Export.h>
#include <gui/HitIndex.h>
#include <gui/Input.h>
#include <gui/InputObserver.h>
#include <gui/ObjectLinks.h>
#include <gui/PopupLayer.h>
#include <gui/SceneAccess.h>
#include <gui/TreeNotices.h>

namespace mox::GUI {
class Application;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

// The bookkeeping of one application's tree: the registry of its top-level
// objects and the parts that follow the tree (the hit index, the input
// dispatcher with the observers of what it delivers, the drawing pass, and
// the popup layer with its registry and its own pass, the damage that tells
// a host where to draw, and the accessibility part), which the objects'
// notices reach through this one place. The application holds it. The
// objects of the popup layer are in no hit index: the layer walks its few
// open popups.
//
// Its application's destruction detaches the top-level objects first
// (DetachTopLevel); destroying the scene then takes every object out of the
// Tab order, calling no handler: the objects may outlive their application,
// and may then only be destroyed.
class MOX_GUI_API Scene : public TreeNotices {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of an application.
    static Scene& Of(mox::GUI::Application& app);
    // Puts an object into holder under plane, tracing it as
    // Sorted::AddElement does, and tells its scene Added. A failure leaves
    // the registry as it was.
    static void Join(GraphicObject& object, ObjectRegistry& holder, unsigned plane);

    // Join, for a top-level object, and for one of the popup layer.
    void Register(GraphicObject& object, unsigned plane);
    void RegisterPopup(GraphicObject& object);
    // Detaches every top-level object, and so every object, from the passes:
    // the first step of the application's destruction, after which the
    // registry is walked no more.
    void DetachTopLevel();
    // Calls the object's HandleThemeChange on every object of the
    // application (Dispatcher::TellEveryObject).
    void TellThemeChange();

    const ObjectRegistry& TopLevel() const { return TopLevelObjects; }
    const HitIndex& Hits() const { return HitTest; }
    Dispatcher& Input() { return Delivery; }
    const Dispatcher& Input() const { return Delivery; }
    InputObservers& Observers() { return Watchers; }
    DrawingPass& Pass() { return Drawing; }
    PopupLayer& Popups() { return Layer; }
    const PopupLayer& Popups() const { return Layer; }
    Damage& Stale() { return Damaged; }
    const Damage& Stale() const { return Damaged; }
    Accessibility& Accessibles() { return Accessible; }
    const Accessibility& Accessibles() const { return Accessible; }

private:
    friend class TreeNotices;

    ObjectRegistry TopLevelObjects;
    HitIndex HitTest{TopLevelObjects};
    Dispatcher Delivery{TopLevelObjects, HitTest};
    InputObservers Watchers;
    DrawingPass Drawing{TopLevelObjects};
    PopupLayer Layer{Delivery, Watchers};
    Damage Damaged;
    Accessibility Accessible;

    // The pass that draws the object: the window's, or the popup layer's.
    DrawingPass& PassOf(const GraphicObject& object);
};

}  // namespace mox::GUI::Implementation

#include <gui/Scene.inl>

#endif
