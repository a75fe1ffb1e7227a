namespace mox::GUI {

template <class Visit>
void GraphicObject::ForEachSibling(Visit visit) const
{
    if (Tree.Holder != nullptr) {
        Tree.Holder->VisitEach(visit);
    }
}

// Inline: the pass and the hit test read them for every object they visit.
inline const Implementation::Rectangle<float>& GraphicObject::Area() const
{
    return Position;
}

inline bool GraphicObject::ClipsChildren() const
{
    return ClipsContents;
}

inline GraphicObject* GraphicObject::ParentObject() const
{
    return static_cast<GraphicObject*>(Parent);
}

inline bool GraphicObject::IsUnderPointer() const
{
    return Links.IsUnderPointer();
}

}  // namespace mox::GUI
