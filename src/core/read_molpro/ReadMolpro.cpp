// SPDX-License-Identifier: MIT
#include "read_molpro/ReadMolpro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include "numeric/Codata2018.h"
#include "read_molpro/MolproLines.h"
#include "read_molpro/MolproThermoLines.h"

namespace kinetra {
namespace {

using molpro::JobLines;
using molpro::PrintedEnergy;

// The recognisers of the file, fed every line.
struct Recognisers {
    molpro::FileLines file;
    molpro::ChargeLines charge;
    molpro::BasisLines basis;
    molpro::EnergyLines energies;
    molpro::GeometryLines geometry;
    molpro::FrequencyLines frequencies;
    molpro::ThermochemistryLines thermochemistry;

    // Each line goes to every recogniser, and none can hold it back from the others. They match on
    // the start of the text, so the trimming here is what lets indented lines be recognised.
    // Results gather in the shared job, while state that spans lines stays inside the recognisers.
    void take(std::string_view line, JobLines& job) {
        const std::string_view text = molpro::trimmed(line);
        file.take(text, job);
        charge.take(text, job);
        basis.take(text, job);
        energies.take(text, job);
        geometry.take(text, job);
        frequencies.take(text, job);
        thermochemistry.take(text, job);
    }
};

// The rank of a method among the energies a job printed (ReadMolpro.h); 0 for a label the
// reader does not know.
int methodRank(const std::string& method) {
    // The match is exact and case-sensitive. A higher rank wins whatever the energy's value; the
    // gaps between ranks leave room for new methods.
    static const std::pair<const char*, int> ranks[] = {
        {"RHF", 10},          {"UHF", 10},   {"RKS", 10},     {"UKS", 10},
        {"MCSCF", 15},        {"MP2", 20},   {"SCS-MP2", 21}, {"MP2-F12/3C(FIX)", 24},
        {"MP2-F12", 25},      {"RSPT2", 30}, {"CCSD", 40},    {"CCSD-T", 44},
        {"CCSD[T]", 45},      {"MRCI", 50},  {"CCSD(T)", 60}, {"CCSD(T)-F12a", 70},
        {"CCSD(T)-F12b", 80},
    };
    for (const auto& [name, rank] : ranks)
        if (method == name) return rank;
    return 0;
}

// A rank's slots: the order within it is the line's place among the energy lines.
constexpr std::size_t kRankSlots = 1000000;

// Makes one sortable number of rank and position: CCSD printed at place 12 gives 40 * 1000000 + 12
// = 40000012, below any CCSD(T) at 60000000 and up. Between two energies of the same rank the
// later one wins. The position is capped at 999999 so that it cannot spill into the next rank.
std::size_t energyOrder(const PrintedEnergy& e) {
    return static_cast<std::size_t>(methodRank(e.method)) * kRankSlots +
           std::min(e.printed, kRankSlots - 1);
}

// Charge and multiplicity from the electrons the program counted, else from the input's
// "wf,spin=,charge=".
void fillChargeMultiplicity(const JobLines& job, Estructura& e) {
    // With nuclear charge 9, 5 alpha and 4 beta electrons, the charge is 9 - 5 - 4 = 0 and the
    // multiplicity 5 - 4 + 1 = 2. The echoed spin is already the alpha-beta difference, so it too
    // takes + 1.
    if (job.nuclearCharge && job.electrons) {
        const auto [alpha, beta] = *job.electrons;
        e.chargeMultiplicity._Value = ChargeMultiplicity::CM{
            std::to_string(*job.nuclearCharge - alpha - beta), std::to_string(alpha - beta + 1)};
    } else if (job.echoSpin) {
        e.chargeMultiplicity._Value =
            ChargeMultiplicity::CM{*job.echoCharge, std::to_string(*job.echoSpin + 1)};
    } else {
        // With neither source the values stay unmarked, so _Found is not raised for a guess.
        return;
    }
    e.chargeMultiplicity._Found = true;
}

// "ccsd(t)-f12b/cc-pvtz-f12 sp": the job's highest method, its basis and what it did.
std::string routeText(const JobLines& job, const NamedEnergy* highest) {
    // Undoes the "E(" and ")" that fillEnergies() puts around the method: "E(CCSD(T)-F12b)" has 15
    // characters, and the 12 from index 2 are "CCSD(T)-F12b". The length cannot go below zero as
    // long as names are built that way.
    std::string method = highest ? highest->name.substr(2, highest->name.size() - 3) : "";
    const std::string& basis = !job.summaryBasis.empty() ? job.summaryBasis
                               : !job.basis.empty()      ? job.basis
                                                         : job.libraryBasis;
    // The slash appears only when both parts are there; otherwise the one that exists stands
    // alone.
    std::string route =
        molpro::lowered(method.empty() || basis.empty() ? method + basis : method + "/" + basis);
    std::string kind = job.optimisation ? "opt" : "";
    if (job.frequencyAnalyses > 0) kind += kind.empty() ? "freq" : " freq";
    if (kind.empty()) kind = "sp";
    return route.empty() ? kind : route + " " + kind;
}

void fillEnergies(const JobLines& job, Estructura& e) {
    for (const PrintedEnergy& p : job.energies)
        e.energies.values.push_back({"E(" + p.method + ")", p.hartree, energyOrder(p)});
    e.energies.lines = job.energyLines;
    if (job.scfText) {
        e.scf._Value = *job.scfText;
        e.scf._Found = true;
    }
}

// The modes of the last analysis: Molpro 2006 lists its lowest vibrations with the rotations
// and translations ("Low Vibration"), so the largest of them fill the count up to 3N - 6.
std::vector<double> vibrations(const JobLines& job) {
    std::vector<double> out = job.frequencies;
    // For one or two atoms this is 0, so nothing is filled in: 3N - 6 does not hold for a
    // diatomic. Four atoms give 6.
    const std::size_t wanted = job.atoms.size() > 2 ? 3 * job.atoms.size() - 6 : 0;
    if (out.empty() || out.size() >= wanted || job.lowModes.empty()) return out;
    std::vector<double> low = job.lowModes;
    // Largest magnitude first, so that the cut below keeps the likeliest vibrations. With 5 modes
    // out of 6 and low modes -3, 2 and 150, one place is free and 150 takes it. The early return
    // above keeps wanted - out.size() positive.
    std::sort(low.begin(), low.end(), [](double a, double b) { return std::abs(a) > std::abs(b); });
    low.resize(std::min(low.size(), wanted - out.size()));
    std::sort(low.begin(), low.end());
    // Additions go in after the first imaginaryModes entries, and the sort below starts there too,
    // so those leading entries keep their places.
    for (const double perCm : low)
        if (perCm > 0.0)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(job.imaginaryModes), perCm);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(job.imaginaryModes), out.end());
    return out;
}

// For example, 84.955 kJ/mol is about 0.0324 hartree.
double hartreeOfKJPerMol(double kjPerMol) {
    return kjPerMol * 1000.0 / Codata2018::kHartreeJPerMol;
}

// The block as printed. The kJ/mol lines (three decimals, 2e-7 hartree) give the corrections;
// the rows take Gaussian's meaning: the total and vibrational thermal energies include the
// zero-point energy, which Molpro's H(T)-H(0) rows leave out (its total row also holds RT).
ThermoBlock thermoBlock(const molpro::ThermoLines& t) {
    ThermoBlock block = t.block;
    block.zeroPointCorrection = hartreeOfKJPerMol(t.zeroPointKJPerMol);
    // Falls back on the difference of two printed sums when the kJ/mol figure is not finite.
    if (!std::isfinite(block.zeroPointCorrection))
        block.zeroPointCorrection = block.sumZeroPoint - t.electronicEnergy0K;
    block.thermalCorrectionEnergy = hartreeOfKJPerMol(t.energyMinusE0KJPerMol);
    block.thermalCorrectionEnthalpy = hartreeOfKJPerMol(t.enthalpyMinusE0KJPerMol);
    // Taken as a difference of sums in hartree, since takeSums() collects no kJ/mol line for the
    // free energy.
    block.thermalCorrectionFreeEnergy = block.sumFreeEnergy - t.electronicEnergy0K;
    block.total.energyKcalPerMol = t.energyMinusE0KcalPerMol;
    block.vibrational.energyKcalPerMol = t.vibrationalHeatKcalPerMol + t.zeroPointKcalPerMol;
    return block;
}

// fillEnergies() has to run first: the highest method is searched among the values it stores, and
// the iterator holds only while that vector is left unchanged. With no energies the search returns
// end(), which becomes a null pointer for routeText().
EstructuraPtr structure(const JobLines& job) {
    auto e = std::make_shared<Estructura>();
    e->program = SourceProgram::Molpro;
    e->programVersion = job.version;
    fillEnergies(job, *e);
    const auto highest = std::max_element(
        e->energies.values.begin(), e->energies.values.end(),
        [](const NamedEnergy& a, const NamedEnergy& b) { return a.order < b.order; });
    const std::string route =
        routeText(job, highest == e->energies.values.end() ? nullptr : &*highest);
    e->route._Value = route;
    e->comand._Value = e->jobtitle._Value = route;
    e->route._Found = e->comand._Found = e->jobtitle._Found = true;
    fillChargeMultiplicity(job, *e);
    takeFrequencies(*e, vibrations(job), job.frequencyAnalyses);
    if (!job.atoms.empty()) {
        e->geometry.atoms = job.atoms;
        e->geometry._Found = true;
        e->geometry._Active = false;
    }
    if (job.thermo) takeThermoBlock(*e, thermoBlock(*job.thermo));
    // Normal termination needs one of the two closing signs and no error; an error outweighs both.
    if (!job.error && (job.terminated || job.memoryReleased)) setFoundFlag(e->normalTerm);
    return e;
}

std::vector<EstructuraPtr> readLines(const ChunkReader& read, const std::string& name) {
    LineSource lines(read, name, SourceProgram::Molpro);
    JobLines job;
    Recognisers recognisers;
    long long number = 0;
    try {
        std::string_view line;
        while (lines.next(line)) {
            // Counted before the line is examined, so InvalidValue reports number itself. A
            // failure to fetch a line comes before the count, hence number + 1 there: after three
            // good lines it names the fourth.
            ++number;
            recognisers.take(line, job);
        }
        // Runs once after the last line and before structure() reads the job. It sits inside the
        // try so that a bad value found here gets a position too.
        recognisers.geometry.finish(job);
    } catch (const InputFailure& error) {
        throw ReadError(lines.where(number + 1) + error.what());
    } catch (const molpro::InvalidValue& error) {
        throw ReadError(lines.where(number) + error.what());
    }
    if (!job.banner)
        throw ReadError(lines.where(std::max(number, 1LL)) +
                        "no Molpro banner (\"PROGRAM SYSTEM MOLPRO\"): this is not a Molpro "
                        "output");
    return {structure(job)};
}

// "E(CCSD(T)-F12b)" -> "ccsd(t)-f12b"; "UCCSD(T)" -> "ccsd(t)"; the aliases of ReadMolpro.h.
std::string methodKey(std::string_view typed) {
    std::string key = molpro::lowered(molpro::trimmed(typed));
    // The length test leaves an empty "e()" as it is. Removing the outer pair by position keeps
    // inner brackets, as in "ccsd(t)".
    if (key.size() > 3 && key.starts_with("e(") && key.back() == ')')
        key = key.substr(2, key.size() - 3);
    // Drops the leading u or r just for these methods. "rhf", "uhf", "rks" and "uks" are not
    // listed, so they remain distinct keys, which energyByMethod() relies on.
    for (const std::string_view open : {"uccsd", "rccsd", "ump2", "rmp2", "uqcisd", "rqcisd"})
        if (key.starts_with(open)) key.erase(0, 1);
    if (key == "casscf") return "mcscf";
    if (key == "caspt2" || key == "rs2" || key == "rs2c") return "rspt2";
    return key;
}

}  // namespace

std::vector<EstructuraPtr> readMolpro(const std::string& path, ReadLimits /*limits*/) {
    const InputFile file(path, SourceProgram::Molpro);
    // The file is a named local so that it outlives the reading done through its chunks.
    return readLines(file.chunks(), path);
}

std::vector<EstructuraPtr> readMolpro(std::istream& input, const std::string& name,
                                      ReadLimits /*limits*/) {
    return readLines(streamChunks(input), name);
}

// Both the typed name and the stored names pass through methodKey(), so "UCCSD(T)" finds
// "E(CCSD(T))". The result points into job.energies.values and is valid only while that vector is
// unchanged; it is null when nothing matches. If a method was stored several times, the first is
// returned.
const NamedEnergy* energyByMethod(const Estructura& job, std::string_view method) {
    const std::string key = methodKey(method);
    const auto find = [&job](std::string_view wanted) -> const NamedEnergy* {
        for (const NamedEnergy& e : job.energies.values)
            if (methodKey(e.name) == wanted) return &e;
        return nullptr;
    };
    // A generic name tries the restricted form first and the unrestricted one after it; "dft" and
    // "ks" do the same with RKS and UKS.
    if (key == "hf" || key == "scf") {
        if (const NamedEnergy* rhf = find("rhf")) return rhf;
        return find("uhf");
    }
    if (key == "dft" || key == "ks") {
        if (const NamedEnergy* rks = find("rks")) return rks;
        return find("uks");
    }
    return find(key);
}

}  // namespace kinetra
