// SPDX-License-Identifier: MIT
// Arbitrary bytes into readOrca. Beyond crashes and sanitizer reports, every input is read a
// second time by the plain scan (readOrcaEveryLine: every line to every recogniser, no byte
// prefilter, no bulk skipping) and the two must agree: the same structures, values and line
// numbers, or the same error. Some inputs are read once more behind a padding line, which
// moves the reader's 64 KiB chunk boundary.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "job/OrcaPrinted.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_orca/ReadOrca.h"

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

[[noreturn]] void disagree(const char* what, const Outcome& a, const Outcome& b) {
    std::fprintf(stderr, "%s\nfirst:  %s\nsecond: %s\n", what, a.text.c_str(), b.text.c_str());
    std::abort();
}

}  // namespace
}  // namespace kinetra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const kinetra::Outcome first = kinetra::read(bytes);
    const kinetra::Outcome plain = kinetra::read(bytes, &kinetra::readOrcaEveryLine);
    if (first.failed != plain.failed || first.text != plain.text)
        kinetra::disagree("the reader and the plain scan differ", first, plain);
    // One input in four again after a padding line, so that the end of the reader's first
    // 64 KiB chunk falls `offset` bytes into it.
    if (size > 0 && data[0] % 4 == 0) {
        const std::size_t offset = data[0];
        const kinetra::Outcome second =
            kinetra::read(std::string(65535 - offset, 'x') + "\n" + bytes);
        // The padding line moves every line number by one: only the structures must agree.
        if (first.failed != second.failed || (!first.failed && first.text != second.text))
            kinetra::disagree("reads across a moved chunk end differ", first, second);
    }
    return 0;
}
