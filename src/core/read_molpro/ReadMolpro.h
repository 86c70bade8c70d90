// SPDX-License-Identifier: MIT
#pragma once
// Reads a Molpro output file front to back into one Estructura (Molpro runs one input): every
// final energy it printed (the "!" lines), the geometry, charge and multiplicity, how it ended,
// and for a frequency job its frequencies and thermochemistry block.
//
// Energy names are "E(METHOD)", the method as the "!" line names it less its reference and its
// open-shell prefix: "!RHF STATE 1.1 Energy" is E(RHF), "!RHF-RMP2 energy" E(MP2),
// "!CCSD(T)-F12b total energy" and "!RHF-UCCSD(T)-F12b energy" both E(CCSD(T)-F12b), and the
// two "!RHF-UCCSD(T)-F12 energy" lines of Molpro 2022 and later E(CCSD(T)-F12a) then
// E(CCSD(T)-F12b). Open-shell UCCSD(T) is named CCSD(T) so that the closed- and open-shell
// species of one reaction read as one level of theory. Multireference runs keep their printed
// names: E(MCSCF) (CASSCF), E(RSPT2) (RS2/RS2C, CASPT2), E(MRCI). Correlation parts, a
// perturbation run's "Reference" line and roots past the first of a symmetry are left out.
//
// NamedEnergy::order ranks the methods, so that the largest order is the job's energy:
// an unknown label < RHF, UHF, RKS, UKS < MCSCF < MP2 < SCS-MP2 < MP2-F12 < RSPT2 < CCSD
// < CCSD-T < CCSD[T] < MRCI < CCSD(T) < CCSD(T)-F12a < CCSD(T)-F12b; within one rank the
// later printed wins. Multireference energies rank below CCSD(T): a job that printed both gives
// CCSD(T) unless the method is asked for by name (energyByMethod).

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "job/LineSource.h"
#include "job/ReadError.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// The jobs of the Molpro output at `path`: one. Throws ReadError ("FILE: line N: ...")
/// when the path is not a regular file, cannot be read, has a line over 16 MiB, prints a
/// number no job can have (a frequency past 100,000 cm-1, a temperature past 100,000 K) or
/// holds no Molpro banner ("PROGRAM SYSTEM MOLPRO").
std::vector<EstructuraPtr> readMolpro(const std::string& path, ReadLimits limits = {});

/// The same for the bytes of `input`; `name` only names them in errors.
std::vector<EstructuraPtr> readMolpro(std::istream& input, const std::string& name,
                                      ReadLimits limits = {});

/// The job's energy of a method as a chemist types it, in any case: "ccsd(t)-f12a",
/// "E(CCSD(T)-F12b)", "uccsd(t)" (= CCSD(T)), "mp2", "hf" (RHF, else UHF), "dft" or "ks" (RKS,
/// else UKS), "casscf" (= MCSCF), "caspt2", "rs2" or "rs2c" (= RSPT2). Null when the job
/// printed no energy of that method.
const NamedEnergy* energyByMethod(const Estructura& job, std::string_view method);

}  // namespace kinetra
