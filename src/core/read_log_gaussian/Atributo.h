#pragma once
// The recogniser family: each recogniser watches the lines of one Gaussian job and takes one
// value out of them. Names follow docs/glossary.md.

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/NumberText.h"

namespace kinetra {

class Estructura;

/// A marked line without the number or field that its recogniser needs.
class RecogniserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Atributo {
public:
    static constexpr std::string_view kNumberPattern =
        R"(([-+]?[0-9]*\.?[0-9]*e?[0-9]*d?[0-9]+))";

    Atributo() = default;
    Atributo(const Atributo&) = delete;
    Atributo& operator=(const Atributo&) = delete;
    virtual ~Atributo() = default;

    /// The first number match of the line as a double (1e999 reads as inf).
    /// Throws RecogniserError when there is none or it does not read as a decimal number.
    static double num_extract(std::string_view line);
    /// Every number match of the line, left to right, as text.
    static std::vector<std::string> numbers_extract(std::string_view line);

    bool active() const noexcept { return _Active; }
    long long set_line_num(long long num) noexcept {
        _LineNum = num;
        return num;
    }

    /// Does this line concern the recogniser? `line` keeps its line end (LF).
    virtual bool revision_condition(std::string_view line, const Estructura& actual) = 0;

    bool _Active = true;
    bool _Found = false;
    std::optional<long long> _LineNum;  // not set until a line is accepted
};

/// The keyword recogniser: the first number of the first line holding the keyword.
class AtributoGeneric : public Atributo {
public:
    explicit AtributoGeneric(std::optional<std::string> palabra_a_buscar = std::nullopt,
                             std::optional<std::string> separator = std::nullopt);

    bool revision_condition(std::string_view line, const Estructura& actual) override;
    /// Throws RecogniserError (through num_extract) on a keyword line without a number.
    virtual void Definir(std::string_view line);
    /// The text form; empty until something is found.
    virtual std::string text() const;

    /// The number taken; NaN when nothing was found.
    double getValue() const noexcept { return _Value; }
    /// The value, or the whole number 0 when it is NaN.
    Number no_nan_value() const noexcept;

    std::optional<std::string> PalabraABuscar;
    std::optional<std::string> _Separator;
    double _Value = std::numeric_limits<double>::quiet_NaN();
};

/// Descriptor of an extra keyword recogniser handed to Estructura::add.
class AtributoString {
public:
    AtributoString(std::string nombre_atributo, std::string separator)
        : nombre_atributo(std::move(nombre_atributo)), separator(std::move(separator)) {}

    const std::string nombre_atributo;
    const std::string separator;
};

}  // namespace kinetra
