#ifndef MOX_GUI_ARRANGEMENT_H
#define MOX_GUI_ARRANGEMENT_H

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

protected:
    Arrangement() = default;
    ~Arrangement() = default;
    Arrangement(const Arrangement&) = default;
    Arrangement& operator=(const Arrangement&) = default;
};

}  // namespace mox::GUI::Implementation

#endif
