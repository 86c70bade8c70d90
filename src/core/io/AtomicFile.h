// SPDX-License-Identifier: MIT
#pragma once
// The one way the program writes a file: the whole content goes to a temporary file beside the
// target, is flushed and checked, and only then renamed over the target, so a failed write
// leaves the earlier file as it was.

#include <string>
#include <string_view>

#include "error/KinetraError.h"

namespace kinetra {

/// A file that could not be written; the message names the file and the system's reason.
class WriteError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

/// Replaces `path` with `content`. A symbolic link is followed (dangling or not), so the file it
/// points to is rewritten and the link stays; a loop of links is an error. An existing file keeps
/// its permission bits; a new one gets 0666 less the umask. Throws WriteError with the reason
/// ("the disk is full" when fewer bytes were written than asked); nothing is left behind then.
void writeFileAtomically(const std::string& path, std::string_view content);

}  // namespace kinetra
