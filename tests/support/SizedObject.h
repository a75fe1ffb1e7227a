#ifndef MOX_GUI_TESTS_SIZEDOBJECT_H
#define MOX_GUI_TESTS_SIZEDOBJECT_H

#include <gui/GraphicObject.h>
#include <gui/SizeHint.h>

#include <array>
#include <functional>
#include <limits>

namespace mox::GUI::Testing {

// An object that asks a layout for a given hint, built at (-1, -1, -1, -1)
// so that a test sees whether a layout moved it.
class SizedObject : public GraphicObject {
public:
    SizedObject(mox::GUI::Application& app, const SizeHint& hint)
        : GraphicObject(app, Rectangle(-1, -1, -1, -1), 0),
          Given(hint)
    {
    }
    SizedObject(GraphicObject& parent, const SizeHint& hint)
        : GraphicObject(Rectangle(-1, -1, -1, -1), 0, parent),
          Given(hint)
    {
    }

    SizeHint Hint() const override { return Given; }

    SizeHint Given;
};

// A sized object that runs a callback when it is moved, which may destroy
// what placed it.
class ReactingObject : public SizedObject {
public:
    using SizedObject::SizedObject;

    std::function<void()> OnAreaChange;

protected:
    void HandleAreaChange() override
    {
        if (OnAreaChange) {
            OnAreaChange();
        }
    }
};

// A hint of widths minimum, preferred, maximum, with heights 0, 10, unbounded.
inline SizeHint Wide(float minimum, float preferred, float maximum = std::numeric_limits<float>::infinity())
{
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    return SizeHint{{minimum, 0}, {preferred, 10}, {maximum, unbounded}};
}

using Edges = std::array<float, 4>;

inline Edges EdgesOf(const Rectangle& area)
{
    return Edges{area.Left, area.Top, area.Right, area.Bottom};
}

}  // namespace mox::GUI::Testing

#endif
