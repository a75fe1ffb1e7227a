// Typing into a long text field: what each keystroke shapes.
//
// The executable is linked with --wrap=hb_shape, so that every call that the
// widgets library makes to HarfBuzz's hb_shape comes here first and is
// counted, with the characters it shapes.

#include <gui/Application.h>
#include <gui/TextField.h>
#include <gui/Trace.h>

#include <offscreen/OffscreenContext.h>

#include <benchmark/benchmark.h>
#include <hb.h>

#include <cstddef>
#include <iostream>
#include <string>

namespace {

std::size_t ShapeCalls = 0;
std::size_t ShapedCharacters = 0;

}  // namespace

// The names that the linker's --wrap gives.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

void __real_hb_shape(hb_font_t* font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned int count);

void __wrap_hb_shape(hb_font_t* font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned int count)
{
    ++ShapeCalls;
    ShapedCharacters += hb_buffer_get_length(buffer);
    __real_hb_shape(font, buffer, features, count);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace mox::GUI {
namespace {

// Words of varied lengths, as a sentence typed into a field would have.
std::string Sentence(std::size_t characters)
{
    const std::string words = "the quick brown fox jumps over a lazy dog and keeps on running ";
    std::string text;
    while (text.size() < characters) {
        text += words;
    }
    text.resize(characters);
    return text;
}

// Types a character into the middle of a field of state.range(0) characters
// and deletes it again, drawing a frame after each, and reports how many
// characters each keystroke shaped beside the paragraph's length: at most
// the paragraph, and nothing more for the frame.
void TypingIntoALongField(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    SetTraceOutput(nullptr);
    offscreen::Context context(320, 40);
    Application app;
    TextField field(app, Rectangle(0, 0, 320, 40), 0, Sentence(length));
    app.SetFocus(&field);
    for (std::size_t moved = 0; moved < length / 2; ++moved) {
        app.KeyPressed(Keys::Left, 0);
    }
    app.DrawGUI();
    ShapeCalls = 0;
    ShapedCharacters = 0;
    for (auto _ : state) {
        app.TextEntered(U'x');
        app.DrawGUI();
        app.KeyPressed(Keys::Backspace, 0);
        app.DrawGUI();
    }
    const auto keystrokes = static_cast<double>(2 * state.iterations());
    const double shapedPerKeystroke = static_cast<double>(ShapedCharacters) / keystrokes;
    state.counters["paragraph"] = static_cast<double>(length + 1);
    state.counters["shaped_per_keystroke"] = shapedPerKeystroke;
    state.counters["shape_calls_per_keystroke"] = static_cast<double>(ShapeCalls) / keystrokes;
    if (shapedPerKeystroke > static_cast<double>(length + 1)) {
        state.SkipWithError("a keystroke shaped more than its paragraph");
    }
    SetTraceOutput(&std::cout);
}
BENCHMARK(TypingIntoALongField)->Arg(100)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI
