// The CPU time of the gallery's frames in a GLFW window, where one thing
// changes at each frame: the slider's value (with the progress bar and the
// label that follow it), or the thousand-row list scrolled by a row; or of
// a window filled by a list view of 10,000 rows, scrolled by a notch of the
// wheel at each frame. Run under an X server (tests/run-under-x.sh):
//
//   moxgui_frames_bench value|scroll|wheel FRAMES [--whole-frames]
//   moxgui_frames_bench start
//
// It writes the CPU time of the process (all its threads, the OpenGL
// driver's included) per frame, in milliseconds, over the frames after the
// first, and whether the host drew partial frames. With "start", it shows
// the gallery's first frame and ends, writing the wall-clock time (the
// system's clock, in nanoseconds) once the frame is shown, and how long
// each step took from the start of main: the application and the host
// with its window, the gallery's widgets, and the first frame.
#include <gallery/Gallery.h>

#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/ListView.h>
#include <gui/StringListModel.h>
#include <gui/Timer.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The 10,000 rows of the wheel's list.
std::vector<std::string> Rows()
{
    constexpr int count = 10000;
    std::vector<std::string> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        rows.push_back("Row " + std::to_string(row));
    }
    return rows;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

double WallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long long RealtimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The gallery's start, step by step, to its first frame.
int Start()
{
    const double begun = WallSeconds();
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    mox::GUI::GlfwHost::Options options;
    options.Title = "Frames";
    options.Width = gallery::Width;
    options.Height = gallery::Height;
    mox::GUI::GlfwHost host(app, options);
    const double hosted = WallSeconds();
    std::ostream unlogged(nullptr);
    gallery::Gallery page(app, unlogged);
    host.SetLayout(page.Page());
    const double built = WallSeconds();
    double shown = 0;
    long long shownAt = 0;
    // Timers fire after the frame that the loop draws first.
    app.AddOnceTimer(
        [&] {
            shown = WallSeconds();
            shownAt = RealtimeNanoseconds();
            app.Exit();
        },
        0);
    host.Run();
    std::cout << "first-frame-at " << shownAt << "\nhost " << (hosted - begun) * 1000 << " ms, widgets "
              << (built - hosted) * 1000 << " ms, first frame " << (shown - built) * 1000 << " ms\n";
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "start") == 0) {
        return Start();
    }
    if (argc < 3) {
        std::cerr << "usage: moxgui_frames_bench value|scroll|wheel FRAMES [--whole-frames]\n";
        return 2;
    }
    try {
        const std::string scenario = argv[1];
        const int frames = std::stoi(argv[2]);
        mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
        mox::GUI::GlfwHost::Options options;
        options.Title = "Frames";
        options.Width = gallery::Width;
        options.Height = gallery::Height;
        options.WholeFrames = argc > 3 && std::strcmp(argv[3], "--whole-frames") == 0;
        mox::GUI::GlfwHost host(app, options);
        std::ostream unlogged(nullptr);
        std::unique_ptr<gallery::Gallery> page;
        mox::GUI::StringListModel model(scenario == "wheel" ? Rows() : std::vector<std::string>());
        std::unique_ptr<mox::GUI::ListView> list;
        std::function<void(int)> change;
        if (scenario == "wheel") {
            list = std::make_unique<mox::GUI::ListView>(app, mox::GUI::Rectangle(0, 0, gallery::Width, gallery::Height),
                                                        0, model);
            change = [&](int tick) {
                if (tick == 1) {
                    app.PointerMoved(gallery::Width / 2.0F, gallery::Height / 2.0F);
                }
                app.PointerScrolled(0, -1);
            };
        } else {
            page = std::make_unique<gallery::Gallery>(app, unlogged);
            host.SetLayout(page->Page());
            change = [&](int tick) {
                if (scenario == "scroll") {
                    page->List.ScrollTo(0, static_cast<float>((tick % 200) * 20));
                } else {
                    page->Amount.SetValue(tick % 100);
                }
            };
        }
        int tick = 0;
        double start = 0;
        mox::GUI::Timer timer(app);
        timer.Start(std::chrono::milliseconds(5), [&] {
            if (tick == 0) {
                start = CpuSeconds();
            }
            if (++tick > frames) {
                app.Exit();
                return;
            }
            change(tick);
        });
        host.Run();
        const double perFrame = (CpuSeconds() - start) / frames;
        std::cout << argv[1] << (host.DrawsPartialFrames() ? " partial" : " whole") << " " << perFrame * 1000
                  << " ms per frame\n";
    } catch (const std::exception& error) {
        std::cerr << "moxgui_frames_bench: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
