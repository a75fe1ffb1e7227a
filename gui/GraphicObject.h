#ifndef MOX_GUI_GRAPHICOBJECT_H
#define MOX_GUI_GRAPHICOBJECT_H

#include <gui/Emittable.h>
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
// Lifetime: the host owns every object, and registries never delete what
// they hold. Destroying an object takes it out of the registry that holds
// it, and detaches its children: they stay alive, registered nowhere that a
// pass reaches. Objects, their parents and the application may be destroyed
// in any order, even by a Draw during a pass; but an object whose
// application is gone may only be destroyed.
class GraphicObject : public Emittable<GraphicObject> {
    friend class mox::GUI::Application;

public:
    // A top-level object on App. Pos is in the coordinates the host draws in,
    // y growing from Top to Bottom.
    GraphicObject(mox::GUI::Application& App, Implementation::Rectangle<float>& Pos, unsigned int Plane);
    // A child of P, on P's application; Pos is in the same coordinates as
    // P's, and the child is clipped to it alone, not to P's.
    GraphicObject(Implementation::Rectangle<float>& Pos, unsigned int Plane, GraphicObject& P);
    virtual ~GraphicObject();

    GraphicObject() = delete;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    // The rectangle given at construction.
    const Implementation::Rectangle<float>& Area() const;
    // The parent of a child; null for a top-level object and for a child
    // whose parent is gone.
    GraphicObject* ParentObject() const;

protected:
    // Draws the object, clipped to its rectangle. The base writes a trace line.
    virtual void Draw();

private:
    using Registry = Implementation::Sorted<GraphicObject*, unsigned int, std::list>;

    // One drawing step: the object between its clip planes, then its children.
    void Actualise();
    void RegisterChild(GraphicObject* ChildWidget, unsigned int Plane);
    void BuildClippingEquations();
    // Records the registry entry that now holds the object.
    void Registered(Registry& holder, Registry::Place entry);
    // Forgets the registry that held the object, which is going away.
    void Detach();

    Registry ChildObjects;
    Implementation::ClipEquation ClippingEquations[4];
    // The registry that holds the object and its entry there; null once the
    // object is detached.
    Registry* Holder = nullptr;
    Registry::Place Entry;
    Implementation::Watched Lifetime;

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
