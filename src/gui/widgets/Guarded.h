// SPDX-License-Identifier: MIT
#pragma once
// The edge of every window callback: an error that escapes it goes to the standard error stream
// with its message, never into Qt's event loop, and the window carries on.

#include <exception>
#include <iostream>

namespace kinetra {

template <class Action>
void guarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
    } catch (...) {
        std::cerr << "unknown error" << std::endl;
    }
}

}  // namespace kinetra
