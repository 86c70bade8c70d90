// SPDX-License-Identifier: MIT
#pragma once
// A project file's bytes, read within bounds, and what is checked on them before the TOML reader
// sees them. For project/Project.cpp; the limits themselves are in project/Project.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kinetra {

/// The file a chain of symbolic links ends at, dangling or not: the file a read reads and a save
/// writes (io/AtomicFile follows links the same way). A loop is left where the chain stops.
std::filesystem::path linkTarget(std::filesystem::path path);

/// The whole file. Throws ProjectError, before a byte is read, for a path that is not a regular
/// file once links are followed (a FIFO would block the open, a device may never end), for a
/// loop of links, and for a file past kMaxProjectBytes.
std::string readProjectText(const std::string& path);

/// The TOML reader nests a table per part of a dotted key and frees them recursively: a key of
/// some 50,000 parts (100 kB of "a.a.a...") overflows the stack. No project key has more than 3
/// parts, so a chain of more than kMaxKeyParts parts (bare words or quoted strings joined by
/// dots) is refused before the reader sees it. Outside keys, only a float or a time joins two.
inline constexpr std::size_t kMaxKeyParts = 8;

struct TextPosition {
    std::uint32_t line = 1;    // from 1
    std::uint32_t column = 1;  // from 1, in characters, as the TOML reader counts them
};

/// Where the first dotted key of more than kMaxKeyParts parts begins, if one does.
std::optional<TextPosition> tooLongDottedKey(std::string_view text);

}  // namespace kinetra
