#ifndef MOX_GUI_ELISION_H
#define MOX_GUI_ELISION_H

#include <gui/Export.h>
#include <gui/TextLayout.h>

#include <string>

namespace mox::GUI::Implementation {

// A text that must fit in width: whole, the layout given, when it does;
// otherwise the longest start of it, cut at a caret stop, that fits with
// "…" after it, so that its start stays readable; "…" alone when none
// does. whole is text laid out without a width.
MOX_GUI_API TextLayout Elided(const TextLayout& whole, const std::string& text, float width);

}  // namespace mox::GUI::Implementation

#endif
