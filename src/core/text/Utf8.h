// SPDX-License-Identifier: MIT
#pragma once
// The one check of UTF-8 the readers make on the texts they keep.

#include <cstddef>
#include <string_view>

namespace kinetra {

/// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past
/// U+10FFFF included), or npos.
std::size_t invalidUtf8At(std::string_view s) noexcept;

}  // namespace kinetra
