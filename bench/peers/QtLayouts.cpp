// A resize of a row, a column and a 100 x 100 grid of 10,000 widgets laid
// out by Qt 5's QHBoxLayout, QVBoxLayout and QGridLayout, for the figures
// beside the toolkit's ApplyFlat (bench_Layout.cpp): the same widths and
// heights asked for, the same two sizes in turn, the time per widget of
// QLayout::setGeometry, which moves each widget with QWidget::setGeometry,
// in a window that is shown (QT_QPA_PLATFORM=offscreen serves).
//
//   moxgui_qt_layouts_peer [REPETITIONS]
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int Count = 10000;

// Asks for a label's sizes, as the toolkit's benchmark widgets do.
class Fixed : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {20, 16}; }
    QSize minimumSizeHint() const override { return {10, 8}; }
};

double NanosecondsPerWidget(int shape, int repetitions)
{
    QWidget window;
    QLayout* layout = shape == 0 ? static_cast<QLayout*>(new QHBoxLayout(&window))
        : shape == 1             ? static_cast<QLayout*>(new QVBoxLayout(&window))
                                 : new QGridLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int columns = static_cast<int>(std::lround(std::sqrt(Count)));
    for (int index = 0; index < Count; ++index) {
        auto* widget = new Fixed(&window);
        widget->setMaximumSize(1000, 1000);
        if (shape == 2) {
            static_cast<QGridLayout*>(layout)->addWidget(widget, index / columns, index % columns);
        } else {
            layout->addWidget(widget);
        }
    }
    window.show();
    QApplication::processEvents();
    std::vector<double> times;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        const int extent = Count * 25 + repetition % 2;
        const QRect area(0, 0, shape == 1 ? 800 : extent, shape == 0 ? 600 : extent);
        const auto begun = std::chrono::steady_clock::now();
        layout->setGeometry(area);
        const auto ended = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::nano>(ended - begun).count() / Count);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::stoi(argv[1]) : 101;
    const char* names[] = {"row", "column", "grid"};
    for (int shape = 0; shape < 3; ++shape) {
        std::cout << names[shape] << " " << NanosecondsPerWidget(shape, repetitions) << " ns per widget (median)\n";
    }
    return 0;
}
