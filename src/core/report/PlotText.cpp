// SPDX-License-Identifier: MIT
#include "report/PlotText.h"

#include <algorithm>

#include "text/NumberText.h"

namespace kinetra {

std::string fixedDecimalText(double value, int decimals) {
    std::string text = fixedText(value, decimals);
    // A level that rounds to zero is drawn at zero: "-0.00" would read as below it.
    const bool allZero = std::all_of(text.begin(), text.end(),
                                     [](char c) { return c == '-' || c == '0' || c == '.'; });
    if (allZero && text.front() == '-') text.erase(0, 1);
    return text;
}

}  // namespace kinetra
