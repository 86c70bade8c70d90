// SPDX-License-Identifier: MIT
#include "read/ReadJobs.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

#include "job/FileKind.h"
#include "job/ReadError.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_molpro/ReadMolpro.h"
#include "read_orca/ReadOrca.h"
#include "read_psi4/ReadPsi4.h"
#include "read_qchem/ReadQChem.h"

namespace kinetra {

SourceProgram detectProgramInText(std::string_view head) {
    const auto first = [head](std::initializer_list<std::string_view> marks) {
        std::size_t at = std::string_view::npos;
        for (const std::string_view mark : marks) at = std::min(at, head.find(mark));
        return at;
    };
    // The banner printed first wins: a job's text may name another program later (a basis
    // set "from Gaussian", a Q-Chem input quoted in a comment).
    const std::pair<std::size_t, SourceProgram> banners[] = {
        {first({"Entering Gaussian System", "Gaussian, Inc."}), SourceProgram::Gaussian},
        {first({"O   R   C   A"}), SourceProgram::Orca},
        {first({"Welcome to Q-Chem", "Q-Chem, Inc.", "You are running Q-Chem"}),
         SourceProgram::QChem},
        {first({"Psi4: An Open-Source Ab Initio"}), SourceProgram::Psi4},
        {first({"PROGRAM SYSTEM MOLPRO"}), SourceProgram::Molpro},
    };
    return std::min_element(std::begin(banners), std::end(banners),
                            [](const auto& a, const auto& b) { return a.first < b.first; })
        ->second;
}

SourceProgram detectProgram(const std::string& path) {
    // A FIFO would block the open, and no program can be told from a folder or a loop of
    // links: refused here, naming both programs, not by whichever reader came first.
    if (const std::string refusal = notRegularFile(path); !refusal.empty())
        throw ReadError(refusal);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return SourceProgram::Gaussian;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    std::string head(std::size_t{1} << 16, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    return detectProgramInText(head);
}

std::vector<EstructuraPtr> readJobs(const std::string& path) {
    // Refused here, where the program is not known, so the message names both.
    if (const std::string refusal = notRegularFile(path); !refusal.empty())
        throw ReadError(refusal);
    switch (detectProgram(path)) {
    case SourceProgram::Orca: return readOrca(path);
    case SourceProgram::QChem: return readQChem(path);
    case SourceProgram::Psi4: return readPsi4(path);
    case SourceProgram::Molpro: return readMolpro(path);
    case SourceProgram::Gaussian: break;
    }
    return read_log_gaussian(path).Estructuras;
}

std::string rowsRefusal(const std::string& path, SourceProgram program) {
    const std::string name(programName(program));
    if (program == SourceProgram::Molpro)
        return path +
               " is a Molpro output: Kinetra takes energies from Molpro jobs. Give it as "
               "a species' energy in a project (energy = ...) or with --energy on "
               "kinetra-cli thermo or scan.";
    return path + " is " + std::string(anOutputOf(program)) +
           ": the classic run reads Gaussian and ORCA jobs. Give " + name +
           " jobs in a project (File > Open project) for the analysis windows, or use "
           "kinetra-cli thermo, scan or batch.";
}

}  // namespace kinetra
