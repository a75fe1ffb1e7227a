/*
 * Cuts a too-wide text by binary search over its caret stops, laying out the ellipsis with each
 * candidate start.
 */
#include <gui/Elision.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Implementation {

namespace {

constexpr const char* Ellipsis = "\u2026";

}  // namespace

TextLayout Elided(const TextLayout& whole, const std::string& text, float width)
{
    if (whole.Width() <= width) {
        return whole;
    }
    std::vector<std::size_t> stops{0};
    while (stops.back() < text.size()) {
        stops.push_back(whole.NextCaretStop(stops.back()));
    }
    const auto withEllipsis = [&](std::size_t end) {
        return TextLayout(whole.LayoutFont(), text.substr(0, end) + Ellipsis);
    };
    // Stop 0 is never measured, so the ellipsis alone comes back even if too wide; the last stop
    // is the whole text, known not to fit. Nine stops try stop 4 first.
    std::size_t fits = 0;
    std::size_t tooLong = stops.size() - 1;
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        if (withEllipsis(stops[middle]).Width() <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return withEllipsis(stops[fits]);
}

}  // namespace mox::GUI::Implementation
