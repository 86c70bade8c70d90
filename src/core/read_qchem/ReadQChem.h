// SPDX-License-Identifier: MIT
#pragma once
// Reads a Q-Chem output file front to back into one Estructura per job: frequencies,
// thermochemistry block, geometry, charge and multiplicity, the energies and its end.

#include <iosfwd>
#include <string>
#include <vector>

#include "job/LineSource.h"
#include "job/ReadError.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// The jobs of the Q-Chem output at `path`, in file order. Throws ReadError ("FILE: line N: ...")
/// when the path is not a regular file, cannot be read, or holds no Q-Chem job.
std::vector<EstructuraPtr> readQChem(const std::string& path, ReadLimits limits = {});

/// The same for the bytes of `input`; `name` only names them in errors.
std::vector<EstructuraPtr> readQChem(std::istream& input, const std::string& name,
                                     ReadLimits limits = {});

}  // namespace kinetra
