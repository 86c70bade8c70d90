// SPDX-License-Identifier: MIT
#include "numeric/ArrheniusFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kinetra {
namespace {

// CODATA 2018: R = N_A k_B exactly (8.314462618 J/(mol K) as printed, truncated), in kcal/(mol K).
constexpr double kR = 6.02214076e23 * 1.380649e-23 / 4184.0;

std::vector<double> modifiedRates(const std::vector<double>& temperatures, double a, double n,
                                  double eaKcal) {
    std::vector<double> rates;
    for (double T : temperatures)
        rates.push_back(a * std::pow(T, n) * std::exp(-eaKcal / (kR * T)));
    return rates;
}

TEST(ArrheniusFit, recoversTheParametersOfExactData) {
    const std::vector<double> temperatures = {200, 300, 500, 800, 1200, 2000};
    const struct { double a, eaKcal; } cases[] = {{1e13, 20.0}, {3.2e-12, -1.5}, {7.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eaKcal);
        const ArrheniusFit fit =
            fitArrhenius(temperatures, modifiedRates(temperatures, c.a, 0.0, c.eaKcal));
        EXPECT_NEAR(fit.a / c.a, 1.0, 1e-11);
        EXPECT_NEAR(fit.eaKcalPerMol, c.eaKcal, 1e-9);
        EXPECT_NEAR(fit.eaKjPerMol, c.eaKcal * 4.184, 1e-9);
        EXPECT_LT(fit.maxRelativeError, 1e-11);
    }
}

// ln T and 1/T are nearly collinear over a narrow range: normal equations in double would lose
// most of n there.
TEST(ModifiedArrheniusFit, recoversTheParametersOfExactDataEvenOverANarrowRange) {
    const struct {
        const char* name;
        std::vector<double> temperatures;
        double a, n, eaKcal, tolerance;
    } cases[] = {
        {"wide", {200, 300, 500, 800, 1200, 2000}, 2.5e6, 2.3, 5.0, 1e-9},
        {"negative n", {250, 400, 650, 1000, 1500}, 4.0e18, -1.7, 12.0, 1e-9},
        {"narrow", {300, 302, 304, 306, 308, 310}, 1.0e3, 3.0, 8.0, 1e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ModifiedArrheniusFit fit =
            fitModifiedArrhenius(c.temperatures, modifiedRates(c.temperatures, c.a, c.n, c.eaKcal));
        EXPECT_NEAR(fit.n, c.n, c.tolerance);
        EXPECT_NEAR(std::log(fit.a / c.a), 0.0, c.tolerance * 20);
        EXPECT_NEAR(fit.eaKcalPerMol, c.eaKcal, c.tolerance * 20);
        EXPECT_NEAR(fit.eaKjPerMol, fit.eaKcalPerMol * 4.184, 1e-12);
        EXPECT_LT(fit.maxRelativeError, 1e-8);
    }
}

// With 1/T at 0.002, 0.003, 0.004 (equally spaced) the residuals (+d, -2d, +d) in ln k are
// orthogonal to 1 and 1/T, so least squares keeps the line and the worst point, the middle
// one, is missed by exp(2d) - 1: 10.517 % for d = 0.05.
TEST(ArrheniusFit, reportsTheLargestRelativeErrorOfNoisyData) {
    const std::vector<double> temperatures = {500.0, 1000.0 / 3.0, 250.0};
    const double a = 1e10, eaKcal = 10.0, d = 0.05;
    const double residuals[] = {d, -2 * d, d};
    std::vector<double> rates;
    for (int i = 0; i < 3; ++i)
        rates.push_back(a * std::exp(-eaKcal / (kR * temperatures[i]) + residuals[i]));
    const ArrheniusFit fit = fitArrhenius(temperatures, rates);
    EXPECT_NEAR(fit.a / a, 1.0, 1e-12);
    EXPECT_NEAR(fit.eaKcalPerMol, eaKcal, 1e-10);
    EXPECT_NEAR(fit.maxRelativeError, 0.10517091807564763, 1e-12);
    // Three parameters through three points: the modified fit is exact whatever the noise.
    EXPECT_LT(fitModifiedArrhenius(temperatures, rates).maxRelativeError, 1e-12);
}

TEST(ArrheniusFit, refusesDataItCannotFit) {
    const std::vector<double> t3 = {300, 400, 500};
    const struct {
        const char* name;
        std::vector<double> temperatures, rates;
        bool modified;
    } cases[] = {
        {"one point", {300}, {1.0}, false},
        {"two points for three parameters", {300, 400}, {1.0, 2.0}, true},
        {"a zero rate", t3, {1.0, 0.0, 3.0}, false},
        {"a negative rate", t3, {1.0, -2.0, 3.0}, true},
        {"a NaN rate", t3, {1.0, NAN, 3.0}, false},
        {"a zero temperature", {0, 400, 500}, {1.0, 2.0, 3.0}, false},
        {"lengths differ", t3, {1.0, 2.0}, false},
        {"one temperature", {300, 300, 300}, {1.0, 2.0, 3.0}, false},
        {"two temperatures for three parameters", {300, 300, 400}, {1.0, 1.5, 3.0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.modified)
            EXPECT_THROW(fitModifiedArrhenius(c.temperatures, c.rates), FitError);
        else
            EXPECT_THROW(fitArrhenius(c.temperatures, c.rates), FitError);
    }
}

}  // namespace
}  // namespace kinetra
