// SPDX-License-Identifier: MIT
#include "kinetics/RateScan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "kinetics/StepChecks.h"
#include "kinetics/Viscosity.h"
#include "numeric/Codata2018.h"
#include "numeric/PhysicalDomain.h"
#include "text/ListText.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

using C = Codata2018;
// Computes the rate constants of one reaction step over a list of temperatures. scanRates checks
// the request and stops at an error; then scanPoint takes each temperature through
// thermochemistry, energies, transition-state rate, tunnelling and, for two reactants, the
// diffusion limit. That order matters, because each stage reads fields of the point that an
// earlier one filled. Tunnelling failures are collected across the points and reported once, while
// a ThermoError discards the whole scan. The deep-tunnelling warning and the fits come last, since
// they read the finished points.
constexpr double kGasConstantKcalPerMolK = C::kGasConstantJPerMolK / (1000.0 * C::kJoulePerCalorie);
constexpr double kLitresPerCubicMetre = 1000.0;
constexpr double kMetresPerAngstrom = 1e-10;
constexpr double kDeepTunnellingKappa = 1e3;
// A fraction, not a percentage: a fit may miss a rate constant by 10 % before it is reported.
constexpr double kFitErrorLimit = 0.10;
constexpr double kViscosityTableTemperatureK = 298.15;
constexpr double kViscosityToleranceK = 25.0;
constexpr double kWaterLiquidLowK = 273.15;
constexpr double kWaterLiquidHighK = 373.15;

constexpr std::array<Role, 2> kReactants = {Role::React1, Role::React2};
constexpr std::array<Role, 2> kProducts = {Role::Product1, Role::Product2};

// A scan's findings leave the file empty and point to a row by its role, if to anything.
Finding warning(std::string code, std::optional<Role> role, std::string message) {
    return {Severity::Warning, std::move(code), role, {}, std::move(message)};
}
Finding error(std::string code, std::optional<Role> role, std::string message) {
    return {Severity::Error, std::move(code), role, {}, std::move(message)};
}

// Sums over a side of the step, hartree; `count` species present.
struct SideSums {
    double enthalpy = 0.0, freeEnergy = 0.0, zeroPoint = 0.0;
    int count = 0;
};

SideSums sumSide(const std::array<std::optional<ThermoResult>, 5>& thermo,
                 std::span<const Role> roles) {
    SideSums sums;
    for (Role role : roles) {
        const auto& result = thermo[roleIndex(role)];
        // An absent species adds nothing, so one function serves sides with one or two species.
        // The count tells an empty side from one whose energies sum to zero.
        if (!result) continue;
        sums.enthalpy += result->qhEnthalpyHartree;
        sums.freeEnergy += result->qhFreeEnergyHartree;
        sums.zeroPoint += result->sumZpeHartree;
        ++sums.count;
    }
    return sums;
}

// An ensemble's members at T combined (their options' low-mode G); the first member's result
// carries the ensemble's G, H and E + ZPE, which is all a scan reads of it.
ThermoResult ensembleAt(const ScanEnsemble& ensemble, const ThermoConditions& conditions,
                        const ThermoOptions& options, RoleEnsemble& record) {
    std::vector<MemberThermo> members;
    ThermoResult first;
    for (std::size_t i = 0; i < ensemble.members.size(); ++i) {
        const ThermoResult r = computeThermochemistry(ensemble.members[i], conditions, options);
        if (i == 0) first = r;
        // A member beyond the end of the degeneracy list counts once, so the list may be shorter
        // than the members or empty.
        const double degeneracy = i < ensemble.degeneracies.size() ? ensemble.degeneracies[i] : 1.0;
        members.push_back(quasiHarmonicMember(r, degeneracy));
    }
    // The members are combined anew at each temperature, so the lowest member and its weight can
    // change along the scan; the record keeps both for each point.
    const EnsembleThermo combined =
        combineEnsemble(members, conditions.temperatureK, ensemble.rule);
    // These four fields alone describe the ensemble. Whatever else the result holds still belongs
    // to the first member, so code that starts to read another field must combine that one here
    // too.
    first.qhFreeEnergyHartree = combined.freeEnergyHartree;
    first.qhEnthalpyHartree = combined.enthalpyHartree;
    first.sumZpeHartree = combined.sumZpeHartree;
    first.electronicEnergyHartree = combined.electronicEnergyHartree;
    record.points.push_back(
        {conditions.temperatureK, combined.lowest, combined.weights[combined.lowest]});
    return first;
}

// The engine at T in the chosen standard state: at 1 M each G carries R T ln(c RT / p).
std::array<std::optional<ThermoResult>, 5> thermoAt(const ScanRequest& request, double T,
                                                    std::vector<RoleEnsemble>& ensembles) {
    ThermoConditions conditions;
    conditions.temperatureK = T;
    // No pressure is set here, so ThermoConditions' default applies. transitionStateRate takes one
    // standard atmosphere for this state, and the two must agree or the rate is off by their ratio
    // in a bimolecular step.
    conditions.standardState = request.standardState == ScanStandardState::OneMolar
                                   ? StandardState::OneMolar
                                   : StandardState::GivenPressure;
    std::array<std::optional<ThermoResult>, 5> results;
    for (Role role : kRoles) {
        const auto& input = request[role];
        // The single input also gates the ensemble: a role without an input is skipped even if it
        // has an ensemble.
        if (!input) continue;
        if (const auto& ensemble = request.ensembles[roleIndex(role)]) {
            // The result is dereferenced without a test, which relies on scanRates having made a
            // record for each role with an ensemble before the first temperature.
            const auto record = std::find_if(ensembles.begin(), ensembles.end(),
                                             [role](const auto& e) { return e.role == role; });
            results[roleIndex(role)] =
                ensembleAt(*ensemble, conditions, request.thermoOptions, *record);
            continue;
        }
        results[roleIndex(role)] =
            computeThermochemistry(*input, conditions, request.thermoOptions);
    }
    return results;
}

// Energies of one point, kcal/mol and cal/(mol K); returns the number of reactants.
int fillEnergies(const std::array<std::optional<ThermoResult>, 5>& thermo, ScanPoint& point) {
    const double k = C::kHartreeKcalPerMol;
    // Needs a transition state; checkScanInputs reports an error without one, and scanRates then
    // does not get this far.
    const ThermoResult& ts = *thermo[roleIndex(Role::TransitionState)];
    const SideSums reactants = sumSide(thermo, kReactants);
    const SideSums products = sumSide(thermo, kProducts);
    point.dhActKcalPerMol = k * (ts.qhEnthalpyHartree - reactants.enthalpy);
    point.dgActKcalPerMol = k * (ts.qhFreeEnergyHartree - reactants.freeEnergy);
    // The entropy follows from G = H - TS, with 1000 turning kcal into cal. For an enthalpy of 15
    // and a free energy of 20 kcal/mol at 298.15 K it is 1000 * (15 - 20) / 298.15 = -16.8
    // cal/(mol K).
    point.dsActCalPerMolK =
        1000.0 * (point.dhActKcalPerMol - point.dgActKcalPerMol) / point.temperatureK;
    // The barriers are differences of E + ZPE, not of H or G; applyTunnelling builds the Eckart
    // barrier from them.
    point.forwardBarrierKcalPerMol = k * (ts.sumZpeHartree - reactants.zeroPoint);
    // Without products the sums are zero and a difference would be meaningless, so these three
    // fields keep the values the point was built with.
    if (products.count > 0) {
        point.dhRxnKcalPerMol = k * (products.enthalpy - reactants.enthalpy);
        point.dgRxnKcalPerMol = k * (products.freeEnergy - reactants.freeEnergy);
        point.reverseBarrierKcalPerMol = k * (ts.sumZpeHartree - products.zeroPoint);
    }
    return reactants.count;
}

// Eyring's k_TST = sigma (k_B T / h) (c)^(1-n) exp(-dG/RT) (H. Eyring, J. Chem. Phys. 1935, 3,
// 107), with c the standard state's concentration in mol/L so that k is the same in either.
double transitionStateRate(const ScanRequest& request, const ScanPoint& point, int reactants) {
    const double T = point.temperatureK;
    // At 1 atm and 298.15 K this is 101325 / (8.314 * 298.15 * 1000) = 0.0409 mol/L. With two
    // reactants the power -1 turns it into a factor of 24.5, which offsets the lower free energies
    // of that state; with one reactant the power is 0 and the factor 1.
    const double concentration =
        request.standardState == ScanStandardState::OneMolar
            ? 1.0
            : C::kStandardAtmospherePa / (C::kGasConstantJPerMolK * T * kLitresPerCubicMetre);
    return request.degeneracy * C::kBoltzmannJPerK * T / C::kPlanckJs *
           std::pow(concentration, 1 - reactants) *
           std::exp(-point.dgActKcalPerMol / (kGasConstantKcalPerMolK * T));
}

// Stokes-Einstein diffusion coefficients D = k_B T / (6 pi eta r), the Smoluchowski encounter
// rate k_D = 4 pi (D_A + D_B) R N_A, and the Collins-Kimball combination k_D k / (k_D + k)
// (F. C. Collins and G. E. Kimball, J. Colloid Sci. 1949, 4, 425). M^-1 s^-1.
struct Solution {
    double viscosityPaS;
    double temperatureK;
};

// Expects a finite k. The result stays below both k and the encounter rate: a k far smaller than
// the encounter rate is almost unchanged, and one equal to it is halved.
double diffusionLimitedRate(const ScanDiffusion& diffusion, Solution solution, double k) {
    const double stokes =
        C::kBoltzmannJPerK * solution.temperatureK / (6.0 * C::kPi * solution.viscosityPaS);
    const double diffusionSum = stokes / (diffusion.radius1Angstrom * kMetresPerAngstrom) +
                                stokes / (diffusion.radius2Angstrom * kMetresPerAngstrom);
    // The factor 1000 turns cubic metres into litres. For 8.9e-4 Pa s at 298.15 K, radii of 2
    // angstrom and a distance of 4, each coefficient is 1.23e-9 m^2/s and the encounter rate about
    // 7.4e9 M^-1 s^-1.
    const double encounter = 4.0 * C::kPi * diffusionSum * diffusion.reactionDistanceAngstrom *
                             kMetresPerAngstrom * C::kAvogadroPerMol * kLitresPerCubicMetre;
    return encounter * k / (encounter + k);
}

// "the temperature 1e-300 K is outside 1 K to 100,000 K", one finding a quantity.
void addRangeFinding(PhysicalQuantity quantity, std::string_view which,
                     std::span<const double> values, std::vector<Finding>& findings) {
    std::optional<std::string> first;
    std::size_t outside = 0;
    // Only the first problem's text is kept and the rest are counted: three bad temperatures give
    // one finding that ends its description with "(and 2 more outside it)".
    for (double value : values)
        if (auto problem = outsideRange(quantity, value)) {
            if (!first) first = std::move(problem);
            ++outside;
        }
    if (!first) return;
    const std::string more =
        outside > 1 ? " (and " + std::to_string(outside - 1) + " more outside it)" : "";
    findings.push_back(error(
        "out-of-range", std::nullopt,
        "The " + std::string(which) + " " + *first + more + ": give a value inside that range."));
}

// The temperatures always; the diffusion's numbers only where they are used, with diffusion on
// and two reactants.
void addRangeFindings(const ScanRequest& request, std::vector<Finding>& findings) {
    addRangeFinding(PhysicalQuantity::Temperature, "temperature", request.temperaturesK, findings);
    // With one reactant these numbers are not used, so a bad one does not block the scan;
    // scanRates warns that diffusion is left out instead.
    if (!request.diffusion || !(request[Role::React1] && request[Role::React2])) return;
    const ScanDiffusion& diffusion = *request.diffusion;
    // An absent viscosity is not a range problem: it comes from the solvent, which checkScanInputs
    // tests by name. The temporary arrays live until the call returns, and addRangeFinding keeps
    // nothing but text from them.
    if (diffusion.viscosityPaS)
        addRangeFinding(PhysicalQuantity::Viscosity, "viscosity",
                        std::array{*diffusion.viscosityPaS}, findings);
    addRangeFinding(PhysicalQuantity::Radius, "radius of React-1",
                    std::array{diffusion.radius1Angstrom}, findings);
    addRangeFinding(PhysicalQuantity::Radius, "radius of React-2",
                    std::array{diffusion.radius2Angstrom}, findings);
    addRangeFinding(PhysicalQuantity::ReactionDistance, "reaction distance",
                    std::array{diffusion.reactionDistanceAngstrom}, findings);
}

// Collects every problem instead of stopping at the first, so the user can mend them in one go. An
// error here is what protects the later code, which reads the transition state without testing it.
std::vector<Finding> checkScanInputs(const ScanRequest& request) {
    std::vector<Finding> findings;
    if (!request[Role::TransitionState])
        findings.push_back(error("no-transition-state", Role::TransitionState,
                                 "No transition state: load one in the Transition state row."));
    // Either reactant row is enough; a species in React-2 alone is treated as a unimolecular step.
    if (!request[Role::React1] && !request[Role::React2])
        findings.push_back(error("no-reactant", Role::React1,
                                 "No reactant: load React-1 (and React-2 for a bimolecular "
                                 "step)."));
    const auto degeneracy = checkDegeneracy(request.degeneracy, CheckPath::Computation);
    findings.insert(findings.end(), degeneracy.begin(), degeneracy.end());
    addRangeFindings(request, findings);
    // A viscosity given outright replaces the solvent's, so the name is then not looked up. NaN is
    // the table's answer for a name it does not have.
    if (request.diffusion && !request.diffusion->viscosityPaS &&
        std::isnan(solventViscosity(request.diffusion->solvent)))
        findings.push_back(error("unknown-solvent", std::nullopt,
                                 "The solvent \"" + request.diffusion->solvent +
                                     "\" is not in the viscosity table (" + solventChoiceText() +
                                     "); give a viscosity in Pa s or choose one of these."));
    return findings;
}

// Findings on the viscosity used over the temperatures, once each.
void checkViscosity(const ScanRequest& request, std::vector<Finding>& findings) {
    // A viscosity given by the user is taken as it is, at all temperatures.
    if (!request.diffusion || request.diffusion->viscosityPaS) return;
    const std::string& solvent = request.diffusion->solvent;
    const bool water = viscosityFollowsTemperature(solvent);
    for (double T : request.temperaturesK) {
        // Water is judged by its liquid range, other solvents by their distance from 298.15 K: 320
        // K is accepted (21.85 K away), 330 K is not (31.85 K away).
        const bool far = water ? (T < kWaterLiquidLowK || T > kWaterLiquidHighK)
                               : std::fabs(T - kViscosityTableTemperatureK) > kViscosityToleranceK;
        if (!far) continue;
        findings.push_back(
            warning("viscosity-at-temperature", std::nullopt,
                    water ? "Water's viscosity correlation holds for the liquid (273-373 K); at " +
                                numberText(T) + " K the diffusion-limited rate is an extrapolation."
                          : "The viscosity of " + solvent +
                                " is the table's value at 298.15 K; at " + numberText(T) +
                                " K the diffusion-limited rate uses it unchanged. Give --viscosity "
                                "for that temperature if it matters."));
        // The finding names the first such temperature in the request's order, not the most
        // distant one.
        return;
    }
}

}  // namespace

namespace {

// Where the tunnelling model failed: the first failure's text and every temperature.
struct TunnellingFailures {
    std::optional<TunnellingResult> first;
    std::vector<double> temperaturesK;
};

// kappa and k of one point; a failure leaves them NaN at that temperature only.
void applyTunnelling(const ScanRequest& request, ScanPoint& point, TunnellingFailures& failures) {
    // The magnitude is taken because an imaginary frequency may be given as a negative number.
    const EckartBarrier barrier{point.forwardBarrierKcalPerMol, point.reverseBarrierKcalPerMol,
                                std::fabs(request.imaginaryFrequencyPerCm)};
    const TunnellingResult result =
        tunnellingKappa(request.tunnelling, barrier, point.temperatureK);
    if (!result.ok()) {
        // The first failure supplies the text and the kind of the one finding made after the loop;
        // later ones add just their temperature.
        if (!failures.first) failures.first = result;
        failures.temperaturesK.push_back(point.temperatureK);
        return;
    }
    point.kappa = result.kappa;
    point.k = point.kappa * point.kTst;
}

// One finding for every failed temperature, naming them when not all failed.
Finding tunnellingFinding(const TunnellingFailures& failures, std::size_t points) {
    // Call this only after a failure: the first result is read without a test.
    const TunnellingResult& failed = *failures.first;
    const std::string& failure = failed.failure;
    // The first failure alone decides this case. The advice concerns the species rather than the
    // temperature, so no temperatures are named.
    if (failed.barrier)
        return warning("eckart-barrier", Role::TransitionState,
                       failure +
                           " Kappa, k and the fits are left out. Check that the transition "
                           "state and the products belong to these reactants; if they do, "
                           "choose the tunnelling model wigner or none for this step.");
    if (failures.temperaturesK.size() == points)
        return warning("tunnelling-failed", Role::TransitionState,
                       failure + " Kappa, k and the fits are left out.");
    constexpr std::size_t kNamed = 5;
    std::vector<std::string> named;
    for (std::size_t i = 0; i < std::min(kNamed, failures.temperaturesK.size()); ++i)
        named.push_back(numberText(failures.temperaturesK[i]) + " K");
    // Seven failures give five temperatures and then "2 more", which keeps the message short on a
    // long scan.
    if (failures.temperaturesK.size() > kNamed)
        named.push_back(std::to_string(failures.temperaturesK.size() - kNamed) + " more");
    std::string lowered = failure;  // "The Eckart coefficient ..." after "At 5.0 K "
    if (!lowered.empty()) lowered[0] = static_cast<char>(std::tolower(lowered[0]));
    return warning("tunnelling-failed", Role::TransitionState,
                   "At " + listText(named, " and ") + " " + lowered +
                       " Kappa and k are left out at " +
                       (failures.temperaturesK.size() == 1 ? "that temperature" : "those") +
                       ", and so are the fits; the other temperatures keep theirs.");
}

void addDeepTunnelling(const RateScan& scan, std::vector<Finding>& findings) {
    // Points into scan.points, which stays valid because only the findings grow here.
    const ScanPoint* deepest = nullptr;
    for (const auto& point : scan.points)
        if (point.kappa > kDeepTunnellingKappa && (!deepest || point.kappa > deepest->kappa))
            deepest = &point;
    if (!deepest) return;
    findings.push_back(warning(
        "deep-tunnelling", Role::TransitionState,
        "Kappa reaches " + scientificText(deepest->kappa) + " at " +
            numberText(deepest->temperatureK) +
            " K: tunnelling this deep stretches the one-dimensional Eckart model; treat k there "
            "as an estimate (small-curvature tunnelling would be the next step)."));
}

void addFits(RateScan& scan, std::vector<Finding>& findings) {
    std::vector<double> temperatures, rates;
    for (const auto& point : scan.points) {
        // One unusable point drops both fits, since a fit over the remaining points would not
        // cover the range asked for. NaN comes from failed tunnelling, zero from underflow: 100
        // kcal/mol at 50 K gives exp(-1006), which a double cannot hold.
        if (!(std::isfinite(point.k) && point.k > 0.0)) return;
        temperatures.push_back(point.temperatureK);
        rates.push_back(point.k);
    }
    const auto check = [&](const char* name, double maxRelativeError) {
        if (maxRelativeError > kFitErrorLimit)
            findings.push_back(
                warning("fit-error", std::nullopt,
                        std::string("The ") + name + " fit misses a rate constant by " +
                            numberText(std::round(maxRelativeError * 1000.0) / 10.0) +
                            " %: narrow the temperature range or use the points themselves."));
    };
    try {
        // The two-parameter fit is stored before the modified one is tried, so it survives if the
        // second throws. If the first throws, the second is not attempted.
        scan.arrhenius = fitArrhenius(temperatures, rates);
        check("Arrhenius", scan.arrhenius->maxRelativeError);
        scan.modifiedArrhenius = fitModifiedArrhenius(temperatures, rates);
        check("modified Arrhenius", scan.modifiedArrhenius->maxRelativeError);
    } catch (const FitError&) {
        // Too few points or temperatures for that fit: it is simply absent.
    }
}

// One temperature; throws ThermoError for what the engine refuses.
ScanPoint scanPoint(const ScanRequest& request, double T, TunnellingFailures& failures,
                    std::vector<RoleEnsemble>& ensembles) {
    ScanPoint point;
    point.temperatureK = T;
    const auto thermo = thermoAt(request, T, ensembles);
    const int reactants = fillEnergies(thermo, point);
    point.kTst = transitionStateRate(request, point, reactants);
    applyTunnelling(request, point, failures);
    // Skips a point whose tunnelling failed, so its k stays NaN. The count of two matches the
    // condition under which addRangeFindings has checked the radii and the distance.
    if (request.diffusion && reactants == 2 && std::isfinite(point.k)) {
        const ScanDiffusion& diffusion = *request.diffusion;
        const double viscosity = diffusion.viscosityPaS ? *diffusion.viscosityPaS
                                                        : solventViscosityAt(diffusion.solvent, T);
        // Only k is replaced. kappa and kTst keep their values, so k is no longer their product,
        // and the fits describe the diffusion-limited rate.
        point.k = diffusionLimitedRate(diffusion, {.viscosityPaS = viscosity, .temperatureK = T},
                                       point.k);
    }
    return point;
}

}  // namespace

// Reports problems as findings instead of throwing ThermoError. A result without points therefore
// has to be read together with its findings.
RateScan scanRates(const ScanRequest& request) {
    RateScan scan;
    scan.findings = checkScanInputs(request);
    // Must come before any computation, because the steps below rely on the transition state and a
    // reactant being there.
    if (hasErrors(scan.findings)) return scan;
    checkViscosity(request, scan.findings);
    if (request.diffusion && !(request[Role::React1] && request[Role::React2]))
        scan.findings.push_back(warning("diffusion-one-reactant", std::nullopt,
                                        "Diffusion limits the encounter of two reactants; with "
                                        "one reactant k is left without it."));
    TunnellingFailures failures;
    // One record for each role with an ensemble, made before the loop: thermoAt looks it up by
    // role and ensembleAt appends one entry for each temperature.
    for (Role role : kRoles)
        if (const auto& ensemble = request.ensembles[roleIndex(role)])
            scan.ensembles.push_back({role, ensemble->files, ensemble->jobs, {}});
    try {
        for (double T : request.temperaturesK)
            scan.points.push_back(scanPoint(request, T, failures, scan.ensembles));
    } catch (const ThermoError& refused) {
        // A refusal part-way through would otherwise leave a scan that covers some of the
        // temperatures. Findings made so far are kept, but collected tunnelling failures go
        // unreported.
        scan.points.clear();
        scan.ensembles.clear();
        scan.findings.push_back(
            error("thermo-input", std::nullopt,
                  std::string("The thermochemistry cannot be computed: ") + refused.what()));
        return scan;
    }
    // Has to wait for the full loop, since the wording depends on whether all the points failed.
    if (failures.first) scan.findings.push_back(tunnellingFinding(failures, scan.points.size()));
    addDeepTunnelling(scan, scan.findings);
    addFits(scan, scan.findings);
    return scan;
}

}  // namespace kinetra
