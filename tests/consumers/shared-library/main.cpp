// Runs the toolkit through the consumer's shared library.
#include "Plugin.h"

#include <iostream>

int main()
{
    if (!PluginDrawsTheExpectedTrace()) {
        return 1;
    }
    std::cout << "consumer: the shared library's trace as expected\n";
    return 0;
}
