// A program that uses the library, built by the consumer projects; with
// MOXGUI_WITH_WIDGETS, the widgets library too.
#include "TraceCheck.h"

#ifdef MOXGUI_WITH_WIDGETS
#include "WidgetsCheck.h"
#endif

#include <gui/Version.h>

#include <iostream>

int main()
{
    if (!DrawsTheExpectedTrace()) {
        return 1;
    }
#ifdef MOXGUI_WITH_WIDGETS
    if (!FindsAFont()) {
        return 1;
    }
    std::cout << "consumer: the widgets library finds a font\n";
#endif
    std::cout << "consumer: mox GUI " << MOX_GUI_VERSION_MAJOR << '.' << MOX_GUI_VERSION_MINOR << '.'
              << MOX_GUI_VERSION_PATCH << ", trace as expected\n";
    return 0;
}
