#ifndef MOX_GUI_ARRANGEMENT_H
#define MOX_GUI_ARRANGEMENT_H

#include <gui/Export.h>

#include <cstdint>

namespace mox::GUI {
class GraphicObject;
}

namespace mox::GUI::Implementation {

// What places an object beside the registry that draws it: a layout. An
// object is placed by one arrangement at most, which it tells when it is
// destroyed, so that the arrangement keeps no dangling reference.
class Arrangement {
public:
    // The object is being destroyed: forget it, and touch nothing of it.
    virtual void Forget(GraphicObject& object) = 0;
    // The object that labels member, which the arrangement places before it
    // (a label left of a field in a form), for assistive technologies; null
    // by default. The object names itself; its role says whether it labels.
    virtual const GraphicObject* LabelFor(const GraphicObject& /*member*/) const { return nullptr; }

protected:
    Arrangement() = default;
    ~Arrangement() = default;
    Arrangement(const Arrangement&) = default;
    Arrangement& operator=(const Arrangement&) = default;
};

// How many times, in the whole process, an object or an application asked
// for a new layout (GraphicObject::RequestLayout, a new theme): an
// arrangement that keeps its members' hints measures them again once the
// count moved. CountLayoutRequest adds one; both are safe from any thread.
MOX_GUI_API std::uint64_t LayoutRequests() noexcept;
MOX_GUI_API void CountLayoutRequest() noexcept;

}  // namespace mox::GUI::Implementation

#endif
