#include <gui/Scene.h>

#include <gui/SceneAccess.h>

namespace mox::GUI::Implementation {

Scene::~Scene()
{
    Delivery.ReleaseAll([](GraphicObject& object) { SceneAccess::Tree(object).Scene = nullptr; });
}

void Scene::DetachTopLevel()
{
    TopLevelObjects.VisitEach([](GraphicObject* object) { SceneAccess::Detach(*object); });
}

void Scene::TellThemeChange()
{
    Delivery.TellEveryObject(&SceneAccess::HandleThemeChange);
}

}  // namespace mox::GUI::Implementation
