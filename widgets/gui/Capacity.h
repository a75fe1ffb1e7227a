#ifndef MOX_GUI_CAPACITY_H
#define MOX_GUI_CAPACITY_H

#include <cstddef>

namespace mox::GUI::Implementation {

// Makes room for size elements: exactly the first time, so that what is
// built once (a label's text) holds no more than it needs, and growing as
// push_back would after, so that what is built again and again a little
// larger (a text field's at each keystroke) reallocates now and then rather
// than each time. Never shrinks.
template <class Container>
void GrowCapacity(Container& elements, std::size_t size);

}  // namespace mox::GUI::Implementation

#include <gui/Capacity.inl>

#endif
