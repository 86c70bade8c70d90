#pragma once
// Reads a Gaussian output file once, front to back, and builds one Estructura per job.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// A read that failed: the file could not be opened or read, was not valid UTF-8, or a marked
/// line lacked what its recogniser needs. The message names the file and, where there is one,
/// the line number.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class read_log_gaussian {
public:
    /// Reads the whole file before returning; throws ReadError and delivers nothing on failure.
    explicit read_log_gaussian(std::string filename,
                               std::optional<AtributoString> atributo_extra = std::nullopt,
                               std::optional<std::vector<AtributoString>> atrributos_extra =
                                   std::nullopt);

    /// For each structure: index, space, its text form, LF, twenty hyphens, LF.
    std::string text() const;

    std::vector<EstructuraPtr> Estructuras;
    std::string filename;
    std::optional<AtributoString> atributo_extra;
    std::optional<std::vector<AtributoString>> atrributos_extra;
    long long lineCounter = 0;

private:
    void analizar();
};

}  // namespace kinetra
