/*
 * Holds only the last text set, empty until then; reading returns a copy and keeps it.
 */
#include <gui/Clipboard.h>

namespace mox::GUI {

Clipboard::~Clipboard() = default;

namespace Implementation {

std::string LocalClipboard::Text()
{
    return Held;
}

void LocalClipboard::SetText(const std::string& text)
{
    Held = text;
}

}  // namespace Implementation

}  // namespace mox::GUI
