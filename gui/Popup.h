#ifndef MOX_GUI_POPUP_H
#define MOX_GUI_POPUP_H

#include <gui/Utilities.h>

namespace mox::GUI {

class GraphicObject;

// Builds an object on its application's popup layer, GraphicObject's
// constructor that takes it: a top-level object that no pass draws and
// no input reaches until Application::OpenPopup opens it.
struct PopupLayer {};

// How Application::OpenPopup shows a popup.
struct PopupOptions {
    // Where the popup goes in the window (Application::WindowArea), at the
    // size of its hint's preferred size, cut to the window.
    enum class Placement {
        // Under the anchor, left edges together, as a menu of a menu bar and
        // a combo box's list: above it when there is no room below, and
        // moved sideways to stay inside the window.
        Below,
        // Right of the anchor, top edges together, as a submenu: left of it
        // when there is no room on the right, and moved up to stay inside.
        Beside,
        // With its top left corner at the anchor's, as a context menu at the
        // pointer: left of the point or above it when there is no room.
        At,
        // In the middle of the window.
        Centred,
        // Over the whole window, as a modal dialog with the shade behind it.
        Cover,
    };

    Placement Where = Placement::At;
    // What the popup opens from, in the objects' coordinates.
    Rectangle Anchor{0, 0, 0, 0};
    // At least as wide as the anchor, as a combo box's list.
    bool AnchorWidth = false;
    // The object that opened the popup, a menu bar or a combo box: the
    // pointer over it reaches it as if the popup were not open, and
    // destroying it closes the popup.
    GraphicObject* Owner = nullptr;
    // Nothing outside the popup takes input while it is open, and a press
    // outside does not close it: a dialog.
    bool Modal = false;
    // Takes neither the pointer nor the focus, and nothing closes it but
    // Application::ClosePopup: a tooltip.
    bool Passive = false;
};

}  // namespace mox::GUI

#endif
