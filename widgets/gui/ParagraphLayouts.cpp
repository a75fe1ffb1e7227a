/*
 * Maps paragraphs to reusable layout slots and keeps a height for each paragraph. Layout() looks
 * the paragraph up in SlotOf and, on a miss, takes a slot from FreeSlot() and fills it with
 * LayOut(), which also puts the measured height in place of the estimate. SlotOf and a slot's
 * Paragraph refer to each other, so Release(), Replaced() and Reset() have to change both sides
 * together. KeptText is the sum of Bytes over the occupied slots.
 */
#include <gui/ParagraphLayouts.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mox::GUI::Implementation {

ParagraphLayouts::ParagraphLayouts(const TextDocument& document, Font font, float width)
    : Document(document),
      TextFont(std::move(font)),
      WrapWidth(width)
{
    Heights.SetMeasured(true);
    Reset(TextFont, width);
}

void ParagraphLayouts::Reset(Font font, float width)
{
    TextFont = std::move(font);
    WrapWidth = width;
    // A byte of Latin text is about as wide as an "x"; one of CJK (three
    // bytes to an ideograph of about 2 x) or Cyrillic narrower: a paragraph
    // is estimated to wrap little more than it does.
    ByteAdvance = TextLayout(TextFont, "x").Width();
    // The slots become free but keep their Laid storage, which LayOut() can use again if font and
    // width turn out the same.
    for (const std::unique_ptr<Slot>& slot : Slots) {
        slot->Paragraph = NoParagraph;
        slot->Bytes = 0;
    }
    KeptText = 0;
    Widest = 0;
    const std::size_t count = Document.ParagraphCount();
    SlotOf.assign(count, NoSlot);
    Heights.Reset(count, TextFont.LineHeight());
    // Without wrapping a paragraph is estimated at one line, the height already given to Heights
    // above.
    if (std::isfinite(WrapWidth)) {
        for (std::size_t paragraph = 0; paragraph < count; ++paragraph) {
            Heights.SetHeight(paragraph, Estimate(paragraph));
        }
    }
}

// A paragraph edited in place keeps its slot's storage for its next layout.
void ParagraphLayouts::Replaced(const TextDocument::Change& change)
{
    // Release() writes to SlotOf through the old paragraph numbers, so it has to run before SlotOf
    // is resized.
    for (std::size_t paragraph = change.First; paragraph < change.First + change.Removed; ++paragraph) {
        if (SlotOf[paragraph] != NoSlot) {
            Release(SlotOf[paragraph]);
        }
    }
    const auto first = SlotOf.begin() + static_cast<std::ptrdiff_t>(change.First);
    // With First 2, Removed 3 and Inserted 1, one entry is kept, entries 3 and 4 are erased, and a
    // slot for paragraph 5 then belongs to paragraph 3.
    const std::size_t kept = std::min(change.Removed, change.Inserted);
    std::fill(first, first + static_cast<std::ptrdiff_t>(kept), NoSlot);
    if (change.Removed > change.Inserted) {
        SlotOf.erase(first + static_cast<std::ptrdiff_t>(kept), first + static_cast<std::ptrdiff_t>(change.Removed));
        Heights.Remove(change.First + kept, change.Removed - kept);
    } else if (change.Inserted > change.Removed) {
        SlotOf.insert(first + static_cast<std::ptrdiff_t>(kept), change.Inserted - kept, NoSlot);
        Heights.Insert(change.First + kept, change.Inserted - kept);
    }
    const std::size_t after = change.First + change.Removed;
    for (const std::unique_ptr<Slot>& slot : Slots) {
        // NoParagraph is the greatest size_t and would pass the second test, so free slots are
        // ruled out first.
        if (slot->Paragraph != NoParagraph && slot->Paragraph >= after) {
            slot->Paragraph = slot->Paragraph + change.Inserted - change.Removed;
        }
    }
    // Estimate() reads the new text, so the document must already hold the change.
    for (std::size_t paragraph = change.First; paragraph < change.First + change.Inserted; ++paragraph) {
        Heights.SetHeight(paragraph, Estimate(paragraph));
    }
}

const TextLayout& ParagraphLayouts::Layout(std::size_t paragraph)
{
    // A paragraph past the end throws std::out_of_range here.
    std::uint32_t index = SlotOf.at(paragraph);
    if (index == NoSlot) {
        index = FreeSlot();
        LayOut(*Slots[index], paragraph);
        SlotOf[paragraph] = index;
    }
    Slot& slot = *Slots[index];
    slot.Round = Rounds;
    return *slot.Laid;
}

TextPainter& ParagraphLayouts::Painter(std::size_t paragraph)
{
    Layout(paragraph);
    return Slots[SlotOf[paragraph]]->Paint;
}

void ParagraphLayouts::SetShownHeight(std::size_t paragraph, double height)
{
    Heights.SetHeight(paragraph, height);
}

void ParagraphLayouts::NextRound()
{
    ++Rounds;
}

std::size_t ParagraphLayouts::KeptCount() const
{
    return static_cast<std::size_t>(std::count_if(
        Slots.begin(), Slots.end(), [](const std::unique_ptr<Slot>& slot) { return slot->Paragraph != NoParagraph; }));
}

std::size_t ParagraphLayouts::ParagraphAt(double y) const
{
    return std::min(Heights.RowAt(y), Count() - 1);
}

double ParagraphLayouts::Estimate(std::size_t paragraph) const
{
    // For example, 250 bytes at an advance of 8 in a width of 400 make 5 lines. An empty paragraph
    // makes 0, raised to 1 below.
    const double lines = std::isfinite(WrapWidth) && WrapWidth > 0
        ? std::ceil(static_cast<double>(Document.Paragraph(paragraph).size()) * ByteAdvance / WrapWidth)
        : 1;
    return std::max(1.0, lines) * TextFont.LineHeight();
}

// A free slot; else a new one while few are kept; else the one asked for
// least lately, unless this round asked for it.
std::uint32_t ParagraphLayouts::FreeSlot()
{
    std::uint32_t oldest = NoSlot;
    for (std::uint32_t index = 0; index < Slots.size(); ++index) {
        const Slot& slot = *Slots[index];
        if (slot.Paragraph == NoParagraph) {
            return index;
        }
        if (slot.Round < Rounds && (oldest == NoSlot || slot.Round < Slots[oldest]->Round)) {
            oldest = index;
        }
    }
    // The text about to be laid out is not counted yet, so KeptText can pass KeptBytes by that
    // paragraph.
    const bool roomLeft = Slots.size() < KeptLayouts && KeptText <= KeptBytes;
    if (oldest != NoSlot && !roomLeft) {
        Release(oldest);
        return oldest;
    }
    Slots.push_back(std::make_unique<Slot>());
    return static_cast<std::uint32_t>(Slots.size() - 1);
}

void ParagraphLayouts::Release(std::uint32_t index)
{
    // The slot must hold a paragraph, since its number indexes SlotOf. Laid stays for reuse.
    Slot& slot = *Slots[index];
    SlotOf[slot.Paragraph] = NoSlot;
    KeptText -= slot.Bytes;
    slot.Bytes = 0;
    slot.Paragraph = NoParagraph;
}

// In the slot's storage when it holds a layout in this font at this width.
void ParagraphLayouts::LayOut(Slot& slot, std::size_t paragraph)
{
    const std::string& text = Document.Paragraph(paragraph);
    if (slot.Laid && slot.Laid->LayoutFont() == TextFont && slot.Laid->MaxWidth() == WrapWidth) {
        slot.Laid->SetText(text);
    } else {
        slot.Laid.emplace(TextFont, text, WrapWidth);
    }
    // The slot must come here free: Bytes is overwritten, and an old amount would stay in KeptText
    // for good.
    slot.Paragraph = paragraph;
    slot.Bytes = text.size();
    KeptText += slot.Bytes;
    Heights.SetHeight(paragraph, slot.Laid->Height());
    Widest = std::max(Widest, slot.Laid->Width());
}

}  // namespace mox::GUI::Implementation
