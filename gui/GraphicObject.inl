namespace mox::GUI {

inline bool GraphicObject::IsUnderPointer() const
{
    return Links.UnderPointer;
}

}  // namespace mox::GUI
