// SPDX-License-Identifier: MIT
#pragma once
// Which program wrote a job's output file, and how messages name it.

#include <string_view>

namespace kinetra {

/// Gaussian and ORCA files load into every path, the main window's rows too; Q-Chem and Psi4
/// frequency jobs into the thermochemistry, scan, batch and project paths; Molpro files are read
/// for their energies only.
enum class SourceProgram { Gaussian, Orca, QChem, Psi4, Molpro };

/// "Gaussian", "ORCA", "Q-Chem", "Psi4", "Molpro": as the messages name the program.
constexpr std::string_view programName(SourceProgram program) {
    switch (program) {
    case SourceProgram::Orca: return "ORCA";
    case SourceProgram::QChem: return "Q-Chem";
    case SourceProgram::Psi4: return "Psi4";
    case SourceProgram::Molpro: return "Molpro";
    case SourceProgram::Gaussian: break;
    }
    return "Gaussian";
}

/// "a Gaussian output", "an ORCA output": what a refused input is not.
constexpr std::string_view anOutputOf(SourceProgram program) {
    switch (program) {
    case SourceProgram::Orca: return "an ORCA output";
    case SourceProgram::QChem: return "a Q-Chem output";
    case SourceProgram::Psi4: return "a Psi4 output";
    case SourceProgram::Molpro: return "a Molpro output";
    case SourceProgram::Gaussian: break;
    }
    return "a Gaussian output";
}

/// Does the main window's step table take the program's files (its classic rows read Gaussian
/// and ORCA jobs only)?
constexpr bool rowsTake(SourceProgram program) {
    return program == SourceProgram::Gaussian || program == SourceProgram::Orca;
}

/// For a path no reader has looked at yet.
inline constexpr std::string_view kAnyOutput = "a Gaussian, ORCA, Q-Chem, Psi4 or Molpro output";

}  // namespace kinetra
