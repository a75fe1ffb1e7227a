#include <algorithm>

namespace mox::GUI::Implementation {

template <class Container>
void GrowCapacity(Container& elements, std::size_t size)
{
    if (size > elements.capacity()) {
        elements.reserve(elements.capacity() == 0 ? size : std::max<std::size_t>(size, 2 * elements.capacity()));
    }
}

}  // namespace mox::GUI::Implementation
