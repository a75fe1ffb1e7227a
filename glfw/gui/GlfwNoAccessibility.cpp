#include <gui/GlfwAccessibility.h>

namespace mox::GUI::Implementation {

// Built without the accessibility component: nothing to publish with.
std::unique_ptr<GlfwAccessibility> GlfwAccessibility::Start(mox::GUI::Application& /*app*/,
                                                            const std::string& /*title*/,
                                                            const std::function<WindowPlace()>& /*place*/)
{
    return nullptr;
}

GlfwAccessibility::~GlfwAccessibility() = default;

}  // namespace mox::GUI::Implementation
