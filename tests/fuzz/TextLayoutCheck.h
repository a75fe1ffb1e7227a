#ifndef MOX_GUI_TESTS_TEXTLAYOUTCHECK_H
#define MOX_GUI_TESTS_TEXTLAYOUTCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mox::GUI::Testing {

// Reads data as a font, a size, a maximum width and a content scale, then
// any bytes as the UTF-8 text; lays the text out, draws it at that scale
// with no GL context, and checks the layout: the lines cover the text and
// the glyphs in order, each glyph on its line and near it, the caret
// stops ascending from 0 to the size on UTF-8 boundaries, and a caret's
// point and its neighbours on the screen are stops on the caret's line. Describes the first fault, or
// is empty.
std::string CheckTextLayout(const std::uint8_t* data, std::size_t size);

}  // namespace mox::GUI::Testing

#endif
