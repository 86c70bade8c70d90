// SPDX-License-Identifier: MIT
#pragma once
// Reads a Gaussian output file once, front to back, and builds one Estructura per job.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "job/LineSource.h"
#include "job/ReadError.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

class read_log_gaussian {
public:
    /// Reads the whole file before returning; throws ReadError and delivers nothing on failure.
    explicit read_log_gaussian(
        std::string filename, std::optional<AtributoString> atributo_extra = std::nullopt,
        std::optional<std::vector<AtributoString>> atrributos_extra = std::nullopt,
        ReadLimits limits = {});

    /// Reads the bytes of `input` as a file's; `filename` only names them in errors.
    read_log_gaussian(std::istream& input, std::string filename,
                      std::optional<AtributoString> atributo_extra = std::nullopt,
                      std::optional<std::vector<AtributoString>> atrributos_extra = std::nullopt,
                      ReadLimits limits = {});

    /// Jobs another program's reader made (an ORCA file), held the same way.
    read_log_gaussian(std::vector<EstructuraPtr> jobs, std::string filename);

    /// For each structure: index, space, its text form, LF, twenty hyphens, LF.
    std::string text() const;
    /// The same bytes as text(), written one structure at a time.
    void writeText(std::ostream& out) const;

    std::vector<EstructuraPtr> Estructuras;
    std::string filename;
    std::optional<AtributoString> atributo_extra;
    std::optional<std::vector<AtributoString>> atrributos_extra;
    long long lineCounter = 0;

private:
    void analizar(const ChunkReader& readChunk, ReadLimits limits);
};

}  // namespace kinetra
