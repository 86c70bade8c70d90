// SPDX-License-Identifier: MIT
#pragma once
// What a path names, before anything reads it: a FIFO or a device may block a read for ever,
// and a folder holds no job.

#include <string>
#include <string_view>

#include "job/SourceProgram.h"

namespace kinetra {

/// "" for a regular file or a path that does not exist (the read names that itself); otherwise
/// "`path` is not a regular file (it is a FIFO): choose `wanted` file", `wanted` being
/// anOutputOf(program) where the reader is known.
std::string notRegularFile(const std::string& path, std::string_view wanted = kAnyOutput);

}  // namespace kinetra
