#ifndef MOX_GUI_EXAMPLES_EDITOR_FILES_H
#define MOX_GUI_EXAMPLES_EDITOR_FILES_H

#include <string>
#include <string_view>

namespace editor {

// The bytes of a file of UTF-8 text, or why it cannot be taken: it cannot
// be read, or it is not valid UTF-8 (an editor that took it would change
// it on saving, each ill-formed sequence becoming U+FFFD).
struct FileText {
    bool Read = false;
    std::string Text;
    std::string Problem;
};
FileText ReadTextFile(const std::string& path);

// Writes bytes to path so that a crash, a full disk or a failed write never
// leaves a file half written: to a new file in the same folder, flushed to
// the disk, then renamed over the old one, which keeps its permissions (a
// link is followed to its file). Returns why it failed, or nothing.
std::string SaveFile(const std::string& path, std::string_view bytes);

}  // namespace editor

#endif
