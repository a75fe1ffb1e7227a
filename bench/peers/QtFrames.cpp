// The gallery's "Basics" page written with Qt 5 Widgets, for the frames
// benchmark's figures beside the toolkit's (bench_Frames.cpp): the same
// window, the same change at each frame, the same CPU time per frame.
//
//   moxgui_qt_frames_peer value|scroll|wheel FRAMES
//   moxgui_qt_frames_peer start
//
// With "start", it shows the window's first frame and ends, writing the
// wall-clock time (the system's clock, in nanoseconds) once the frame is
// painted.
//
// "wheel" is a window filled by a QListWidget of 10,000 rows, scrolled by a
// notch of the wheel at each frame.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

namespace {

// Wall-clock time since the epoch, which another process can compare with its own reading. The
// seconds are widened before the multiplication, as the product needs 64 bits: 2 s and 5 ns give
// 2000000005.
long long RealtimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Ends the application after the first paint of the window it watches.
class FirstPaint : public QObject {
public:
    // A filter sees the event before the window does, so at this point nothing is painted yet.
    // Returning the base class's result, false, lets the event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !Painted) {
            Painted = true;
            // The zero timer runs once control is back in the event loop, after this paint has
            // been delivered. Painted keeps a second paint from starting another timer.
            QTimer::singleShot(0, [] {
                std::cout << "first-frame-at " << RealtimeNanoseconds() << "\n";
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Painted = false;
};

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    // With "start" there is no argv[2], so the frame count below is set to 0 without being parsed.
    const bool firstFrameOnly = argc == 2 && std::strcmp(argv[1], "start") == 0;
    if (argc < 3 && !firstFrameOnly) {
        std::cerr << "usage: moxgui_qt_frames_peer value|scroll|wheel FRAMES | start\n";
        return 2;
    }
    const bool scroll = std::strcmp(argv[1], "scroll") == 0;
    const bool wheel = std::strcmp(argv[1], "wheel") == 0;
    const int frames = firstFrameOnly ? 0 : std::stoi(argv[2]);
    QApplication app(argc, argv);
    QListWidget rows;
    if (wheel) {
        rows.resize(640, 480);
        for (int row = 0; row < 10000; ++row) {
            rows.addItem("Row " + QString::number(row));
        }
        rows.show();
    }
    QWidget window;
    window.resize(640, 480);
    // Widgets put into a layout become children of the widget it is installed on, so the window
    // deletes everything created here with new.
    auto* outer = new QVBoxLayout(&window);
    auto* menus = new QMenuBar;
    for (const char* title : {"File", "Edit", "View", "Help"}) {
        menus->addMenu(title);
    }
    outer->setMenuBar(menus);
    auto* tabs = new QTabWidget;
    outer->addWidget(tabs);
    auto* basics = new QWidget;
    tabs->addTab(basics, "Basics");
    tabs->addTab(new QWidget, "Data");
    tabs->addTab(new QWidget, "More");
    auto* page = new QVBoxLayout(basics);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel("Name"), 0, 0);
    form->addWidget(new QLineEdit, 0, 1);
    page->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton("OK"));
    buttons->addWidget(new QPushButton("Cancel"));
    page->addLayout(buttons);
    page->addWidget(new QCheckBox("Remember me"));
    auto* sizes = new QHBoxLayout;
    for (const char* size : {"Small", "Medium", "Large"}) {
        sizes->addWidget(new QRadioButton(size));
    }
    page->addLayout(sizes);
    auto* values = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    auto* progress = new QProgressBar;
    auto* percent = new QLabel("50%");
    // The slider drives the bar and the label, so one setValue at each frame changes all three, as
    // the one value does in the Dear ImGui page.
    QObject::connect(slider, &QSlider::valueChanged, progress, &QProgressBar::setValue);
    // Naming percent as the context ends the connection when the label is destroyed, so the lambda
    // cannot use a dangling pointer.
    QObject::connect(slider, &QSlider::valueChanged, percent,
                     [percent](int value) { percent->setText(QString::number(value) + "%"); });
    values->addWidget(slider);
    values->addWidget(progress);
    values->addWidget(percent);
    page->addLayout(values);
    auto* list = new QListWidget;
    for (int row = 0; row < 1000; ++row) {
        list->addItem("Row " + QString::number(row));
    }
    page->addWidget(list, 1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QCheckBox("Dark theme"));
    footer->addWidget(new QLabel("Size"));
    auto* combo = new QComboBox;
    combo->addItems({"Small", "Medium", "Large"});
    footer->addWidget(combo);
    page->addLayout(footer);
    FirstPaint firstPaint;
    if (firstFrameOnly) {
        window.installEventFilter(&firstPaint);
        window.show();
        return QApplication::exec();
    }
    // With "wheel" the gallery window is built but stays hidden, and only the list of 10,000 rows
    // is painted.
    if (!wheel) {
        window.show();
    }

    int tick = 0;
    double start = 0;
    QTimer timer;
    // The lambda uses main's locals by reference, which holds because exec returns before they go
    // out of scope.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (tick == 0) {
            start = CpuSeconds();
        }
        // With FRAMES at 100, timeouts 1 to 100 each make a change and the 101st only quits, which
        // leaves the last change an interval to be painted in before the time is read.
        if (++tick > frames) {
            app.quit();
            return;
        }
        if (wheel) {
            const QPointF middle(320, 240);
            // An angle of 120 is one notch of a common wheel, and the minus sign scrolls down. The
            // pixel delta is left null, so the angle alone tells the distance.
            QWheelEvent notch(middle, rows.viewport()->mapToGlobal(middle.toPoint()), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // The event goes to the viewport, where a scroll area receives its wheel events.
            // sendEvent delivers it at once and takes no ownership, so it can live on the stack.
            QApplication::sendEvent(rows.viewport(), &notch);
        } else if (scroll) {
            list->verticalScrollBar()->setValue(tick % 200);
        } else {
            // Consecutive ticks give different values, 99 being followed by 0. That matters
            // because the slider emits valueChanged only when its value changes.
            slider->setValue(tick % 100);
        }
    });
    // The wait between timeouts uses no CPU time, so the 5 ms interval is not part of the figure.
    timer.start(5);
    app.exec();
    std::cout << argv[1] << " qt " << (CpuSeconds() - start) / frames * 1000 << " ms per frame\n";
    return 0;
}
