// SPDX-License-Identifier: MIT
#pragma once
// One rate calculation: five structures and the options in, energies and the rate constant out.

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CK/tst.h"
#include "error/KinetraError.h"
#include "kinetics/Viscosity.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

/// Raised when a run is built without a transition state.
class exception_tunnel : public KinetraError {
public:
    explicit exception_tunnel(const std::string& text) : KinetraError(text), message(text) {}
    std::string message;
};

class Ejecucion {
public:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    /// The stages of `run`, in order: a failure leaves `reached` at the stage that failed, so
    /// that what went wrong can be told without guessing from the results still NaN.
    enum class Stage { NotRun, Energies, Tunnelling, FreeEnergies, RateConstant, Diffusion, Done };

    /// Throws exception_tunnel when `trasition_rate` is null; other null structures become empty.
    explicit Ejecucion(std::string title = "Title", EstructuraPtr react_1 = nullptr,
                       EstructuraPtr react_2 = nullptr, EstructuraPtr trasition_rate = nullptr,
                       EstructuraPtr product_1 = nullptr, EstructuraPtr product_2 = nullptr,
                       bool cage_efects = false, bool diffusion = false, std::string solvent = "",
                       double radius_1 = kNaN, double radius_2 = kNaN,
                       double reaction_distance = kNaN, double degen = kNaN,
                       bool print_data = false);

    /// Computes the results in step order; an error leaves the earlier results assigned.
    /// Errors of the tunnelling calculator and the numeric faults (a zero radius with a known
    /// solvent, an exp overflow of the rate constant) pass out unchanged.
    void run();
    /// Solvent viscosity in Pa s; NaN for a name outside the table.
    double visc() const;

    std::string pathway;
    std::string title;
    EstructuraPtr React_1;
    EstructuraPtr React_2;
    EstructuraPtr trasition_rate;
    EstructuraPtr Product_1;
    EstructuraPtr product_2;
    double frequency_negative = kNaN;  // cm^-1, signed as printed
    double temp = kNaN;                // K, from Product-1
    bool cage_efects = false;
    bool diffusion = false;
    std::string solvent;
    double radius_1 = kNaN;
    double radius_2 = kNaN;
    double reaction_distance = kNaN;
    double degeneracy = kNaN;
    double Zreact = kNaN;    // kcal/mol
    double Zact = kNaN;      // kcal/mol
    double dH_react = kNaN;  // kcal/mol
    double dHact = kNaN;     // kcal/mol
    double Greact = kNaN;    // kcal/mol, 1 M
    double Gact = kNaN;      // kcal/mol, 1 M, less the cage correction where it applies
    double rateCte = kNaN;   // s^-1 or M^-1 s^-1
    tst CalcularTunel;
    bool ejecutable = false;
    bool PrintData = false;
    Stage reached = Stage::NotRun;
};

}  // namespace kinetra
