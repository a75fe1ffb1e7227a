#ifndef MOX_GUI_TEXTLAYOUT_H
#define MOX_GUI_TEXTLAYOUT_H

#include <gui/Export.h>
#include <gui/Font.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// One glyph of a layout, placed.
struct PlacedGlyph {
    // The glyph index in its face.
    unsigned Glyph;
    // The face's place in the font's fallback chain, 0 for the font's own.
    std::size_t Face;
    // The glyph's origin, on its line's baseline, in pixels from the
    // layout's top left; not necessarily whole.
    float X;
    float Y;
    // The byte offset in the text of the cluster the glyph shows.
    std::size_t Cluster;
};

// A text shaped and broken into lines, for drawing and for editing: bidi
// and script itemisation by ICU, shaping by HarfBuzz run by run, each run on
// the first face of the font's chain that has its characters, lines broken
// at ICU's line-break opportunities within a maximum width (a word longer
// than the width breaks between graphemes). A layout is a value: it keeps
// nothing of the text but its results, and its font.
//
// Offsets are byte offsets into the UTF-8 text given. A malformed sequence
// becomes one U+FFFD for each maximal ill-formed subsequence, as the Unicode
// standard recommends, and stands at the subsequence's first byte.
//
// Layouts are made on one thread at a time, as everything of the toolkit:
// they share one HarfBuzz buffer and ICU's iterators.
class MOX_GUI_API TextLayout {
public:
    // Where a caret stands: a vertical segment, X from the layout's left.
    struct Caret {
        float X;
        float Top;
        float Bottom;
    };
    // One line: its text (Begin to End, the break's spaces included), where
    // it stands, how wide its visible glyphs are, its glyphs in Glyphs(),
    // and its paragraph's direction. Every line starts at x = 0.
    struct Line {
        std::size_t Begin;
        std::size_t End;
        float Top;
        float Width;
        std::size_t FirstGlyph;
        std::size_t GlyphCount;
        bool RightToLeft;
    };

    TextLayout(const Font& font, std::string_view utf8, float maxWidth = std::numeric_limits<float>::infinity());

    // The widest line, and the lines' height; an empty text has one line.
    float Width() const;
    float Height() const;
    std::size_t LineCount() const;
    // In visual order, line by line.
    const std::vector<PlacedGlyph>& Glyphs() const;
    const std::vector<Line>& Lines() const;
    const Font& LayoutFont() const;
    float MaxWidth() const;
    // Tells layouts apart, for caches of what was drawn: a copy has its
    // original's, every layout built has one of its own.
    std::uint64_t Identity() const;

    // For editing, in logical order. A caret stop is a grapheme boundary
    // that is also a cluster boundary of the shaped text, so a conjunct
    // that HarfBuzz shapes as one cluster is one stop; 0 and the text's size
    // are stops. Next and Previous stay at the ends.
    Caret CaretPosition(std::size_t offset) const;
    // The caret stop nearest to the point, on the line under it.
    std::size_t OffsetAt(float x, float y) const;
    std::size_t NextCaretStop(std::size_t offset) const;
    std::size_t PreviousCaretStop(std::size_t offset) const;
    bool IsCaretStop(std::size_t offset) const;
    // ICU's word boundaries (the ends of words and of the spaces between
    // them) that are caret stops.
    std::size_t NextWordBoundary(std::size_t offset) const;
    std::size_t PreviousWordBoundary(std::size_t offset) const;

private:
    // A cluster's text and the span its glyphs cover on its line.
    struct ClusterBox {
        std::size_t Begin;
        std::size_t End;
        float Left;
        float Right;
        bool RightToLeft;
    };

    friend class TextLayoutBuilder;

    std::size_t LineOf(std::size_t offset) const;
    std::size_t LineAt(float y) const;
    float CaretX(std::size_t line, std::size_t offset) const;
    // Where the line's clusters start and end in Boxes.
    std::size_t FirstBox(std::size_t line) const;
    std::size_t EndBox(std::size_t line) const;
    const std::vector<std::size_t>& Words() const;

    Font LayoutFontHandle;
    float Limit;
    std::uint64_t Serial;
    std::size_t TextSize = 0;
    float WidestLine = 0;
    std::vector<PlacedGlyph> Placed;
    std::vector<Line> LineList;
    // Per line, the first of its boxes in Boxes and where its visible text ends.
    std::vector<std::size_t> LineBoxes;
    std::vector<std::size_t> VisibleEnds;
    std::vector<ClusterBox> Boxes;
    std::vector<std::size_t> CaretStops;
    // The text as laid out, for what is found only when asked.
    std::u16string Utf16;
    std::vector<std::size_t> UnitBytes;
    mutable std::vector<std::size_t> WordBoundaries;
    mutable bool WordsFound = false;
};

}  // namespace mox::GUI

#endif
