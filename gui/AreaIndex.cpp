/*
 * Caches the rectangles of an object's children in a tree, so that a pass can find those that meet
 * a clip. Of builds the index on first use, and again after ChildrenChanged has invalidated it.
 * Build writes each child's position into the child, which lets ChildMoved update one leaf in
 * place.
 */
#include <gui/AreaIndex.h>

#include <gui/GraphicObject.h>
#include <gui/SceneAccess.h>

#include <memory>
#include <new>

namespace mox::GUI::Implementation {

void AreaIndexDeleter::operator()(AreaIndex* index) const noexcept
{
    delete index;
}

void AreaIndex::Build(const Registry& registry)
{
    // Stays false if an allocation below throws, so the next Of builds again instead of returning
    // a half-filled index.
    Valid = false;
    Objects.clear();
    registry.VisitEach([this](GraphicObject* object) { Objects.push_back(object); });
    Tree.Reset(Objects.size());
    for (std::size_t position = 0; position < Objects.size(); ++position) {
        SceneAccess::Areas(*Objects[position]).Position = position;
        Tree.Set(position, Objects[position]->Area());
    }
    Tree.Close();
    Valid = true;
}

void AreaIndex::Moved(const GraphicObject& object) noexcept
{
    const std::size_t position = SceneAccess::Areas(object).Position;
    // Position may date from an earlier build, so the slot must point back at this object before
    // its leaf is changed.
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

void AreaIndex::ChildrenChanged(GraphicObject& parent)
{
    if (AreaIndex* index = SceneAccess::Areas(parent).Children.get()) {
        index->Invalidate();
    }
}

void AreaIndex::ChildMoved(GraphicObject& parent, const GraphicObject& child) noexcept
{
    if (AreaIndex* index = SceneAccess::Areas(parent).Children.get()) {
        index->Moved(child);
    }
}

AreaIndex* AreaIndex::Of(GraphicObject& parent)
{
    auto& index = SceneAccess::Areas(parent).Children;
    try {
        if (index == nullptr) {
            index.reset(new AreaIndex());
        }
        if (!index->IsValid()) {
            index->Build(SceneAccess::Children(parent));
        }
        return index.get();
    } catch (const std::bad_alloc&) {
        // An index whose Build failed stays in place, invalid, and the next call tries again.
        return nullptr;
    }
}

}  // namespace mox::GUI::Implementation
