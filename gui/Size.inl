namespace mox::GUI {

inline bool operator==(const Size& a, const Size& b)
{
    return a.Width == b.Width && a.Height == b.Height;
}

inline bool operator!=(const Size& a, const Size& b)
{
    return !(a == b);
}

}  // namespace mox::GUI
