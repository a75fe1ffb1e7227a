namespace mox::GUI::Implementation {

// Inline, as the notices that call them are: without an observer, each is a test.

inline void Accessibility::Added(GraphicObject& object) const
{
    if (Watcher != nullptr) {
        Watcher->ObjectAdded(object);
    }
}

inline void Accessibility::Shown(GraphicObject& object, bool shown) const
{
    if (Watcher != nullptr) {
        Watcher->ObjectShown(object, shown);
    }
}

inline void Accessibility::Enabled(GraphicObject& object, bool enabled) const
{
    if (Watcher != nullptr) {
        Watcher->ObjectEnabled(object, enabled);
    }
}

inline void Accessibility::Changed(GraphicObject& object, const AccessibleEvent& event) const
{
    if (Watcher != nullptr) {
        Watcher->ObjectChanged(object, event);
    }
}

inline void Accessibility::Destroying(const GraphicObject& object) noexcept
{
    if (!Gifts.empty()) {
        Gifts.erase(&object);
    }
    if (Watcher != nullptr) {
        Watcher->ObjectDestroyed(object);
    }
}

}  // namespace mox::GUI::Implementation
