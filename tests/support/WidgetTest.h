#ifndef MOX_GUI_TESTS_WIDGETTEST_H
#define MOX_GUI_TESTS_WIDGETTEST_H

#include <gui/Application.h>
#include <gui/Emittable.h>
#include <gui/Input.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {

// An application with the trace silenced, and the pointer and key gestures
// a user makes, for the widgets' input tests.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() { SetTraceOutput(nullptr); }
    ~WidgetTest() override { SetTraceOutput(&std::cout); }

    void Click(float x, float y)
    {
        App.PointerMoved(x, y);
        App.PointerPressed(x, y, PointerButtons::Left);
        App.PointerReleased(x, y, PointerButtons::Left);
    }
    void Drag(float fromX, float fromY, float toX, float toY)
    {
        App.PointerMoved(fromX, fromY);
        App.PointerPressed(fromX, fromY, PointerButtons::Left);
        App.PointerMoved(toX, toY);
        App.PointerReleased(toX, toY, PointerButtons::Left);
    }
    void Press(int key, unsigned modifiers = 0)
    {
        App.KeyPressed(key, modifiers);
        App.KeyReleased(key, modifiers);
    }
    // Logs "signal" into Signals each time the object emits it.
    template <class T>
    void Watch(Emittable<T>& object, const char* signal, const std::string& label = "")
    {
        std::string entry = label.empty() ? signal : label + " " + signal;
        object.Connect(signal, [this, entry](void*) { Signals.push_back(entry); });
    }
    std::vector<std::string> TakeSignals()
    {
        std::vector<std::string> taken;
        taken.swap(Signals);
        return taken;
    }

    Application App;
    std::vector<std::string> Signals;
};

}  // namespace mox::GUI::Testing

#endif
