// SPDX-License-Identifier: MIT
#pragma once
// One entry for every output file: finds which program wrote it and hands it to that reader.

#include <string>
#include <string_view>
#include <vector>

#include "job/SourceProgram.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// By content, not name: ORCA's banner ("O   R   C   A") before Gaussian's ("Entering
/// Gaussian System", "Gaussian, Inc.") in the first 64 KiB. Anything else, and a path that
/// cannot be read, is Gaussian: its reader says what is wrong. Throws ReadError naming both
/// programs for a path that is not a regular file (a folder, a FIFO, a loop of links).
SourceProgram detectProgram(const std::string& path);

/// The same for the first bytes of a file.
SourceProgram detectProgramInText(std::string_view head);

/// The jobs of the file, from the reader detectProgram names. Throws ReadError as they do; a
/// path that is not a regular file is refused naming both programs.
std::vector<EstructuraPtr> readJobs(const std::string& path);

}  // namespace kinetra
