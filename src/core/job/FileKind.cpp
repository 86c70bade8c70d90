// SPDX-License-Identifier: MIT
#include "job/FileKind.h"

#include <filesystem>
#include <system_error>

namespace kinetra {

// Classifies a path through std::filesystem::status, which asks about a file without opening it,
// so a FIFO cannot block here. A loop of links has its own test because status reports it as an
// error, and notRegularFile leaves other errors to the open that follows.
bool symbolicLinkLoop(const std::string& path) {
    std::error_code error;
    [[maybe_unused]] const auto status = std::filesystem::status(path, error);
    return error == std::errc::too_many_symbolic_link_levels;
}

std::string notRegularFile(const std::string& path, std::string_view wanted) {
    namespace fs = std::filesystem;
    if (symbolicLinkLoop(path))
        return path + " is a loop of symbolic links (none of them leads to a file): choose " +
               std::string(wanted) + " file";
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file or a failed status gives no refusal here, so the loop test has to come first:
    // after this line a loop would pass as readable.
    if (error || !fs::exists(status) || fs::is_regular_file(status)) return {};
    const char* kind = fs::is_directory(status)                                     ? "a folder"
                       : fs::is_fifo(status)                                        ? "a FIFO"
                       : fs::is_block_file(status) || fs::is_character_file(status) ? "a device"
                       : fs::is_socket(status)                                      ? "a socket"
                                               : "something else";
    return path + " is not a regular file (it is " + kind + "): choose " + std::string(wanted) +
           " file";
}

}  // namespace kinetra
