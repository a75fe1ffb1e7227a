/*
 * Gives Pane an empty Draw(), so the object itself paints nothing.
 */
#include <gui/Pane.h>

namespace mox::GUI::Implementation {

void Pane::Draw()
{
}

}  // namespace mox::GUI::Implementation
