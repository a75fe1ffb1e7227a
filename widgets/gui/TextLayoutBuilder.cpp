#include <gui/TextLayout.h>

#include <gui/BreakIterators.h>
#include <gui/Capacity.h>
#include <gui/FontFace.h>
#include <gui/Graphemes.h>
#include <gui/Utf8.h>

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace mox::GUI {

namespace {

// What is needed to shape and break any text, made once: HarfBuzz's advice
// is one buffer reset for every run, and opening ICU's objects costs far
// more than pointing them at a new text.
struct Tools {
    Tools()
    {
        Buffer = hb_buffer_create();
        Paragraph = ubidi_open();
        LineOrder = ubidi_open();
        if (Paragraph == nullptr || LineOrder == nullptr) {
            throw std::runtime_error("ICU cannot start");
        }
    }
    ~Tools()
    {
        ubidi_close(LineOrder);
        ubidi_close(Paragraph);
        hb_buffer_destroy(Buffer);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

    hb_buffer_t* Buffer;
    UBiDi* Paragraph;
    UBiDi* LineOrder;
    // The levels of a text of one direction, kept for the next.
    std::vector<UBiDiLevel> LeftToRight;
    UBreakIterator* LineBreaks = Implementation::LineBreaks();
};

Tools& SharedTools()
{
    static Tools tools;
    return tools;
}

// The text as UTF-16 for ICU and HarfBuzz, with the byte offset in the
// UTF-8 text of each code unit's character, and one more for the end.
struct Decoded {
    std::u16string Text;
    std::vector<std::uint32_t> ByteAt;

    void Append(char32_t character, std::uint32_t byte)
    {
        if (character < 0x10000) {
            Text.push_back(static_cast<char16_t>(character));
            ByteAt.push_back(byte);
            return;
        }
        Text.push_back(static_cast<char16_t>(U16_LEAD(character)));
        Text.push_back(static_cast<char16_t>(U16_TRAIL(character)));
        ByteAt.insert(ByteAt.end(), 2, byte);
    }
};

using Implementation::GrowCapacity;

// Into out, whose storage is reused.
void Decode(std::string_view utf8, Decoded& out)
{
    if (utf8.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a text layout holds less than 4 GiB of text");
    }
    out.Text.clear();
    out.ByteAt.clear();
    GrowCapacity(out.Text, utf8.size());
    GrowCapacity(out.ByteAt, utf8.size() + 1);
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8::Sequence sequence = Utf8::Decode(utf8, at);
        out.Append(sequence.Character, static_cast<std::uint32_t>(at));
        at += sequence.Length;
    }
    out.ByteAt.push_back(static_cast<std::uint32_t>(utf8.size()));
}

// The bidi algorithm's paragraph separators (which a line must not span)
// and the other characters that end a line.
bool IsLineSeparator(char16_t unit)
{
    const bool paragraphSeparator =
        unit == u'\n' || unit == u'\r' || (unit >= 0x1C && unit <= 0x1E) || unit == 0x85 || unit == 0x2029;
    return paragraphSeparator || unit == u'\v' || unit == u'\f' || unit == 0x2028;
}

bool IsTrailingSpace(char16_t unit)
{
    return IsLineSeparator(unit) || u_isWhitespace(unit) != 0;
}

std::uint64_t NextSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

// ICU's script of the character, without asking ICU for ASCII and for the
// blocks of CJK ideographs and Hangul syllables, which hold one script
// alone: most text is made of them.
UScriptCode ScriptOf(UChar32 character)
{
    if (character < 0x80) {
        const bool letter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
        return letter ? USCRIPT_LATIN : USCRIPT_COMMON;
    }
    if ((character >= 0x4E00 && character <= 0x9FFF) || (character >= 0x3400 && character <= 0x4DBF)) {
        return USCRIPT_HAN;
    }
    if (character >= 0xAC00 && character <= 0xD7A3) {
        return USCRIPT_HANGUL;
    }
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(character, &status);
}

// Whether the character may give a text a bidi level other than 0: a
// right-to-left letter or digit, or an explicit mark, embedding, override
// or isolate. Such characters lie in the blocks of the right-to-left
// scripts and of the bidi controls alone, where ICU tells.
constexpr UChar32 FirstRightToLeft = 0x0590;

bool MayLeaveLeftToRight(UChar32 character)
{
    const bool mayBe = (character >= FirstRightToLeft && character <= 0x08FF) ||
        (character >= 0x200F && character <= 0x206F) || (character >= 0xFB1D && character <= 0xFEFF) ||
        (character >= 0x10800 && character <= 0x10FFF) || (character >= 0x1E800 && character <= 0x1EFFF);
    if (!mayBe) {
        return false;
    }
    switch (u_charDirection(character)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

bool InheritsScript(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_INVALID_CODE;
}

hb_script_t HarfBuzzScript(UScriptCode script)
{
    return hb_script_from_string(uscript_getShortName(script), -1);
}

}  // namespace

// Builds a layout in the order of its steps: decode, itemise, shape, find
// the caret stops, break the lines, place each line's glyphs in visual order.
class TextLayoutBuilder {
public:
    TextLayoutBuilder(TextLayout& layout, std::string_view utf8)
        : Out(layout),
          Tool(SharedTools()),
          Work(SharedWork()),
          Text(Work.Text),
          Runs(Work.Runs),
          Shaped(Work.Shaped),
          UnitAdvance(Work.UnitAdvance),
          ClusterEnd(Work.ClusterEnd),
          ClusterStarts(Work.ClusterStarts),
          IsStop(Work.IsStop)
    {
        Decode(utf8, Text);
        Runs.clear();
        Shaped.clear();
    }
    ~TextLayoutBuilder() { Work.LetGoIfLarge(); }
    TextLayoutBuilder(const TextLayoutBuilder&) = delete;
    TextLayoutBuilder& operator=(const TextLayoutBuilder&) = delete;

    void Build()
    {
        Out.TextSize = Text.ByteAt.back();
        GrowCapacity(Shaped, Size());
        GrowCapacity(Out.Placed, Size());
        GrowCapacity(Out.Boxes, Size());
        GrowCapacity(Out.LogicalBoxes, Size());
        GrowCapacity(Out.CaretStops, Size() + 1);
        Itemise();
        FindCaretStops();
        Shape();
        HasTabs = std::find(Text.Text.begin(), Text.Text.end(), u'\t') != Text.Text.end();
        BreakLines();
    }

private:
    // A logical run of one direction, script and face.
    struct Run {
        std::size_t Begin;
        std::size_t End;
        UBiDiLevel Level;
        UScriptCode Script;
        std::size_t Face;
        // Whether its first character shows as an emoji.
        bool Emoji;
        std::size_t FirstGlyph = 0;
        std::size_t GlyphCount = 0;
    };
    // A glyph as HarfBuzz gave it, its cluster in code units.
    struct ShapedGlyph {
        unsigned Glyph;
        std::size_t Unit;
        float Advance;
        float OffsetX;
        float OffsetY;
    };

    std::size_t Size() const { return Text.Text.size(); }
    const UChar* Units() const { return Text.Text.data(); }
    int32_t Length() const { return static_cast<int32_t>(Size()); }

    void Check(UErrorCode status) const
    {
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("ICU failed to lay out a text: ") + u_errorName(status));
        }
    }

    // Runs break where the bidi level, the script or the face changes. A
    // character of no script of its own (spaces, punctuation, combining
    // marks) takes its neighbours' script, and their face (FaceOf).
    void Itemise()
    {
        const UBiDiLevel* levels = Levels();
        UScriptCode script = FirstScript();
        std::size_t unit = 0;
        while (unit < Size()) {
            const std::size_t begin = unit;
            UChar32 character = 0;
            U16_NEXT(Units(), unit, Size(), character);
            const UScriptCode own = ScriptOf(character);
            const bool inherits = InheritsScript(own);
            if (!inherits) {
                script = own;
            }
            const bool emoji = ShownAsEmoji(character, unit);
            const std::size_t face = FaceOf(character, emoji, inherits);
            if (Runs.empty() || Runs.back().Level != levels[begin] || Runs.back().Script != script ||
                Runs.back().Face != face) {
                Runs.push_back({begin, unit, levels[begin], script, face, emoji});
            } else {
                Runs.back().End = unit;
            }
        }
    }

    // Each code unit's bidi level, from ICU's bidi algorithm, unless no
    // character can leave level 0: then ICU is not asked at all.
    const UBiDiLevel* Levels()
    {
        OneDirection = true;
        for (std::size_t unit = 0; unit < Size() && OneDirection; ++unit) {
            UChar32 character = Text.Text[unit];
            if (character < FirstRightToLeft) {
                continue;
            }
            if (U16_IS_LEAD(character) && unit + 1 < Size() && U16_IS_TRAIL(Text.Text[unit + 1])) {
                character = U16_GET_SUPPLEMENTARY(character, Text.Text[unit + 1]);
                ++unit;
            }
            OneDirection = !MayLeaveLeftToRight(character);
        }
        if (OneDirection) {
            GrowCapacity(Tool.LeftToRight, Size());
            Tool.LeftToRight.assign(Size(), 0);
            return Tool.LeftToRight.data();
        }
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setPara(Tool.Paragraph, Units(), Length(), UBIDI_DEFAULT_LTR, nullptr, &status);
        Check(status);
        const UBiDiLevel* levels = Size() == 0 ? nullptr : ubidi_getLevels(Tool.Paragraph, &status);
        Check(status);
        return levels;
    }

    // A character of no script of its own stays on the face of the run
    // before it when that face has it, so that a word shapes as one run;
    // a joiner or a variation selector stays there whatever (HarfBuzz hides
    // it where the face lacks it). After an emoji only what joins its
    // sequence stays: a space or a comma is text again, as Pango has it.
    std::size_t FaceOf(UChar32 character, bool emoji, bool inherits) const
    {
        const Font& font = Out.LayoutFontHandle;
        const auto wanted = static_cast<char32_t>(character);
        const std::size_t face = emoji ? font.EmojiFaceFor(wanted) : font.FaceFor(wanted);
        if (Runs.empty() || !inherits || emoji || face == Runs.back().Face) {
            return face;
        }
        const Run& last = Runs.back();
        if (u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0) {
            return last.Face;
        }
        const bool joins = !last.Emoji || (U_GET_GC_MASK(character) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
        return joins && font.Face(last.Face).HasCharacter(character) ? last.Face : face;
    }

    // As Unicode's default presentation has it, or the variation selector
    // after it asks (UTS #51): an emoji face shows it, in colour, as Pango
    // does even where the text's own face has a plain glyph for it.
    bool ShownAsEmoji(UChar32 character, std::size_t next) const
    {
        constexpr char16_t TextStyle = 0xFE0E;
        constexpr char16_t EmojiStyle = 0xFE0F;
        const char16_t following = next < Size() ? Text.Text[next] : 0;
        if (following == EmojiStyle) {
            return u_hasBinaryProperty(character, UCHAR_EMOJI) != 0;
        }
        // Emoji by default lie in U+231A to U+2B55 and from U+1F000 on: the
        // rest, CJK above all, need not ask ICU.
        const bool mayBe = (character >= 0x231A && character <= 0x2B55) || character >= 0x1F000;
        return mayBe && following != TextStyle && u_hasBinaryProperty(character, UCHAR_EMOJI_PRESENTATION) != 0;
    }

    // The script of the text's first character that has one, so that a
    // leading space or digit shapes with the words after it.
    UScriptCode FirstScript() const
    {
        std::size_t unit = 0;
        while (unit < Size()) {
            UChar32 character = 0;
            U16_NEXT(Units(), unit, Size(), character);
            const UScriptCode script = ScriptOf(character);
            if (!InheritsScript(script)) {
                return script;
            }
        }
        return USCRIPT_COMMON;
    }

    void Shape()
    {
        GrowCapacity(UnitAdvance, Size() + 1);
        GrowCapacity(ClusterEnd, Size() + 1);
        UnitAdvance.assign(Size() + 1, 0.0f);
        ClusterEnd.assign(Size() + 1, 0);
        for (Run& run : Runs) {
            ShapeRun(run);
        }
    }

    void ShapeRun(Run& run)
    {
        run.FirstGlyph = Shaped.size();
        if ((run.Level & 1) == 0) {
            for (std::size_t begin = run.Begin; begin < run.End;) {
                const std::size_t end = PieceEnd(begin, run.End);
                ShapePiece(run, begin, end);
                begin = end;
            }
        } else {
            // Right to left, the glyphs of the later pieces come first.
            for (std::size_t end = run.End; end > run.Begin;) {
                const std::size_t begin = PieceBegin(run.Begin, end);
                ShapePiece(run, begin, end);
                end = begin;
            }
        }
        run.GlyphCount = Shaped.size() - run.FirstGlyph;
    }

    // A long run is shaped in pieces of at most MaxPiece units, cut after a
    // space where there is one (HarfBuzz's buffer grows to what it shapes,
    // and nothing joins across a space), else between graphemes. A
    // grapheme longer than that stays whole.
    static constexpr std::size_t MaxPiece = 4096;

    bool CutsAfterSpace(std::size_t unit) const { return Text.Text[unit - 1] == u' ' && IsStop[unit]; }

    std::size_t PieceEnd(std::size_t begin, std::size_t end) const
    {
        if (end - begin <= MaxPiece) {
            return end;
        }
        const std::size_t limit = begin + MaxPiece;
        for (std::size_t unit = limit; unit > begin; --unit) {
            if (CutsAfterSpace(unit)) {
                return unit;
            }
        }
        for (std::size_t unit = limit; unit > begin; --unit) {
            if (IsStop[unit]) {
                return unit;
            }
        }
        std::size_t unit = limit;
        while (unit < end && !IsStop[unit]) {
            ++unit;
        }
        return unit;
    }

    std::size_t PieceBegin(std::size_t begin, std::size_t end) const
    {
        if (end - begin <= MaxPiece) {
            return begin;
        }
        const std::size_t limit = end - MaxPiece;
        for (std::size_t unit = limit; unit < end; ++unit) {
            if (CutsAfterSpace(unit)) {
                return unit;
            }
        }
        for (std::size_t unit = limit; unit < end; ++unit) {
            if (IsStop[unit]) {
                return unit;
            }
        }
        std::size_t unit = limit;
        while (unit > begin && !IsStop[unit]) {
            --unit;
        }
        return unit;
    }

    // Shaped with the whole text as context, so joining across runs and
    // pieces holds.
    void ShapePiece(const Run& run, std::size_t begin, std::size_t end)
    {
        hb_buffer_t* buffer = Tool.Buffer;
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(Units()), Length(), static_cast<unsigned>(begin),
                            static_cast<int>(end - begin));
        hb_buffer_set_direction(buffer, (run.Level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HarfBuzzScript(run.Script));
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_shape(Out.LayoutFontHandle.Face(run.Face).HarfBuzzFont(), buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        std::vector<std::size_t>& starts = ClusterStarts;
        starts.clear();
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t unit = infos[i].cluster;
            const float advance = static_cast<float>(positions[i].x_advance) / 64.0f;
            Shaped.push_back({infos[i].codepoint, unit, advance, static_cast<float>(positions[i].x_offset) / 64.0f,
                              static_cast<float>(positions[i].y_offset) / 64.0f});
            UnitAdvance[unit] += advance;
            if (starts.empty() || starts.back() != unit) {
                starts.push_back(unit);
            }
        }
        // HarfBuzz gives them in order, or in reverse right to left.
        if (!std::is_sorted(starts.begin(), starts.end())) {
            std::reverse(starts.begin(), starts.end());
        }
        if (!std::is_sorted(starts.begin(), starts.end())) {
            std::sort(starts.begin(), starts.end());
        }
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            ClusterEnd[starts[i]] = i + 1 < starts.size() ? starts[i + 1] : end;
        }
    }

    bool IsClusterStart(std::size_t unit) const { return unit == Size() || ClusterEnd[unit] > unit; }

    // The grapheme boundaries, inside clusters too.
    void FindCaretStops()
    {
        Implementation::FindGraphemeBoundaries(Units(), Size(), IsStop);
        for (std::size_t unit = 0; unit <= Size(); ++unit) {
            if (IsStop[unit]) {
                Out.CaretStops.push_back(Text.ByteAt[unit]);
            }
        }
    }

    float WidthOf(std::size_t begin, std::size_t end) const
    {
        float width = 0;
        for (std::size_t unit = begin; unit < end; ++unit) {
            width += UnitAdvance[unit];
        }
        return width;
    }

    std::size_t VisibleEnd(std::size_t begin, std::size_t end) const
    {
        while (end > begin && IsTrailingSpace(Text.Text[end - 1])) {
            --end;
        }
        return end;
    }

    std::size_t SeparatorStart(std::size_t begin, std::size_t end) const
    {
        while (end > begin && IsLineSeparator(Text.Text[end - 1])) {
            --end;
        }
        return end;
    }

    std::size_t PreviousStop(std::size_t unit) const
    {
        while (unit > 0 && !IsStop[--unit]) {}
        return unit;
    }

    // Paragraph by paragraph, so that no line spans two; with no limit,
    // lines end only after their separators.
    void BreakLines()
    {
        if (std::isinf(Out.Limit) && Out.Limit > 0) {
            BreakAtSeparators();
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(Tool.LineBreaks, Units(), Length(), &status);
        Check(status);
        for (std::size_t begin = 0; begin < Size();) {
            const std::size_t end = ParagraphEnd(begin);
            WrapParagraph(begin, end);
            begin = end;
        }
        if (Size() == 0 || IsLineSeparator(Text.Text.back())) {
            PlaceLine(Size(), Size(), true);
        }
    }

    // After the separator (CR LF being one) of the paragraph that starts at
    // begin, or the text's end.
    std::size_t ParagraphEnd(std::size_t begin) const
    {
        for (std::size_t unit = begin; unit < Size(); ++unit) {
            if (IsLineSeparator(Text.Text[unit]) && !IsCrBeforeLf(unit)) {
                return unit + 1;
            }
        }
        return Size();
    }

    // Greedy: each segment between two break opportunities goes on the line
    // when its visible part fits, or starts the next line.
    void WrapParagraph(std::size_t begin, std::size_t end)
    {
        const float limit = Out.Limit;
        std::size_t lineBegin = begin;
        float lineWidth = 0;
        for (std::size_t segmentBegin = begin; segmentBegin < end;) {
            const std::size_t segmentEnd = NextBreak(segmentBegin, end);
            const std::size_t visibleEnd = VisibleEnd(segmentBegin, segmentEnd);
            PlaceTabs(segmentBegin, segmentEnd, lineWidth);
            float visible = WidthOf(segmentBegin, visibleEnd);
            if (lineBegin < segmentBegin && lineWidth + visible > limit) {
                PlaceLine(lineBegin, segmentBegin, false);
                lineBegin = segmentBegin;
                lineWidth = 0;
                PlaceTabs(segmentBegin, segmentEnd, 0);
                visible = WidthOf(segmentBegin, visibleEnd);
            }
            if (lineBegin == segmentBegin && visible > limit) {
                lineBegin = BreakLongWord(segmentBegin, visibleEnd);
                PlaceTabs(lineBegin, segmentEnd, 0);
                lineWidth = WidthOf(lineBegin, segmentEnd);
            } else {
                lineWidth += WidthOf(segmentBegin, segmentEnd);
            }
            segmentBegin = segmentEnd;
        }
        PlaceLine(lineBegin, end, true);
    }

    // Gives each tab from begin to end the advance to the next tab stop, a
    // stop every eight spaces of the font's own face, for a text from begin
    // on that starts at x on its line. As in Pango, x goes in reading
    // order, also in a right-to-left paragraph.
    void PlaceTabs(std::size_t begin, std::size_t end, float x)
    {
        if (!HasTabs) {
            return;
        }
        for (std::size_t unit = begin; unit < end; ++unit) {
            if (Text.Text[unit] == u'\t') {
                const float stop = TabStop();
                UnitAdvance[unit] = (std::floor(x / stop) + 1) * stop - x;
            }
            x += UnitAdvance[unit];
        }
    }

    float TabStop()
    {
        if (TabDistance == 0) {
            constexpr float TabSpaces = 8;
            hb_font_t* font = Out.LayoutFontHandle.Face(0).HarfBuzzFont();
            hb_codepoint_t space = 0;
            hb_font_get_nominal_glyph(font, ' ', &space);
            const float advance = static_cast<float>(hb_font_get_glyph_h_advance(font, space)) / 64.0f;
            TabDistance = TabSpaces * (advance > 0 ? advance : Out.LayoutFontHandle.LineHeight() / 4);
        }
        return TabDistance;
    }

    // ICU's next break opportunity after the unit that is also a caret stop
    // (ICU allows some inside a grapheme, such as before an emoji
    // modifier after a letter), or end.
    std::size_t NextBreak(std::size_t unit, std::size_t end) const
    {
        UBreakIterator* breaks = Tool.LineBreaks;
        int32_t at = ubrk_current(breaks) == static_cast<int32_t>(unit)
            ? ubrk_next(breaks)
            : ubrk_following(breaks, static_cast<int32_t>(unit));
        while (at != UBRK_DONE && static_cast<std::size_t>(at) < end && !IsStop[static_cast<std::size_t>(at)]) {
            at = ubrk_next(breaks);
        }
        return at == UBRK_DONE ? end : std::min(end, static_cast<std::size_t>(at));
    }

    void BreakAtSeparators()
    {
        std::size_t lineBegin = 0;
        for (std::size_t unit = 0; unit < Size(); ++unit) {
            if (IsLineSeparator(Text.Text[unit]) && !IsCrBeforeLf(unit)) {
                PlaceTabs(lineBegin, unit + 1, 0);
                PlaceLine(lineBegin, unit + 1, true);
                lineBegin = unit + 1;
            }
        }
        PlaceTabs(lineBegin, Size(), 0);
        PlaceLine(lineBegin, Size(), true);
    }

    bool IsCrBeforeLf(std::size_t unit) const
    {
        return Text.Text[unit] == u'\r' && unit + 1 < Size() && Text.Text[unit + 1] == u'\n';
    }

    // Places lines of as many graphemes as fit, at least one each, and
    // returns where the last, unfinished piece begins.
    std::size_t BreakLongWord(std::size_t begin, std::size_t end)
    {
        std::size_t pieceBegin = begin;
        std::size_t lastStop = begin;
        // From pieceBegin to lastStop.
        float pieceWidth = 0;
        for (std::size_t unit = begin + 1; unit <= end; ++unit) {
            if (!IsStop[unit]) {
                continue;
            }
            // A tab's advance depends on where the grapheme stands on its
            // piece, which a break before it changes.
            PlaceTabs(lastStop, unit, pieceWidth);
            float grapheme = WidthOf(lastStop, unit);
            if (lastStop > pieceBegin && pieceWidth + grapheme > Out.Limit) {
                PlaceLine(pieceBegin, lastStop, false);
                pieceBegin = lastStop;
                pieceWidth = 0;
                PlaceTabs(lastStop, unit, 0);
                grapheme = WidthOf(lastStop, unit);
            }
            pieceWidth += grapheme;
            lastStop = unit;
        }
        return pieceBegin;
    }

    // The line's visible text in visual order, run by run as ICU orders
    // them, from x = 0; its trailing spaces after it in the paragraph's
    // direction, as boxes with no glyph; its separator nowhere. Where a
    // point finds no stop beyond: up to the separator or the text's end
    // when the line ends its paragraph; else before its spaces, or before
    // the break inside a word.
    void PlaceLine(std::size_t begin, std::size_t end, bool endsParagraph)
    {
        const std::size_t spacesEnd = SeparatorStart(begin, end);
        const std::size_t visibleEnd = VisibleEnd(begin, spacesEnd);
        const bool rightToLeft = ParagraphIsRightToLeft(begin);
        const LineMetrics metrics = MetricsOf(begin, visibleEnd);
        TextLayout::Line line{Text.ByteAt[begin], Text.ByteAt[end], NextTop(), 0, Out.Placed.size(), 0,
                              rightToLeft,        metrics.Height};
        const std::size_t lastUnit = endsParagraph ? spacesEnd
            : visibleEnd < end                     ? visibleEnd
            : visibleEnd > begin                   ? PreviousStop(visibleEnd)
                                                   : begin;
        const float spaces = WidthOf(visibleEnd, spacesEnd);
        Out.Edges.push_back({Out.Boxes.size(), Text.ByteAt[visibleEnd], Text.ByteAt[lastUnit], 0, 0});
        Baseline = line.Top + metrics.Ascent;
        if (rightToLeft) {
            Pen = -spaces;
            PlaceSpaces(visibleEnd, spacesEnd, true);
        }
        Pen = 0;
        PlaceVisibleText(begin, visibleEnd);
        line.Width = Pen;
        if (!rightToLeft) {
            PlaceSpaces(visibleEnd, spacesEnd, false);
        }
        line.GlyphCount = Out.Placed.size() - line.FirstGlyph;
        Out.Edges.back().Left = rightToLeft ? -spaces : 0;
        Out.Edges.back().Right = rightToLeft ? line.Width : Pen;
        Out.WidestLine = std::max(Out.WidestLine, line.Width);
        Out.LineList.push_back(line);
        IndexBoxes(Out.Edges.back().FirstBox);
    }

    struct LineMetrics {
        float Ascent;
        float Height;
    };

    // As Pango has it: a line is as tall as the tallest of the faces its
    // text uses (the font's own always), in whole pixels, and its baseline
    // lies below the highest of their ascents.
    LineMetrics MetricsOf(std::size_t begin, std::size_t end) const
    {
        const Font& font = Out.LayoutFontHandle;
        float ascent = font.Ascent();
        float height = font.LineHeight();
        const auto first = std::upper_bound(Runs.begin(), Runs.end(), begin,
                                            [](std::size_t unit, const Run& run) { return unit < run.End; });
        for (auto run = first; run != Runs.end() && run->Begin < end; ++run) {
            if (run->Face != 0) {
                const Implementation::FontFace& face = font.Face(run->Face);
                ascent = std::max(ascent, face.Ascent());
                height = std::max(height, std::ceil(face.LineHeight()));
            }
        }
        return {ascent, height};
    }

    float NextTop() const { return Out.LineList.empty() ? 0 : Out.LineList.back().Top + Out.LineList.back().Height; }

    // The line's boxes from first on, by the text they show.
    void IndexBoxes(std::size_t first)
    {
        std::vector<TextLayout::Index>& order = Out.LogicalBoxes;
        const auto lineStart = static_cast<std::ptrdiff_t>(order.size());
        for (std::size_t box = first; box < Out.Boxes.size(); ++box) {
            order.push_back(static_cast<TextLayout::Index>(box));
        }
        const std::vector<TextLayout::ClusterBox>& boxes = Out.Boxes;
        const auto byText = [&boxes](std::size_t a, std::size_t b) { return boxes[a].Begin < boxes[b].Begin; };
        if (!std::is_sorted(order.begin() + lineStart, order.end(), byText)) {
            std::sort(order.begin() + lineStart, order.end(), byText);
        }
    }

    void PlaceVisibleText(std::size_t begin, std::size_t end)
    {
        if (end == begin) {
            return;
        }
        if (OneDirection || ubidi_getDirection(Tool.Paragraph) == UBIDI_LTR) {
            PlaceVisualRun(begin, end, 0);
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setLine(Tool.Paragraph, static_cast<int32_t>(begin), static_cast<int32_t>(end), Tool.LineOrder, &status);
        Check(status);
        const int32_t runs = ubidi_countRuns(Tool.LineOrder, &status);
        Check(status);
        for (int32_t i = 0; i < runs; ++i) {
            int32_t start = 0;
            int32_t length = 0;
            ubidi_getVisualRun(Tool.LineOrder, i, &start, &length);
            PlaceVisualRun(begin + static_cast<std::size_t>(start), begin + static_cast<std::size_t>(start + length),
                           ubidi_getLevelAt(Tool.LineOrder, start));
        }
    }

    // A box of no glyph for each cluster of trailing spaces, from the pen on
    // in visual order: in logical order left to right, in reverse right to
    // left.
    void PlaceSpaces(std::size_t begin, std::size_t end, bool rightToLeft)
    {
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t unit = rightToLeft ? end - 1 - (i - begin) : i;
            if (!IsClusterStart(unit)) {
                continue;
            }
            const float advance = UnitAdvance[unit];
            const std::size_t clusterEnd = std::min(ClusterEnd[unit], end);
            Out.Boxes.push_back({Text.ByteAt[unit], Text.ByteAt[clusterEnd], Pen, Pen + advance,
                                 static_cast<TextLayout::Index>(Out.Placed.size()), 0,
                                 static_cast<std::uint8_t>(rightToLeft ? 1 : 0)});
            Pen += advance;
        }
    }

    // Lines come in order, so the paragraph of each is found walking on
    // from the last one's.
    bool ParagraphIsRightToLeft(std::size_t unit)
    {
        if (Size() == 0 || OneDirection) {
            return false;
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t limit = 0;
        UBiDiLevel level = 0;
        const auto at = static_cast<int32_t>(std::min(unit, Size() - 1));
        for (;; ++ParagraphIndex) {
            ubidi_getParagraphByIndex(Tool.Paragraph, ParagraphIndex, nullptr, &limit, &level, &status);
            Check(status);
            if (at < limit) {
                return (level & 1) != 0;
            }
        }
    }

    // Left to right, the shaped runs of the range go in logical order; right
    // to left, in reverse, each run's glyphs already in visual order. The
    // runs and glyphs are found by binary search, so that a line costs what
    // it holds, not what the text holds.
    void PlaceVisualRun(std::size_t begin, std::size_t end, unsigned level)
    {
        const bool rightToLeft = (level & 1) != 0;
        const auto first = std::upper_bound(Runs.begin(), Runs.end(), begin,
                                            [](std::size_t unit, const Run& run) { return unit < run.End; });
        const auto last =
            std::lower_bound(first, Runs.end(), end, [](const Run& run, std::size_t unit) { return run.Begin < unit; });
        if (rightToLeft) {
            for (auto run = last; run != first;) {
                --run;
                PlaceRunGlyphs(*run, begin, end, level);
            }
        } else {
            for (auto run = first; run != last; ++run) {
                PlaceRunGlyphs(*run, begin, end, level);
            }
        }
    }

    // The glyphs of the run whose text lies from begin to end. HarfBuzz
    // keeps a run's clusters monotonic: ascending left to right, descending
    // right to left.
    void PlaceRunGlyphs(const Run& run, std::size_t begin, std::size_t end, unsigned level)
    {
        const auto glyphs = Shaped.begin() + static_cast<std::ptrdiff_t>(run.FirstGlyph);
        const auto glyphsEnd = glyphs + static_cast<std::ptrdiff_t>(run.GlyphCount);
        const auto before = [](std::size_t unit) { return [unit](const ShapedGlyph& g) { return g.Unit < unit; }; };
        const auto after = [](std::size_t unit) { return [unit](const ShapedGlyph& g) { return g.Unit >= unit; }; };
        const bool descending = (run.Level & 1) != 0;
        const auto from = descending ? std::partition_point(glyphs, glyphsEnd, after(end))
                                     : std::partition_point(glyphs, glyphsEnd, before(begin));
        const auto to = descending ? std::partition_point(from, glyphsEnd, after(begin))
                                   : std::partition_point(from, glyphsEnd, before(end));
        for (auto glyph = from; glyph != to; ++glyph) {
            PlaceGlyph(*glyph, run, level);
        }
    }

    // A tab shows as a space as wide as PlaceTabs made it.
    void PlaceGlyph(ShapedGlyph glyph, const Run& run, unsigned level)
    {
        if (HasTabs && Text.Text[glyph.Unit] == u'\t') {
            hb_codepoint_t space = 0;
            hb_font_get_nominal_glyph(Out.LayoutFontHandle.Face(run.Face).HarfBuzzFont(), ' ', &space);
            glyph = {static_cast<unsigned>(space), glyph.Unit, UnitAdvance[glyph.Unit], 0, 0};
        }
        const TextLayout::Index cluster = Text.ByteAt[glyph.Unit];
        std::vector<TextLayout::ClusterBox>& boxes = Out.Boxes;
        const bool continues = boxes.size() > Out.Edges.back().FirstBox && boxes.back().Begin == cluster;
        if (continues) {
            boxes.back().Right = Pen + glyph.Advance;
            ++boxes.back().GlyphCount;
        } else {
            boxes.push_back({cluster, Text.ByteAt[ClusterEnd[glyph.Unit]], Pen, Pen + glyph.Advance,
                             static_cast<TextLayout::Index>(Out.Placed.size()), 1, static_cast<std::uint8_t>(level)});
        }
        Out.Placed.push_back({glyph.Glyph, run.Face, Pen + glyph.OffsetX, Baseline - glyph.OffsetY, cluster});
        Pen += glyph.Advance;
    }

    // What a build works in, kept from one build to the next so that a
    // layout allocates little but what it keeps; let go after a large text.
    struct Scratch {
        Decoded Text;
        std::vector<Run> Runs;
        std::vector<ShapedGlyph> Shaped;
        std::vector<float> UnitAdvance;
        std::vector<std::size_t> ClusterEnd;
        std::vector<std::size_t> ClusterStarts;
        std::vector<bool> IsStop;

        void LetGoIfLarge()
        {
            constexpr std::size_t Kept = 4096;
            if (Text.Text.capacity() > Kept) {
                *this = Scratch();
            }
        }
    };
    static Scratch& SharedWork()
    {
        static Scratch scratch;
        return scratch;
    }

    TextLayout& Out;
    Tools& Tool;
    Scratch& Work;
    Decoded& Text;
    std::vector<Run>& Runs;
    std::vector<ShapedGlyph>& Shaped;
    // Per code unit: the advance of the cluster that starts there, and where
    // that cluster ends (0 where none starts).
    std::vector<float>& UnitAdvance;
    std::vector<std::size_t>& ClusterEnd;
    std::vector<std::size_t>& ClusterStarts;
    std::vector<bool>& IsStop;
    float Pen = 0;
    // Whether the text holds a tab, and the distance between tab stops.
    bool HasTabs = false;
    float TabDistance = 0;
    float Baseline = 0;
    // The paragraph of the last line placed.
    int32_t ParagraphIndex = 0;
    // Whether every unit is at level 0, so that ICU's bidi was not run.
    bool OneDirection = false;
};

TextLayout::TextLayout(const Font& font, std::string_view utf8, float maxWidth)
    : LayoutFontHandle(font),
      Limit(maxWidth),
      Serial(NextSerial())
{
    TextLayoutBuilder(*this, utf8).Build();
}

void TextLayout::SetText(std::string_view utf8)
{
    Serial = NextSerial();
    Clear();
    try {
        TextLayoutBuilder(*this, utf8).Build();
    } catch (...) {
        Clear();
        TextLayoutBuilder(*this, {}).Build();
        throw;
    }
}

}  // namespace mox::GUI
