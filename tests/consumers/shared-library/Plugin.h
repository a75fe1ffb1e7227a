#ifndef MOX_GUI_TESTS_CONSUMERS_PLUGIN_H
#define MOX_GUI_TESTS_CONSUMERS_PLUGIN_H

// The one function of the consumer's shared library: whether the toolkit
// inside it draws the expected trace.
bool PluginDrawsTheExpectedTrace();

#endif
