#ifndef MOX_GUI_EXPORT_H
#define MOX_GUI_EXPORT_H

// MOX_GUI_API marks the classes and functions that a shared build of the
// library exports; everything else in it is compiled with hidden visibility.
// The build defines MOX_GUI_SHARED for the library and for its users when
// the library is shared; a static library exports nothing of its own, so a
// shared library that links it does not pass the toolkit on.
#ifdef MOX_GUI_SHARED
#define MOX_GUI_API __attribute__((visibility("default")))
#else
#define MOX_GUI_API
#endif

#endif
