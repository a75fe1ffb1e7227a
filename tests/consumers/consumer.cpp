// A program that uses the library as its users do: it builds a button on an
// application, draws once, and checks the trace.
#include <gui/Application.h>
#include <gui/Button.h>

#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>

int main()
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
        return 1;
    }
    std::cout << "consumer: trace as expected\n";
    return 0;
}
