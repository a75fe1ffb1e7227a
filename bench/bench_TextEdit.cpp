// A text edit over a long document: a file of N lines opened and its first
// frame drawn, the heap that it holds then, a keystroke in the middle of it
// with the frame after, and a page scrolled with its frame against a frame
// of the same lines in view. With gl set, the frames are drawn into a real
// llvmpipe context, 640 by 480, and finished (glFinish), as a window shows
// them (run with LP_NUM_THREADS=0 to count llvmpipe's work on the one
// thread); otherwise no context is current and the OpenGL calls end in the
// dispatch layer's stubs, which leaves the toolkit's own cost.
#include "SilencedTrace.h"
#include "support/FailingAllocator.h"

#include <gui/Application.h>
#include <gui/TextEdit.h>

#include <offscreen/OffscreenContext.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace mox::GUI::Bench {
namespace {

constexpr float Width = 640;
constexpr float Height = 480;

// Lines of a hundred bytes with their line end, as prose or code has them:
// 10 MB for N = 100,000 lines.
std::string Document(std::int64_t lines)
{
    const std::string words = "the quick brown fox jumps over the lazy dog, and then it keeps on running far away "
                              "from the farm and the river";
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 101);
    for (std::int64_t line = 0; line < lines; ++line) {
        std::string number = std::to_string(line);
        text += number + ". " + words.substr(0, 97 - number.size()) + "\n";
    }
    return text;
}

// The document as a file, written once per size.
std::string DocumentFile(std::int64_t lines)
{
    std::string path = "/tmp/moxgui-bench-text-" + std::to_string(lines) + ".txt";
    std::ifstream existing(path, std::ios::binary | std::ios::ate);
    const std::string text = Document(lines);
    if (!existing || static_cast<std::size_t>(existing.tellg()) != text.size()) {
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

[[gnu::noinline]] void Frame(Application& app)
{
    app.DrawGUI();
    glFinish();
}

// An edit over the window of 640 by 480, with the focus, drawn into a
// context when gl is set.
struct Window {
    Window(const std::string& text, bool gl)
        : Context(gl ? std::make_unique<offscreen::Context>(static_cast<int>(Width), static_cast<int>(Height))
                     : nullptr),
          Edit(App, Rectangle(0, 0, Width, Height), 0, text)
    {
        App.SetFocus(&Edit);
    }

    SilencedTrace Quiet;
    std::unique_ptr<offscreen::Context> Context;
    Application App;
    TextEdit Edit;
};

// The file read, given to the edit, and its first frame drawn.
void TextEditOpenAndFirstFrame(benchmark::State& state)
{
    const std::string path = DocumentFile(state.range(0));
    Window window("", true);
    Frame(window.App);
    std::size_t size = 0;
    for (auto _ : state) {
        window.Edit.SetText(ReadFile(path));
        Frame(window.App);
        state.PauseTiming();
        size = window.Edit.Document().Size();
        window.Edit.SetText("");
        Frame(window.App);
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(TextEditOpenAndFirstFrame)->ArgName("lines")->Arg(100000)->Unit(benchmark::kMillisecond);

// The heap that the edit holds after its first frame, per byte of the text,
// without a GL context (the driver's own buffers are not the edit's); the
// text read from the file is let go first.
void TextEditHeldBytes(benchmark::State& state)
{
    const std::string path = DocumentFile(state.range(0));
    SilencedTrace quiet;
    double perByte = 0;
    for (auto _ : state) {
        Application app;
        const std::size_t before = Testing::LiveBytes();
        TextEdit edit(app, Rectangle(0, 0, Width, Height), 0);
        edit.SetText(ReadFile(path));
        app.DrawGUI();
        const std::size_t held = Testing::LiveBytes() - before;
        perByte = static_cast<double>(held) / static_cast<double>(edit.Document().Size());
    }
    state.counters["bytes_per_byte"] = perByte;
}
BENCHMARK(TextEditHeldBytes)->ArgName("lines")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A letter typed in the middle of the middle line and deleted again, a
// frame after each.
[[gnu::noinline]] void TypeAndDelete(Application& app)
{
    app.TextEntered(U'x');
    Frame(app);
    app.KeyPressed(Keys::Backspace, 0);
    Frame(app);
}

void TextEditKeystrokeAndFrame(benchmark::State& state)
{
    const std::int64_t lines = state.range(0);
    Window window(Document(lines), state.range(1) != 0);
    window.Edit.SetCaret({static_cast<std::size_t>(lines / 2), 50});
    Frame(window.App);
    for (auto _ : state) {
        TypeAndDelete(window.App);
    }
}
BENCHMARK(TextEditKeystrokeAndFrame)
    ->ArgNames({"lines", "gl"})
    ->ArgsProduct({{100, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A page down through the document, laying out the lines that come into
// view, with its frame; from the end back to the start.
[[gnu::noinline]] void ScrollAPage(TextEdit& edit, Application& app)
{
    const double page = edit.VerticalBar().VisibleLength();
    edit.ScrollTo(edit.ScrollY() + page >= edit.MaximumScrollY() ? 0 : edit.ScrollY() + page);
    Frame(app);
}

void TextEditScrollAPage(benchmark::State& state)
{
    Window window(Document(state.range(0)), state.range(1) != 0);
    window.Edit.ScrollTo(window.Edit.MaximumScrollY() / 2);
    Frame(window.App);
    for (auto _ : state) {
        ScrollAPage(window.Edit, window.App);
    }
}
BENCHMARK(TextEditScrollAPage)
    ->ArgNames({"lines", "gl"})
    ->ArgsProduct({{100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same lines in view drawn again, their layouts kept.
[[gnu::noinline]] void RedrawThePage(TextEdit& edit, Application& app)
{
    edit.RequestRedraw();
    Frame(app);
}

void TextEditDrawTheLinesInView(benchmark::State& state)
{
    Window window(Document(state.range(0)), state.range(1) != 0);
    window.Edit.ScrollTo(window.Edit.MaximumScrollY() / 2);
    Frame(window.App);
    for (auto _ : state) {
        RedrawThePage(window.Edit, window.App);
    }
}
BENCHMARK(TextEditDrawTheLinesInView)
    ->ArgNames({"lines", "gl"})
    ->ArgsProduct({{100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI::Bench
