#ifndef MOX_GUI_SHAPEDTEXT_H
#define MOX_GUI_SHAPEDTEXT_H

#include <gui/Font.h>
#include <gui/OffsetSet.h>

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace mox::GUI::Implementation {

// A stretch of a paragraph in one bidi level, script and face.
struct TextRun {
    std::size_t Begin;
    std::size_t End;
    std::uint8_t Level;
    hb_script_t Script;
    std::size_t Face;
    // Whether its first character shows as an emoji.
    bool Emoji;
};

// A paragraph's runs shaped by HarfBuzz piece by piece, as far as asked:
// the glyphs, and for each byte of the text shaped the advance of the
// cluster that starts there and where that cluster ends. What lies before
// the first piece still needed is let go, so that a long paragraph is held
// a few pieces at a time; its storage is kept for the next paragraph.
//
// A piece is at most MaxPiece bytes of a run, cut after a space where there
// is one (HarfBuzz's buffer grows to what it shapes, and nothing joins
// across a space), else between graphemes; a longer grapheme stays whole.
// Each piece is shaped with the text around it as context, so joining
// across pieces and runs holds.
class ShapedText {
public:
    struct Glyph {
        std::uint32_t Index;
        std::uint32_t Cluster;
        float Advance;
        float OffsetX;
        float OffsetY;
    };
    // Its glyphs in visual order: their clusters ascend left to right and
    // descend right to left.
    struct Piece {
        std::size_t Begin;
        std::size_t End;
        const TextRun* Run;
        std::size_t FirstGlyph;
        std::size_t GlyphCount;
    };
    static constexpr std::size_t MaxPiece = 4096;

    ShapedText();
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    // The runs of a paragraph of the text, none shaped yet. The text, the
    // runs, the font and the stops (the text's grapheme boundaries) must
    // outlive the shaping.
    void Start(const Font& font, std::string_view text, const std::vector<TextRun>& runs, const OffsetSet& stops);
    // Shapes pieces until the text up to end is shaped.
    void ShapeUpTo(std::size_t end);
    std::size_t ShapedEnd() const { return End; }
    // Lets go of the pieces that end at or before the offset.
    void DropBefore(std::size_t offset);

    // The pieces held, in reading order, and their glyphs.
    std::size_t FirstPiece() const { return First; }
    std::size_t EndPiece() const { return Pieces.size(); }
    const Piece& PieceAt(std::size_t index) const { return Pieces[index]; }
    // The first piece held that ends after the offset.
    std::size_t PieceAfter(std::size_t offset) const;
    const Glyph& GlyphAt(std::size_t index) const { return Glyphs[index]; }

    // Per byte shaped: the advance of the cluster that starts there (0
    // where none does), which tabs change, and where that cluster ends.
    float Advance(std::size_t byte) const { return Advances[byte - Base]; }
    void SetAdvance(std::size_t byte, float advance) { Advances[byte - Base] = advance; }
    bool IsClusterStart(std::size_t byte) const { return ClusterEnds[byte - Base] > byte; }
    std::size_t ClusterEnd(std::size_t byte) const { return ClusterEnds[byte - Base]; }
    float WidthOf(std::size_t begin, std::size_t end) const;

    // Storage beyond this many bytes is let go when a text is done.
    void LetGoIfLarge();

private:
    std::size_t PieceEnd(std::size_t begin, std::size_t end) const;
    bool CutsAfterSpace(std::size_t byte) const;
    void ShapePiece(const TextRun& run, std::size_t begin, std::size_t end);
    std::pair<unsigned, unsigned> Decode(std::size_t begin, std::size_t end);
    void Compact();

    hb_buffer_t* Buffer;
    const Font* TextFont = nullptr;
    std::string_view Text;
    const std::vector<TextRun>* Runs = nullptr;
    const OffsetSet* Stops = nullptr;
    // The next run to shape, and where in it.
    std::size_t NextRun = 0;
    std::size_t NextByte = 0;
    std::size_t End = 0;
    std::vector<Piece> Pieces;
    std::size_t First = 0;
    std::vector<Glyph> Glyphs;
    // The bytes from Base on.
    std::size_t Base = 0;
    std::vector<float> Advances;
    std::vector<std::uint32_t> ClusterEnds;
    // A piece and its context as code points for HarfBuzz, with the byte
    // each starts at, and the cluster starts the piece's glyphs have.
    std::vector<hb_codepoint_t> Characters;
    std::vector<std::uint32_t> CharacterBytes;
    std::vector<std::uint32_t> ClusterStarts;
};

}  // namespace mox::GUI::Implementation

#endif
