namespace mox::GUI {

template <class Visit>
void GraphicObject::ForEachSibling(Visit visit) const
{
    if (Holder != nullptr) {
        Holder->VisitEach(visit);
    }
}

template <class Found>
GraphicObject* GraphicObject::FindInPassOrder(const Registry& registry, Found found)
{
    GraphicObject* result = nullptr;
    registry.FindFirst([&](GraphicObject* object) {
        if (!object->Visible) {
            return false;
        }
        result = found(object) ? object : FindInPassOrder(object->ChildObjects, found);
        return result != nullptr;
    });
    return result;
}

}  // namespace mox::GUI
