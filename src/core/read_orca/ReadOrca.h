// SPDX-License-Identifier: MIT
#pragma once
// Reads an ORCA output file once, front to back, and builds one Estructura per job: a plain
// run is one job, a compound job one per step, a "$new_job" file one per "JOB NUMBER". Like
// the Gaussian reader, it gives a recogniser only the lines that hold the byte pair of the
// marker it waits for (or every line of the block it is in); the others are only counted.

#include <iosfwd>
#include <string>
#include <vector>

#include "job/LineSource.h"
#include "job/ReadError.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// The jobs of the ORCA output at `path`, in file order. Throws ReadError ("FILE: line N: ...")
/// when the path is not a regular file, cannot be read, has a line over 16 MiB or more jobs than
/// `limits` allows, keeps a text that is not UTF-8, or holds no ORCA banner.
std::vector<EstructuraPtr> readOrca(const std::string& path, ReadLimits limits = {});

/// The same for the bytes of `input`; `name` only names them in errors.
std::vector<EstructuraPtr> readOrca(std::istream& input, const std::string& name,
                                    ReadLimits limits = {});

/// The same read with every line given to every recogniser, none left out for lacking the
/// anchor of a marker: the reference the reader's prefilter is checked against (tests, fuzzing).
std::vector<EstructuraPtr> readOrcaEveryLine(std::istream& input, const std::string& name,
                                             ReadLimits limits = {});

}  // namespace kinetra
