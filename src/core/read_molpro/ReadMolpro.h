// SPDX-License-Identifier: MIT
#pragma once
// Reads a Molpro output file front to back into one Estructura per job: its energy jobs: every
// total energy it printed (RHF/UHF, MP2, CCSD(T), CCSD(T)-F12a/b), the geometry, charge and
// multiplicity, and its end.

#include <iosfwd>
#include <string>
#include <vector>

#include "job/LineSource.h"
#include "job/ReadError.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// The jobs of the Molpro output at `path`, in file order. Throws ReadError ("FILE: line N: ...")
/// when the path is not a regular file, cannot be read, or holds no Molpro job.
std::vector<EstructuraPtr> readMolpro(const std::string& path, ReadLimits limits = {});

/// The same for the bytes of `input`; `name` only names them in errors.
std::vector<EstructuraPtr> readMolpro(std::istream& input, const std::string& name,
                                      ReadLimits limits = {});

}  // namespace kinetra
