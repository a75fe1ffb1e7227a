#ifndef MOX_GUI_TEXTLAYOUT_H
#define MOX_GUI_TEXTLAYOUT_H

#include <gui/Export.h>
#include <gui/Font.h>
#include <gui/OffsetSet.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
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
// A layout keeps about 12 bytes per glyph and a sixth of a byte per byte of
// text: its glyphs in runs of one face and direction, each glyph with its
// cluster and its place on the line, the few offsets from the pen (marks)
// apart, its caret stops as a bit per byte. What editing asks of clusters
// (their boxes, their neighbours on the screen) follows from those. A
// layout holds less than 4 GiB of text (std::length_error otherwise).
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
        // From its top to the next line's: the font's line height, or
        // more where a face the line uses reaches higher or lower.
        float Height;
    };
    class GlyphIterator;
    // The placed glyphs, in visual order line by line, each made from the
    // layout's storage as it is read: a view, valid while the layout is.
    class PlacedGlyphs {
    public:
        std::size_t size() const;
        bool empty() const { return size() == 0; }
        PlacedGlyph operator[](std::size_t index) const;
        PlacedGlyph front() const { return (*this)[0]; }
        PlacedGlyph back() const { return (*this)[size() - 1]; }
        GlyphIterator begin() const;
        GlyphIterator end() const;

    private:
        friend class TextLayout;
        explicit PlacedGlyphs(const TextLayout& layout) : Layout(&layout) {}
        const TextLayout* Layout;
    };

    TextLayout(const Font& font, std::string_view utf8, float maxWidth = std::numeric_limits<float>::infinity());

    // Lays out another text in the same font and width, in the storage of
    // this one: after the first few, an edit allocates only when the text
    // grows. It has a new Identity. If it throws, the layout holds the
    // empty text.
    void SetText(std::string_view utf8);

    // The widest line, and the lines' height; an empty text has one line.
    float Width() const;
    float Height() const;
    std::size_t LineCount() const;
    PlacedGlyphs Glyphs() const;
    const std::vector<Line>& Lines() const;
    const Font& LayoutFont() const;
    float MaxWidth() const;
    // Tells layouts apart, for caches of what was drawn: a copy has its
    // original's, every layout built has one of its own.
    std::uint64_t Identity() const;

    // For editing, in logical order. The caret stops are the grapheme
    // boundaries (what a reader sees as one character: an accent with its
    // letter, a Devanagari conjunct, an emoji sequence), also inside a
    // ligature; 0 and the text's size are stops. Next and Previous stay at
    // the ends.
    //
    // A caret inside a cluster of glyphs (a ligature) stands at the font's
    // ligature caret (its GDEF table), or where the cluster's advance
    // divides evenly among its graphemes. After the visible text of a line,
    // its trailing spaces have carets too, beyond Width on the side where
    // the line ends (left of 0 in a right-to-left paragraph).
    //
    // Where directions meet, an offset has two carets, as Qt and GTK show
    // them: the strong one where a character of the paragraph's direction
    // typed there appears (beside the neighbour of the lower bidi level),
    // and the weak one where a character of the other direction would.
    // CaretPosition is the strong one.
    Caret CaretPosition(std::size_t offset) const;
    struct SplitCaret {
        Caret Strong;
        Caret Weak;
    };
    SplitCaret CaretsAt(std::size_t offset) const;
    // The caret stop whose strong caret is next to the offset's on the
    // screen, on its line, to the right or to the left: moving by it goes
    // across the screen whatever the directions, as Qt and GTK move. At the
    // line's end the offset itself.
    std::size_t NeighbourOnScreen(std::size_t offset, bool right) const;
    // Calls visit(line, left, right) for each stretch of the screen that the
    // text from start to end covers, line by line, left to right: what a
    // selection highlights, part of a ligature and trailing spaces
    // included.
    template <class Visit>
    void VisitCovered(std::size_t start, std::size_t end, Visit visit) const;
    // The caret stop nearest to the point, on the line under it: up to the
    // text's end on the last line and before a separator, before the spaces
    // or the break of a wrapped line.
    std::size_t OffsetAt(float x, float y) const;
    std::size_t NextCaretStop(std::size_t offset) const;
    std::size_t PreviousCaretStop(std::size_t offset) const;
    bool IsCaretStop(std::size_t offset) const;
    // How many caret stops lie from begin (included) to end (excluded), and
    // the offset of the stop with that index (0 the first; the text's size
    // past the last).
    std::size_t CountCaretStops(std::size_t begin, std::size_t end) const;
    std::size_t CaretStopAt(std::size_t index) const;

private:
    // Offsets and indices as a layout keeps them, four bytes each: a layout
    // holds less than 4 GiB of text.
    using Index = std::uint32_t;
    // A glyph as kept: the offset of its cluster's text, and where the pen
    // stands on its line before it.
    struct StoredGlyph {
        std::uint32_t Glyph;
        Index Cluster;
        float Pen;
    };
    // How far a glyph is drawn from the pen, for the few that are (marks).
    struct GlyphShift {
        Index Glyph;
        float X;
        float Y;
    };
    // Glyphs of one line in one face and bidi level, from FirstGlyph to the
    // next run's first, showing the text from Begin to End: their clusters
    // ascend along them left to right, descend right to left. A line's
    // runs follow each other in visual order.
    struct GlyphRun {
        Index FirstGlyph;
        Index Begin;
        Index End;
        std::uint32_t Face;
        float Baseline;
        // Odd right to left.
        std::uint8_t Level;
    };
    // A trailing space of a line, which has no glyph drawn: its text and
    // the span it takes.
    struct SpaceBox {
        Index Begin;
        Index End;
        float Left;
        float Right;
    };
    // A cluster's text and the span its glyphs cover on its line, with its
    // glyphs; a trailing space has none. Made from the runs when asked.
    struct ClusterBox {
        std::size_t Begin;
        std::size_t End;
        float Left;
        float Right;
        std::size_t FirstGlyph;
        std::size_t GlyphCount;
        std::size_t Face;
        unsigned Level;
        bool RightToLeft() const { return (Level & 1) != 0; }
    };
    // Where a caret may stand beside some text, and that text's bidi level.
    struct Edge {
        float X;
        unsigned Level;
    };
    // A caret's place, and the order of places on the screen: by x, then
    // for places at the same x in the order of their text's direction.
    struct ScreenPlace {
        float X;
        long long Tie;
        bool operator<(const ScreenPlace& other) const;
    };
    // What a line's carets need beyond its Line: its runs and spaces, where
    // its visible text ends, the last offset a point on it finds, and how
    // far its boxes reach with the trailing spaces.
    struct LineEdges {
        Index FirstRun;
        Index FirstSpace;
        std::size_t VisibleEnd;
        std::size_t LastOffset;
        float Left;
        float Right;
    };
    // A line's clusters and trailing spaces in visual order are its boxes,
    // numbered from 0 by place: a box's place is its first glyph's, or its
    // space's. Right to left, the spaces come first.
    struct BoxPlaces {
        std::size_t Spaces;
        std::size_t Glyphs;
        bool SpacesFirst;
        std::size_t Count() const { return Spaces + Glyphs; }
    };

    friend class TextLayoutBuilder;

    void Clear();
    PlacedGlyph GlyphAt(std::size_t glyph, std::size_t run, std::size_t shift) const;
    std::size_t RunOf(std::size_t glyph, std::size_t first, std::size_t end) const;
    std::size_t RunEnd(std::size_t run) const;
    std::size_t ShiftOf(std::size_t glyph) const;
    std::size_t LineOf(std::size_t offset) const;
    std::size_t LineAt(float y) const;
    unsigned ParagraphLevel(std::size_t line) const;
    std::size_t FirstRun(std::size_t line) const;
    std::size_t EndRun(std::size_t line) const;
    std::size_t FirstSpace(std::size_t line) const;
    std::size_t EndSpace(std::size_t line) const;
    BoxPlaces PlacesOf(std::size_t line) const;
    ClusterBox SpaceBoxAt(std::size_t line, std::size_t space) const;
    ClusterBox GlyphBoxAt(std::size_t line, std::size_t run, std::size_t glyph) const;
    // The box at its place, and the place of the box holding the glyph or
    // space at a place.
    ClusterBox BoxAt(std::size_t line, std::size_t place) const;
    std::size_t BoxStart(std::size_t line, std::size_t place) const;
    // Where the glyph or space at a place starts and ends on the line.
    float LeftAt(std::size_t line, std::size_t place) const;
    float RightAt(std::size_t line, std::size_t place) const;
    // The place of the first box that reaches x or past it, and the first
    // place whose glyph or space starts right of x.
    std::size_t FirstBoxReaching(std::size_t line, float x) const;
    std::size_t PlaceAfter(std::size_t line, float x) const;
    // Calls visit(box) for the line's boxes in visual order from the one at
    // the place on, while it returns true.
    template <class Visit>
    void ForEachBox(std::size_t line, std::size_t place, Visit visit) const;
    bool BoxHolding(std::size_t line, std::size_t byte, ClusterBox& box) const;
    Edge EdgeBefore(std::size_t line, std::size_t offset) const;
    Edge EdgeAfter(std::size_t line, std::size_t offset) const;
    ScreenPlace StrongPlace(std::size_t line, std::size_t offset) const;
    float CaretX(std::size_t line, std::size_t offset) const;
    float InsideCluster(const ClusterBox& box, std::size_t offset) const;
    // Calls visit(stop) for the stops of the box, on the line, up to the
    // last offset a point on it finds.
    template <class Visit>
    void VisitStopsOf(std::size_t line, const ClusterBox& box, Visit visit) const;
    // Calls visit(stop) for the stops of the line's boxes that lie over
    // from to to, and that a point on the line may find.
    template <class Visit>
    void VisitStopsOver(std::size_t line, float from, float to, Visit visit) const;

    Font LayoutFontHandle;
    float Limit;
    std::uint64_t Serial;
    std::size_t TextSize = 0;
    float WidestLine = 0;
    std::vector<StoredGlyph> Stored;
    std::vector<GlyphShift> Shifts;
    std::vector<GlyphRun> Runs;
    // Per line, its runs by the text they show.
    std::vector<Index> RunsByText;
    std::vector<SpaceBox> Spaces;
    std::vector<Line> LineList;
    std::vector<LineEdges> Edges;
    Implementation::OffsetSet CaretStops;
};

// Reads a layout's glyphs in order, keeping its place among the runs and
// the shifted glyphs as it goes.
class MOX_GUI_API TextLayout::GlyphIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = PlacedGlyph;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = PlacedGlyph;

    PlacedGlyph operator*() const;
    GlyphIterator& operator++();
    GlyphIterator operator++(int);
    GlyphIterator& operator--();
    GlyphIterator operator--(int);
    GlyphIterator& operator+=(difference_type steps);
    GlyphIterator& operator-=(difference_type steps) { return *this += -steps; }
    GlyphIterator operator+(difference_type steps) const;
    GlyphIterator operator-(difference_type steps) const { return *this + -steps; }
    friend GlyphIterator operator+(difference_type steps, const GlyphIterator& at) { return at + steps; }
    difference_type operator-(const GlyphIterator& other) const;
    PlacedGlyph operator[](difference_type steps) const { return *(*this + steps); }
    bool operator==(const GlyphIterator& other) const { return Glyph == other.Glyph; }
    bool operator!=(const GlyphIterator& other) const { return Glyph != other.Glyph; }
    bool operator<(const GlyphIterator& other) const { return Glyph < other.Glyph; }
    bool operator>(const GlyphIterator& other) const { return Glyph > other.Glyph; }
    bool operator<=(const GlyphIterator& other) const { return Glyph <= other.Glyph; }
    bool operator>=(const GlyphIterator& other) const { return Glyph >= other.Glyph; }

private:
    friend class TextLayout;
    GlyphIterator(const TextLayout& layout, std::size_t glyph);

    const TextLayout* Layout;
    std::size_t Glyph;
    // The run holding the glyph, and the first shift of it or a later glyph.
    std::size_t Run;
    std::size_t Shift;
};

}  // namespace mox::GUI

#include <gui/TextLayout.inl>

#endif
