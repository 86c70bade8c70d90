// SPDX-License-Identifier: MIT
// Arbitrary bytes into read_log_gaussian. Beyond crashes and sanitizer reports, every input is
// read a second time by a plain scan (every line to every active recogniser, no byte
// prefilter, no chunking) and the two must agree: same structures and text, or same error.
// Some inputs are read once more behind a padding line, to move the reader's chunk boundary.
// Every read is also written as `kinetra-cli structures` streams it, which must give text().

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "read_log_gaussian/read_log_gaussian.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

const AtributoString kExtra("Zero-point correction=", "");

[[noreturn]] void disagree(const std::string& what, const std::string& reader,
                           const std::string& plain) {
    std::fprintf(stderr, "%s\nreader: %s\nplain:  %s\n", what.c_str(), reader.c_str(),
                 plain.c_str());
    std::abort();
}

struct Outcome {
    std::string text;   // the structures' text form, with every _LineNum
    std::string error;  // empty when the read succeeded
};

std::string describe(const std::vector<const Estructura*>& jobs) {
    std::string out;
    for (const Estructura* job : jobs) {
        out += job->text();
        for (const auto* recognisers : {&job->Atributos, &job->sideRecognisers})
            for (const AtributoGeneric* atributo : *recognisers)
                out += atributo->_LineNum ? std::to_string(*atributo->_LineNum) + ',' : "-,";
        out += "route:" + job->route.getValue();
        for (const Atom& atom : job->geometry.atoms)
            out += ' ' + std::to_string(atom.atomicNumber) + ':' + numberText(atom.x) + ',' +
                   numberText(atom.y) + ',' + numberText(atom.z);
        out += '\n';
    }
    return out;
}

// The CLI streams the structures one at a time instead of building text() first.
void checkStreamedText(const read_log_gaussian& reader) {
    std::ostringstream out;
    reader.writeText(out);
    const std::string whole = reader.text();
    if (!out) disagree("writing the text failed", "stream in a failed state", whole);
    if (out.str() != whole) disagree("streamed text differs from text()", out.str(), whole);
}

Outcome readWithReader(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        const read_log_gaussian reader(in, "fuzz.log", kExtra);
        std::vector<const Estructura*> jobs;
        for (const auto& job : reader.Estructuras) jobs.push_back(job.get());
        checkStreamedText(reader);
        return {describe(jobs), {}};
    } catch (const ReadError& error) {
        return {{}, error.what()};
    }
}

Outcome readPlainly(const std::string& bytes) {
    std::vector<std::unique_ptr<Estructura>> jobs;
    bool initialCommandSeen = false;
    std::size_t begin = 0;
    long long number = 0;
    try {
        while (begin < bytes.size()) {
            const std::size_t end = bytes.find_first_of("\r\n", begin);
            std::string line = bytes.substr(begin, end == std::string::npos ? end : end - begin);
            if (end != std::string::npos) line += '\n';
            begin = end == std::string::npos             ? bytes.size()
                    : bytes.compare(end, 2, "\r\n") == 0 ? end + 2
                                                         : end + 1;
            ++number;
            const bool initial = line.find("Initial command:") != std::string::npos;
            if (initial ||
                (!initialCommandSeen && line.find(" Entering Link 1 = ") != std::string::npos)) {
                initialCommandSeen = initialCommandSeen || initial;
                if (!jobs.empty()) jobs.back()->finish();
                jobs.push_back(std::make_unique<Estructura>());
                jobs.back()->add(kExtra);
            }
            if (jobs.empty()) continue;
            for (auto* recognisers : {&jobs.back()->Atributos, &jobs.back()->sideRecognisers}) {
                for (AtributoGeneric* atributo : *recognisers) {
                    if (atributo->active() && atributo->revision_condition(line, *jobs.back())) {
                        atributo->Definir(line);
                        atributo->set_line_num(number);
                    }
                }
            }
        }
        if (!jobs.empty()) jobs.back()->finish();
    } catch (const RecogniserError& error) {
        return {{}, "fuzz.log: line " + std::to_string(number) + ": " + error.what()};
    }
    std::vector<const Estructura*> views;
    for (const auto& job : jobs) views.push_back(job.get());
    return {describe(views), {}};
}

// The hand-written number scanner against the pattern's regular-expression search.
void checkNumberMatches(const std::string& bytes) {
    static const std::regex pattern{std::string(Atributo::kNumberPattern)};
    const std::string line = bytes.substr(0, 256);  // std::regex recurses per character
    std::vector<std::string> expected;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern);
         it != std::sregex_iterator(); ++it)
        expected.push_back((*it)[1].str());
    const auto found = Atributo::numbers_extract(line);
    if (found != expected) disagree("number matches differ", line, line);
    if (!found.empty()) {
        try {
            (void)Atributo::num_extract(line);
        } catch (const RecogniserError&) {
        }
    }
}

// Reader and plain scan must agree on these bytes.
void compare(const std::string& bytes) {
    const Outcome reader = readWithReader(bytes);
    if (reader.error.find("not valid UTF-8") != std::string::npos) return;
    const Outcome plain = readPlainly(bytes);
    if (reader.error != plain.error) disagree("errors differ", reader.error, plain.error);
    if (reader.text != plain.text) disagree("structures differ", reader.text, plain.text);
}

}  // namespace
}  // namespace kinetra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kinetra::checkNumberMatches(bytes);
    kinetra::compare(bytes);
    // One input in four again after a padding line, so that the end of the reader's first
    // 64 KiB chunk falls `offset` bytes into it.
    if (size > 0 && data[0] % 4 == 0) {
        const std::size_t offset = data[0];
        kinetra::compare(std::string(65535 - offset, 'x') + "\n" + bytes);
    }
    return 0;
}
