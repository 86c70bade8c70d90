// SPDX-License-Identifier: MIT
#pragma once
// What a path names, before anything reads it: a FIFO or a device may block a read for ever,
// and a folder holds no job.

#include <string>

namespace kinetra {

/// "" for a regular file or a path that does not exist (the read names that itself); otherwise
/// "`path` is not a regular file (it is a FIFO): choose a Gaussian output file".
std::string notRegularFile(const std::string& path);

}  // namespace kinetra
