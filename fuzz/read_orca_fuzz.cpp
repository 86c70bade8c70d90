// SPDX-License-Identifier: MIT
// Arbitrary bytes into readOrca. Beyond crashes and sanitizer reports, some inputs are read a
// second time behind a padding line, which moves the reader's 64 KiB chunk boundary: both reads
// must give the same structures, or both fail.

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

Outcome read(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        return {describe(readOrca(in, "fuzz.out")), false};
    } catch (const ReadError&) {
        return {{}, true};
    }
}

}  // namespace
}  // namespace kinetra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const kinetra::Outcome first = kinetra::read(bytes);
    // One input in four again after a padding line, so that the end of the reader's first
    // 64 KiB chunk falls `offset` bytes into it.
    if (size > 0 && data[0] % 4 == 0) {
        const std::size_t offset = data[0];
        const kinetra::Outcome second =
            kinetra::read(std::string(65535 - offset, 'x') + "\n" + bytes);
        if (first.failed != second.failed || first.text != second.text) {
            std::fprintf(stderr, "reads differ\nfirst:  %s\nsecond: %s\n", first.text.c_str(),
                         second.text.c_str());
            std::abort();
        }
    }
    return 0;
}
