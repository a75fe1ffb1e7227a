namespace mox::GUI {

inline bool operator==(const SizeHint& a, const SizeHint& b)
{
    return a.Minimum == b.Minimum && a.Preferred == b.Preferred && a.Maximum == b.Maximum;
}

inline bool operator!=(const SizeHint& a, const SizeHint& b)
{
    return !(a == b);
}

}  // namespace mox::GUI
