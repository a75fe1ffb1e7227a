// Text: a frame of 1,000 labels that did not change, against a flat loop
// that sends the same quads through the same OpenGL calls (the clip planes
// of each object included); and laying out a new line of 62 glyphs,
// against HarfBuzz's hb_shape of it alone.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <support/FailingAllocator.h>
#include <support/Fonts.h>

#include <gui/Application.h>
#include <gui/FontFace.h>
#include <gui/GlyphAtlas.h>
#include <gui/Label.h>
#include <gui/PushButton.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>

#include <offscreen/OffscreenContext.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <hb.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI::Bench {
namespace {

namespace Fonts = Testing::Fonts;

constexpr int LabelCount = 1000;

// What the pass and the painter send for one label, from a flat array.
struct FlatLabel {
    // Each plane holds a, b, c and d, and keeps the points where ax + by + cz + d >= 0. Quads
    // holds four floats a vertex: x, y, then the two texture coordinates.
    std::array<std::array<double, 4>, 4> Planes;
    std::vector<float> Quads;
};

// 1,000 labels of 20 characters each, in rows on a 640 x 480 context.
struct LabelScene {
    // Builds the labels and runs one Wait, so that the first pass over new labels is over before a
    // benchmark starts its loop.
    LabelScene()
    {
        for (int i = 0; i < LabelCount; ++i) {
            // The text takes 13 + 4 + 3 = 20 characters and a terminating null, which fits in 24.
            std::array<char, 24> text{};
            std::snprintf(text.data(), text.size(), "Label number %04d ab", i);
            // Four columns of 160 and 24 rows of 20 fill the context with 96 labels; later ones
            // start again from the top and overlap. Label 101 has column 1 and row 25 % 24 = 1, so
            // it lies at (160, 20).
            const auto left = static_cast<float>((i % 4) * 160);
            const auto top = static_cast<float>((i / 4) % 24 * 20);
            Labels.push_back(
                std::make_unique<Label>(App, Rectangle(left, top, left + 160, top + 20), 0, text.data(), Sans));
        }
        App.Wait();
    }

    // Each label's clip planes and the quads it draws.
    std::vector<FlatLabel> Flat()
    {
        std::vector<FlatLabel> flat;
        for (const auto& label : Labels) {
            const Rectangle& area = label->Area();
            flat.push_back(
                {{{{1, 0, 0, -area.Left}, {-1, 0, 0, area.Right}, {0, 1, 0, -area.Top}, {0, -1, 0, area.Bottom}}},
                 label->Drawing().Quads(App, area, label->HorizontalAlignment(), label->VerticalAlignment())});
        }
        return flat;
    }

    std::size_t GlyphCount() const
    {
        std::size_t glyphs = 0;
        for (const auto& label : Labels) {
            glyphs += label->Drawing().QuadCount();
        }
        return glyphs;
    }

    // The order of these members matters: each is built after those above it and destroyed before
    // them. The context thus exists before the application and outlives it, and the labels go
    // first of all.
    SilencedTrace Silence;
    offscreen::Context Context{640, 480};
    Application App;
    Font Sans = Font::Load(Fonts::DejaVuSans, 14);
    std::vector<std::unique_ptr<Label>> Labels;
};

void UnchangedLabelFrame(benchmark::State& state)
{
    LabelScene scene;
    Implementation::GlyphAtlas& atlas = Implementation::GlyphAtlas::Of(scene.App);
    std::vector<std::uint64_t> layouts;
    for (const auto& label : scene.Labels) {
        layouts.push_back(label->Layout().Identity());
    }
    const std::size_t rasterised = atlas.RasterisedCount();
    for (auto _ : state) {
        scene.App.Wait();
        glFinish();
    }
    std::size_t relayouts = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        relayouts += scene.Labels[i]->Layout().Identity() != layouts[i] ? 1 : 0;
    }
    state.counters["rasterised"] = static_cast<double>(atlas.RasterisedCount() - rasterised);
    state.counters["relayouts"] = static_cast<double>(relayouts);
    state.counters["per_glyph"] = PerItem(static_cast<double>(scene.GlyphCount()));
}
BENCHMARK(UnchangedLabelFrame)->Unit(benchmark::kMicrosecond);

// The parameter colour is the name of the texture to bind; the colour of the text is set by
// glColor4ub.
void SendFlat(const FlatLabel& label, unsigned colour)
{
    for (unsigned plane = 0; plane < 4; ++plane) {
        glEnable(GL_CLIP_PLANE0 + plane);
        glClipPlane(GL_CLIP_PLANE0 + plane, label.Planes[plane].data());
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(20, 20, 20, 255);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Both pointers step 16 bytes a vertex, and the texture coordinates start two floats in.
    // OpenGL reads the array at the draw call, so Quads must stay alive and unmoved until then.
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), label.Quads.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), label.Quads.data() + 2);
    // The count is in vertices: 20 quads are 320 floats, hence 80 vertices.
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(label.Quads.size() / 4));
    glPopClientAttrib();
    glPopAttrib();
    // The planes were enabled before glPushAttrib, so glPopAttrib brings them back enabled and
    // they have to be turned off here.
    for (unsigned plane = 0; plane < 4; ++plane) {
        glDisable(GL_CLIP_PLANE0 + plane);
    }
}

void FlatLoopBaseline(benchmark::State& state)
{
    LabelScene scene;
    Implementation::GlyphAtlas& atlas = Implementation::GlyphAtlas::Of(scene.App);
    atlas.Bind(Implementation::GlyphAtlas::Format::Coverage, 0);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    const std::vector<FlatLabel> flat = scene.Flat();
    for (auto _ : state) {
        for (const FlatLabel& label : flat) {
            SendFlat(label, static_cast<unsigned>(texture));
        }
        glFinish();
    }
    state.counters["per_glyph"] = PerItem(static_cast<double>(scene.GlyphCount()));
}
BENCHMARK(FlatLoopBaseline)->Unit(benchmark::kMicrosecond);

// The limit: the same quads from the same atlas, the texturing and blending
// set once for the frame, and per label only its clip planes, its colour
// and one glDrawArrays.
void LeanQuadLoop(benchmark::State& state)
{
    LabelScene scene;
    Implementation::GlyphAtlas& atlas = Implementation::GlyphAtlas::Of(scene.App);
    std::vector<FlatLabel> flat = scene.Flat();
    for (auto _ : state) {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnable(GL_TEXTURE_2D);
        atlas.Bind(Implementation::GlyphAtlas::Format::Coverage, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (const FlatLabel& label : flat) {
            for (unsigned plane = 0; plane < 4; ++plane) {
                glEnable(GL_CLIP_PLANE0 + plane);
                glClipPlane(GL_CLIP_PLANE0 + plane, label.Planes[plane].data());
            }
            glColor4ub(20, 20, 20, 255);
            glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), label.Quads.data());
            glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), label.Quads.data() + 2);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(label.Quads.size() / 4));
            for (unsigned plane = 0; plane < 4; ++plane) {
                glDisable(GL_CLIP_PLANE0 + plane);
            }
        }
        glPopClientAttrib();
        glPopAttrib();
        glFinish();
    }
    state.counters["per_glyph"] = PerItem(static_cast<double>(scene.GlyphCount()));
}
BENCHMARK(LeanQuadLoop)->Unit(benchmark::kMicrosecond);

// A line of about 62 glyphs in a script, in the font a program would
// give it, and the characters that start its variants: each iteration
// lays out (or shapes) a line it has not seen, as after an edit.
struct ScriptLine {
    const char* FontPath;
    const char32_t* Rest;
    char32_t FirstOfVariants;
};

// Latin (no ligature), Arabic, Devanagari, and CJK from the fallback face
// of a Latin font, as a CJK text in the theme's font is.
const ScriptLine ScriptLines[] = {
    {Fonts::DejaVuSans, U"he quick brown fox jumps over the lazy dog while 0123456789 x", U'A'},
    {Fonts::DejaVuSans,
     U"\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0647\u0630\u0627 \u0646\u0635 "
     U"\u0639\u0631\u0628\u064a \u0644\u0644\u0627\u062e\u062a\u0628\u0627\u0631 \u064a\u062a\u0643\u0648\u0646 "
     U"\u0645\u0646 \u0643\u0644\u0645\u0627\u062a \u0643\u062b\u064a\u0631\u0629 \u062c\u062f\u0627 \u0641\u064a "
     U"\u0633\u0637\u0631",
     U'\u0628'},
    {Fonts::LohitDevanagari,
     U"\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e \u092f\u0939 \u090f\u0915 "
     U"\u092a\u0930\u0940\u0915\u094d\u0937\u0923 \u0935\u093e\u0915\u094d\u092f \u0939\u0948 \u091c\u094b "
     U"\u0915\u0908 \u0936\u092c\u094d\u0926\u094b\u0902 \u0938\u0947 \u092c\u0928\u093e \u0939\u0948 "
     U"\u0914\u0930 \u0932\u0902\u092c\u093e \u0939\u0948",
     U'\u0915'},
    {Fonts::DejaVuSans,
     U"\u597d\u4e16\u754c\u8fd9\u662f\u4e00\u4e2a\u7528\u6765\u6d4b\u8bd5\u7684\u4e2d\u6587\u53e5\u5b50"
     U"\u5b83\u7531\u8bb8\u591a\u6c49\u5b57\u7ec4\u6210\uff0c\u6bcf\u4e00\u4e2a\u5b57\u90fd\u4e0d\u540c"
     U"\u3002\u6211\u4eec\u770b\u770b\u6392\u7248\u7684\u901f\u5ea6\u5230\u5e95\u6709\u591a\u5feb\uff0c"
     U"\u662f\u4e0d\u662f\u5f88\u5feb\u5462\u3002\u518d\u52a0\u51e0\u4e2a\u5b57",
     U'\u4e00'},
};

// Characters of the Basic Multilingual Plane in UTF-8.
std::string Utf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t character : text) {
        if (character < 0x80) {
            out += static_cast<char>(character);
        } else if (character < 0x800) {
            out += static_cast<char>(0xC0 | (character >> 6));
            out += static_cast<char>(0x80 | (character & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (character >> 12));
            out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (character & 0x3F));
        }
    }
    return out;
}

// The script's line, in 26 variants that differ in their first character.
std::vector<std::u32string> Variants(const ScriptLine& script)
{
    std::vector<std::u32string> lines;
    for (char32_t i = 0; i < 26; ++i) {
        lines.push_back(std::u32string(1, script.FirstOfVariants + i) + script.Rest);
    }
    return lines;
}

std::vector<std::string> Utf8Variants(const ScriptLine& script)
{
    std::vector<std::string> lines;
    for (const std::u32string& line : Variants(script)) {
        lines.push_back(Utf8(line));
    }
    return lines;
}

void LayOutNewLine(benchmark::State& state, std::size_t script)
{
    const Font font = Font::Load(ScriptLines[script].FontPath, 16);
    const std::vector<std::string> lines = Utf8Variants(ScriptLines[script]);
    // The fallback faces found first, outside what is counted: a program
    // asks fontconfig once per character its font lacks.
    for (const std::u32string& line : Variants(ScriptLines[script])) {
        for (const char32_t character : line) {
            font.FaceFor(character);
        }
    }
    std::size_t glyphs = 0;
    for (auto _ : state) {
        const TextLayout layout(font, lines[static_cast<std::size_t>(state.iterations()) % lines.size()]);
        glyphs = layout.Glyphs().size();
        benchmark::DoNotOptimize(layout.Width());
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK_CAPTURE(LayOutNewLine, Latin, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutNewLine, Arabic, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutNewLine, Devanagari, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutNewLine, CJK, 3)->Unit(benchmark::kMicrosecond);

// HarfBuzz alone on the same lines, at the same size, with the face the
// layout shapes them with (for CJK, the Latin font's fallback), its buffer
// reused.
void HarfBuzzShapeLine(benchmark::State& state, std::size_t script)
{
    const std::vector<std::string> lines = Utf8Variants(ScriptLines[script]);
    const TextLayout laid(Font::Load(ScriptLines[script].FontPath, 16), lines[0]);
    const Implementation::FontFace& used = laid.LayoutFont().Face(laid.Glyphs()[0].Face);
    hb_blob_t* blob = hb_blob_create_from_file(used.Path().c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(used.Index()));
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, 16 * 64, 16 * 64);
    hb_buffer_t* buffer = hb_buffer_create();
    unsigned glyphs = 0;
    for (auto _ : state) {
        const std::string& line = lines[static_cast<std::size_t>(state.iterations()) % lines.size()];
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        glyphs = hb_buffer_get_length(buffer);
        benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buffer, nullptr));
    }
    state.counters["glyphs"] = glyphs;
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}
BENCHMARK_CAPTURE(HarfBuzzShapeLine, Latin, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HarfBuzzShapeLine, Arabic, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HarfBuzzShapeLine, Devanagari, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HarfBuzzShapeLine, CJK, 3)->Unit(benchmark::kMicrosecond);

// How many layouts were built since the one given: every layout takes the
// next serial.
std::uint64_t LayoutsBuiltSince(std::uint64_t serial, const Font& font)
{
    return TextLayout(font, "").Identity() - serial - 1;
}

// 10,000 push buttons, each built, placed at its hint (elided:0) or at 50
// pixels, which elides its caption (elided:1), and drawn once, as a window
// of buttons is before the user does anything: the heap each holds then
// through operator new (the object itself included; what the OpenGL driver
// keeps is not the toolkit's), and how many layouts each built.
void PushButtonsAfterTheirFirstDraw(benchmark::State& state)
{
    const bool elided = state.range(0) != 0;
    constexpr int Buttons = 10000;
    SilencedTrace silence;
    offscreen::Context context(640, 480);
    double held = 0;
    double layouts = 0;
    for (auto _ : state) {
        Application app;
        const Font& font = Theme::Of(app).Font;
        std::vector<std::unique_ptr<PushButton>> buttons;
        buttons.reserve(Buttons);
        app.Wait();
        const std::size_t before = Testing::LiveBytes();
        const std::uint64_t serial = TextLayout(font, "").Identity();
        for (int i = 0; i < Buttons; ++i) {
            buttons.push_back(
                std::make_unique<PushButton>(app, Rectangle(0, 0, 0, 0), 0, "Button " + std::to_string(i)));
            const SizeHint hint = buttons.back()->Hint();
            const auto left = static_cast<float>(i % 6 * 100);
            const auto top = static_cast<float>(i / 6 % 16 * 30);
            const float width = elided ? 50 : hint.Preferred.Width;
            buttons.back()->SetArea({left, top, left + width, top + hint.Preferred.Height});
        }
        app.Wait();
        glFinish();
        layouts = static_cast<double>(LayoutsBuiltSince(serial, font)) / Buttons;
        held = static_cast<double>(Testing::LiveBytes() - before) / Buttons;
    }
    state.counters["bytes_per_button"] = held;
    state.counters["layouts_per_button"] = layouts;
    state.counters["sizeof_PushButton"] = sizeof(PushButton);
}
BENCHMARK(PushButtonsAfterTheirFirstDraw)
    ->ArgName("elided")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace mox::GUI::Bench
