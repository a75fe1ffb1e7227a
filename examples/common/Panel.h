#ifndef MOX_GUI_EXAMPLES_COMMON_PANEL_H
#define MOX_GUI_EXAMPLES_COMMON_PANEL_H

#include <common/Picture.h>

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/SizeHint.h>

#include <limits>

namespace examples {

using mox::GUI::Rectangle;

// A panel fills everything it may draw, that is its own rectangle, with one colour.
class Panel : public mox::GUI::GraphicObject {
public:
    // Inside a class derived from GraphicObject, the inherited field
    // Application hides the class: it is written mox::GUI::Application.
    Panel(mox::GUI::Application& App, const Rectangle& Where, unsigned Plane, Colour Fill);
    Panel(const Rectangle& Where, unsigned Plane, GraphicObject& Parent, Colour Fill);

    // What the panel asks of a layout: by default nothing, so that a layout
    // gives it what its stretch says, whatever its size now.
    mox::GUI::SizeHint Hint() const override;
    void SetHint(const mox::GUI::SizeHint& hint);

protected:
    void Draw() override;

private:
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();

    Colour Fill;
    mox::GUI::SizeHint Asked{{0, 0}, {0, 0}, {Unbounded, Unbounded}};
};

}  // namespace examples

#endif
