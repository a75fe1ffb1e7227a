#ifndef MOX_GUI_EXAMPLES_BROWSER_DIRECTORYTREE_H
#define MOX_GUI_EXAMPLES_BROWSER_DIRECTORYTREE_H

#include <gui/TreeModel.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace browser {

// The directories under a root, as a tree model: the root is the one
// top-level row, and each directory's subdirectories, sorted by name
// regardless of case, are read from the disk when a view first asks for
// them. A directory that cannot be read has no children.
class DirectoryTree : public mox::GUI::TreeModel {
public:
    explicit DirectoryTree(std::filesystem::path root);

    std::size_t ChildCount(Node parent) const override;
    Node Child(Node parent, std::size_t index) const override;
    std::string Text(Node node) const override;
    // Looks for one subdirectory at most, once per directory.
    bool HasChildren(Node node) const override;

    const std::filesystem::path& PathOf(Node node) const;
    // The node's path from the root's, "." for the root.
    std::string RelativePath(Node node) const;

private:
    struct Folder {
        std::filesystem::path Path;
        std::vector<Node> Children;
        bool Listed = false;
        std::optional<bool> AnyChild;
    };

    // Reads the folder's subdirectories, once.
    void List(Node node) const;

    // Folders[0] is the invisible root, whose one child is the root directory.
    mutable std::vector<Folder> Folders;
};

}  // namespace browser

#endif
