/*
 * Lays a registry's objects out in an array whose positions are also the leaf positions of a
 * bounds tree. Each object carries its own position, so a move reaches its leaf without a search.
 */
#include <gui/AreaIndex.h>

#include <gui/GraphicObject.h>

namespace mox::GUI::Implementation {

void AreaIndex::Build(const Registry& registry)
{
    // Stays false if an allocation below throws, so a half-built index does not pass as valid.
    Valid = false;
    Objects.clear();
    registry.VisitEach([this](GraphicObject* object) { Objects.push_back(object); });
    Tree.Reset(Objects.size());
    for (std::size_t position = 0; position < Objects.size(); ++position) {
        Objects[position]->IndexedPosition = position;
        Tree.Set(position, Objects[position]->Area());
    }
    Tree.Close();
    Valid = true;
}

void AreaIndex::Moved(const GraphicObject& object) noexcept
{
    const std::size_t position = object.IndexedPosition;
    if (!Valid || position >= Objects.size() || Objects[position] != &object) {
        Valid = false;
        return;
    }
    Tree.Update(position, object.Area());
}

std::size_t AreaIndex::NextMeeting(std::size_t from, const Rectangle<float>& clip) const
{
    return Tree.NextMeeting(from, clip);
}

GraphicObject* AreaIndex::At(std::size_t position) const
{
    return position < Objects.size() ? Objects[position] : nullptr;
}

}  // namespace mox::GUI::Implementation
