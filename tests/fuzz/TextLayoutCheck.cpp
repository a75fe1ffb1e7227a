/*
 * Lays out arbitrary bytes as text and checks that the resulting lines, glyphs and caret stops
 * agree with each other. CheckTextLayout takes three header bytes for the font, width and scale,
 * builds the layout from the rest and hands it to LayoutChecker. That class walks the lines with
 * their glyphs first, then the caret stops from 0 to the end, and keeps the first fault it meets
 * in a stream. Only a layout without a fault is drawn afterwards.
 */
#include "TextLayoutCheck.h"

#include "FuzzInput.h"
#include "support/Fonts.h"

#include <gui/Application.h>
#include <gui/Font.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/Trace.h>
#include <gui/Utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

namespace mox::GUI::Testing {

namespace {

const Font& FontOf(std::uint8_t choice)
{
    // Loaded once, at the first call, and kept for the whole run, so the returned reference
    // outlives the layouts made with it.
    static const std::array<Font, 6> fonts = {
        Font::Load(Fonts::DejaVuSans, 16),      Font::Load(Fonts::DejaVuSans, 7.5f),
        Font::Load(Fonts::LohitDevanagari, 18), Font::Load(Fonts::DroidSansFallback, 13),
        Font::Load(Fonts::DejaVuSans, 40),      Font::Load(Fonts::LohitDevanagari, 1),
    };
    return fonts[choice % fonts.size()];
}

float WidthOf(std::uint8_t choice)
{
    // Not static, since the last entry is the choice itself: 15 % 8 is 7, so 15 gives a width of
    // 15, while 12 gives 40. Infinity stands for no limit.
    const std::array<float, 8> widths = {
        std::numeric_limits<float>::infinity(), 0, 1, 7.5f, 40, 300, 3e38f, static_cast<float>(choice)};
    return widths[choice % widths.size()];
}

float ScaleOf(std::uint8_t choice)
{
    const std::array<float, 4> scales = {1, 2, 1.25f, 3};
    return scales[choice % scales.size()];
}

// Where each character (or each U+FFFD of a malformed text) starts, and
// the end.
std::vector<bool> CharacterStarts(std::string_view text)
{
    // One entry more than there are bytes, so that the end can be asked for as well. For "a"
    // followed by a two-byte character, entries 0, 1 and 3 are true and 2 is false.
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t at = 0; at < text.size(); at += Utf8::Decode(text, at).Length) {
        starts[at] = true;
    }
    starts[text.size()] = true;
    return starts;
}

// The checks, each describing what it found wrong.
class LayoutChecker {
public:
    // Keeps a reference to the layout and a view of the text, so both must outlive the checker.
    LayoutChecker(const TextLayout& layout, std::string_view text, float width)
        : Layout(layout),
          Text(text),
          Limit(width),
          Starts(CharacterStarts(text))
    {
    }

    std::string Check()
    {
        CheckLines();
        CheckStops();
        return Fault.str();
    }

private:
    template <class... Parts>
    void Report(const Parts&... parts)
    {
        // Nothing has been written while the position is 0, so later reports are dropped and the
        // first one stands. Callers return the call only to leave early.
        if (Fault.tellp() == 0) {
            (Fault << ... << parts);
        }
    }

    void CheckLines()
    {
        const auto& lines = Layout.Lines();
        // Emptiness is tested before front and back are used. An empty text must have a line too,
        // from 0 to 0.
        if (lines.empty() || lines.front().Begin != 0 || lines.back().End != Text.size()) {
            return Report("the lines do not cover the text");
        }
        // Counts the glyphs of the lines passed so far: after lines of 5 and 3 glyphs, the next
        // must begin at glyph 8.
        std::size_t glyph = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextLayout::Line& line = lines[i];
            if (i > 0 && line.Begin != lines[i - 1].End) {
                return Report("line ", i, " does not start where the one before ends");
            }
            if (line.FirstGlyph != glyph) {
                return Report("line ", i, " does not start at the glyph after the line before");
            }
            glyph += line.GlyphCount;
            if (!std::isfinite(line.Width) || line.Width < 0 || !std::isfinite(line.Top)) {
                return Report("line ", i, " is ", line.Width, " wide at ", line.Top);
            }
            CheckGlyphs(line, i);
            CheckWidth(line, i);
        }
        if (glyph != Layout.Glyphs().size()) {
            Report("the lines hold ", glyph, " of ", Layout.Glyphs().size(), " glyphs");
        }
    }

    // A glyph draws its cluster on its line, near the line's extent (marks
    // may stand a little before the start, trailing spaces after the end).
    void CheckGlyphs(const TextLayout::Line& line, std::size_t index)
    {
        const float margin = 4 * Layout.LayoutFont().LineHeight();
        for (std::size_t i = line.FirstGlyph; i < line.FirstGlyph + line.GlyphCount; ++i) {
            const PlacedGlyph& glyph = Layout.Glyphs()[i];
            // A cluster is a byte offset into the text, and End belongs to the next line.
            if (glyph.Cluster < line.Begin || glyph.Cluster >= line.End) {
                return Report("glyph ", i, " of line ", index, " shows ", glyph.Cluster, ", outside the line");
            }
            // The right bound grows with the text, as trailing spaces may run on. With a line
            // height of 20 and 10 bytes, X may be from -80 to Width + 800, and Y within 80 of Top.
            const bool near = glyph.X >= -margin && glyph.X <= line.Width + margin * static_cast<float>(Text.size()) &&
                std::fabs(glyph.Y - line.Top) <= margin;
            if (!std::isfinite(glyph.X) || !std::isfinite(glyph.Y) || !near) {
                return Report("glyph ", i, " of line ", index, " at (", glyph.X, ", ", glyph.Y, ")");
            }
        }
    }

    // Wider than the limit only when what it shows cannot be broken: one
    // grapheme.
    void CheckWidth(const TextLayout::Line& line, std::size_t index)
    {
        // Leaves room for float rounding, relative and absolute: a limit of 300 lets a line reach
        // about 300.004. An infinite limit lets any finite width pass.
        if (line.Width <= Limit * (1 + 1e-5f) + 1e-3f || line.GlyphCount == 0) {
            return;
        }
        // Leads a cluster inside a grapheme back to the stop where the grapheme starts, so that a
        // base and its marks compare as equal.
        const auto graphemeOf = [this](std::size_t offset) {
            return Layout.IsCaretStop(offset) ? offset : Layout.PreviousCaretStop(offset);
        };
        const std::size_t first = graphemeOf(Layout.Glyphs()[line.FirstGlyph].Cluster);
        for (std::size_t i = line.FirstGlyph; i < line.FirstGlyph + line.GlyphCount; ++i) {
            if (graphemeOf(Layout.Glyphs()[i].Cluster) != first) {
                return Report("line ", index, " is ", line.Width, " wide, over ", Limit,
                              ", and holds more than a grapheme");
            }
        }
    }

    void CheckStops()
    {
        std::size_t stop = 0;
        if (!Layout.IsCaretStop(0) || !Layout.IsCaretStop(Text.size())) {
            return Report("0 or the size is no caret stop");
        }
        // A bound of its own: a text of n bytes has at most n + 1 stops.
        for (std::size_t step = 0; step <= Text.size(); ++step) {
            // Done before the test for the end, so the last stop is checked too, as is the only
            // one of an empty text.
            CheckRoundTrip(stop);
            if (stop == Text.size()) {
                return;
            }
            const std::size_t next = Layout.NextCaretStop(stop);
            // The stops must climb strictly, stay within the text and lead back the same way; this
            // also keeps next a valid index into Starts.
            if (next <= stop || next > Text.size() || Layout.PreviousCaretStop(next) != stop) {
                return Report("the stop after ", stop, " is ", next);
            }
            if (!Starts[next]) {
                return Report("the stop ", next, " is inside a character");
            }
            stop = next;
        }
        Report("more stops than bytes");
    }

    void CheckRoundTrip(std::size_t stop)
    {
        const TextLayout::Caret caret = Layout.CaretPosition(stop);
        if (!std::isfinite(caret.X) || !std::isfinite(caret.Top) || caret.Bottom <= caret.Top) {
            return Report("the caret of ", stop, " is at ", caret.X, ", ", caret.Top);
        }
        // Aims at half the caret's height, away from the border between two lines. The stop found
        // may be another one, as stops can share a place, but it must have the same Top.
        const std::size_t found = Layout.OffsetAt(caret.X, (caret.Top + caret.Bottom) / 2);
        if (!Layout.IsCaretStop(found) || Layout.CaretPosition(found).Top != caret.Top) {
            return Report("the caret of ", stop, " finds ", found, " off its line");
        }
        // At either end of a line the neighbour must still be on that line, rather than on the one
        // above or below.
        for (const bool right : {false, true}) {
            const std::size_t beside = Layout.NeighbourOnScreen(stop, right);
            if (!Layout.IsCaretStop(beside) || Layout.CaretPosition(beside).Top != caret.Top) {
                return Report("the stop beside ", stop, " on the screen is ", beside, ", off its line");
            }
        }
    }

    const TextLayout& Layout;
    std::string_view Text;
    float Limit;
    std::vector<bool> Starts;
    std::ostringstream Fault;
};

}  // namespace

std::string CheckTextLayout(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const Font& font = FontOf(in.Byte());
    const float width = WidthOf(in.Byte());
    const float scale = ScaleOf(in.Byte());
    // The number of bytes read above. Input shorter than that gives an empty text, as the minimum
    // keeps the pointer and the length within the data.
    const std::size_t header = 3;
    const std::string_view text(reinterpret_cast<const char*>(data) + std::min(size, header),
                                size - std::min(size, header));
    const TextLayout layout(font, text, width);
    std::string fault = LayoutChecker(layout, text, width).Check();
    // Drawing adds nothing to the fault; it only has to get through. The same painter draws twice,
    // so the second call meets whatever the first one left in it.
    if (fault.empty()) {
        SetTraceOutput(nullptr);
        Application app;
        app.SetContentScale(scale);
        TextPainter painter;
        painter.Draw(app, layout, Rectangle(0, 0, 200, 100), Alignment::Start, Alignment::Center, {0, 0, 0, 255});
        painter.Draw(app, layout, Rectangle(0, 0, 200, 100), Alignment::End, Alignment::End, {0, 0, 0, 255});
        SetTraceOutput(&std::cout);
    }
    return fault;
}

}  // namespace mox::GUI::Testing
