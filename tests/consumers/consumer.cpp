// A program that uses the library, built by the consumer projects.
#include "TraceCheck.h"

#include <gui/Version.h>

#include <iostream>

int main()
{
    if (!DrawsTheExpectedTrace()) {
        return 1;
    }
    std::cout << "consumer: mox GUI " << MOX_GUI_VERSION_MAJOR << '.' << MOX_GUI_VERSION_MINOR << '.'
              << MOX_GUI_VERSION_PATCH << ", trace as expected\n";
    return 0;
}
