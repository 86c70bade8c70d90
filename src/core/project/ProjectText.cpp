// SPDX-License-Identifier: MIT
#include "project/ProjectText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "job/FileKind.h"
#include "project/Project.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
    throw ProjectError({path + ": cannot read the project file: " + reason});
}

// Refused before the open: what is not a regular file once links are followed.
void checkKind(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error == std::errc::too_many_symbolic_link_levels)
        refuse(path, "it is a loop of symbolic links");
    if (error == std::errc::no_such_file_or_directory || status.type() == fs::file_type::not_found)
        refuse(path, "there is no such file");
    if (error) refuse(path, error.message());
    if (!fs::is_regular_file(status))
        throw ProjectError({notRegularFile(path, "a project (TOML)")});
}

std::string tooLarge(std::uintmax_t bytes) {
    return "it holds " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxProjectBytes >> 20) +
           " MiB a project file may hold; is it a project file?";
}

// Closed with the scope.
struct Descriptor {
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// Scans the text outside comments and strings; skips a string from its opening quote.
class KeyChainScanner {
public:
    explicit KeyChainScanner(std::string_view text) : text_(text) {}

    // Where the first chain of too many parts begins, if one does.
    std::optional<TextPosition> tooLong() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '#') {
                while (at_ < text_.size() && text_[at_] != '\n') advance();
            } else if (c == '"' || c == '\'') {
                if (part()) return start_;
                skipString(c);
            } else if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-') {
                if (!inBare_ && part()) return start_;
                inBare_ = true;
                advance();
            } else {
                inBare_ = false;
                if (c == '.' && joinable_) {
                    afterDot_ = true;
                    joinable_ = false;
                } else if (c != ' ' && c != '\t') {
                    parts_ = 0;
                    afterDot_ = joinable_ = false;
                }
                advance();
            }
        }
        return std::nullopt;
    }

private:
    // A part begins here: it continues the chain after a dot, or begins one. True past the cap.
    bool part() {
        if (afterDot_) {
            ++parts_;
        } else {
            parts_ = 1;
            start_ = {line_, column_};
        }
        afterDot_ = false;
        joinable_ = true;
        return parts_ > kMaxKeyParts;
    }

    void skipString(char quote) {
        const bool multiLine = text_.substr(at_, 3) == std::string(3, quote);
        for (int i = 0; i < (multiLine ? 3 : 1); ++i) advance();
        while (at_ < text_.size()) {
            if (!multiLine && text_[at_] == '\n') return;
            if (quote == '"' && text_[at_] == '\\') {
                advance();
            } else if (text_[at_] == quote &&
                       (!multiLine || text_.substr(at_, 3) == std::string(3, quote))) {
                for (int i = 0; i < (multiLine ? 3 : 1); ++i) advance();
                return;
            }
            if (at_ < text_.size()) advance();
        }
    }

    void advance() {
        const auto byte = static_cast<unsigned char>(text_[at_++]);
        if (byte == '\n') {
            ++line_;
            column_ = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column_;  // columns count characters, as the reader's do
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 1;
    std::uint32_t column_ = 1;
    TextPosition start_{};
    std::size_t parts_ = 0;
    bool inBare_ = false;
    bool afterDot_ = false;
    bool joinable_ = false;  // a part just ended: a dot may join the next
};

}  // namespace

fs::path linkTarget(fs::path path) {
    constexpr int kMaxLinks = 40;  // the kernel's own limit
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// The open neither blocks nor takes a FIFO put in the file's place after the check.
std::string readProjectText(const std::string& path) {
    checkKind(path);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const int fd = file.fd;
    if (fd < 0) refuse(path, std::generic_category().message(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) refuse(path, std::generic_category().message(errno));
    if (!S_ISREG(info.st_mode)) refuse(path, "it is no longer a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxProjectBytes)
        refuse(path, tooLarge(static_cast<std::uintmax_t>(info.st_size)));
    // Read to the end, one byte past the cap at most, in case the file grew since.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    while (true) {
        if (got == text.size()) text.resize(std::min(text.size() * 2, kMaxProjectBytes + 1));
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refuse(path, std::generic_category().message(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > kMaxProjectBytes) refuse(path, tooLarge(got));
    }
    text.resize(got);
    return text;
}

std::optional<TextPosition> tooLongDottedKey(std::string_view text) {
    return KeyChainScanner(text).tooLong();
}

}  // namespace kinetra
