// SPDX-License-Identifier: MIT
#include "read/ReadJobs.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "job/FileKind.h"
#include "job/ReadError.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_orca/ReadOrca.h"

namespace kinetra {

SourceProgram detectProgramInText(std::string_view head) {
    const auto first = [head](std::initializer_list<std::string_view> marks) {
        std::size_t at = std::string_view::npos;
        for (const std::string_view mark : marks) at = std::min(at, head.find(mark));
        return at;
    };
    const std::size_t orca = first({"O   R   C   A"});
    const std::size_t gaussian = first({"Entering Gaussian System", "Gaussian, Inc."});
    return orca < gaussian ? SourceProgram::Orca : SourceProgram::Gaussian;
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
    if (detectProgram(path) == SourceProgram::Orca) return readOrca(path);
    return read_log_gaussian(path).Estructuras;
}

}  // namespace kinetra
