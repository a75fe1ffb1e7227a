#ifndef MOX_GUI_TESTS_CONSUMERS_TRACECHECK_H
#define MOX_GUI_TESTS_CONSUMERS_TRACECHECK_H

#include <gui/Application.h>
#include <gui/Button.h>

#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>

// Uses the library as its users do: builds a button on an application, draws
// once, and checks the trace. Says on standard error what differs.
inline bool DrawsTheExpectedTrace()
{
    std::ostringstream trace;
    std::streambuf* const saved = std::cout.rdbuf(trace.rdbuf());
    {
        mox::GUI::Application app;
        mox::GUI::Button button(app, {0, 0, 10, 10}, 0);
        app.Wait();
    }
    std::cout.rdbuf(saved);

    const std::string base = typeid(mox::GUI::GraphicObject).name();
    const std::string button = typeid(mox::GUI::Button).name();
    const std::string expected = "\nTypeConstrcutor : " + base + "\nRegister : " + base +
        "\nObjectTypeAddElement=" + base + "\nObjectTypeForEach=" + button + "\nCalling " + button +
        "\nDerived Draw Called";
    if (trace.str() != expected) {
        std::cerr << "unexpected trace:" << trace.str() << "\n";
        return false;
    }
    return true;
}

#endif
