// What every widget shares, in a table of them all: the constructors that
// leave the placing to a layout, on the application and inside a parent,
// and the signals each one declares, which Connect takes without a warning.
#include "support/ErrorCapture.h"
#include "support/SizedObject.h"
#include "support/TestTree.h"
#include "support/WidgetTest.h"

#include <gui/Button.h>
#include <gui/CheckBox.h>
#include <gui/ComboBox.h>
#include <gui/DoubleSpinBox.h>
#include <gui/GraphicObject.h>
#include <gui/GroupBox.h>
#include <gui/Image.h>
#include <gui/Label.h>
#include <gui/ListView.h>
#include <gui/Plot.h>
#include <gui/ProgressBar.h>
#include <gui/PushButton.h>
#include <gui/RadioButton.h>
#include <gui/ScrollArea.h>
#include <gui/ScrollBar.h>
#include <gui/Slider.h>
#include <gui/SpinBox.h>
#include <gui/Splitter.h>
#include <gui/TabBar.h>
#include <gui/TabWidget.h>
#include <gui/TableView.h>
#include <gui/TextField.h>
#include <gui/TreeView.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Rect = Implementation::Rectangle<float>;
using Implementation::RowView;

// How to build a widget with the short forms, and the signals it emits.
struct Widget {
    const char* name;
    std::function<std::unique_ptr<GraphicObject>(Application&)> onApplication;
    std::function<std::unique_ptr<GraphicObject>(GraphicObject&)> inParent;
    std::vector<const char*> signals;
};

template <class T, class... Args>
Widget Make(const char* name, std::vector<const char*> signals, Args... args)
{
    return {name, [=](Application& app) { return std::make_unique<T>(app, args...); },
            [=](GraphicObject& parent) { return std::make_unique<T>(parent, args...); }, std::move(signals)};
}

// A table of one cell, for the table view.
class OneCell : public TableModel {
public:
    std::size_t RowCount() const override { return 1; }
    std::size_t ColumnCount() const override { return 1; }
    std::string CellText(std::size_t, std::size_t) const override { return "cell"; }
    std::string HeaderText(std::size_t) const override { return "title"; }
};

std::vector<Widget> EveryWidget()
{
    // The views' models outlive every view the tests build.
    static TestTree tree;
    static OneCell table;
    if (tree.ChildrenOf(TreeModel::Root).empty()) {
        tree.AddQuietly(tree.AddQuietly(TreeModel::Root, "parent"), "child");
    }
    const std::vector<const char*> rows{RowView::SelectionChanged, RowView::CurrentChanged, RowView::Activated,
                                        RowView::Clicked};
    std::vector<const char*> treeSignals = rows;
    treeSignals.insert(treeSignals.end(), {TreeView::Expanded, TreeView::Collapsed});
    std::vector<const char*> tableSignals = rows;
    tableSignals.push_back(TableView::SortChanged);
    const std::vector<const char*> button{Button::Pressed, Button::Released, Button::Clicked};
    const auto withButton = [&button](const char* signal) {
        std::vector<const char*> all = button;
        all.push_back(signal);
        return all;
    };
    return {
        Make<Button>("Button", button),
        Make<PushButton>("PushButton", button, "OK"),
        Make<CheckBox>("CheckBox", withButton(CheckBox::Toggled), "Remember me"),
        Make<RadioButton>("RadioButton", withButton(RadioButton::Toggled), "Small"),
        Make<Label>("Label", {}, "Name"),
        Make<TextField>("TextField", {TextField::TextChanged, TextField::Activated}),
        Make<TextField>("TextField with a text", {TextField::TextChanged, TextField::Activated}, "text"),
        Make<Slider>("Slider", {Slider::ValueChanged}),
        Make<Slider>("vertical Slider", {Slider::ValueChanged}, Orientation::Vertical),
        Make<ProgressBar>("ProgressBar", {ProgressBar::ValueChanged}),
        Make<ScrollArea>("ScrollArea", {ScrollArea::Scrolled}),
        Make<ScrollBar>("ScrollBar", {ScrollBar::ValueChanged}, Orientation::Horizontal),
        Make<SpinBox>("SpinBox", {SpinBox::ValueChanged}),
        Make<DoubleSpinBox>("DoubleSpinBox", {DoubleSpinBox::ValueChanged}),
        Make<TabBar>("TabBar", {TabBar::CurrentChanged}),
        Make<TabWidget>("TabWidget", {TabWidget::CurrentChanged}),
        Make<GroupBox>("GroupBox", {GroupBox::Toggled}, "Options"),
        Make<Splitter>("Splitter", {Splitter::SplitterMoved}),
        Make<Image>("Image", {}),
        Make<Plot>("Plot", {Plot::ViewChanged}),
        Make<ComboBox>("ComboBox", {ComboBox::CurrentChanged}),
        Make<ListView>("ListView", rows, std::vector<std::string>{"one", "two"}),
        Make<TreeView>("TreeView", treeSignals, std::ref(tree)),
        Make<TableView>("TableView", tableSignals, std::ref(table)),
    };
}

class WidgetsTest : public WidgetTest {};

// Whether object is within root's subtree: a widget may be made of parts.
bool IsWithin(const GraphicObject* object, const GraphicObject& root)
{
    for (int depth = 0; object != nullptr && depth < 10; ++depth, object = object->ParentObject()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

// Built without a rectangle, a widget stands unplaced, hit nowhere, until a
// layout (here SetArea) places it: on its application or inside its parent,
// on plane 0, so over a later object of plane 0 (the older of equal planes
// is on top) where one of a larger plane would be under it.
TEST_F(WidgetsTest, EveryWidgetIsBuiltWithoutARectangleOnTheApplicationOrInAParent)
{
    for (const Widget& widget : EveryWidget()) {
        GraphicObject parent(App, Rect(0, 0, 100, 100), 0);
        const std::unique_ptr<GraphicObject> top = widget.onApplication(App);
        const std::unique_ptr<GraphicObject> child = widget.inParent(parent);
        const GraphicObject later(App, Rect(100, 100, 200, 200), 0);
        for (GraphicObject* object : {top.get(), child.get()}) {
            EXPECT_EQ(EdgesOf(object->Area()), (Edges{0, 0, 0, 0})) << widget.name;
        }
        EXPECT_EQ(top->ParentObject(), nullptr) << widget.name;
        EXPECT_EQ(child->ParentObject(), &parent) << widget.name;
        EXPECT_EQ(App.ObjectAt(0, 0), &parent) << widget.name << ": the unplaced ones hold no point";

        child->SetArea(Rect(10, 10, 40, 40));
        EXPECT_TRUE(IsWithin(App.ObjectAt(20, 20), *child)) << widget.name;
        top->SetArea(Rect(110, 110, 150, 150));
        EXPECT_TRUE(IsWithin(App.ObjectAt(120, 120), *top)) << widget.name;
    }
}

// Each widget's own signal constants connect quietly; a name it does not
// emit warns once.
TEST_F(WidgetsTest, EveryWidgetDeclaresTheSignalsItEmits)
{
    for (const Widget& widget : EveryWidget()) {
        ErrorCapture errors;
        const std::unique_ptr<GraphicObject> object = widget.onApplication(App);
        for (const char* signal : widget.signals) {
            EXPECT_TRUE(object->EmitsSignal(signal)) << widget.name << " " << signal;
            object->Connect(signal, [] {});
        }
        EXPECT_EQ(errors.Take(), "") << widget.name;
        object->Connect(std::string(widget.name) + " changed", [] {});
        EXPECT_NE(errors.Take(), "") << widget.name;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
