#ifndef MOX_GUI_SUBBUFFERCOPY_H
#define MOX_GUI_SUBBUFFERCOPY_H

#include <gui/PartialFrame.h>

#include <vector>

namespace mox::GUI::Implementation {

// Shows parts of the back buffer of the current GLX context's window by
// copying them to the window, through GLX_MESA_copy_sub_buffer, which
// leaves the back buffer as it was: the next frame draws over it where it
// changed. Mesa offers it, llvmpipe under Xvfb included.
class SubBufferCopy {
public:
    // Finds the copy for the context current now: none where the context is
    // not GLX's, or its GLX lacks the extension.
    SubBufferCopy();

    bool IsAvailable() const { return Copy != nullptr; }
    // Copies pixels to the window of the current context.
    void Show(const std::vector<PartialFrame::Pixels>& pixels) const;

private:
    // glXCopySubBufferMESA, as GLX hands it out.
    void (*Copy)() = nullptr;
};

}  // namespace mox::GUI::Implementation

#endif
