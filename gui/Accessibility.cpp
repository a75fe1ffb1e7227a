/*
 * Keeps the names and descriptions given to objects, keyed by address, and answers questions about
 * the tree through SceneAccess and Scene. The setters and GivenTo work on one scene's map, which
 * Of finds from an object; the other static methods read the tree afresh at each call.
 */
#include <gui/Accessibility.h>

#include <gui/Scene.h>
#include <gui/SceneAccess.h>

#include <utility>

namespace mox::GUI::Implementation {

void Accessibility::SetName(const GraphicObject& object, std::string name)
{
    // Creates the entry at the first gift, so an object given only a name has an empty
    // description.
    Gifts[&object].Name = std::move(name);
}

void Accessibility::SetDescription(const GraphicObject& object, std::string description)
{
    Gifts[&object].Description = std::move(description);
}

const Accessibility::Given* Accessibility::GivenTo(const GraphicObject& object) const
{
    const auto found = Gifts.find(&object);
    // The pointer survives later insertions into the map, but not the erasing of this entry.
    return found != Gifts.end() ? &found->second : nullptr;
}

const Accessibility* Accessibility::Of(const GraphicObject& object)
{
    const TreeNotices* scene = SceneAccess::Tree(object).Scene;
    return scene != nullptr ? &static_cast<const Scene*>(scene)->Accessibles() : nullptr;
}

void Accessibility::Children(const GraphicObject& object, std::vector<GraphicObject*>& children)
{
    // What the caller's vector held is dropped, so one vector can serve several calls.
    children.clear();
    SceneAccess::Children(object).VisitEach([&children](GraphicObject* child) { children.push_back(child); });
}

void Accessibility::TopLevel(mox::GUI::Application& app, std::vector<GraphicObject*>& objects,
                             std::vector<GraphicObject*>& popups)
{
    objects.clear();
    popups.clear();
    Scene& scene = Scene::Of(app);
    scene.TopLevel().VisitEach([&objects](GraphicObject* object) { objects.push_back(object); });
    scene.Popups().Registry().VisitEach([&popups](GraphicObject* popup) { popups.push_back(popup); });
}

GraphicObject* Accessibility::PopupOwner(const GraphicObject& popup)
{
    // A detached popup has no owner to report, and returns before its application is asked for.
    if (!IsAttached(popup)) {
        return nullptr;
    }
    return Scene::Of(popup.App()).Popups().OwnerOf(popup);
}

bool Accessibility::IsAttached(const GraphicObject& object)
{
    return SceneAccess::Tree(object).Attached;
}

bool Accessibility::AcceptsFocus(const GraphicObject& object)
{
    return SceneAccess::AcceptsFocus(object);
}

}  // namespace mox::GUI::Implementation
