#ifndef MOX_GUI_ATKROOT_H
#define MOX_GUI_ATKROOT_H

#include <string>

#include <atk/atk.h>

namespace mox::GUI::Implementation {

// The process's application object, ATK's root (atk_get_root), whose
// children are the windows published, in the order they came. The first
// call makes it and puts the toolkit's AtkUtil in place: the root, the
// toolkit's name, and the listeners that ATK's bridge adds to the signals
// of the objects (atk_add_global_event_listener).
AtkObject* RootObject();
void AddWindow(AtkObject* window);
void RemoveWindow(AtkObject* window);
// The application's name: the program's (its file name) until one is set.
void SetApplicationName(std::string name);

}  // namespace mox::GUI::Implementation

#endif
