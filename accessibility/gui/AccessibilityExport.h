#ifndef MOX_GUI_ACCESSIBILITYEXPORT_H
#define MOX_GUI_ACCESSIBILITYEXPORT_H

// MOX_GUI_ACCESSIBILITY_API marks what a shared build of the accessibility
// component exports, as MOX_GUI_API does for the core; the build defines
// MOX_GUI_ACCESSIBILITY_SHARED for the library and its users when it is
// shared.
#ifdef MOX_GUI_ACCESSIBILITY_SHARED
#define MOX_GUI_ACCESSIBILITY_API __attribute__((visibility("default")))
#else
#define MOX_GUI_ACCESSIBILITY_API
#endif

#endif
