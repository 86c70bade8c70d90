// SPDX-License-Identifier: MIT
#pragma once
// How the run button reads a number box: empty is 0.0; otherwise a decimal number with optional
// surrounding white space, sign and exponent, or nan / inf / infinity in any letter case.

#include <stdexcept>
#include <string_view>

#include "error/KinetraError.h"

namespace kinetra {

class BoxNumberError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

/// Throws BoxNumberError for any other text (a box of spaces only included).
double parseBoxNumber(std::string_view text);

}  // namespace kinetra
