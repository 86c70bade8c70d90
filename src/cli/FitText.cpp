// SPDX-License-Identifier: MIT
#include "FitText.h"

#include "text/NumberText.h"

namespace kinetra::cli {
namespace {

// What both fits share after their A: Ea in both units and the worst point.
std::string energyAndError(double eaKcalPerMol, double eaKjPerMol, double maxRelativeError) {
    // Opens with a comma because it is appended right after A's unit, or after n. The error
    // arrives as a fraction: 0.0123 becomes 1.23 %.
    return ", Ea = " + fixedText(eaKcalPerMol, 3) + " kcal/mol (" + fixedText(eaKjPerMol, 3) +
           " kJ/mol), largest relative error " + fixedText(100.0 * maxRelativeError, 2) + " %";
}

}  // namespace

// `kUnit` is only printed after A and converts nothing, so it must already be the unit the fitted
// k values were in.
std::string arrheniusLine(const std::optional<ArrheniusFit>& fit, std::string_view kUnit) {
    if (!fit) return "Arrhenius: no fit (it needs two temperatures or more, each with a k)";
    return "Arrhenius: k = A exp(-Ea/RT), A = " + scientificText(fit->a) + " " +
           std::string(kUnit) +
           energyAndError(fit->eaKcalPerMol, fit->eaKjPerMol, fit->maxRelativeError);
}

std::string modifiedArrheniusLine(const std::optional<ModifiedArrheniusFit>& fit,
                                  std::string_view kUnit) {
    // A missing fit is an ordinary line of text, not an error, so the output keeps its line for
    // this fit.
    if (!fit)
        return "Modified Arrhenius: no fit (it needs three temperatures or more, each with a k)";
    // Dividing T by 1 K leaves the power without a unit, so A has the unit of k whatever n is.
    return "Modified Arrhenius: k = A (T/1 K)^n exp(-Ea/RT), A = " + scientificText(fit->a) + " " +
           std::string(kUnit) + ", n = " + fixedText(fit->n, 4) +
           energyAndError(fit->eaKcalPerMol, fit->eaKjPerMol, fit->maxRelativeError);
}

}  // namespace kinetra::cli
