/*
 * Runs the header's inline trace check from inside the shared library.
 */
#include "Plugin.h"

#include "../TraceCheck.h"

bool PluginDrawsTheExpectedTrace()
{
    return DrawsTheExpectedTrace();
}
