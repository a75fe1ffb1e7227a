#ifndef MOX_GUI_PANE_H
#define MOX_GUI_PANE_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>

namespace mox::GUI::Implementation {

// An object that draws nothing: a parent that a widget keeps for objects it
// places, such as a scroll area's contents, a tab's page or a group box's
// contents.
class MOX_GUI_API Pane : public GraphicObject {
public:
    using GraphicObject::GraphicObject;

protected:
    void Draw() override;
};

}  // namespace mox::GUI::Implementation

#endif
