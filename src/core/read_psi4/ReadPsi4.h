// SPDX-License-Identifier: MIT
#pragma once
// Reads a Psi4 output file front to back into one Estructura per job: frequencies, thermochemistry
// block, geometry, charge and multiplicity, the energies and its end.
//
// A job is what leads up to one thermochemistry analysis ("==> Thermochemistry Components <=="
// to "Total G"): an optimisation followed by frequencies() is one job, and a transition-state
// optimisation that computes a Hessian first gives one job for that analysis and one for the
// final one, so the file's last analysis is its last job with a block. What follows the last
// analysis is a job of its own only when it printed an energy (a later single point); a file
// without an analysis is one energy job. A job with a block stands for the energy its "Total
// E0" printed (the reference point among a finite-difference Hessian's displaced ones), with
// that point's geometry; an energy job for its last energy and last geometry.

#include <iosfwd>
#include <string>
#include <vector>

#include "job/LineSource.h"
#include "job/ReadError.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// The jobs of the Psi4 output at `path`, in file order. Throws ReadError ("FILE: line N: ...")
/// when the path is not a regular file, cannot be read, or holds no Psi4 job.
std::vector<EstructuraPtr> readPsi4(const std::string& path, ReadLimits limits = {});

/// The same for the bytes of `input`; `name` only names them in errors.
std::vector<EstructuraPtr> readPsi4(std::istream& input, const std::string& name,
                                    ReadLimits limits = {});

}  // namespace kinetra
