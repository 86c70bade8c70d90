#pragma once
// The nineteen recognisers of Gaussian output. Each overrides revision_condition, Definir and
// the text form; getValue gives the value in the recogniser's own kind.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read_log_gaussian/Atributo.h"

namespace kinetra {

/// Step of a framed-line recogniser (route line, job title).
enum class PasoVerificado { No = 0, Anterior = 1, Siguiente = 2 };

/// One set of orbital eigenvalues, as printed (texts).
struct Orbitales {
    std::vector<std::string> A;   // alpha occupied
    std::vector<std::string> AL;  // alpha virtual
    std::vector<std::string> B;   // beta occupied
    std::vector<std::string> BL;  // beta virtual
};

// A recogniser whose value is a text.
class TextAtributo : public AtributoGeneric {
public:
    const std::string& getValue() const noexcept { return _Value; }
    std::string _Value;
};

// A recogniser whose value is a flag ("not set" until found).
class FlagAtributo : public AtributoGeneric {
public:
    std::optional<bool> getValue() const noexcept { return _Value; }
    std::optional<bool> _Value;
};

// A simple number recogniser: the first number of the first line that passes its test.
class NumberAtributo : public AtributoGeneric {
public:
    void Definir(std::string_view line) override;
};

// " %chk=ts.chk"
//        ^^^^^^ text up to the next "=" or the line end
class ChkPointFile : public TextAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
};

// Framed line: " ------\n #p opt freq b3lyp\n ------\n"
class FramedLineAtributo : public TextAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;

    PasoVerificado paso = PasoVerificado::No;
    std::string ValueTemp;

protected:
    virtual bool isFrameLine(std::string_view line) const = 0;
    virtual bool isCandidateLine(std::string_view line) const = 0;
};

class Comando : public FramedLineAtributo {
public:
    std::string text() const override;

protected:
    bool isFrameLine(std::string_view line) const override;
    bool isCandidateLine(std::string_view line) const override;
};

class JobTitle : public FramedLineAtributo {
public:
    std::string text() const override;

protected:
    bool isFrameLine(std::string_view line) const override;
    bool isCandidateLine(std::string_view line) const override;
};

// " Frequencies --  -1500.1234   300.0   400.0"  after " ****** 1 imaginary frequencies ..."
//                   ^^^^^^^^^^ cm^-1, signed
class FrecuenciaNegativa : public AtributoGeneric {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;

    bool Contiene = false;
};

// " Sum of electronic and zero-point Energies=           -116.090000"
//                                                         ^^^^^^^^^^^ hartree
class ZeroPointEnergies : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Sum of electronic and thermal Enthalpies=            -116.086000"
//                                                         ^^^^^^^^^^^ hartree
class ThermalEnthalpies : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm."
//                 ^^^^^^^ K
class Temperature : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
    double incelsius() const noexcept { return _Value - 273.15; }
};

class IsAnOptFreq : public FlagAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
};

// " SCF Done:  E(RB3LYP) =  -116.123456789     A.U. after   12 cycles"
//                           ^^^^^^^^^^^^^^ hartree, kept as text; the last such line wins
class SCF : public AtributoGeneric {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
    const std::optional<std::string>& getValue() const noexcept { return _Value; }

    std::optional<std::string> _Value;  // not set until a line gives one
};

// " Sum of electronic and thermal Free Energies=         -116.115000"
//                                                         ^^^^^^^^^^^ hartree
class ThermalFreeEnthalpies : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Zero-point correction=                           0.045678 (Hartree/Particle)"
//                                                    ^^^^^^^^ hartree
class ZeroPointCorrection : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Thermal correction to Energy=                    0.049012"
class ThermalCorrectionToEnergy : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Thermal correction to Enthalpy=                  0.049956"
class ThermalcorrectiontoEnthalpy : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Thermal correction to Gibbs Free Energy=         0.021000"
class ThermalCorrectionToGibbs : public NumberAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

class ISThermo : public FlagAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
};

// " Alpha  occ. eigenvalues --   -10.16   -0.69   -0.42"
//                                ^^^^^^ each value, as text, per population analysis
class ListaOrbitales : public AtributoGeneric {
public:
    enum class LineKind { None, A, AL, B, BL };

    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
    const std::vector<Orbitales>& getValue() const noexcept { return _Value; }

    std::vector<Orbitales> _Value;
    Orbitales* OrbitalactualUltimo = nullptr;  // the last set of _Value
    LineKind Orbital_Lineactual = LineKind::None;
};

class NormalTermination : public AtributoGeneric {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
    bool getValue() const noexcept { return _Value; }

    bool _Value = false;
};

// " ******    2 imaginary frequencies (negative Signs) ******"
//             ^ whole number; lines holding any "1" are passed over
class MultipleFrecuenciaNegativa : public AtributoGeneric {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
    std::optional<long long> getValue() const noexcept { return _Value; }

    std::optional<long long> _Value;  // not set until found
};

// " Charge =  0 Multiplicity = 2"
//             ^                ^ both kept as the texts printed
class ChargeMultiplicity : public AtributoGeneric {
public:
    struct CM {
        std::string Charge;
        std::string Multiplicity;
    };

    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
    const std::optional<CM>& getValue() const noexcept { return _Value; }
    /// Throw RecogniserError before the pair has been found.
    const std::string& Charge() const;
    const std::string& Multiplicity() const;

    std::optional<CM> _Value;
};

}  // namespace kinetra
