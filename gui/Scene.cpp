#include <gui/Scene.h>

#include <gui/SceneAccess.h>

namespace mox::GUI::Implementation {

Scene::~Scene()
{
    TopLevelObjects.VisitEach([](GraphicObject* object) { SceneAccess::Detach(*object); });
    Delivery.ReleaseAll([](GraphicObject& object) { SceneAccess::Tree(object).Scene = nullptr; });
}

void Scene::TellThemeChange()
{
    Delivery.TellEveryObject(&SceneAccess::HandleThemeChange);
}

}  // namespace mox::GUI::Implementation
