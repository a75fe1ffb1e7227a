#ifndef MOX_GUI_SIZE_H
#define MOX_GUI_SIZE_H

namespace mox::GUI {

// A width and a height in the coordinates objects are placed in.
struct Size {
    float Width;
    float Height;
};

bool operator==(const Size& a, const Size& b);
bool operator!=(const Size& a, const Size& b);

}  // namespace mox::GUI

#include <gui/Size.inl>

#endif
