// SPDX-License-Identifier: MIT
#pragma once
// Texts a project or a file gives (names, paths, messages) made safe to show: on a terminal,
// where a control character can move the cursor, recolour or retitle the window, and in a CSV
// cell, which a spreadsheet may take for a formula.

#include <string>
#include <string_view>

namespace kinetra {

/// The text with each control character written out: C0 and DEL as "\x1b", the C1 controls
/// and the bidirectional overrides and isolates as "\u009b", "\u202e", and each byte that
/// breaks UTF-8 as "\xff". Everything else stays, backslashes included.
std::string escapeControl(std::string_view text);

/// A CSV text cell (RFC 4180: quoted when it holds a comma, a quote or a line end, its quotes
/// doubled); a text a spreadsheet would read as a formula, one beginning with '=', '+', '-',
/// '@', a tab or a carriage return, gets a leading apostrophe.
std::string csvTextField(std::string_view text);

}  // namespace kinetra
