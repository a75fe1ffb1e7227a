#ifndef MOX_GUI_GLFWEXPORT_H
#define MOX_GUI_GLFWEXPORT_H

// MOX_GUI_GLFW_API marks what a shared build of the GLFW host exports, as
// MOX_GUI_API does for the core; the build defines MOX_GUI_GLFW_SHARED for
// the library and its users when it is shared.
#ifdef MOX_GUI_GLFW_SHARED
#define MOX_GUI_GLFW_API __attribute__((visibility("default")))
#else
#define MOX_GUI_GLFW_API
#endif

#endif
