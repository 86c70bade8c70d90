// SPDX-License-Identifier: MIT
// Arbitrary bytes as a project file's text. Beyond crashes and sanitizer reports: a refused
// project lists at most kMaxProjectProblems mistakes and a count, each at FILE:LINE:COLUMN but
// the count; a project that is read is written again and read back the same; and every
// message, escaped, leaves no control byte for a terminal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/Project.h"
#include "text/SafeText.h"

namespace kinetra {
namespace {

// In the fixtures' folder, so that "../s1_ch4_freq.out" names a real output.
const std::string kPath = KINETRA_FUZZ_PROJECT;

[[noreturn]] void fail(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

void checkShown(const std::string& message) {
    for (const char c : escapeControl(message)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) fail("a control byte left after escaping", message);
    }
}

void checkProblems(const ProjectError& error) {
    const auto& problems = error.problems();
    if (problems.empty() || problems.size() > kMaxProjectProblems + 1)
        fail("wrong number of problems", std::to_string(problems.size()));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const std::string& p = problems[i];
        checkShown(p);
        if (!p.starts_with(kPath + ":")) fail("a problem without its file", p);
        const bool counted =
            i + 1 == problems.size() && p.find(" more mistakes, not listed") != std::string::npos;
        const std::size_t at = kPath.size() + 1;
        const std::size_t colon = p.find(':', at);
        const std::size_t second = colon == std::string::npos ? colon : p.find(':', colon + 1);
        if (!counted && (colon == at || second == std::string::npos || second == colon + 1 ||
                         p.find_first_not_of("0123456789", at) != colon ||
                         p.find_first_not_of("0123456789", colon + 1) != second))
            fail("a problem without LINE:COLUMN", p);
    }
}

void checkRoundTrip(const Project& project) {
    const std::string text = writeProject(project, kPath);
    try {
        if (parseProject(text, kPath) != project)
            fail("the written project reads back otherwise", text);
    } catch (const ProjectError& e) {
        fail("the written project is refused: " + std::string(e.what()), text);
    }
    for (const ProjectStep& step : project.steps) {
        checkShown(step.name);
        const std::string cell = csvTextField(step.name);
        if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string::npos)
            fail("a CSV cell that begins a formula", cell);
    }
}

}  // namespace
}  // namespace kinetra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        kinetra::checkRoundTrip(kinetra::parseProject(text, kinetra::kPath));
    } catch (const kinetra::ProjectError& e) {
        kinetra::checkProblems(e);
    }
    return 0;
}
