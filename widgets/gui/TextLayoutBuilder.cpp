#include <gui/TextLayout.h>

#include <gui/BreakIterators.h>
#include <gui/Capacity.h>
#include <gui/FontFace.h>
#include <gui/Graphemes.h>
#include <gui/ShapedText.h>
#include <gui/Utf8.h>

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace mox::GUI {

namespace {

using Implementation::GrowCapacity;
using Implementation::ShapedText;
using Implementation::TextRun;

// The bidi algorithm's paragraph separators, which start a paragraph of
// their own direction.
bool IsParagraphSeparator(char32_t character)
{
    return character == '\n' || character == '\r' || (character >= 0x1C && character <= 0x1E) || character == 0x85 ||
        character == 0x2029;
}

// The paragraph separators (which a line must not span) and the other
// characters that end a line.
bool IsLineSeparator(char32_t character)
{
    return IsParagraphSeparator(character) || character == '\v' || character == '\f' || character == 0x2028;
}

bool IsTrailingSpace(char32_t character)
{
    return IsLineSeparator(character) || u_isWhitespace(static_cast<UChar32>(character)) != 0;
}

std::uint64_t NextSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

// ICU's script of the character, without asking ICU for ASCII and for the
// blocks of CJK ideographs and Hangul syllables, which hold one script
// alone: most text is made of them.
UScriptCode ScriptOf(char32_t character)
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
    return uscript_getScript(static_cast<UChar32>(character), &status);
}

// Whether the character may give a text a bidi level other than 0: a
// right-to-left letter or digit, or an explicit mark, embedding, override
// or isolate. Such characters lie in the blocks of the right-to-left
// scripts and of the bidi controls alone, where ICU tells.
constexpr char32_t FirstRightToLeft = 0x0590;

bool MayLeaveLeftToRight(char32_t character)
{
    const bool mayBe = (character >= FirstRightToLeft && character <= 0x08FF) ||
        (character >= 0x200F && character <= 0x206F) || (character >= 0xFB1D && character <= 0xFEFF) ||
        (character >= 0x10800 && character <= 0x10FFF) || (character >= 0x1E800 && character <= 0x1EFFF);
    if (!mayBe) {
        return false;
    }
    switch (u_charDirection(static_cast<UChar32>(character))) {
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

// Eight bytes of the text at a time, for the scans that look at every
// byte: which of them are below 0x20 or equal to a byte, each flagged in
// its high bit. The flag of a byte after one flagged may be wrong (a
// borrow), so a word flagged is looked at byte by byte.
constexpr std::uint64_t EveryByte = 0x0101010101010101U;
constexpr std::uint64_t HighBits = 0x8080808080808080U;

std::uint64_t WordAt(std::string_view text, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

std::uint64_t BelowSpace(std::uint64_t word)
{
    return (word - 0x20 * EveryByte) & ~word & HighBits;
}

std::uint64_t Equal(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t difference = word ^ (byte * EveryByte);
    return (difference - EveryByte) & ~difference & HighBits;
}

// Every paragraph or line separator starts with a control, or with C2
// (U+0085) or E2 (U+2028, U+2029); C2 and E2 start a character wherever
// they stand.
bool MayStartSeparator(unsigned char byte)
{
    return byte < 0x20 || byte == 0xC2 || byte == 0xE2;
}

// The first byte from begin on, before end, that may start a separator;
// end if none does.
std::size_t NextSeparatorCandidate(std::string_view text, std::size_t begin, std::size_t end)
{
    std::size_t at = begin;
    for (; at + sizeof(std::uint64_t) <= end; at += sizeof(std::uint64_t)) {
        const std::uint64_t word = WordAt(text, at);
        if ((BelowSpace(word) | Equal(word, 0xC2) | Equal(word, 0xE2)) != 0) {
            break;
        }
    }
    for (; at < end; ++at) {
        if (MayStartSeparator(static_cast<unsigned char>(text[at]))) {
            return at;
        }
    }
    return end;
}

bool InheritsScript(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_INVALID_CODE;
}

// What is needed to order and break any text, made once: opening ICU's
// objects costs far more than pointing them at a new text.
struct Tools {
    Tools()
    {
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
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

    UBiDi* Paragraph;
    UBiDi* LineOrder;
    UBreakIterator* LineBreaks = Implementation::LineBreaks();
};

Tools& SharedTools()
{
    static Tools tools;
    return tools;
}

// What a build works in, kept from one build to the next so that a layout
// allocates little but what it keeps; let go after a large text.
struct Scratch {
    std::vector<TextRun> Runs;
    ShapedText Shaped;
    // A paragraph that needs the bidi algorithm, as UTF-16 for ICU, with
    // the byte each code unit's character starts at, and one more for its
    // end.
    std::u16string Units;
    std::vector<std::uint32_t> UnitBytes;

    void LetGoIfLarge()
    {
        constexpr std::size_t Kept = 4096;
        Shaped.LetGoIfLarge();
        if (Units.capacity() > Kept || Runs.capacity() > Kept) {
            std::u16string().swap(Units);
            std::vector<std::uint32_t>().swap(UnitBytes);
            std::vector<TextRun>().swap(Runs);
        }
    }
};

Scratch& SharedScratch()
{
    static Scratch scratch;
    return scratch;
}

// ICU reads a UTF-8 text in place for its line breaks, and gives byte
// offsets; the iterator lets go of the text when the build is done.
class LineBreakText {
public:
    LineBreakText(UBreakIterator* breaks, std::string_view text) : Breaks(breaks)
    {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&Text, text.data(), static_cast<int64_t>(text.size()), &status);
        ubrk_setUText(Breaks, &Text, &status);
        if (U_FAILURE(status)) {
            utext_close(&Text);
            throw std::runtime_error(std::string("ICU failed to lay out a text: ") + u_errorName(status));
        }
    }
    ~LineBreakText()
    {
        static const UChar nothing = 0;
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(Breaks, &nothing, 0, &status);
        utext_close(&Text);
    }
    LineBreakText(const LineBreakText&) = delete;
    LineBreakText& operator=(const LineBreakText&) = delete;

private:
    UBreakIterator* Breaks;
    UText Text = UTEXT_INITIALIZER;
};

}  // namespace

// Builds a layout paragraph by paragraph: find the caret stops of the
// whole text; then for each paragraph its bidi levels (only where it may
// hold right-to-left text), its runs of one level, script and face, and its
// lines, shaped piece by piece as far as each line asks and placed in
// visual order. A paragraph of one direction is placed as it is shaped, so
// a long line is held a few pieces at a time.
class TextLayoutBuilder {
public:
    TextLayoutBuilder(TextLayout& layout, std::string_view utf8)
        : Out(layout),
          Text(utf8),
          Tool(SharedTools()),
          Work(SharedScratch()),
          Runs(Work.Runs),
          Shaped(Work.Shaped)
    {
        if (utf8.size() >= std::numeric_limits<TextLayout::Index>::max()) {
            throw std::length_error("a text layout holds less than 4 GiB of text");
        }
    }
    ~TextLayoutBuilder() { Work.LetGoIfLarge(); }
    TextLayoutBuilder(const TextLayoutBuilder&) = delete;
    TextLayoutBuilder& operator=(const TextLayoutBuilder&) = delete;

    void Build()
    {
        Out.TextSize = Text.size();
        Implementation::FindGraphemeBoundaries(Text, Out.CaretStops);
        GrowCapacity(Out.Stored, CharacterCount());
        HasTabs = Text.find('\t') != std::string_view::npos;
        SetScript(FirstScript());
        Runs.clear();
        Shaped.Start(Out.LayoutFontHandle, Text, Runs, Out.CaretStops);
        std::optional<LineBreakText> breaks;
        if (!Unlimited()) {
            breaks.emplace(Tool.LineBreaks, Text);
        }
        for (std::size_t begin = 0; begin < Text.size();) {
            const std::size_t end = ParagraphEnd(begin);
            LayOutParagraph(begin, end);
            begin = end;
        }
        if (Text.empty() || IsLineSeparator(Utf8::DecodeBefore(Text, Text.size()).Character)) {
            PlaceLine(Text.size(), Text.size(), true);
        }
    }

private:
    using Index = TextLayout::Index;

    bool Unlimited() const { return std::isinf(Out.Limit) && Out.Limit > 0; }

    void Check(UErrorCode status) const
    {
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("ICU failed to lay out a text: ") + u_errorName(status));
        }
    }

    Utf8::Sequence CharacterAt(std::size_t at) const { return Utf8::Decode(Text, at); }

    // A glyph a character at most, mostly; a continuation byte (10xxxxxx)
    // starts none. Counted eight bytes at a time.
    std::size_t CharacterCount() const
    {
        std::size_t continuations = 0;
        std::size_t at = 0;
        for (; at + sizeof(std::uint64_t) <= Text.size(); at += sizeof(std::uint64_t)) {
            const std::uint64_t word = WordAt(Text, at);
            // A 1 in each continuation's low bit, summed into the top byte.
            const std::uint64_t flags = (word & ~(word << 1) & HighBits) >> 7;
            continuations += static_cast<std::size_t>((flags * EveryByte) >> 56);
        }
        for (; at < Text.size(); ++at) {
            continuations += Utf8::IsContinuation(static_cast<unsigned char>(Text[at])) ? 1 : 0;
        }
        return Text.size() - continuations;
    }

    // The script of the text's first character that has one, so that a
    // leading space or digit shapes with the words after it.
    UScriptCode FirstScript() const
    {
        for (std::size_t at = 0; at < Text.size();) {
            const Utf8::Sequence sequence = CharacterAt(at);
            const UScriptCode script = ScriptOf(sequence.Character);
            if (!InheritsScript(script)) {
                return script;
            }
            at += sequence.Length;
        }
        return USCRIPT_COMMON;
    }

    // After the bidi paragraph separator (CR LF being one) of the paragraph
    // that starts at begin, or the text's end.
    std::size_t ParagraphEnd(std::size_t begin) const
    {
        return AfterSeparator(begin, Text.size(), IsParagraphSeparator);
    }

    // After the next line separator from begin on, or end.
    std::size_t HardLineEnd(std::size_t begin, std::size_t end) const
    {
        return AfterSeparator(begin, end, IsLineSeparator);
    }

    // After the first character from begin on that is such a separator (CR
    // LF being one), or end; only the bytes that may start one are decoded.
    template <class Separator>
    std::size_t AfterSeparator(std::size_t begin, std::size_t end, Separator separator) const
    {
        for (std::size_t at = NextSeparatorCandidate(Text, begin, end); at < end;
             at = NextSeparatorCandidate(Text, at + 1, end)) {
            const Utf8::Sequence sequence = CharacterAt(at);
            if (separator(sequence.Character) && !IsCrBeforeLf(at)) {
                return at + sequence.Length;
            }
        }
        return end;
    }

    bool IsCrBeforeLf(std::size_t at) const { return Text[at] == '\r' && at + 1 < Text.size() && Text[at + 1] == '\n'; }

    void LayOutParagraph(std::size_t begin, std::size_t end)
    {
        ItemiseWithLevels(begin, end);
        Shaped.Start(Out.LayoutFontHandle, Text, Runs, Out.CaretStops);
        for (std::size_t lineBegin = begin; lineBegin < end;) {
            const std::size_t lineEnd = HardLineEnd(lineBegin, end);
            if (Unlimited()) {
                PlaceLine(lineBegin, lineEnd, true);
            } else {
                WrapLine(lineBegin, lineEnd);
            }
            lineBegin = lineEnd;
        }
    }

    // The paragraph's bidi levels from ICU's bidi algorithm, asked only
    // where one of its characters may leave level 0.
    // Itemised at level 0 until a character that may leave it turns up:
    // then again from the start, with the levels.
    void ItemiseWithLevels(std::size_t begin, std::size_t end)
    {
        Bidi = false;
        RightToLeft = false;
        const UScriptCode script = Script;
        const hb_script_t shapingScript = ShapingScript;
        const LastRun last = Last;
        if (Itemise(begin, end)) {
            return;
        }
        Script = script;
        ShapingScript = shapingScript;
        Last = last;
        FindLevels(begin, end);
        Itemise(begin, end);
    }

    void FindLevels(std::size_t begin, std::size_t end)
    {
        Bidi = true;
        std::u16string& units = Work.Units;
        std::vector<std::uint32_t>& bytes = Work.UnitBytes;
        units.clear();
        bytes.clear();
        for (std::size_t at = begin; at < end;) {
            const Utf8::Sequence sequence = CharacterAt(at);
            if (sequence.Character < 0x10000) {
                units.push_back(static_cast<char16_t>(sequence.Character));
                bytes.push_back(static_cast<std::uint32_t>(at));
            } else {
                units.push_back(static_cast<char16_t>(U16_LEAD(sequence.Character)));
                units.push_back(static_cast<char16_t>(U16_TRAIL(sequence.Character)));
                bytes.insert(bytes.end(), 2, static_cast<std::uint32_t>(at));
            }
            at += sequence.Length;
        }
        bytes.push_back(static_cast<std::uint32_t>(end));
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setPara(Tool.Paragraph, units.data(), static_cast<int32_t>(units.size()), UBIDI_DEFAULT_LTR, nullptr,
                      &status);
        Check(status);
        Levels = ubidi_getLevels(Tool.Paragraph, &status);
        Check(status);
        RightToLeft = (ubidi_getParaLevel(Tool.Paragraph) & 1) != 0;
        LeftToRightOnly = ubidi_getDirection(Tool.Paragraph) == UBIDI_LTR;
    }

    // The UTF-16 unit of the paragraph's text at the byte.
    int32_t UnitAt(std::size_t byte) const
    {
        const std::vector<std::uint32_t>& bytes = Work.UnitBytes;
        const auto at =
            std::partition_point(bytes.begin(), bytes.end(), [byte](std::uint32_t start) { return start < byte; });
        return static_cast<int32_t>(at - bytes.begin());
    }

    // Runs break where the bidi level, the script or the face changes. A
    // character of no script of its own (spaces, punctuation, combining
    // marks) takes its neighbours' script, and their face (FaceOf).
    // False, with the runs unfinished, when a paragraph taken to be all at
    // level 0 holds a character that may leave it.
    bool Itemise(std::size_t begin, std::size_t end)
    {
        Runs.clear();
        std::size_t unit = 0;
        for (std::size_t at = begin; at < end;) {
            const Utf8::Sequence sequence = CharacterAt(at);
            const char32_t character = sequence.Character;
            if (!Bidi && character >= FirstRightToLeft && MayLeaveLeftToRight(character)) {
                return false;
            }
            const std::size_t next = at + sequence.Length;
            const UBiDiLevel level = Bidi ? Levels[unit] : 0;
            unit += character < 0x10000 ? 1 : 2;
            const UScriptCode own = ScriptOf(character);
            const bool inherits = InheritsScript(own);
            if (!inherits && own != Script) {
                SetScript(own);
            }
            const bool emoji = ShownAsEmoji(character, next);
            const std::size_t face = FaceOf(character, emoji, inherits);
            if (Runs.empty() || Runs.back().Level != level || Runs.back().Script != ShapingScript ||
                Runs.back().Face != face) {
                Runs.push_back({at, next, level, ShapingScript, face, emoji});
            } else {
                Runs.back().End = next;
            }
            Last = {true, face, Runs.back().Emoji};
            at = next;
        }
        return true;
    }

    void SetScript(UScriptCode script)
    {
        Script = script;
        ShapingScript = hb_script_from_string(uscript_getShortName(script), -1);
    }

    // A character of no script of its own stays on the face of the run
    // before it when that face has it, so that a word shapes as one run;
    // a joiner or a variation selector stays there whatever (HarfBuzz hides
    // it where the face lacks it). After an emoji only what joins its
    // sequence stays: a space or a comma is text again, as Pango has it.
    std::size_t FaceOf(char32_t character, bool emoji, bool inherits) const
    {
        const Font& font = Out.LayoutFontHandle;
        const std::size_t face = emoji ? font.EmojiFaceFor(character) : font.FaceFor(character);
        if (!Last.Any || !inherits || emoji || face == Last.Face) {
            return face;
        }
        const auto wanted = static_cast<UChar32>(character);
        if (u_hasBinaryProperty(wanted, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0) {
            return Last.Face;
        }
        const bool joins = !Last.Emoji || (U_GET_GC_MASK(wanted) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
        return joins && font.Face(Last.Face).HasCharacter(character) ? Last.Face : face;
    }

    // As Unicode's default presentation has it, or the variation selector
    // after it asks (UTS #51): an emoji face shows it, in colour, as Pango
    // does even where the text's own face has a plain glyph for it.
    bool ShownAsEmoji(char32_t character, std::size_t next) const
    {
        constexpr char32_t TextStyle = 0xFE0E;
        constexpr char32_t EmojiStyle = 0xFE0F;
        // Both are EF B8 8x in UTF-8.
        const bool styled = next + 2 < Text.size() && static_cast<unsigned char>(Text[next]) == 0xEF &&
            static_cast<unsigned char>(Text[next + 1]) == 0xB8;
        const char32_t following = styled ? CharacterAt(next).Character : 0;
        const auto wanted = static_cast<UChar32>(character);
        if (following == EmojiStyle) {
            return u_hasBinaryProperty(wanted, UCHAR_EMOJI) != 0;
        }
        // Emoji by default lie in U+231A to U+2B55 and from U+1F000 on: the
        // rest, CJK above all, need not ask ICU.
        const bool mayBe = (character >= 0x231A && character <= 0x2B55) || character >= 0x1F000;
        return mayBe && following != TextStyle && u_hasBinaryProperty(wanted, UCHAR_EMOJI_PRESENTATION) != 0;
    }

    // ICU's next break opportunity after the byte that is also a caret stop
    // (ICU allows some inside a grapheme, such as before an emoji
    // modifier after a letter), or end.
    std::size_t NextBreak(std::size_t byte, std::size_t end) const
    {
        UBreakIterator* breaks = Tool.LineBreaks;
        int32_t at = ubrk_current(breaks) == static_cast<int32_t>(byte)
            ? ubrk_next(breaks)
            : ubrk_following(breaks, static_cast<int32_t>(byte));
        while (at != UBRK_DONE && static_cast<std::size_t>(at) < end &&
               !Out.CaretStops.Contains(static_cast<std::size_t>(at))) {
            at = ubrk_next(breaks);
        }
        return at == UBRK_DONE ? end : std::min(end, static_cast<std::size_t>(at));
    }

    // Greedy: each segment between two break opportunities goes on the line
    // when its visible part fits, or starts the next line.
    void WrapLine(std::size_t begin, std::size_t end)
    {
        const float limit = Out.Limit;
        std::size_t lineBegin = begin;
        float lineWidth = 0;
        for (std::size_t segmentBegin = begin; segmentBegin < end;) {
            const std::size_t segmentEnd = NextBreak(segmentBegin, end);
            const std::size_t visibleEnd = VisibleEnd(segmentBegin, segmentEnd);
            Shaped.ShapeUpTo(segmentEnd);
            PlaceTabs(segmentBegin, segmentEnd, lineWidth);
            float visible = Shaped.WidthOf(segmentBegin, visibleEnd);
            if (lineBegin < segmentBegin && lineWidth + visible > limit) {
                PlaceLine(lineBegin, segmentBegin, false);
                lineBegin = segmentBegin;
                lineWidth = 0;
                PlaceTabs(segmentBegin, segmentEnd, 0);
                visible = Shaped.WidthOf(segmentBegin, visibleEnd);
            }
            if (lineBegin == segmentBegin && visible > limit) {
                lineBegin = BreakLongWord(segmentBegin, visibleEnd);
                PlaceTabs(lineBegin, segmentEnd, 0);
                lineWidth = Shaped.WidthOf(lineBegin, segmentEnd);
            } else {
                lineWidth += Shaped.WidthOf(segmentBegin, segmentEnd);
            }
            segmentBegin = segmentEnd;
        }
        PlaceLine(lineBegin, end, true);
    }

    // Places lines of as many graphemes as fit, at least one each, and
    // returns where the last, unfinished piece begins.
    std::size_t BreakLongWord(std::size_t begin, std::size_t end)
    {
        std::size_t pieceBegin = begin;
        std::size_t lastStop = begin;
        // From pieceBegin to lastStop.
        float pieceWidth = 0;
        for (std::size_t stop = Out.CaretStops.Next(begin); stop <= end; stop = Out.CaretStops.Next(stop)) {
            // A tab's advance depends on where the grapheme stands on its
            // piece, which a break before it changes.
            PlaceTabs(lastStop, stop, pieceWidth);
            float grapheme = Shaped.WidthOf(lastStop, stop);
            if (lastStop > pieceBegin && pieceWidth + grapheme > Out.Limit) {
                PlaceLine(pieceBegin, lastStop, false);
                pieceBegin = lastStop;
                pieceWidth = 0;
                PlaceTabs(lastStop, stop, 0);
                grapheme = Shaped.WidthOf(lastStop, stop);
            }
            pieceWidth += grapheme;
            lastStop = stop;
        }
        return pieceBegin;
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
        for (std::size_t byte = begin; byte < end; ++byte) {
            if (Text[byte] == '\t') {
                const float stop = TabStop();
                Shaped.SetAdvance(byte, (std::floor(x / stop) + 1) * stop - x);
            }
            x += Shaped.Advance(byte);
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

    // Before the trailing graphemes that are spaces alone: a space that a
    // prepended mark (U+0600) holds in its grapheme is shown with it.
    std::size_t VisibleEnd(std::size_t begin, std::size_t end) const
    {
        while (end > begin) {
            const std::size_t start = std::max(begin, PreviousStop(end));
            if (!AllAre(start, end, IsTrailingSpace)) {
                break;
            }
            end = start;
        }
        return end;
    }

    std::size_t SeparatorStart(std::size_t begin, std::size_t end) const
    {
        while (end > begin) {
            const Utf8::Sequence before = Utf8::DecodeBefore(Text, end);
            if (!IsLineSeparator(before.Character)) {
                break;
            }
            end -= before.Length;
        }
        return end;
    }

    template <class Such>
    bool AllAre(std::size_t begin, std::size_t end, Such such) const
    {
        for (std::size_t at = begin; at < end;) {
            const Utf8::Sequence sequence = CharacterAt(at);
            if (!such(sequence.Character)) {
                return false;
            }
            at += sequence.Length;
        }
        return true;
    }

    std::size_t PreviousStop(std::size_t byte) const
    {
        const std::size_t stop = Out.CaretStops.Previous(byte);
        return stop == Implementation::OffsetSet::None ? 0 : stop;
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
        TextLayout::Line line{begin, end, NextTop(), 0, Out.Stored.size(), 0, RightToLeft, 0};
        const std::size_t lastOffset = endsParagraph ? spacesEnd
            : visibleEnd < end                       ? visibleEnd
            : visibleEnd > begin                     ? PreviousStop(visibleEnd)
                                                     : begin;
        Out.Edges.push_back(
            {static_cast<Index>(Out.Runs.size()), static_cast<Index>(Out.Spaces.size()), visibleEnd, lastOffset, 0, 0});
        if (RightToLeft) {
            Shaped.ShapeUpTo(spacesEnd);
            Pen = -Shaped.WidthOf(visibleEnd, spacesEnd);
            Out.Edges.back().Left = Pen;
            PlaceSpaces(visibleEnd, spacesEnd, true);
        }
        Pen = 0;
        if (!Bidi || LeftToRightOnly) {
            PlaceInReadingOrder(begin, visibleEnd);
        } else {
            PlaceVisually(begin, visibleEnd);
        }
        line.Width = Pen;
        if (!RightToLeft) {
            Shaped.ShapeUpTo(spacesEnd);
            PlaceSpaces(visibleEnd, spacesEnd, false);
        }
        line.GlyphCount = Out.Stored.size() - line.FirstGlyph;
        Out.Edges.back().Right = Pen;
        line.Height = FinishRuns(line.Top);
        Out.WidestLine = std::max(Out.WidestLine, line.Width);
        Out.LineList.push_back(line);
        Shaped.DropBefore(end);
    }

    float NextTop() const { return Out.LineList.empty() ? 0 : Out.LineList.back().Top + Out.LineList.back().Height; }

    // As Pango has it: a line is as tall as the tallest of the faces its
    // glyphs come from (the font's own always), in whole pixels, and its
    // baseline lies below the highest of their ascents. Returns the height;
    // the line's runs get the baseline, and an order by their text.
    float FinishRuns(float top)
    {
        const Font& font = Out.LayoutFontHandle;
        const std::size_t first = Out.Edges.back().FirstRun;
        float ascent = font.Ascent();
        float height = font.LineHeight();
        for (std::size_t run = first; run < Out.Runs.size(); ++run) {
            if (Out.Runs[run].Face != 0) {
                const Implementation::FontFace& face = font.Face(Out.Runs[run].Face);
                ascent = std::max(ascent, face.Ascent());
                height = std::max(height, std::ceil(face.LineHeight()));
            }
        }
        std::vector<Index>& order = Out.RunsByText;
        for (std::size_t run = first; run < Out.Runs.size(); ++run) {
            Out.Runs[run].Baseline = top + ascent;
            order.push_back(static_cast<Index>(run));
        }
        const auto byText = [this](Index a, Index b) { return Out.Runs[a].Begin < Out.Runs[b].Begin; };
        const auto lineRuns = order.end() - static_cast<std::ptrdiff_t>(Out.Runs.size() - first);
        if (!std::is_sorted(lineRuns, order.end(), byText)) {
            std::sort(lineRuns, order.end(), byText);
        }
        return height;
    }

    // A paragraph of one direction is in visual order as it reads: its
    // pieces are placed as they are shaped, and let go once placed.
    void PlaceInReadingOrder(std::size_t begin, std::size_t end)
    {
        for (std::size_t at = begin; at < end;) {
            Shaped.ShapeUpTo(at + 1);
            const ShapedText::Piece& piece = Shaped.PieceAt(Shaped.PieceAfter(at));
            const std::size_t to = std::min(piece.End, end);
            PlaceTabs(at, to, Pen);
            PlacePieceGlyphs(piece, at, to, 0);
            at = to;
            Shaped.DropBefore(at);
        }
    }

    void PlaceVisually(std::size_t begin, std::size_t end)
    {
        if (end == begin) {
            return;
        }
        Shaped.ShapeUpTo(end);
        PlaceTabs(begin, end, 0);
        const auto from = UnitAt(begin);
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setLine(Tool.Paragraph, from, UnitAt(end), Tool.LineOrder, &status);
        Check(status);
        const int32_t runs = ubidi_countRuns(Tool.LineOrder, &status);
        Check(status);
        for (int32_t i = 0; i < runs; ++i) {
            int32_t start = 0;
            int32_t length = 0;
            ubidi_getVisualRun(Tool.LineOrder, i, &start, &length);
            const std::vector<std::uint32_t>& bytes = Work.UnitBytes;
            const auto first = static_cast<std::size_t>(from) + static_cast<std::size_t>(start);
            const auto runBegin = bytes[first];
            const auto runEnd = bytes[first + static_cast<std::size_t>(length)];
            PlaceVisualRun(runBegin, runEnd, ubidi_getLevelAt(Tool.LineOrder, start));
        }
    }

    // Left to right, the shaped pieces of the range go in reading order;
    // right to left, in reverse, each piece's glyphs already in visual
    // order. The pieces are found by binary search, so that a line costs
    // what it holds, not what the paragraph holds.
    void PlaceVisualRun(std::size_t begin, std::size_t end, unsigned level)
    {
        const std::size_t first = Shaped.PieceAfter(begin);
        std::size_t last = first;
        while (last < Shaped.EndPiece() && Shaped.PieceAt(last).Begin < end) {
            ++last;
        }
        if ((level & 1) != 0) {
            for (std::size_t piece = last; piece > first;) {
                --piece;
                PlacePieceGlyphs(Shaped.PieceAt(piece), begin, end, level);
            }
        } else {
            for (std::size_t piece = first; piece < last; ++piece) {
                PlacePieceGlyphs(Shaped.PieceAt(piece), begin, end, level);
            }
        }
    }

    // The glyphs of the piece whose text lies from begin to end, in a run of
    // the layout: the line's last run when they continue it, else a new one.
    void PlacePieceGlyphs(const ShapedText::Piece& piece, std::size_t begin, std::size_t end, unsigned level)
    {
        if (piece.GlyphCount == 0) {
            return;
        }
        using Glyph = ShapedText::Glyph;
        const Glyph* glyphs = &Shaped.GlyphAt(piece.FirstGlyph);
        const Glyph* glyphsEnd = glyphs + piece.GlyphCount;
        const auto before = [](std::size_t byte) { return [byte](const Glyph& g) { return g.Cluster < byte; }; };
        const auto after = [](std::size_t byte) { return [byte](const Glyph& g) { return g.Cluster >= byte; }; };
        // HarfBuzz keeps a piece's clusters monotonic: ascending left to
        // right, descending right to left.
        const bool descending = (piece.Run->Level & 1) != 0;
        const Glyph* from = descending ? std::partition_point(glyphs, glyphsEnd, after(end))
                                       : std::partition_point(glyphs, glyphsEnd, before(begin));
        const Glyph* to = descending ? std::partition_point(from, glyphsEnd, after(begin))
                                     : std::partition_point(from, glyphsEnd, before(end));
        if (from == to) {
            return;
        }
        OpenRun(piece, std::max(piece.Begin, begin), std::min(piece.End, end), level);
        for (const Glyph* glyph = from; glyph != to; ++glyph) {
            PlaceGlyph(*glyph, piece.Run->Face);
        }
    }

    void OpenRun(const ShapedText::Piece& piece, std::size_t begin, std::size_t end, unsigned level)
    {
        std::vector<TextLayout::GlyphRun>& runs = Out.Runs;
        const auto face = static_cast<std::uint32_t>(piece.Run->Face);
        if (runs.size() > Out.Edges.back().FirstRun && runs.back().Face == face && runs.back().Level == level) {
            TextLayout::GlyphRun& last = runs.back();
            const bool rightToLeft = (level & 1) != 0;
            if (!rightToLeft && last.End == begin) {
                last.End = static_cast<Index>(end);
                return;
            }
            if (rightToLeft && last.Begin == end) {
                last.Begin = static_cast<Index>(begin);
                return;
            }
        }
        runs.push_back({static_cast<Index>(Out.Stored.size()), static_cast<Index>(begin), static_cast<Index>(end), face,
                        0, static_cast<std::uint8_t>(level)});
    }

    // A tab shows as a space as wide as PlaceTabs made it.
    void PlaceGlyph(ShapedText::Glyph glyph, std::size_t face)
    {
        if (HasTabs && Text[glyph.Cluster] == '\t') {
            hb_codepoint_t space = 0;
            hb_font_get_nominal_glyph(Out.LayoutFontHandle.Face(face).HarfBuzzFont(), ' ', &space);
            glyph = {static_cast<std::uint32_t>(space), glyph.Cluster, Shaped.Advance(glyph.Cluster), 0, 0};
        }
        if (glyph.OffsetX != 0 || glyph.OffsetY != 0) {
            Out.Shifts.push_back({static_cast<Index>(Out.Stored.size()), glyph.OffsetX, glyph.OffsetY});
        }
        Out.Stored.push_back({glyph.Index, glyph.Cluster, Pen});
        Pen += glyph.Advance;
    }

    // A box of no glyph for each cluster of trailing spaces, from the pen on
    // in visual order: in reading order left to right, in reverse right to
    // left.
    void PlaceSpaces(std::size_t begin, std::size_t end, bool rightToLeft)
    {
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t byte = rightToLeft ? end - 1 - (i - begin) : i;
            if (!Shaped.IsClusterStart(byte)) {
                continue;
            }
            const float advance = Shaped.Advance(byte);
            const std::size_t clusterEnd = std::min(Shaped.ClusterEnd(byte), end);
            Out.Spaces.push_back({static_cast<Index>(byte), static_cast<Index>(clusterEnd), Pen, Pen + advance});
            Pen += advance;
        }
    }

    TextLayout& Out;
    std::string_view Text;
    Tools& Tool;
    Scratch& Work;
    std::vector<TextRun>& Runs;
    ShapedText& Shaped;
    // Whether the text holds a tab, and the distance between tab stops.
    bool HasTabs = false;
    float TabDistance = 0;
    float Pen = 0;
    // The script the last character with one had, as ICU and HarfBuzz name it.
    UScriptCode Script = USCRIPT_INVALID_CODE;
    hb_script_t ShapingScript = HB_SCRIPT_INVALID;
    // The face of the last run itemised, in this paragraph or one before.
    struct LastRun {
        bool Any;
        std::size_t Face;
        bool Emoji;
    };
    LastRun Last{false, 0, false};
    // The paragraph's: whether ICU's bidi ran on it (its levels, from its
    // first character), its direction, and whether all its levels are 0.
    bool Bidi = false;
    const UBiDiLevel* Levels = nullptr;
    bool RightToLeft = false;
    bool LeftToRightOnly = true;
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
