// SPDX-License-Identifier: MIT
#include "kinetics/ScanInputs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "read_orca/ReadJobs.h"

namespace kinetra {

std::vector<Finding> fillScanSpecies(ScanRequest& request, const ScanSpeciesJobs& species) {
    std::vector<Finding> notes;
    request.imaginaryFrequencyPerCm = std::numeric_limits<double>::quiet_NaN();
    for (Role role : kRoles) {
        const auto& given = species[roleIndex(role)];
        if (!given) {
            request[role].reset();
            continue;
        }
        JobThermo thermo;
        try {
            thermo = jobThermo(*given->job);
        } catch (const ThermoError& e) {
            throw ThermoError(std::string(roleLabel(role)) + " (" + given->file + "): " + e.what());
        }
        if (given->energy) thermo.input.electronicEnergyHartree = given->energy->hartree;
        if (!std::isfinite(thermo.input.electronicEnergyHartree))
            throw ThermoError(std::string(roleLabel(role)) + " (" + given->file +
                              "): the job printed no electronic energy; give an energy job");
        for (const std::string& note : thermo.notes)
            notes.push_back({Severity::Warning, "thermo-reading", role, given->file, note + "."});
        if (role == Role::TransitionState) {
            const auto& f = thermo.input.frequenciesPerCm;
            const auto lowest = std::min_element(f.begin(), f.end());
            if (lowest != f.end() && *lowest < 0) request.imaginaryFrequencyPerCm = *lowest;
        }
        request[role] = std::move(thermo.input);
    }
    // The frequency jobs' programs; an energy job from another program is the usual case.
    std::array<EstructuraPtr, 5> jobs;
    for (Role role : kRoles)
        if (const auto& given = species[roleIndex(role)]) jobs[roleIndex(role)] = given->job;
    std::string programs;
    for (const std::string& seen : mixedPrograms(jobs))
        programs += (programs.empty() ? "" : ", ") + seen;
    if (!programs.empty())
        notes.push_back({Severity::Warning,
                         "mixed-programs",
                         std::nullopt,
                         {},
                         "the species come from different programs (" + programs +
                             "): their low-mode conventions may differ. Compute every "
                             "species' frequencies with one program."});
    return notes;
}

ScanSpeciesJob loadScanSpecies(const std::string& file, std::optional<std::size_t> job) {
    const std::vector<EstructuraPtr> jobs = readJobs(file);
    const std::size_t index = thermoJob(jobs, file, job);
    return {jobs[index], file, std::nullopt};
}

ChosenEnergy electronicEnergyOf(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                                std::optional<std::size_t> job) {
    const Species chosen = chooseSpecies(jobs, file, job);
    const auto energy = jobElectronicEnergy(*chosen.structure);
    if (!energy) throw ThermoError(file + ": the job printed no electronic energy");
    return {file + ": " + energy->source, energy->hartree};
}

ChosenEnergy loadElectronicEnergy(const std::string& file, std::optional<std::size_t> job) {
    return electronicEnergyOf(readJobs(file), file, job);
}

std::optional<double> transitionStateScale(const ScanSpeciesJobs& species) {
    const auto& ts = species[roleIndex(Role::TransitionState)];
    if (!ts || !hasThermochemistry(*ts->job)) return std::nullopt;
    return ts->job->thermochemistry.block->frequencyScale;
}

void nameFindingFiles(std::vector<Finding>& findings, const ScanSpeciesJobs& species) {
    for (Finding& f : findings)
        if (f.role && f.file.empty() && species[roleIndex(*f.role)])
            f.file = species[roleIndex(*f.role)]->file;
}

}  // namespace kinetra
