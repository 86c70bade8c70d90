// SPDX-License-Identifier: MIT
#pragma once
// The nineteen recognisers of Gaussian output. Each overrides revision_condition, Definir and
// the text form; getValue gives the value in the recogniser's own kind. Each keeps
// `neededBytes` and `neededPair` to those of the marker its next useful line must hold.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read_log_gaussian/Atributo.h"

namespace kinetra {

/// Step of a framed-line recogniser (route line, job title).
enum class PasoVerificado { No = 0, Anterior = 1, Siguiente = 2 };

/// One list of orbital eigenvalues, as printed. A number match holds only the fifteen bytes
/// 0-9 - . + e d, so each is kept in half a byte and the texts end to end with a sixteenth
/// code between them: a value such as "-10.16282" costs five bytes and no allocation.
class EigenvalueTexts {
public:
    void add(std::string_view value);
    /// Empty, keeping the room.
    void clear() noexcept;
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    /// The texts in order.
    std::vector<std::string> texts() const;
    /// Calls `visit` with each text in order (valid during the call).
    template <class Visit>
    void forEach(Visit&& visit) const {
        std::string text;
        for (std::uint32_t i = 0; i < nibbles_; ++i) {
            const unsigned code = nibble(i);
            if (code == kEnd) {
                visit(std::string_view(text));
                text.clear();
            } else {
                text += kBytes[code];
            }
        }
    }

private:
    static constexpr std::string_view kBytes = "0123456789-.+ed";
    static constexpr unsigned kEnd = 15;

    unsigned nibble(std::size_t i) const noexcept {
        const auto byte = static_cast<unsigned char>(packed_[i / 2]);
        return i % 2 == 0 ? byte & 15u : byte >> 4;
    }
    void push(unsigned code);

    std::string packed_;
    std::uint32_t nibbles_ = 0;  // four thousand million: far past any list
    std::uint32_t count_ = 0;
};

/// One set of orbital eigenvalues.
struct Orbitales {
    EigenvalueTexts A;   // alpha occupied
    EigenvalueTexts AL;  // alpha virtual
    EigenvalueTexts B;   // beta occupied
    EigenvalueTexts BL;  // beta virtual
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
    /// Throws RecogniserError when the line holds no number that reads as a decimal.
    void Definir(std::string_view line) override;
};

// " %chk=ts.chk"
//        ^^^^^^ text from the first "=" up to the second one, or to the end with the line end
class ChkPointFile : public TextAtributo {
public:
    static constexpr Marker kMarker{"%chk="};
    ChkPointFile() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
};

// Framed line: " ------\n #p opt freq b3lyp\n ------\n"; the value is the middle line whole.
class FramedLineAtributo : public TextAtributo {
public:
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;

    PasoVerificado paso = PasoVerificado::No;
    std::string ValueTemp;

protected:
    virtual bool isFrameLine(std::string_view line) const = 0;
    virtual bool isCandidateLine(std::string_view line) const = 0;
    /// Every frame line holds it: while waiting for one, no other line matters.
    virtual const Marker& frameMarker() const = 0;
};

// " ----------------------------------\n #p opt freq b3lyp/6-31g(d)\n -----...\n"
class Comando : public FramedLineAtributo {
public:
    static constexpr Marker kFrame{" ---------------"};
    static constexpr Marker kCandidate{"#p"};
    Comando() { need(kFrame); }
    std::string text() const override;

protected:
    bool isFrameLine(std::string_view line) const override;
    bool isCandidateLine(std::string_view line) const override;
    const Marker& frameMarker() const override { return kFrame; }
};

// " --------\n ts opt freq\n --------\n": frames of exactly eight hyphens
class JobTitle : public FramedLineAtributo {
public:
    static constexpr std::string_view kFrameLine = " --------\n";
    static constexpr Marker kFrameMarker{kFrameLine};
    JobTitle() { need(kFrameMarker); }
    std::string text() const override;

protected:
    bool isFrameLine(std::string_view line) const override;
    bool isCandidateLine(std::string_view line) const override;
    const Marker& frameMarker() const override { return kFrameMarker; }
};

// " Frequencies --  -1500.1234   300.0   400.0"  after " ****** 1 imaginary frequencies ..."
//                   ^^^^^^^^^^ cm^-1, signed
class FrecuenciaNegativa : public AtributoGeneric {
public:
    static constexpr Marker kAnnouncement{"1 imaginary frequencies"};
    static constexpr Marker kFrequencies{"Frequencies --"};
    FrecuenciaNegativa() { need(kAnnouncement); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;

    bool Contiene = false;
};

// " Sum of electronic and zero-point Energies=           -116.090000"
//                                                         ^^^^^^^^^^^ hartree
class ZeroPointEnergies : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Sum of electronic and zero-point Energies="};
    ZeroPointEnergies() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Sum of electronic and thermal Enthalpies=            -116.086000"
//                                                         ^^^^^^^^^^^ hartree
class ThermalEnthalpies : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Sum of electronic and thermal Enthalpies="};
    ThermalEnthalpies() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm."
//                 ^^^^^^^ K
class Temperature : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Temperature "};
    Temperature() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
    double incelsius() const noexcept { return _Value - 273.15; }
};

// " #p opt freq b3lyp/6-31g(d)"
//      ^^^^^^^^ true
class IsAnOptFreq : public FlagAtributo {
public:
    static constexpr Marker kMarker{"opt freq"};
    IsAnOptFreq() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
};

// " SCF Done:  E(RB3LYP) =  -116.123456789     A.U. after   12 cycles"
//                           ^^^^^^^^^^^^^^ hartree, kept as text; the last such line wins
class SCF : public AtributoGeneric {
public:
    static constexpr Marker kMarker{"SCF Done: "};
    SCF() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    /// Never throws: a line whose eighth field is missing or empty ("=  " replaced by "= "
    /// for wide energies) takes the first number after its "=".
    void Definir(std::string_view line) override;
    std::string text() const override;
    const std::optional<std::string>& getValue() const noexcept { return _Value; }

    std::optional<std::string> _Value;  // not set until a line gives one
};

// " Sum of electronic and thermal Free Energies=         -116.115000"
//                                                         ^^^^^^^^^^^ hartree
class ThermalFreeEnthalpies : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Sum of electronic and thermal Free Energies="};
    ThermalFreeEnthalpies() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Zero-point correction=                           0.045678 (Hartree/Particle)"
//                                                    ^^^^^^^^ hartree
class ZeroPointCorrection : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Zero-point correction="};
    ZeroPointCorrection() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Thermal correction to Energy=                    0.049012"
//                                                    ^^^^^^^^ hartree
class ThermalCorrectionToEnergy : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Thermal correction to Energy="};
    ThermalCorrectionToEnergy() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Thermal correction to Enthalpy=                  0.049956"
//                                                    ^^^^^^^^ hartree
class ThermalcorrectiontoEnthalpy : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Thermal correction to Enthalpy="};
    ThermalcorrectiontoEnthalpy() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " Thermal correction to Gibbs Free Energy=         0.021000"
//                                                    ^^^^^^^^ hartree
class ThermalCorrectionToGibbs : public NumberAtributo {
public:
    static constexpr Marker kMarker{"Thermal correction to Gibbs Free Energy="};
    ThermalCorrectionToGibbs() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    std::string text() const override;
};

// " - Thermochemistry -"
//     ^^^^^^^^^^^^^^^ true
class ISThermo : public FlagAtributo {
public:
    static constexpr Marker kMarker{"Thermochemistry"};
    ISThermo() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
};

// " Alpha  occ. eigenvalues --   -10.16   -0.69   -0.42"
//                                ^^^^^^ each value, as text; only the last population
//                                       analysis's set is kept, with the count of analyses
class ListaOrbitales : public AtributoGeneric {
public:
    enum class LineKind { None, A, AL, B, BL };
    static constexpr Marker kPopulation{"Population analysis using the SCF density"};
    static constexpr Marker kAlphaOccupied{"Alpha  occ. eigenvalues --"};
    static constexpr Marker kAlphaVirtual{"Alpha virt. eigenvalues --"};
    static constexpr Marker kBetaOccupied{"Beta  occ. eigenvalues --"};
    static constexpr Marker kBetaVirtual{"Beta virt. eigenvalues --"};
    static constexpr Marker kEigenvalues{"eigenvalues --"};  // in each of the four above

    ListaOrbitales() { need(kPopulation); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override;
    /// The set of the last population analysis (empty lists before the first).
    const Orbitales& getValue() const noexcept { return _Value; }
    /// How many population analyses the job printed.
    long long analyses() const noexcept { return analyses_; }

    /// The last set; null before the first population analysis.
    Orbitales* OrbitalactualUltimo() noexcept { return analyses_ == 0 ? nullptr : &_Value; }
    const Orbitales* OrbitalactualUltimo() const noexcept {
        return analyses_ == 0 ? nullptr : &_Value;
    }

    Orbitales _Value;
    LineKind Orbital_Lineactual = LineKind::None;

private:
    long long analyses_ = 0;
};

// " Normal termination of Gaussian 16 at Mon Jan  1 00:00:00 2024."
class NormalTermination : public AtributoGeneric {
public:
    static constexpr Marker kMarker{"Normal termination of Gaussian"};
    NormalTermination() { need(kMarker); }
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
    static constexpr Marker kMarker{"imaginary frequencies"};
    MultipleFrecuenciaNegativa() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    /// Throws RecogniserError when the line's first number is missing, not decimal or infinite.
    void Definir(std::string_view line) override;
    std::string text() const override;
    /// A whole number of any size, so held as an integral double.
    std::optional<double> getValue() const noexcept { return _Value; }

    std::optional<double> _Value;  // not set until found
};

// " Charge =  0 Multiplicity = 2"
//             ^                ^ both kept as the texts printed
class ChargeMultiplicity : public AtributoGeneric {
public:
    struct CM {
        std::string Charge;
        std::string Multiplicity;
    };
    static constexpr Marker kCharge{"Charge"};
    static constexpr Marker kMultiplicity{"Multiplicity "};

    ChargeMultiplicity() {
        need(kMultiplicity);
        neededBytes = kCharge.bytes | kMultiplicity.bytes;
    }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    /// Throws RecogniserError when the line holds fewer than two number matches.
    void Definir(std::string_view line) override;
    std::string text() const override;
    const std::optional<CM>& getValue() const noexcept { return _Value; }
    /// Throw RecogniserError before the pair has been found.
    const std::string& Charge() const;
    const std::string& Multiplicity() const;

    std::optional<CM> _Value;
};

// " ----------------------------------------------------------------------\n"
// " #P guess=read b2plypd3/def2tzvp freq IOp(7/33=1) scf=(tight, direct) i\n"
// " ntegral=(grid=ultrafine, Acc2E=12) IOp(2/9=2000) scf=xqc\n"
// " ----------------------------------------------------------------------\n"
//   ^^^ the framed lines joined, each less its first space: Gaussian wraps the route mid-word.
// Any "#" opens it ("#P", "#N", "# "); it has no text form, so the structure's text is unchanged.
class RouteSection : public TextAtributo {
public:
    static constexpr std::size_t kMaxLines = 20;  // a route never wraps further
    RouteSection() { neededBytes = kFrameBytes; }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

private:
    static constexpr ByteMask kFrameBytes = ByteMask::of(" -\n");
    enum class Step { Waiting, AfterFrame, Inside };
    void restart(std::string_view line);

    Step step_ = Step::Waiting;
    std::string pending_;
    std::size_t lines_ = 0;
};

}  // namespace kinetra
