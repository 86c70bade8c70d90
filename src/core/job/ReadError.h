// SPDX-License-Identifier: MIT
#pragma once
// The one failure every reader throws, so callers catch it without knowing the program.

#include "error/KinetraError.h"

namespace kinetra {

/// A read that failed: the file could not be opened or read, was not valid UTF-8, or a marked
/// line lacked what its recogniser needs. The message names the file and, where there is one,
/// the line number.
class ReadError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

}  // namespace kinetra
