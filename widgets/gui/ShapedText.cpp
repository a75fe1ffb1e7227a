/*
 * Cuts a paragraph's runs into pieces, shapes each one with HarfBuzz and keeps the results in
 * arrays that slide along the text. Start must come first; ShapeUpTo then appends whole pieces at
 * the end, and DropBefore releases them from the front. Glyphs are found through their piece,
 * while advances and cluster ends are indexed by byte, less Base. Shaping and dropping both keep
 * the three arrays in step with Pieces, which every read relies on.
 */
#include <gui/ShapedText.h>

#include <gui/FontFace.h>
#include <gui/Utf8.h>

#include <algorithm>
#include <utility>

namespace mox::GUI::Implementation {

namespace {

// How much text HarfBuzz looks at around what it shapes.
constexpr std::size_t ContextCharacters = 5;

}  // namespace

// One buffer serves every piece, so its storage is reused; this object owns it until the
// destructor.
ShapedText::ShapedText() : Buffer(hb_buffer_create())
{
}

ShapedText::~ShapedText()
{
    hb_buffer_destroy(Buffer);
}

// Clearing the vectors keeps their capacity for the new paragraph. With Base, End and NextByte all
// at the first run's start, the arrays by byte begin empty and in step.
void ShapedText::Start(const Font& font, std::string_view text, const std::vector<TextRun>& runs,
                       const OffsetSet& stops)
{
    TextFont = &font;
    Text = text;
    Runs = &runs;
    Stops = &stops;
    NextRun = 0;
    NextByte = runs.empty() ? 0 : runs.front().Begin;
    End = NextByte;
    Base = NextByte;
    Pieces.clear();
    First = 0;
    Glyphs.clear();
    Advances.clear();
    ClusterEnds.clear();
}

// Works in whole pieces, so ShapedEnd may pass end: asking for byte 100 of a 3000 byte run shapes
// all 3000. It stops short of end when the runs are used up.
void ShapedText::ShapeUpTo(std::size_t end)
{
    while (End < end && NextRun < Runs->size()) {
        const TextRun& run = (*Runs)[NextRun];
        const std::size_t pieceEnd = PieceEnd(NextByte, run.End);
        ShapePiece(run, NextByte, pieceEnd);
        NextByte = pieceEnd;
        // The next run is entered only once this one is finished; a run cut by MaxPiece goes on
        // from NextByte.
        if (NextByte == run.End && ++NextRun < Runs->size()) {
            NextByte = (*Runs)[NextRun].Begin;
        }
    }
}

void ShapedText::DropBefore(std::size_t offset)
{
    while (First < Pieces.size() && Pieces[First].End <= offset) {
        ++First;
    }
    // Moving what is kept to the front costs what is kept: done once the
    // pieces let go outweigh it, it costs little per byte shaped.
    if (First == Pieces.size() || 2 * First > Pieces.size() + 8) {
        Compact();
    }
}

// Erases what lies before piece First and shifts the rest. If the first kept piece begins at byte
// 4000 with FirstGlyph 3900 and Base is 0, 4000 entries go from the arrays by byte, 3900 glyphs
// go, and its FirstGlyph becomes 0. Piece and glyph indices taken earlier no longer hold
// afterwards.
void ShapedText::Compact()
{
    // With no piece kept, Base moves to End, where the next piece is appended.
    const std::size_t base = First < Pieces.size() ? Pieces[First].Begin : End;
    const std::size_t glyphs = First < Pieces.size() ? Pieces[First].FirstGlyph : Glyphs.size();
    Pieces.erase(Pieces.begin(), Pieces.begin() + static_cast<std::ptrdiff_t>(First));
    First = 0;
    for (Piece& piece : Pieces) {
        piece.FirstGlyph -= glyphs;
    }
    Glyphs.erase(Glyphs.begin(), Glyphs.begin() + static_cast<std::ptrdiff_t>(glyphs));
    const auto bytes = static_cast<std::ptrdiff_t>(base - Base);
    Advances.erase(Advances.begin(), Advances.begin() + bytes);
    ClusterEnds.erase(ClusterEnds.begin(), ClusterEnds.begin() + bytes);
    Base = base;
}

// Pieces lie in reading order, so their ends ascend and a binary search works. Gives EndPiece()
// when no piece held ends after the offset.
std::size_t ShapedText::PieceAfter(std::size_t offset) const
{
    const auto after = std::partition_point(Pieces.begin() + static_cast<std::ptrdiff_t>(First), Pieces.end(),
                                            [offset](const Piece& piece) { return piece.End <= offset; });
    return static_cast<std::size_t>(after - Pieces.begin());
}

// Both ends must lie in the bytes held. A cluster counts whole at its first byte, so a range
// beginning inside one leaves it out.
float ShapedText::WidthOf(std::size_t begin, std::size_t end) const
{
    float width = 0;
    for (std::size_t byte = begin; byte < end; ++byte) {
        width += Advance(byte);
    }
    return width;
}

void ShapedText::LetGoIfLarge()
{
    constexpr std::size_t Kept = 4 * MaxPiece;
    if (Advances.capacity() > Kept || Glyphs.capacity() > Kept) {
        // Swapping with an empty vector frees the storage, which clear would keep. First and Base
        // stay as they were, so Start must run before anything is read again.
        std::vector<Piece>().swap(Pieces);
        std::vector<Glyph>().swap(Glyphs);
        std::vector<float>().swap(Advances);
        std::vector<std::uint32_t>().swap(ClusterEnds);
    }
}

bool ShapedText::CutsAfterSpace(std::size_t byte) const
{
    // A space followed by a combining mark is one grapheme with it, so the space alone does not
    // allow a cut.
    return Text[byte - 1] == ' ' && Stops->Contains(byte);
}

std::size_t ShapedText::PieceEnd(std::size_t begin, std::size_t end) const
{
    if (end - begin <= MaxPiece) {
        return end;
    }
    const std::size_t limit = begin + MaxPiece;
    // The search stops above begin, so a piece is never empty and ShapeUpTo advances.
    for (std::size_t byte = limit; byte > begin; --byte) {
        if (CutsAfterSpace(byte)) {
            return byte;
        }
    }
    const std::size_t stop = Stops->Previous(limit + 1);
    if (stop != OffsetSet::None && stop > begin) {
        return stop;
    }
    return std::min(end, Stops->Next(limit));
}

// The piece's characters with up to ContextCharacters on each side; where
// the piece's own start and end among them. The arrays are sized for the
// most there can be (a character a byte) and cut to what there is.
std::pair<unsigned, unsigned> ShapedText::Decode(std::size_t begin, std::size_t end)
{
    std::size_t before = begin;
    std::size_t contextBefore = 0;
    for (; before > 0 && contextBefore < ContextCharacters; ++contextBefore) {
        before -= Utf8::DecodeBefore(Text, before).Length;
    }
    Characters.resize(contextBefore + (end - begin) + ContextCharacters);
    CharacterBytes.resize(Characters.size());
    std::size_t count = 0;
    std::size_t at = before;
    const auto append = [&] {
        const Utf8::Sequence sequence = Utf8::Decode(Text, at);
        Characters[count] = sequence.Character;
        CharacterBytes[count] = static_cast<std::uint32_t>(at);
        ++count;
        at += sequence.Length;
    };
    // Characters are appended in three stretches: context before, the piece, context after. The
    // counts between them are what HarfBuzz takes as the item's place.
    while (at < begin) {
        append();
    }
    const auto first = static_cast<unsigned>(count);
    while (at < end) {
        append();
    }
    const auto last = static_cast<unsigned>(count);
    while (at < Text.size() && count < last + ContextCharacters) {
        append();
    }
    Characters.resize(count);
    CharacterBytes.resize(count);
    return {first, last};
}

void ShapedText::ShapePiece(const TextRun& run, std::size_t begin, std::size_t end)
{
    const auto [first, last] = Decode(begin, end);
    // Clearing also resets direction, script and language, so they are set anew for each piece.
    hb_buffer_clear_contents(Buffer);
    hb_buffer_add_codepoints(Buffer, Characters.data(), static_cast<int>(Characters.size()), first,
                             static_cast<int>(last - first));
    // Odd bidi levels run right to left.
    hb_buffer_set_direction(Buffer, (run.Level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(Buffer, run.Script);
    hb_buffer_set_language(Buffer, hb_language_get_default());
    hb_shape(TextFont->Face(run.Face).HarfBuzzFont(), Buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(Buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(Buffer, nullptr);
    // Recorded before its glyphs are appended, so that Glyphs.size() is the index of its first. It
    // points into the runs, which must therefore stay in place.
    Pieces.push_back({begin, end, &run, Glyphs.size(), count});
    Advances.resize(end - Base, 0.0f);
    ClusterEnds.resize(end - Base, 0);
    ClusterStarts.clear();
    bool ascending = true;
    for (unsigned i = 0; i < count; ++i) {
        // HarfBuzz numbers clusters by index into the array it was given, context included;
        // CharacterBytes turns that into a byte of the text.
        const std::uint32_t byte = CharacterBytes[infos[i].cluster];
        const float advance = static_cast<float>(positions[i].x_advance) / 64.0f;
        Glyphs.push_back({infos[i].codepoint, byte, advance, static_cast<float>(positions[i].x_offset) / 64.0f,
                          static_cast<float>(positions[i].y_offset) / 64.0f});
        // Added, not assigned: a cluster may have several glyphs, such as a letter and its mark.
        Advances[byte - Base] += advance;
        if (ClusterStarts.empty() || ClusterStarts.back() != byte) {
            ascending = ascending && (ClusterStarts.empty() || ClusterStarts.back() < byte);
            ClusterStarts.push_back(byte);
        }
    }
    // HarfBuzz gives them in order (each once, then), or in reverse right
    // to left.
    if (!ascending) {
        std::reverse(ClusterStarts.begin(), ClusterStarts.end());
        if (!std::is_sorted(ClusterStarts.begin(), ClusterStarts.end())) {
            std::sort(ClusterStarts.begin(), ClusterStarts.end());
        }
        ClusterStarts.erase(std::unique(ClusterStarts.begin(), ClusterStarts.end()), ClusterStarts.end());
    }
    for (std::size_t i = 0; i < ClusterStarts.size(); ++i) {
        const std::size_t clusterEnd = i + 1 < ClusterStarts.size() ? ClusterStarts[i + 1] : end;
        // Bytes inside a cluster keep 0, which is how IsClusterStart tells them apart. For a
        // ligature over bytes 10 to 12, entry 10 holds 13 and the next two hold 0.
        ClusterEnds[ClusterStarts[i] - Base] = static_cast<std::uint32_t>(clusterEnd);
    }
    End = end;
}

}  // namespace mox::GUI::Implementation
