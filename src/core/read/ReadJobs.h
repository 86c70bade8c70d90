// SPDX-License-Identifier: MIT
#pragma once
// One entry for every output file: finds which program wrote it and hands it to that reader.

#include <string>
#include <string_view>
#include <vector>

#include "job/SourceProgram.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// By content, not name: the first banner in the first 64 KiB of Gaussian's ("Entering
/// Gaussian System", "Gaussian, Inc."), ORCA's ("O   R   C   A"), Q-Chem's ("Welcome to
/// Q-Chem", "Q-Chem, Inc."), Psi4's ("Psi4: An Open-Source Ab Initio") and Molpro's
/// ("PROGRAM SYSTEM MOLPRO"). Anything else, and a path that cannot be read, is Gaussian: its
/// reader says what is wrong. Throws ReadError naming both
/// programs for a path that is not a regular file (a folder, a FIFO, a loop of links).
SourceProgram detectProgram(const std::string& path);

/// The same for the first bytes of a file.
SourceProgram detectProgramInText(std::string_view head);

/// The jobs of the file, from the reader detectProgram names. Throws ReadError as they do; a
/// path that is not a regular file is refused naming both programs.
std::vector<EstructuraPtr> readJobs(const std::string& path);

/// Why the main window's step table refuses a file of `program` (rowsTake is false), and where
/// the file can be used instead.
std::string rowsRefusal(const std::string& path, SourceProgram program);

}  // namespace kinetra
