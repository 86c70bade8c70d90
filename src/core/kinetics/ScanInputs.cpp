// SPDX-License-Identifier: MIT
#include "kinetics/ScanInputs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kinetics/EnsembleChecks.h"
#include "kinetics/StepChecks.h"
#include "read/ReadJobs.h"

namespace kinetra {

// Gathers a scan's inputs from parsed jobs. loadScanSpecies picks a role's frequency job,
// takeEnergyFrom may attach an energy from another job, and fillScanSpecies turns the five roles
// into the request's thermochemistry inputs and runs the step's checks. setScanEnsemble then
// stores a role's conformers and may replace the imaginary frequency, so it has to follow
// fillScanSpecies, which resets that value. Inputs that cannot be used throw, with the file named
// in the message, while doubts about usable ones come back as findings.
std::vector<Finding> fillScanSpecies(ScanRequest& request, const ScanSpeciesJobs& species) {
    std::vector<Finding> notes;
    // Cleared first, so a request that is filled again does not keep the frequency of an earlier
    // transition state.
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
        // The energy from another job goes in before the finiteness test, so a frequency job that
        // printed no energy is accepted when one is supplied.
        if (given->energy) thermo.input.electronicEnergyHartree = given->energy->hartree;
        if (!std::isfinite(thermo.input.electronicEnergyHartree))
            throw ThermoError(std::string(roleLabel(role)) + " (" + given->file +
                              "): the job printed no electronic energy; give an energy job");
        for (const std::string& note : thermo.notes)
            notes.push_back({Severity::Warning, "thermo-reading", role, given->file, note + "."});
        if (role == Role::TransitionState) {
            const auto& f = thermo.input.frequenciesPerCm;
            // The most negative mode is the one taken: of -1200, -50 and 300 it is -1200. An empty
            // list yields end(), which must be ruled out before the value is read.
            const auto lowest = std::min_element(f.begin(), f.end());
            if (lowest != f.end() && *lowest < 0) request.imaginaryFrequencyPerCm = *lowest;
        }
        // The input is moved only now because the frequency list above is a reference into it.
        request[role] = std::move(thermo.input);
    }
    // The same checks as every other path; errors among them stop the scan.
    StepJobs step;
    for (Role role : kRoles)
        if (const auto& given = species[roleIndex(role)])
            step[roleIndex(role)] =
                StepJob{given->job, given->file, given->energyJob, given->energyFile};
    auto checked = checkStep(step, CheckPath::Computation);
    // Put in front, so the step's checks come before the notes on reading in the returned list.
    notes.insert(notes.begin(), checked.begin(), checked.end());
    return notes;
}

ScanSpeciesJob loadScanSpecies(const std::string& file, std::optional<std::size_t> job) {
    const std::vector<EstructuraPtr> jobs = readJobs(file);
    const std::size_t index = thermoJob(jobs, file, job);
    // With no energy and a null energy job, the species uses its own printed energy until
    // takeEnergyFrom is called.
    return {jobs[index], file, std::nullopt, nullptr, {}};
}

ChosenEnergy electronicEnergyOf(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                                std::optional<std::size_t> job, std::string_view method) {
    // A job that does not exist throws JobNotFound from here, with the file already in its
    // message. Only the ThermoError texts below need the file put in front.
    const Species chosen = chooseSpecies(jobs, file, job);
    if (!method.empty()) {
        try {
            const ChosenEnergy energy = energyOfMethod(*chosen.structure, method);
            return {file + ": " + energy.source, energy.hartree};
        } catch (const ThermoError& e) {
            throw ThermoError(file + ": " + e.what());
        }
    }
    const auto energy = jobElectronicEnergy(*chosen.structure);
    if (!energy) throw ThermoError(file + ": the job printed no electronic energy");
    return {file + ": " + energy->source, energy->hartree};
}

void takeEnergyFrom(ScanSpeciesJob& species, const std::vector<EstructuraPtr>& jobs,
                    const std::string& file, std::optional<std::size_t> job,
                    std::string_view method) {
    species.energy = electronicEnergyOf(jobs, file, job, method);
    // Chosen with the same jobs and index as the energy above, so this is the job that energy came
    // from. If the energy cannot be had, the line above throws and the species is left as it was.
    species.energyJob = chooseSpecies(jobs, file, job).structure;
    species.energyFile = file;
}

ChosenEnergy loadElectronicEnergy(const std::string& file, std::optional<std::size_t> job) {
    return electronicEnergyOf(readJobs(file), file, job);
}

std::optional<double> transitionStateScale(const ScanSpeciesJobs& species) {
    // The block is read only after hasThermochemistry has confirmed it. An empty role or a job
    // without one gives no scale.
    const auto& ts = species[roleIndex(Role::TransitionState)];
    if (!ts || !hasThermochemistry(*ts->job)) return std::nullopt;
    return ts->job->thermochemistry.block->frequencyScale;
}

void setScanEnsemble(ScanRequest& request, Role role, const std::vector<ScanConformer>& conformers,
                     EnsembleRule rule, std::vector<Finding>& notes) {
    // Built in the order of `conformers`, so an index in check.kept fits both lists.
    std::vector<EnsembleMemberJob> members;
    members.reserve(conformers.size());
    for (const ScanConformer& c : conformers)
        members.push_back(
            {c.job, c.file, c.thermo.energy.hartree, c.thermo.input.rotationalTemperaturesK});
    const EnsembleCheck check = checkEnsemble(members, role);
    notes.insert(notes.end(), check.findings.begin(), check.findings.end());
    ScanEnsemble ensemble;
    ensemble.rule = rule;
    // Starts at the first kept conformer, so at least one must have been kept.
    std::size_t lowest = check.kept.front();
    for (const std::size_t i : check.kept) {
        ensemble.members.push_back(conformers[i].thermo.input);
        ensemble.files.push_back(conformers[i].file);
        ensemble.jobs.push_back(conformers[i].index);
        ensemble.degeneracies.push_back(conformers[i].degeneracy);
        // The strict comparison leaves a tie with the earlier conformer: energies -10.2, -10.5 and
        // -10.5 give index 1. The index refers to `conformers`, not to the shorter ensemble list.
        if (members[i].electronicEnergyHartree < members[lowest].electronicEnergyHartree)
            lowest = i;
    }
    if (role == Role::TransitionState) {
        const auto& f = conformers[lowest].thermo.input.frequenciesPerCm;
        // When the lowest member has no negative frequency, the request keeps the value it already
        // had.
        const auto most = std::min_element(f.begin(), f.end());
        if (most != f.end() && *most < 0) request.imaginaryFrequencyPerCm = *most;
    }
    request.ensembles[roleIndex(role)] = std::move(ensemble);
}

void nameFindingFiles(std::vector<Finding>& findings, const ScanSpeciesJobs& species) {
    // A file already named stays, since it may be the energy job's file and not the row's.
    for (Finding& f : findings)
        if (f.role && f.file.empty() && species[roleIndex(*f.role)])
            f.file = species[roleIndex(*f.role)]->file;
}

}  // namespace kinetra
