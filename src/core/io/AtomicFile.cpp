// SPDX-License-Identifier: MIT
#include "io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// Links are followed by hand, up to the kernel's own limit, so a dangling link names the file
// it will create and a loop is reported as one.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw WriteError("Cannot write " + path + ": " + reason);
}

std::string systemReason(int error) {
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    return std::strerror(error);
}

fs::path resolveLinks(const std::string& path) {
    fs::path target(path);
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) +
                                 1);
        const ssize_t length = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (length < 0) fail(path, systemReason(errno));
        const fs::path next(std::string(buffer.data(), static_cast<std::size_t>(length)));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    fail(path, "too many levels of symbolic links");
}

// The bits the target already has, or those a new file would get.
mode_t targetMode(const fs::path& target, const std::string& shownPath) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) fail(shownPath, "it is not a regular file");
        // A rename would replace a file its owner made read-only; the user meant to keep it.
        if (::access(target.c_str(), W_OK) != 0) fail(shownPath, systemReason(errno));
        return info.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Closes and removes the temporary file unless the write got as far as the rename.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, const std::string& shownPath) : shownPath_(shownPath) {
        name_ = (target.parent_path().empty() ? fs::path(".") : target.parent_path()) /
                ("." + target.filename().string() + ".XXXXXX");
        std::string pattern = name_.string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) fail(shownPath_, systemReason(errno));
        name_ = pattern;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(name_.c_str());
    }

    void write(std::string_view content) {
        const char* data = content.data();
        std::size_t left = content.size();
        while (left > 0) {
            const ssize_t written = ::write(fd_, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) fail(shownPath_, systemReason(errno));
            if (written == 0) fail(shownPath_, "the disk is full");
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }

    void commit(const fs::path& target, mode_t mode) {
        if (::fchmod(fd_, mode) != 0) fail(shownPath_, systemReason(errno));
        // A delayed allocation failure (a nearly full disk, a quota) shows only here.
        if (::fsync(fd_) != 0) fail(shownPath_, systemReason(errno));
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail(shownPath_, systemReason(errno));
        if (::rename(name_.c_str(), target.c_str()) != 0) fail(shownPath_, systemReason(errno));
        committed_ = true;
    }

private:
    std::string shownPath_;
    fs::path name_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view content) {
    if (path.empty()) fail(path, "no file name was given");
    const fs::path target = resolveLinks(path);
    const mode_t mode = targetMode(target, path);
    TemporaryFile file(target, path);
    file.write(content);
    file.commit(target, mode);
}

}  // namespace kinetra
