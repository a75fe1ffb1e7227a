#ifndef MOX_GUI_GRAPHICOBJECT_H
#define MOX_GUI_GRAPHICOBJECT_H

#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/GraphicObjectUtilities.h>
#include <gui/Utilities.h>

#include <list>

namespace mox::GUI {

class Application;

// The base of everything that is drawn. An object registers itself, as the
// last step of its construction, with its application (top-level objects) or
// with its parent (children), under a plane number: larger planes are drawn
// first and, among equal planes, the newest first.
//
// Lifetime: registries hold plain pointers and never delete what they hold,
// and destroying an object does not take it out of the registry that holds
// it. The host owns every object and must keep each one alive for as long as
// a drawing pass of its application or parent can reach it. Destroying a
// parent leaves its children alive and no longer reached by any pass.
class MOX_GUI_API GraphicObject : public Emittable<GraphicObject> {
    friend class mox::GUI::Application;

public:
    // A top-level object on App.
    GraphicObject(mox::GUI::Application& App, Implementation::Rectangle<float>& Pos, unsigned int Plane);
    // A child of P, on P's application.
    GraphicObject(Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P);
    virtual ~GraphicObject();

    GraphicObject() = delete;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

protected:
    // Draws the object, clipped to its rectangle. The base writes a trace line.
    virtual void Draw();

private:
    // One drawing step: the object between its clip planes, then its children.
    void Actualise();
    void RegisterChild(GraphicObject* ChildWidget, unsigned int Plane);
    void BuildClippingEquations();

    Implementation::Sorted<GraphicObject*, unsigned int, std::list> ChildObjects;
    Implementation::ClipEquation ClippingEquations[4];

protected:
    // The parent of a child, null for a top-level object.
    void* Parent;
    // The rectangle given at construction; the clip planes are built from it
    // once, so changing it later does not move them.
    Implementation::Rectangle<float> Position;
    // The application of the tree's top-level object.
    const mox::GUI::Application& Application;

public:
    // Whether passes draw the object and its subtree.
    bool Visible;
};

}  // namespace mox::GUI

#endif
