#ifndef MOX_GUI_PARAGRAPHLAYOUTS_H
#define MOX_GUI_PARAGRAPHLAYOUTS_H

#include <gui/Export.h>
#include <gui/Font.h>
#include <gui/RowHeights.h>
#include <gui/TextDocument.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mox::GUI::Implementation {

// The layouts of a document's paragraphs in one font and at one width, each
// laid out on its own when it is asked for, and where each paragraph lies:
// its height once laid out, an estimate from its size before. So a
// document of any length costs the layouts of the paragraphs in view: an
// edit lays out its own paragraph again, and those after it only move.
//
// It keeps the layouts (with a painter each) of the paragraphs asked for
// lately, at most KeptLayouts of them or KeptBytes of their text unless the
// current round asks for more, and lays the next ones out in the storage of
// those it lets go. The document must outlive it, and tell it of every
// change (Replaced) before the next question.
class MOX_GUI_API ParagraphLayouts {
public:
    static constexpr std::size_t KeptLayouts = 256;
    static constexpr std::size_t KeptBytes = std::size_t{256} * 1024;

    ParagraphLayouts(const TextDocument& document, Font font, float width);

    // Forgets every layout and estimates every paragraph again, in the font
    // and at the width (infinite: no wrapping).
    void Reset(Font font, float width);
    // The document replaced paragraphs: their layouts go, the others' move.
    void Replaced(const TextDocument::Change& change);

    const Font& LayoutFont() const { return TextFont; }
    float Width() const { return WrapWidth; }
    // The paragraph's layout: kept, or laid out now, when its height becomes
    // exact. Valid until the next change, Reset, or layout asked for.
    const TextLayout& Layout(std::size_t paragraph);
    // The painter of a paragraph whose layout was just asked for.
    TextPainter& Painter(std::size_t paragraph);
    // Gives the paragraph another height in view, until it is laid out again
    // or given its own back: what is shown in place of its layout (an input
    // method's composition inside it) may take more lines.
    void SetShownHeight(std::size_t paragraph, double height);
    // Starts a round (a frame): the layouts asked for from now on are kept
    // before those of earlier rounds.
    void NextRound();
    std::size_t KeptCount() const;

    std::size_t Count() const { return Heights.Count(); }
    double Top(std::size_t paragraph) const { return Heights.Top(paragraph); }
    double Height(std::size_t paragraph) const { return Heights.Height(paragraph); }
    double Total() const { return Heights.Total(); }
    // The paragraph that holds the height y; the first before the start,
    // the last past the end.
    std::size_t ParagraphAt(double y) const;
    // The widest line of the layouts made since the last Reset.
    float WidestLine() const { return Widest; }

private:
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFFU;
    static constexpr std::size_t NoParagraph = static_cast<std::size_t>(-1);

    // A layout kept, with its painter, for a paragraph (or for none, free).
    struct Slot {
        std::size_t Paragraph = NoParagraph;
        // The size of the paragraph's text when it was laid out.
        std::size_t Bytes = 0;
        std::optional<TextLayout> Laid;
        TextPainter Paint;
        std::uint64_t Round = 0;
    };

    double Estimate(std::size_t paragraph) const;
    std::uint32_t FreeSlot();
    void Release(std::uint32_t slot);
    void LayOut(Slot& slot, std::size_t paragraph);

    const TextDocument& Document;
    Font TextFont;
    float WrapWidth;
    // The advance the estimates give each byte of text.
    float ByteAdvance = 0;
    RowHeights Heights;
    std::vector<std::unique_ptr<Slot>> Slots;
    // Per paragraph, its slot, or NoSlot.
    std::vector<std::uint32_t> SlotOf;
    std::size_t KeptText = 0;
    std::uint64_t Rounds = 1;
    float Widest = 0;
};

}  // namespace mox::GUI::Implementation

#endif
