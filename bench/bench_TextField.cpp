// Typing into a long text field: what each keystroke shapes; and what a
// long paste costs in memory.
//
// The executable is linked with --wrap=hb_shape, so that every call that the
// widgets library makes to HarfBuzz's hb_shape comes here first and is
// counted, with the characters it shapes. It replaces the global operator
// new with the tests' counting one, for the heap the toolkit holds.

#include <gui/Application.h>
#include <gui/TextField.h>
#include <gui/Trace.h>

#include <offscreen/OffscreenContext.h>
#include <support/FailingAllocator.h>

#include <benchmark/benchmark.h>
#include <hb.h>

#include <cstddef>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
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

// The process's resident memory as the kernel counts it, now and at its
// highest since ForgetResidentPeak.
struct Resident {
    double Now;
    double Peak;
};

Resident ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    Resident resident{0, 0};
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        double kibibytes = 0;
        fields >> name >> kibibytes;
        if (name == "VmRSS:") {
            resident.Now = 1024 * kibibytes;
        } else if (name == "VmHWM:") {
            resident.Peak = 1024 * kibibytes;
        }
    }
    return resident;
}

void ForgetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Pastes state.range(0) bytes of prose into an empty field and draws the
// frame after it: what that takes beyond what the process held before, at
// its peak and kept after, per byte of text, as resident memory (the
// issue's measure: everything, HarfBuzz's and ICU's own heaps too) and as
// the heap the toolkit's operator new holds. The clipboard holds the text
// before.
void PastingIntoAField(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    SetTraceOutput(nullptr);
    offscreen::Context context(320, 40);
    Application app;
    const std::string text = Sentence(length);
    Resident resident{0, 0};
    double heapPeak = 0;
    double heapKept = 0;
    for (auto _ : state) {
        auto field = std::make_unique<TextField>(app, Rectangle(0, 0, 320, 40), 0);
        app.SetFocus(field.get());
        app.DrawGUI();
        app.Clipboard().SetText(text);
        ForgetResidentPeak();
        Testing::ForgetPeak();
        const Resident before = ResidentBytes();
        const auto heapBefore = static_cast<double>(Testing::LiveBytes());
        field->Paste();
        app.DrawGUI();
        const Resident after = ResidentBytes();
        resident = {after.Now - before.Now, after.Peak - before.Now};
        heapPeak = static_cast<double>(Testing::PeakLiveBytes()) - heapBefore;
        heapKept = static_cast<double>(Testing::LiveBytes()) - heapBefore;
        if (field->Text().size() != length) {
            state.SkipWithError("the paste did not arrive whole");
        }
    }
    const auto bytes = static_cast<double>(length);
    state.counters["resident_peak_per_byte"] = resident.Peak / bytes;
    state.counters["resident_kept_per_byte"] = resident.Now / bytes;
    state.counters["heap_peak_per_byte"] = heapPeak / bytes;
    state.counters["heap_kept_per_byte"] = heapKept / bytes;
    SetTraceOutput(&std::cout);
}
BENCHMARK(PastingIntoAField)->Arg(1 << 20)->Arg(10 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mox::GUI
