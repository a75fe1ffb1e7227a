/*
 * Serves directories to a tree view, reading each from the disk only when it is asked about. A
 * node is an index into Folders; entries are appended and never removed or moved to another index,
 * so a node stays valid for the model's lifetime. The const queries fill this cache, which is why
 * it is mutable.
 */
#include <browser/DirectoryTree.h>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

namespace browser {

namespace fs = std::filesystem;

namespace {

// The letter is taken as unsigned char because tolower is undefined for negative values other than
// EOF.
std::string Folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return text;
}

// is_directory follows links, so links are excluded separately; one that points to a parent would
// otherwise make the tree endless.
bool IsDirectory(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.is_directory(error) && !entry.is_symlink(error);
}

}  // namespace

DirectoryTree::DirectoryTree(fs::path root)
{
    // Entry 0 counts as listed with child 1, so List never tries to read its empty path.
    Folders.push_back({fs::path(), {1}, true, true});
    Folders.push_back({std::move(root), {}, false, std::nullopt});
}

std::size_t DirectoryTree::ChildCount(Node parent) const
{
    List(parent);
    return Folders.at(parent).Children.size();
}

mox::GUI::TreeModel::Node DirectoryTree::Child(Node parent, std::size_t index) const
{
    List(parent);
    return Folders.at(parent).Children.at(index);
}

std::string DirectoryTree::Text(Node node) const
{
    const fs::path& path = Folders.at(node).Path;
    return node == 1 ? path.lexically_normal().filename().string() + "/" : path.filename().string();
}

bool DirectoryTree::HasChildren(Node node) const
{
    Folder& folder = Folders.at(node);
    if (folder.Listed) {
        return !folder.Children.empty();
    }
    if (!folder.AnyChild) {
        std::error_code error;
        // Set before the search, so a directory that is empty or cannot be read is remembered as
        // childless and not searched again.
        folder.AnyChild = false;
        for (fs::directory_iterator entry(folder.Path, error), end; !error && entry != end; entry.increment(error)) {
            if (IsDirectory(*entry)) {
                folder.AnyChild = true;
                break;
            }
        }
    }
    return *folder.AnyChild;
}

const fs::path& DirectoryTree::PathOf(Node node) const
{
    return Folders.at(node).Path;
}

// Compares the paths as text, without the disk: below /r, the node /r/a/b gives "a/b".
std::string DirectoryTree::RelativePath(Node node) const
{
    const fs::path relative = PathOf(node).lexically_relative(PathOf(1));
    return relative.empty() ? "." : relative.generic_string();
}

void DirectoryTree::List(Node node) const
{
    if (Folders.at(node).Listed) {
        return;
    }
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator entry(Folders[node].Path, error), end; !error && entry != end; entry.increment(error)) {
        if (IsDirectory(*entry)) {
            found.push_back(entry->path());
        }
    }
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return Folded(a.filename().string()) < Folded(b.filename().string());
    });
    // The new node's number is the size before the push: in a fresh tree, alpha and beta under the
    // root become 2 and 3. Folders[node] is looked up each time because push_back may move the
    // entries.
    for (fs::path& path : found) {
        Folders[node].Children.push_back(Folders.size());
        Folders.push_back({std::move(path), {}, false, std::nullopt});
    }
    // Set after a failed read too, so the directory is not tried again.
    Folders[node].Listed = true;
}

}  // namespace browser
