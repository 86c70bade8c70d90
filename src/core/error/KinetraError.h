// SPDX-License-Identifier: MIT
#pragma once
// The root of the system's own errors. Each failure a caller may want to tell apart has a named
// type below it (ReadError, NumericFault, exception_tunnel, WriteError ...); the message is the
// text a user reads.

#include <stdexcept>

namespace kinetra {

class KinetraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kinetra
