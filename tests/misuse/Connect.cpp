// Callbacks that Connect cannot call. Compiled with one of the case macros
// defined, each must fail with Connect's assertion alone.
#include <gui/Application.h>
#include <gui/Button.h>

#include <string>

int main()
{
    mox::GUI::Application app;
    mox::GUI::Button ok(app, {0, 0, 10, 10}, 0);
#if defined(TAKES_A_NUMBER)
    ok.Connect(mox::GUI::Button::Clicked, [](int) {});
#elif defined(TAKES_TWO_ARGUMENTS)
    ok.Connect(mox::GUI::Button::Clicked, [](void*, int) {});
#elif defined(NOT_CALLABLE)
    ok.Connect(mox::GUI::Button::Clicked, std::string("clicked"));
#endif
}
