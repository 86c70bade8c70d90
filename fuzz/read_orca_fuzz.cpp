// SPDX-License-Identifier: MIT
// Arbitrary bytes into readOrca. Beyond crashes and sanitizer reports, every input is read a
// second time by the plain scan (readOrcaEveryLine: every line to every recogniser, no byte
// prefilter, no bulk skipping) and the two must agree: the same structures, values and line
// numbers, or the same error. Some inputs are read once more behind a padding line, which
// moves the reader's 64 KiB chunk boundary. One input in four whose first byte is 1 mod 4 is
// instead a list of words that replace, in turn, the numbers of a whole water frequency job
// (the atoms' masses, the modes, every number of its thermochemistry block): whatever they
// are, the thermochemistry computed from the job is finite or refused with a message, never
// silent NaN or infinity.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "job/OrcaPrinted.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_orca/ReadOrca.h"
#include "thermo/JobThermo.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

void add(std::string& out, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g,", value);
    out += buffer;
}

// Everything a structure took, as text.
std::string describe(const std::vector<EstructuraPtr>& jobs) {
    std::string out;
    for (const EstructuraPtr& job : jobs) {
        out += job->text();
        for (const double f : job->frequencies.values) add(out, f);
        if (const auto& b = job->thermochemistry.block) {
            for (const double r : b->rotationalConstantsGHz) add(out, r);
            add(out, b->massAmu);
            add(out, b->sumFreeEnergy);
            out += std::to_string(b->symmetryNumber.value_or(0));
        }
        if (job->orca) out += job->orca->version + job->orca->gibbsLabel;
        for (const Atom& atom : job->geometry.atoms) {
            out += std::to_string(atom.atomicNumber) + ':';
            add(out, atom.x);
            add(out, atom.y);
            add(out, atom.z);
        }
        out += '\n';
    }
    return out;
}

struct Outcome {
    std::string text;
    bool failed = false;
};

using Reader = std::vector<EstructuraPtr> (*)(std::istream&, const std::string&, ReadLimits);

Outcome read(const std::string& bytes, Reader reader) {
    std::istringstream in(bytes);
    try {
        return {describe(reader(in, "fuzz.out", ReadLimits{})), false};
    } catch (const ReadError& error) {
        return {error.what(), true};
    }
}

Outcome read(const std::string& bytes) { return read(bytes, &readOrca); }

// A water frequency job, its numbers in braces.
constexpr std::string_view kWaterJob =
    "* O   R   C   A *\n"
    "CARTESIAN COORDINATES (A.U.)\n"
    "  NO LB      ZA    FRAG     MASS         X           Y           Z\n"
    "   0 O     8.0000    0    {15.999}    {0.000000}    {0.000000}    {0.221176}\n"
    "   1 H     1.0000    0     {1.008}    {0.000000}    {1.430618}   {-0.884703}\n"
    "   2 H     1.0000    0     {1.008}    {0.000000}   {-1.430618}   {-0.884703}\n"
    "\n"
    "VIBRATIONAL FREQUENCIES\n"
    "     6:      {1642.94} cm**-1\n"
    "     7:      {3801.41} cm**-1\n"
    "     8:      {3906.95} cm**-1\n"
    "\n"
    "THERMOCHEMISTRY AT 298.15K\n"
    "Temperature         ... {298.15} K\n"
    "Pressure            ... {1.00} atm\n"
    "Total Mass          ... {18.02} AMU\n"
    "freq.    {1642.94}  E(vib)   ...       0.00\n"
    "Electronic energy                ...   {-76.27632597} Eh\n"
    "Zero point energy                ...     {0.02108410} Eh\n"
    "Total thermal energy                   {-76.25240478} Eh\n"
    "Total correction                          {0.02392119} Eh\n"
    "Total Enthalpy                    ...   {-76.25146058} Eh\n"
    "Point Group:  C2v, Symmetry Number:   {2}\n"
    "Rotational constants in cm-1:    {27.237592}    {14.499134}     {9.462011}\n"
    "Final entropy term                ...      {0.02141734} Eh\n"
    "Final Gibbs free energy         ...   {-76.27287792} Eh\n"
    "G-E(el)                           ...      {0.00344805} Eh\n";

// The job with each number in braces replaced by the next blank-separated word of `words`,
// or kept once the words run out.
std::string mutatedWaterJob(std::string_view words) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kWaterJob.size(); ++i) {
        if (kWaterJob[i] != '{') {
            out += kWaterJob[i];
            continue;
        }
        const std::size_t close = kWaterJob.find('}', i);
        while (at < words.size() && (words[at] == ' ' || words[at] == '\n')) ++at;
        const std::size_t start = at;
        while (at < words.size() && words[at] != ' ' && words[at] != '\n') ++at;
        out +=
            at > start ? words.substr(start, at - start) : kWaterJob.substr(i + 1, close - i - 1);
        i = close;
    }
    return out;
}

// Every job's thermochemistry, from what the reader took, at the block's conditions: finite,
// or refused.
void checkThermochemistry(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<EstructuraPtr> jobs;
    try {
        jobs = readOrca(in, "fuzz.out");
    } catch (const ReadError&) {
        return;
    }
    for (const EstructuraPtr& job : jobs) {
        if (!hasThermochemistry(*job)) continue;
        try {
            const JobThermo thermo = jobThermo(*job);
            const ThermoResult r = computeThermochemistry(thermo.input, thermo.conditions);
            for (const double value : {r.total.entropyCalPerMolK, r.thermalEnthalpyHartree,
                                       r.thermalFreeEnergyHartree, r.zpeHartree}) {
                if (!std::isfinite(value)) {
                    std::fprintf(stderr, "a non-finite thermochemistry without a word:\n%s\n",
                                 bytes.c_str());
                    std::abort();
                }
            }
        } catch (const ThermoError&) {
        }
    }
}

[[noreturn]] void disagree(const char* what, const Outcome& a, const Outcome& b) {
    std::fprintf(stderr, "%s\nfirst:  %s\nsecond: %s\n", what, a.text.c_str(), b.text.c_str());
    std::abort();
}

}  // namespace
}  // namespace kinetra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool mutation = size > 0 && data[0] % 4 == 1;
    const std::string bytes =
        mutation ? kinetra::mutatedWaterJob(std::string_view(input).substr(1)) : input;
    kinetra::checkThermochemistry(bytes);
    const kinetra::Outcome first = kinetra::read(bytes);
    const kinetra::Outcome plain = kinetra::read(bytes, &kinetra::readOrcaEveryLine);
    if (first.failed != plain.failed || first.text != plain.text)
        kinetra::disagree("the reader and the plain scan differ", first, plain);
    // One input in four again after a padding line, so that the end of the reader's first
    // 64 KiB chunk falls `offset` bytes into it.
    if (!mutation && size > 0 && data[0] % 4 == 0) {
        const std::size_t offset = data[0];
        const kinetra::Outcome second =
            kinetra::read(std::string(65535 - offset, 'x') + "\n" + bytes);
        // The padding line moves every line number by one: only the structures must agree.
        if (first.failed != second.failed || (!first.failed && first.text != second.text))
            kinetra::disagree("reads across a moved chunk end differ", first, second);
    }
    return 0;
}
