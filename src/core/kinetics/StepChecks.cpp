// SPDX-License-Identifier: MIT
#include "kinetics/StepChecks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <span>

#include "chem/Elements.h"
#include "numeric/Superposition.h"
#include "text/ListText.h"
#include "text/NumberText.h"
#include "thermo/JobThermo.h"

namespace kinetra {
namespace {

// Checks whether the jobs of a reaction step belong together, and reports what it finds as
// findings instead of throwing. checkStep first looks at each filled role alone, including whether
// its energy job is the same molecule, and then compares the roles by program, level of theory,
// atoms, charge, spin and energy source. The helpers share no state: each takes the jobs and
// appends to the list it is given. The path matters because some findings are dropped or change
// severity or wording between the classic run and the computations. A comparison whose data are
// missing is mostly passed over, so an empty result does not prove agreement.
constexpr std::array<Role, 2> kReactants = {Role::React1, Role::React2};
constexpr std::array<Role, 2> kProducts = {Role::Product1, Role::Product2};

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

Finding stepFinding(Severity severity, std::string code, std::optional<Role> role, std::string file,
                    std::string message) {
    return {severity, std::move(code), role, std::move(file), std::move(message)};
}

// "a, b and c"
std::string joined(const std::vector<std::string>& items) { return listText(items, " and "); }

// ---- programs and levels of theory -----------------------------------------------------------

void programs(const StepJobs& jobs, CheckPath path, std::vector<Finding>& out) {
    // Roles without a job stay null in this array.
    std::array<EstructuraPtr, 5> held;
    for (Role role : kRoles)
        if (const auto& j = jobs[roleIndex(role)]) held[roleIndex(role)] = j->job;
    const std::vector<std::string> seen = mixedPrograms(held);
    // An empty list means there is no mixture to report.
    if (seen.empty()) return;
    // The classic run reads each program's own G; elsewhere the engine computes every G, so only
    // the frequencies' and energies' conventions differ.
    const std::string why = path == CheckPath::ClassicRun
                                ? "ORCA's free energy takes a quasi-RRHO vibrational entropy "
                                  "and Gaussian's the harmonic one, so the differences mix two "
                                  "conventions. Compute every species with one program."
                                : "their low-mode conventions may differ. Compute every "
                                  "species' frequencies with one program.";
    out.push_back(
        stepFinding(Severity::Warning, "mixed-programs", std::nullopt, {},
                    "the species come from different programs (" + joined(seen) + "): " + why));
}

// The search resumes behind the inserted text, so a replacement that contains `from` cannot be
// matched again and loop forever. `from` must not be empty.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// One spelling for each basis set: Pople's polarisation in brackets is the star form, and
// Ahlrichs' def2 sets are written with and without the hyphen.
std::string normalisedBasis(std::string basis) {
    // With these rules "6-31g(d,p)" becomes "6-31g**" and "6-31g(d)" becomes "6-31g*". The
    // matching is case-sensitive.
    replaceAll(basis, "(d,p)", "**");
    replaceAll(basis, "(d_p)", "**");  // Psi4's file name for the same set
    replaceAll(basis, "(d)", "*");
    // Position 4 is just behind "def2", so "def2svp" becomes "def2-svp". A name that already has
    // the hyphen is left alone, or it would get a second one.
    if (basis.rfind("def2", 0) == 0 && basis.rfind("def2-", 0) != 0) basis.insert(4, "-");
    return basis;
}

// Closed and open shells of one method: "ub3lyp", "rob3lyp" and "b3lyp" are one method. A
// method whose name starts with r or u for its own sake ("revpbe") keeps it only if dropping
// the letter would not leave a method of the other species; comparing both forms covers it.
std::vector<std::string> methodForms(const std::string& method) {
    // "rob3lyp" gives "rob3lyp", "b3lyp" and "ob3lyp", because the test for a leading r also holds
    // for "ro". The extra form does no harm unless the other species has a form of that very name.
    std::vector<std::string> forms = {method};
    if (method.rfind("ro", 0) == 0) forms.push_back(method.substr(2));
    if (method.rfind('u', 0) == 0 || method.rfind('r', 0) == 0) forms.push_back(method.substr(1));
    return forms;
}

// One shared form is enough: "ub3lyp" and "rob3lyp" meet in "b3lyp", though neither full name
// equals the other.
bool sameMethod(const std::string& a, const std::string& b) {
    for (const auto& x : methodForms(a))
        for (const auto& y : methodForms(b))
            if (x == y) return true;
    return false;
}

struct Level {
    std::string method;
    std::string basis;
};

// The route's method/basis word; a composite method has no basis.
Level levelOfTheory(const Estructura& s) {
    // The first route word that passes the tests wins: "b3lyp/6-31g(d)" splits at its first slash
    // into "b3lyp" and "6-31g(d)".
    for (const std::string& word : routeWords(s)) {
        const auto slash = word.find('/');
        // "iop(7/33=1)" and "scrf=(...)" hold a slash too; a method/basis word holds no "="
        // and is no IOp, though its method may hold brackets ("ccsd(t)/cc-pvtz").
        if (slash == std::string::npos || slash == 0 || word.find('=') != std::string::npos ||
            word.rfind("iop(", 0) == 0)
            continue;
        return {word.substr(0, slash), word.substr(slash + 1)};
    }
    // The method may be empty here too. Callers take that as an unknown level and leave the
    // species out of the comparison.
    return {compositeMethod(s), {}};
}

std::string levelText(const Level& level) {
    return level.basis.empty() ? level.method : level.method + "/" + level.basis;
}

void levels(const StepJobs& jobs, std::vector<Finding>& out) {
    std::vector<std::pair<Role, Level>> found;
    for (Role role : kRoles) {
        const auto& j = jobs[roleIndex(role)];
        if (!j) continue;
        Level level = levelOfTheory(*j->job);
        // A species whose level cannot be told is skipped, so it neither causes a warning nor
        // appears in one.
        if (!level.method.empty()) found.emplace_back(role, std::move(level));
    }
    const auto same = [](const Level& a, const Level& b) {
        return sameMethod(a.method, b.method) &&
               normalisedBasis(a.basis) == normalisedBasis(b.basis);
    };
    // Comparing with the first entry is enough to detect a difference. With nothing found the
    // lambda is not called, so front() is not reached on an empty list.
    const bool differ = std::any_of(found.begin(), found.end(), [&](const auto& f) {
        return !same(f.second, found.front().second);
    });
    if (!differ) return;
    std::vector<std::string> seen;
    seen.reserve(found.size());
    // Once one level differs the message lists the whole set, those that agree included, with
    // basis names as the route wrote them and not in normalised form.
    for (const auto& [role, level] : found)
        seen.push_back(std::string(roleLabel(role)) + " " + levelText(level));
    out.push_back(stepFinding(Severity::Warning, "level-of-theory", std::nullopt, {},
                              "the species were computed at different levels of theory (" +
                                  joined(seen) +
                                  "): their energies do not cancel in the differences. "
                                  "Recompute them at one level."));
}

}  // namespace

std::string levelOfTheoryText(const Estructura& job) { return levelText(levelOfTheory(job)); }

bool sameLevelOfTheory(const Estructura& a, const Estructura& b) {
    const Level x = levelOfTheory(a);
    const Level y = levelOfTheory(b);
    if (x.method.empty() || y.method.empty()) return true;  // nothing to compare
    // Two composite methods both have an empty basis, so they compare by method alone. A composite
    // method against a method/basis pair differs in the basis.
    return sameMethod(x.method, y.method) && normalisedBasis(x.basis) == normalisedBasis(y.basis);
}

namespace {

// ---- element balance, charges and spin -------------------------------------------------------

struct Side {
    ElementCounts counts;
    std::vector<std::string> formulas;  // each species', in role order
    // Tells a side with no species from one whose species contributed no atoms.
    bool any = false;
};

Side sideOf(const StepJobs& jobs, std::span<const Role> roles) {
    Side side;
    for (Role role : roles) {
        const auto& j = jobs[roleIndex(role)];
        if (!j) continue;
        const ElementCounts counts = elementCounts(j->job->geometry.atoms);
        // Added per element over the side: H2O and OH together give H 3 and O 2.
        for (const auto& [element, count] : counts) side.counts[element] += count;
        side.formulas.push_back(formulaText(counts));
        side.any = true;
    }
    return side;
}

std::string sideText(const Side& side) {
    std::string text;
    for (const std::string& formula : side.formulas) text += (text.empty() ? "" : " + ") + formula;
    return text;
}

bool geometriesPresent(const StepJobs& jobs, std::vector<Finding>& out) {
    // An empty role does not count as missing. The loop goes on after the first job without
    // coordinates, so each such job gets its own warning.
    bool all = true;
    for (Role role : kRoles) {
        const auto& j = jobs[roleIndex(role)];
        if (!j || !j->job->geometry.atoms.empty()) continue;
        all = false;
        out.push_back(stepFinding(Severity::Warning, "no-geometry", role, j->file,
                                  fileName(j->file) +
                                      " holds no geometry, so the step's balance of atoms "
                                      "cannot be checked. Load a job that prints its "
                                      "coordinates."));
    }
    return all;
}

void balance(const StepJobs& jobs, CheckPath path, std::vector<Finding>& out) {
    // This test comes before the geometry check, so a step without a transition state gets no
    // "no-geometry" warnings. It also ensures that ts.formulas has the entry that front() reads
    // below.
    if (!jobs[roleIndex(Role::TransitionState)]) return;
    if (!geometriesPresent(jobs, out)) return;
    const Side reactants = sideOf(jobs, kReactants);
    const Side ts = sideOf(jobs, std::array{Role::TransitionState});
    const Side products = sideOf(jobs, kProducts);
    // With no reactant there is no reference composition to compare with.
    if (!reactants.any) return;
    std::vector<std::string> wrong;
    if (ts.counts != reactants.counts)
        wrong.push_back("the transition state " + ts.formulas.front() + " against the reactants " +
                        differenceText(ts.counts, reactants.counts));
    // Products are optional, but those loaded count as the complete side: if a step forms two and
    // only one is given, the sums differ and the step is reported.
    if (products.any && products.counts != reactants.counts)
        wrong.push_back("the products against the reactants " +
                        differenceText(products.counts, reactants.counts));
    if (wrong.empty()) return;
    std::string sides =
        "reactants " + sideText(reactants) + ", transition state " + ts.formulas.front();
    if (products.any) sides += ", products " + sideText(products);
    // Only an error stops a scan, so the same imbalance is a warning in the classic run and blocks
    // a computation.
    const Severity severity = path == CheckPath::ClassicRun ? Severity::Warning : Severity::Error;
    out.push_back(stepFinding(severity, "unbalanced-step", std::nullopt, {},
                              "the step is not balanced (" + sides + "): " + joined(wrong) +
                                  ". Check that each row holds the species it names and that "
                                  "no reactant or product is left out."));
}

std::optional<int> sideCharge(const StepJobs& jobs, std::span<const Role> roles) {
    // Stays empty until a species adds its charge, so a side that sums to 0, such as -1 and +1,
    // differs from a side with no species.
    std::optional<int> sum;
    for (Role role : roles) {
        const auto& j = jobs[roleIndex(role)];
        if (!j) continue;
        const auto cm = chargeAndMultiplicity(*j->job);
        // One unknown charge makes the whole side unknown; a partial sum would look like a real
        // imbalance.
        if (!cm) return std::nullopt;
        sum = sum.value_or(0) + cm->first;
    }
    return sum;
}

void charges(const StepJobs& jobs, std::vector<Finding>& out) {
    const auto reactants = sideCharge(jobs, kReactants);
    const auto ts = sideCharge(jobs, std::array{Role::TransitionState});
    const auto products = sideCharge(jobs, kProducts);
    std::vector<std::string> sides;
    bool differ = false;
    const auto add = [&](const char* name, const std::optional<int>& charge) {
        if (!charge) return;
        // The first side added has nothing before it and is not compared. Reactants must therefore
        // be added first, as the later sides are measured against them.
        if (!sides.empty() && charge != reactants) differ = true;
        sides.push_back(std::string(name) + " " + std::to_string(*charge));
    };
    add("reactants", reactants);
    add("transition state", ts);
    add("products", products);
    // If the reactants' charge is unknown, `differ` may have been set by comparison with an empty
    // value, so it counts only when that charge is known.
    if (!reactants || !differ) return;
    out.push_back(stepFinding(Severity::Warning, "charge-balance", std::nullopt, {},
                              "the total charges differ (" + joined(sides) +
                                  "): charge is conserved in a reaction step. Check each job's "
                                  "charge."));
}

// Two spins S1 and S2 couple to S1 + S2, S1 + S2 - 1, ... |S1 - S2|: multiplicities
// |m1 - m2| + 1 ... m1 + m2 - 1 in steps of 2.
void spin(const StepJobs& jobs, std::vector<Finding>& out) {
    const auto& tsJob = jobs[roleIndex(Role::TransitionState)];
    if (!tsJob) return;
    const auto ts = chargeAndMultiplicity(*tsJob->job);
    if (!ts) return;
    std::vector<int> multiplicities;
    for (Role role : kReactants)
        if (const auto& j = jobs[roleIndex(role)]) {
            const auto cm = chargeAndMultiplicity(*j->job);
            // Both limits need the multiplicity of each reactant present, so one unknown value
            // ends the check.
            if (!cm) return;
            multiplicities.push_back(cm->second);
        }
    if (multiplicities.empty()) return;
    // With a single reactant low and high are equal, so the transition state must have that same
    // multiplicity.
    int low = multiplicities.front();
    int high = low;
    if (multiplicities.size() == 2) {
        // Two doublets (2 and 2) give low 1 and high 3, so 1 or 3 is allowed. A triplet with a
        // doublet (3 and 2) gives 2 or 4.
        low = std::abs(multiplicities[0] - multiplicities[1]) + 1;
        high = multiplicities[0] + multiplicities[1] - 1;
    }
    const int m = ts->second;
    // The parity test is needed besides the range: for two doublets, 2 lies between 1 and 3 but
    // cannot result from the coupling.
    if (m >= low && m <= high && (m - low) % 2 == 0) return;
    std::string allowed;
    for (int a = low; a <= high; a += 2)
        allowed += (allowed.empty() ? "" : " or ") + std::to_string(a);
    std::string given;
    for (int r : multiplicities) given += (given.empty() ? "" : " and ") + std::to_string(r);
    out.push_back(stepFinding(Severity::Warning, "spin", Role::TransitionState, tsJob->file,
                              "the transition state's multiplicity is " + std::to_string(m) +
                                  ", but reactants of multiplicity " + given + " give " + allowed +
                                  ": check the transition state's multiplicity."));
}

// ---- energies from other jobs ----------------------------------------------------------------

void partialEnergies(const StepJobs& jobs, std::vector<Finding>& out) {
    // Roles are sorted by where their energy comes from, and the step is consistent when either
    // list is empty.
    std::vector<std::string> with, without;
    for (Role role : kRoles)
        // An atom's single point is its own energy at whatever level it was run: it sides with
        // the others, whether they take high-level energies or not.
        if (const auto& j = jobs[roleIndex(role)]; j && !isAtomSinglePoint(*j->job))
            (j->energyJob ? with : without).emplace_back(roleLabel(role));
    if (with.empty() || without.empty()) return;
    out.push_back(stepFinding(Severity::Error, "partial-energies", std::nullopt, {},
                              "only some species take their electronic energy from another job (" +
                                  joined(with) + (with.size() == 1 ? " does; " : " do; ") +
                                  joined(without) +
                                  (without.size() == 1 ? " does not" : " do not") +
                                  "): energies of two levels do not cancel in the "
                                  "differences. Give every species of the step an energy job, "
                                  "or none."));
}

std::string chargeText(const std::optional<std::pair<int, int>>& cm) {
    return cm ? "charge " + std::to_string(cm->first) + ", multiplicity " +
                    std::to_string(cm->second)
              : "no charge and multiplicity";
}

}  // namespace

// The energy job is left null, so for a step made here checkEnergyJob and partialEnergies add
// nothing. A role whose structure is null counts as empty.
StepJobs stepJobs(const RunRequest& request) {
    StepJobs jobs;
    for (Role role : kRoles)
        if (const auto& s = request[role]; s && s->structure)
            jobs[roleIndex(role)] = StepJob{s->structure, s->file, nullptr, {}};
    return jobs;
}

std::vector<Finding> checkEnergyJob(std::optional<Role> role, const StepJob& species) {
    std::vector<Finding> out;
    // Without an energy job there is nothing to compare. `species.job` is dereferenced below, so
    // it must not be null when one is given.
    if (!species.energyJob) return out;
    const Estructura& freq = *species.job;
    const Estructura& single = *species.energyJob;
    const std::string energy = fileName(species.energyFile);
    const std::string frequency = fileName(species.file);
    const auto mismatch = [&](const std::string& what) {
        out.push_back(stepFinding(Severity::Error, "energy-file-mismatch", role, species.energyFile,
                                  "the energy job in " + energy + " is not the molecule of " +
                                      frequency + " (" + what +
                                      "): give the single point of this species."));
    };
    const ElementCounts a = elementCounts(freq.geometry.atoms);
    const ElementCounts b = elementCounts(single.geometry.atoms);
    // Atoms are compared only when both jobs hold coordinates. A mismatch returns at once, since
    // comparing charges or shapes of different molecules would add nothing.
    if (!a.empty() && !b.empty() && a != b) {
        mismatch(formulaText(b) + " against " + formulaText(a));
        return out;
    }
    const auto cmFreq = chargeAndMultiplicity(freq);
    const auto cmSingle = chargeAndMultiplicity(single);
    // The pairs are compared whole, so a difference in either charge or multiplicity counts. If
    // one job lacks the pair, the check goes on to the geometry.
    if (cmFreq && cmSingle && cmFreq != cmSingle) {
        mismatch(chargeText(cmSingle) + " against " + chargeText(cmFreq));
        return out;
    }
    const double rmsd = superposedRmsd(single.geometry.atoms, freq.geometry.atoms);
    // An RMSD that is not finite gives no finding. A large one is only a warning, unlike the two
    // mismatches above, because atoms and charge have not been shown to disagree.
    if (std::isfinite(rmsd) && rmsd > kEnergyGeometryToleranceAngstrom)
        out.push_back(stepFinding(
            Severity::Warning, "energy-file-mismatch", role, species.energyFile,
            "the geometry of the energy job in " + energy + " differs from the final one of " +
                frequency + " by " + fixedText(rmsd, 3) +
                " Angstrom RMSD after the best superposition: the single point was likely run "
                "on another conformer or an unconverged structure. Run it on the frequency "
                "job's geometry."));
    return out;
}

std::vector<Finding> checkEachSpecies(const StepJobs& jobs, CheckPath path) {
    std::vector<Finding> out;
    for (Role role : kRoles) {
        const auto& j = jobs[roleIndex(role)];
        if (!j) continue;
        // The job number 0 is a fixed filler here and not the job's position in its file.
        auto found = checkSpecies(role, Species{j->job, j->file, 0});
        // The computations take an atom's single point as it is (translation and spin), and
        // the block of a program the classic run does not read (Q-Chem prints no G); only the
        // classic run needs the sums a frequency job prints.
        const bool computed = isAtomSinglePoint(*j->job) ||
                              (!rowsTake(j->job->program) && hasThermochemistry(*j->job));
        // Only the "missing-value" findings are removed; others about the same species stay.
        if (path == CheckPath::Computation && computed)
            std::erase_if(found, [](const Finding& f) { return f.code == "missing-value"; });
        // Called only when the species uses its own job's energy. With a separate energy job the
        // findings stay as checkSpecies gave them.
        if (path == CheckPath::Computation && !j->energyJob)
            dropAnsweredCompositeWarning(found, *j->job);
        out.insert(out.end(), found.begin(), found.end());
        auto energy = checkEnergyJob(role, *j);
        out.insert(out.end(), energy.begin(), energy.end());
    }
    return out;
}

std::vector<Finding> checkSpeciesTogether(const StepJobs& jobs, CheckPath path) {
    std::vector<Finding> out;
    // None of these checks reads what an earlier one appended, so their order decides only the
    // order of the findings.
    programs(jobs, path, out);
    levels(jobs, out);
    balance(jobs, path, out);
    charges(jobs, out);
    spin(jobs, out);
    partialEnergies(jobs, out);
    return out;
}

std::vector<Finding> checkStep(const StepJobs& jobs, CheckPath path) {
    // Findings on single species come first in the result, those on the step as a whole after
    // them.
    std::vector<Finding> out = checkEachSpecies(jobs, path);
    auto together = checkSpeciesTogether(jobs, path);
    out.insert(out.end(), together.begin(), together.end());
    return out;
}

std::vector<Finding> checkDegeneracy(double degeneracy, CheckPath path) {
    const bool classic = path == CheckPath::ClassicRun;
    // NaN and infinity fail on both paths, as does a negative number. Zero passes in the classic
    // run alone: 0 gives no finding there and an error for a computation, while 0.5 passes on
    // both.
    if (std::isfinite(degeneracy) && (degeneracy > 0.0 || (classic && degeneracy == 0.0)))
        return {};
    return {stepFinding(Severity::Error, "degeneracy", std::nullopt, {},
                        "the reaction path degeneracy is " + numberText(degeneracy) +
                            ": it counts equivalent paths, so it must be a number above 0 "
                            "(1 when the paths are not counted).")};
}

}  // namespace kinetra
