#pragma once
// How the run button reads a number box: empty is 0.0; otherwise a decimal number with optional
// surrounding white space, sign and exponent, or nan / inf / infinity in any letter case.

#include <stdexcept>
#include <string_view>

namespace kinetra {

class BoxNumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws BoxNumberError for any other text (a box of spaces only included).
double parseBoxNumber(std::string_view text);

}  // namespace kinetra
