// Text: a frame of 1,000 labels that did not change, against a flat loop
// that sends the same quads through the same OpenGL calls (the clip planes
// of each object included); and laying out a new line of 62 glyphs,
// against HarfBuzz's hb_shape of it alone.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <support/FailingAllocator.h>
#include <support/Fonts.h>

#include <gui/Application.h>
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
#include <vector>

namespace mox::GUI::Bench {
namespace {

namespace Fonts = Testing::Fonts;

constexpr int LabelCount = 1000;
// 62 glyphs in DejaVu Sans, no ligature among them.
constexpr const char* Line62 = "The quick brown fox jumps over the lazy dog while 0123456789 x";

// What the pass and the painter send for one label, from a flat array.
struct FlatLabel {
    std::array<std::array<double, 4>, 4> Planes;
    std::vector<float> Quads;
};

// 1,000 labels of 20 characters each, in rows on a 640 x 480 context.
struct LabelScene {
    LabelScene()
    {
        for (int i = 0; i < LabelCount; ++i) {
            std::array<char, 24> text{};
            std::snprintf(text.data(), text.size(), "Label number %04d ab", i);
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
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), label.Quads.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), label.Quads.data() + 2);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(label.Quads.size() / 4));
    glPopClientAttrib();
    glPopAttrib();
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

// A new layout of the line each time: a text never seen, as after an edit.
void LayOutNewLine(benchmark::State& state)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    std::string line = Line62;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        line[0] = static_cast<char>('A' + (state.iterations() % 26));
        const TextLayout layout(font, line);
        glyphs = layout.Glyphs().size();
        benchmark::DoNotOptimize(layout.Width());
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(LayOutNewLine)->Unit(benchmark::kMicrosecond);

// HarfBuzz alone on the same line, font and size, its buffer reused.
void HarfBuzzShapeLine(benchmark::State& state)
{
    hb_blob_t* blob = hb_blob_create_from_file(Fonts::DejaVuSans);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, 16 * 64, 16 * 64);
    hb_buffer_t* buffer = hb_buffer_create();
    std::string line = Line62;
    unsigned glyphs = 0;
    for (auto _ : state) {
        line[0] = static_cast<char>('A' + (state.iterations() % 26));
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
BENCHMARK(HarfBuzzShapeLine)->Unit(benchmark::kMicrosecond);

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
