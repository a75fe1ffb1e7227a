namespace mox::GUI {

template <class Visit>
void GraphicObject::ForEachSibling(Visit visit) const
{
    if (Holder != nullptr) {
        Holder->VisitEach(visit);
    }
}

inline bool GraphicObject::IsUnderPointer() const
{
    return Links.UnderPointer;
}

}  // namespace mox::GUI
