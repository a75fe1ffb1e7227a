namespace mox::GUI::Implementation {

template <class Text>
int TypeAhead::Search(std::size_t count, int current, char32_t typed, clock_t now, Text text)
{
    if (count == 0) {
        return -1;
    }
    const std::size_t start = Begin(count, current, typed, now);
    const std::u32string_view sought = Sought();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t item = (start + step) % count;
        if (StartsWithFolded(text(item), sought)) {
            return static_cast<int>(item);
        }
    }
    return -1;
}

}  // namespace mox::GUI::Implementation
