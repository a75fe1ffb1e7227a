#ifndef MOX_GUI_BREAKITERATORS_H
#define MOX_GUI_BREAKITERATORS_H

struct UBreakIterator;

namespace mox::GUI::Implementation {

// ICU's break iterators, each opened once: opening one costs far more than
// pointing it at a new text. As everything of the toolkit, they are used
// from one thread at a time. Opening throws std::runtime_error if ICU
// cannot.
UBreakIterator* GraphemeBreaks();
UBreakIterator* WordBreaks();
UBreakIterator* LineBreaks();

}  // namespace mox::GUI::Implementation

#endif
