#include <gui/Application.h>
#include <gui/AreaIndex.h>

namespace mox::GUI::Implementation {

inline Scene& Scene::Of(mox::GUI::Application& app)
{
    return *app.Objects;
}

// Puts the object into holder, records where, and tells Added, which a
// failure undoes; without a scene (its application is gone) only the first
// two.
inline void Scene::Join(GraphicObject& object, ObjectRegistry& holder, unsigned plane)
{
    TreeLinks& tree = SceneAccess::Tree(object);
    tree.Entry = holder.Insert(&object, plane);
    tree.Holder = &holder;
    if (tree.Scene == nullptr) {
        return;
    }
    try {
        tree.Scene->Added(object);
    } catch (...) {
        holder.Erase(tree.Entry);
        tree.Holder = nullptr;
        throw;
    }
}

inline void Scene::Register(GraphicObject& object, unsigned plane)
{
    Join(object, TopLevelObjects, plane);
}

inline void Scene::RegisterPopup(GraphicObject& object)
{
    Join(object, Layer.Registry(), 0);
}

inline DrawingPass& Scene::PassOf(const GraphicObject& object)
{
    return SceneAccess::Tree(object).Popup ? Layer.Pass() : Drawing;
}

// Each notice, in the order of its parts as TreeNotices.h gives it.

inline Scene& TreeNotices::AsScene()
{
    return static_cast<Scene&>(*this);
}

inline void TreeNotices::Added(GraphicObject& object)
{
    Scene& scene = AsScene();
    const TreeLinks& tree = SceneAccess::Tree(object);
    if (tree.Attached) {
        scene.PassOf(object).Added(tree.Depth);
        if (!tree.Popup) {
            scene.HitTest.Added(object);
        }
        if (GraphicObject* parent = object.ParentObject()) {
            AreaIndex::ChildrenChanged(*parent);
        }
        RedrawRequested(object);
        scene.Accessible.Added(object);
    }
    scene.Delivery.Enlist(object);
}

inline void TreeNotices::Moved(GraphicObject& object, const Rectangle<float>& before)
{
    if (!SceneAccess::Tree(object).Attached) {
        return;
    }
    Scene& scene = AsScene();
    RedrawNeeded = true;
    if (scene.Damaged.IsTracking()) {
        scene.Damaged.MarkMoved(object, before);
    }
    if (GraphicObject* parent = object.ParentObject()) {
        AreaIndex::ChildMoved(*parent, object);
    }
    scene.PassOf(object).Reshaped(object);
    scene.HitTest.Reshaped(object);
}

inline void TreeNotices::Kept(GraphicObject& object)
{
    if (!SceneAccess::Tree(object).Attached) {
        return;
    }
    Scene& scene = AsScene();
    RedrawNeeded = true;
    if (scene.Damaged.IsTracking()) {
        scene.Damaged.MarkMoved(object, object.Area());
    }
}

inline void TreeNotices::Reclipped(GraphicObject& object)
{
    if (!SceneAccess::Tree(object).Attached) {
        return;
    }
    Scene& scene = AsScene();
    RedrawNeeded = true;
    if (scene.Damaged.IsTracking() && object.Visible) {
        scene.Damaged.MarkShown(object, true);
    }
    scene.PassOf(object).Reshaped(object);
    scene.HitTest.Reshaped(object);
}

inline void TreeNotices::Shifted(GraphicObject& object)
{
    Scene& scene = AsScene();
    if (SceneAccess::Tree(object).Attached) {
        RedrawNeeded = true;
        if (scene.Damaged.IsTracking()) {
            scene.Damaged.MarkContents(object);
        }
        scene.Drawing.Shifted(object);
        scene.HitTest.Shifted(object);
    }
    scene.Delivery.Shifted(object);
}

inline void TreeNotices::Shown(GraphicObject& object)
{
    if (SceneAccess::Tree(object).Attached) {
        RedrawRequested(object);
        AsScene().Accessible.Shown(object, true);
    }
}

// The subtree was shown until now: marked as if it still were.
inline void TreeNotices::Hidden(GraphicObject& object)
{
    if (!SceneAccess::Tree(object).Attached) {
        return;
    }
    RedrawNeeded = true;
    Damage& damage = AsScene().Damaged;
    if (damage.IsTracking()) {
        damage.MarkShown(object);
    }
    AsScene().PassOf(object).Withdrawn(object);
    AsScene().Accessible.Shown(object, false);
}

inline void TreeNotices::Enabled(GraphicObject& object)
{
    const bool attached = SceneAccess::Tree(object).Attached;
    if (attached) {
        RedrawRequested(object);
    }
    AsScene().Delivery.EnabledChanged(true);
    if (attached) {
        AsScene().Accessible.Enabled(object, true);
    }
}

inline void TreeNotices::Disabled(GraphicObject& object)
{
    const bool attached = SceneAccess::Tree(object).Attached;
    if (attached) {
        RedrawRequested(object);
    }
    AsScene().Delivery.EnabledChanged(false);
    if (attached) {
        AsScene().Accessible.Enabled(object, false);
    }
}

inline void TreeNotices::RedrawRequested(const GraphicObject& object)
{
    RedrawNeeded = true;
    Damage& damage = AsScene().Damaged;
    if (damage.IsTracking() && object.Visible) {
        damage.MarkShown(object);
    }
}

inline void TreeNotices::RedrawRequested()
{
    RedrawNeeded = true;
    AsScene().Damaged.MarkAll();
}

// The destruction of an ancestor marked the subtree.
inline void TreeNotices::Detached(GraphicObject& object)
{
    Scene& scene = AsScene();
    scene.HitTest.Removed(object);
    scene.PassOf(object).Detached();
}

inline void TreeNotices::Destroying(GraphicObject& object)
{
    Scene& scene = AsScene();
    scene.Accessible.Destroying(object);
    scene.Watchers.Tell(&InputObserver::ObjectDestroyed, object);
    scene.Delivery.Forget(object);
    scene.Layer.Forget(object);
    if (!SceneAccess::Tree(object).Attached) {
        return;
    }
    scene.HitTest.Removed(object);
    scene.PassOf(object).Destroyed(object);
    RedrawRequested(object);
    if (GraphicObject* parent = object.ParentObject()) {
        AreaIndex::ChildrenChanged(*parent);
    }
}

inline void TreeNotices::AccessibleChanged(GraphicObject& object, const AccessibleEvent& event)
{
    if (SceneAccess::Tree(object).Attached) {
        AsScene().Accessible.Changed(object, event);
    }
}

inline bool TreeNotices::IsFollowedAccessibly() const
{
    return static_cast<const Scene&>(*this).Accessible.Observer() != nullptr;
}

}  // namespace mox::GUI::Implementation
