namespace mox::GUI::Implementation {

// Inline: a hit test makes it for every object it looks at.
inline bool Contains(const Rectangle<float>& area, float x, float y)
{
    return area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom;
}

}  // namespace mox::GUI::Implementation
