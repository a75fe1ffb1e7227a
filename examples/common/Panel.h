#ifndef MOX_GUI_EXAMPLES_COMMON_PANEL_H
#define MOX_GUI_EXAMPLES_COMMON_PANEL_H

#include <common/Picture.h>

#include <gui/Application.h>
#include <gui/GraphicObject.h>

namespace examples {

using mox::GUI::Rectangle;

// A panel fills everything it may draw, that is its own rectangle, with one colour.
class Panel : public mox::GUI::GraphicObject {
public:
    // Inside a class derived from GraphicObject, the inherited field
    // Application hides the class: it is written mox::GUI::Application.
    Panel(mox::GUI::Application& App, const Rectangle& Where, unsigned Plane, Colour Fill);
    Panel(const Rectangle& Where, unsigned Plane, GraphicObject& Parent, Colour Fill);

protected:
    void Draw() override;

private:
    Colour Fill;
};

}  // namespace examples

#endif
