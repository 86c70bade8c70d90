// SPDX-License-Identifier: MIT
#pragma once
// What a path names, before anything reads it: a FIFO or a device may block a read for ever,
// and a folder holds no job.

#include <string>
#include <string_view>

#include "job/SourceProgram.h"

namespace kinetra {

/// "" for a regular file or a path that does not exist (the read names that itself); otherwise
/// "`path` is not a regular file (it is a FIFO): choose `wanted` file", or "`path` is a loop of
/// symbolic links (...): choose `wanted` file", `wanted` being anOutputOf(program) where the
/// reader is known and kAnyOutput where it is not.
std::string notRegularFile(const std::string& path, std::string_view wanted = kAnyOutput);

/// Does `path` lead through symbolic links back to one of them (ELOOP)? Such a path exists as
/// a link but names no file: a message says "a loop of symbolic links", not "no file".
bool symbolicLinkLoop(const std::string& path);

}  // namespace kinetra
