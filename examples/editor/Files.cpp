#include <editor/Files.h>

#include <gui/Utf8.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace {

std::string Failure(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// The file a path names, past its links; the path itself when it names
// nothing yet.
std::string Target(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a new file gets: what the umask leaves of read and write for
// all, or the old file's.
mode_t ModeFor(const std::string& path)
{
    struct stat old {};
    if (stat(path.c_str(), &old) == 0) {
        return old.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// So that the rename itself is on the disk.
void SyncFolder(const std::string& folder)
{
    const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

}  // namespace

FileText ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {false, {}, Failure("cannot open " + path)};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return {false, {}, Failure("cannot read " + path)};
    }
    std::string text = std::move(bytes).str();
    if (!mox::GUI::Utf8::IsValid(text)) {
        return {false, {}, path + " is not UTF-8 text. It was not opened, and stays as it is."};
    }
    return {true, std::move(text), {}};
}

// What is written goes to a file of its own first: a failure at any step
// removes that and leaves the old file as it was.
std::string SaveFile(const std::string& path, std::string_view bytes)
{
    const std::string target = Target(path);
    const std::string folder = FolderOf(target);
    std::string temporary = target + ".save-XXXXXX";
    const int file = mkstemp(temporary.data());
    if (file < 0) {
        return Failure("cannot write in " + folder);
    }
    std::string problem;
    if (fchmod(file, ModeFor(target)) != 0 || !WriteAll(file, bytes) || fsync(file) != 0) {
        problem = Failure("cannot write " + path);
    }
    if (close(file) != 0 && problem.empty()) {
        problem = Failure("cannot write " + path);
    }
    if (problem.empty() && rename(temporary.c_str(), target.c_str()) != 0) {
        problem = Failure("cannot replace " + path);
    }
    if (!problem.empty()) {
        unlink(temporary.c_str());
        return problem;
    }
    SyncFolder(folder);
    return {};
}

}  // namespace editor
