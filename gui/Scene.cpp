/*
 * Links input delivery to the popup layer and ends the tree in two steps: detaching objects from
 * the passes, then clearing their scene pointers.
 */
#include <gui/Scene.h>

#include <gui/SceneAccess.h>

namespace mox::GUI::Implementation {

Scene::Scene()
{
    // Layer is built from Delivery, so this link back waits until both exist.
    Delivery.UsePopups(Layer);
}

Scene::~Scene()
{
    Delivery.ReleaseAll([](GraphicObject& object) { SceneAccess::Tree(object).Scene = nullptr; });
}

void Scene::DetachTopLevel()
{
    Layer.ForgetAll();
    TopLevelObjects.VisitEach([](GraphicObject* object) { SceneAccess::Detach(*object); });
    Layer.Registry().VisitEach([](GraphicObject* object) { SceneAccess::Detach(*object); });
}

const HitIndex& HitIndexOf(mox::GUI::Application& app)
{
    return Scene::Of(app).Hits();
}

void Scene::TellThemeChange()
{
    Delivery.TellEveryObject(&SceneAccess::HandleThemeChange);
}

}  // namespace mox::GUI::Implementation
