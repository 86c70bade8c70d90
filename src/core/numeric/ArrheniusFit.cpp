// SPDX-License-Identifier: MIT
#include "numeric/ArrheniusFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kinetra {
namespace {

// CODATA 2018: R = N_A k_B exactly, in kcal/(mol K) with the thermochemical calorie.
constexpr double kGasConstantJPerMolK = 6.02214076e23 * 1.380649e-23;
// 4184 J make one thermochemical kcal, so R comes to about 0.0019872 kcal/(mol K).
constexpr double kGasConstantKcalPerMolK = kGasConstantJPerMolK / 4184.0;

// Runs before a fit takes a logarithm or a reciprocal. Lengths are compared first because the loop
// below indexes both spans by the rates' count.
void checkData(std::span<const double> temperaturesK, std::span<const double> rates,
               std::size_t parameters) {
    if (temperaturesK.size() != rates.size())
        throw FitError("The fit needs one rate constant per temperature (" +
                       std::to_string(temperaturesK.size()) + " temperatures, " +
                       std::to_string(rates.size()) + " rate constants).");
    if (rates.size() < parameters)
        throw FitError("A fit of " + std::to_string(parameters) + " parameters needs " +
                       std::to_string(parameters) + " points at least; " +
                       std::to_string(rates.size()) + " given.");
    for (std::size_t i = 0; i < rates.size(); ++i) {
        // Negating the whole test also catches NaN, which fails isfinite. Messages count points
        // from 1.
        if (!(std::isfinite(temperaturesK[i]) && temperaturesK[i] > 0.0))
            throw FitError("Temperature " + std::to_string(i + 1) + " is not a positive number.");
        if (!(std::isfinite(rates[i]) && rates[i] > 0.0))
            throw FitError("Rate constant " + std::to_string(i + 1) +
                           " is not a positive number; ln k cannot be fitted.");
    }
}

template <std::size_t P>
using Rows = std::vector<std::array<long double, P>>;

// Solves min |a c - b| by Householder reflections; a and b are overwritten.
template <std::size_t P>
std::array<long double, P> householderSolve(Rows<P>& a, std::vector<long double>& b) {
    // Needs at least P rows, which checkData has ensured. Each pass zeroes column k below the
    // diagonal and leaves an upper triangle for the back substitution.
    const std::size_t m = b.size();
    for (std::size_t k = 0; k < P; ++k) {
        long double norm = 0.0L;
        for (std::size_t i = k; i < m; ++i) norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        // Columns arrive scaled to a largest entry of 1, so a tiny remaining norm means this
        // column is a combination of the earlier ones. Three points over only two distinct
        // temperatures do this in the modified fit: centred ln T and 1/T are then proportional.
        if (norm < 1e-12L) throw FitError("The temperatures cannot tell the parameters apart.");
        std::vector<long double> v(m, 0.0L);
        for (std::size_t i = k; i < m; ++i) v[i] = a[i][k];
        // The norm is added with the sign of the diagonal entry, so the two never cancel. Column
        // (3, 4) has norm 5 and gives v = (8, 4); reflecting it yields (-5, 0).
        v[k] -= a[k][k] > 0 ? -norm : norm;
        long double vv = 0.0L;
        for (std::size_t i = k; i < m; ++i) vv += v[i] * v[i];
        // Starts at row k, so finished rows stay as they are. v is a copy, which lets column k
        // itself be reflected.
        const auto reflect = [&](auto&& element) {
            long double dot = 0.0L;
            for (std::size_t i = k; i < m; ++i) dot += v[i] * element(i);
            for (std::size_t i = k; i < m; ++i) element(i) -= 2.0L * dot / vv * v[i];
        };
        for (std::size_t j = k; j < P; ++j)
            reflect([&](std::size_t i) -> long double& { return a[i][j]; });
        // The right side must take the same reflections as the matrix, or the triangle would solve
        // another problem.
        reflect([&](std::size_t i) -> long double& { return b[i]; });
    }
    std::array<long double, P> c{};
    // Back substitution from the last unknown up; testing before the decrement keeps the unsigned
    // index from wrapping at 0.
    for (std::size_t k = P; k-- > 0;) {
        long double sum = b[k];
        for (std::size_t j = k + 1; j < P; ++j) sum -= a[k][j] * c[j];
        c[k] = sum / a[k][k];
    }
    return c;
}

// Least squares for y ~ c0 + sum_j c_j x_j on centred, scaled columns, in long double: 1/T and
// ln T are nearly collinear over a short range, and the normal equations would square that
// condition number.
template <std::size_t P>
std::array<double, P + 1> leastSquares(const Rows<P>& x, const std::vector<long double>& y) {
    const std::size_t m = y.size();
    std::array<long double, P> xMean{}, scale{};
    long double yMean = 0.0L;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < P; ++j) xMean[j] += x[i][j] / m;
        yMean += y[i] / m;
    }
    Rows<P> a(m);
    std::vector<long double> b(m);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < P; ++j) {
            a[i][j] = x[i][j] - xMean[j];
            // The largest distance from the mean, by which the column is divided to lie within -1
            // and 1. This makes the solver's fixed threshold independent of units.
            scale[j] = std::max(scale[j], std::fabs(a[i][j]));
        }
        b[i] = y[i] - yMean;
    }
    for (std::size_t j = 0; j < P; ++j) {
        if (scale[j] == 0.0L) throw FitError("The temperatures are all the same; no fit.");
        for (std::size_t i = 0; i < m; ++i) a[i][j] /= scale[j];
    }
    // Centring has removed the intercept, so only the P slopes are solved for.
    const std::array<long double, P> c = householderSolve<P>(a, b);
    std::array<double, P + 1> result{};
    long double intercept = yMean;
    for (std::size_t j = 0; j < P; ++j) {
        // Undoes scaling and centring: slope = c / scale, intercept = mean y - slope * mean x. For
        // x = 0, 2, 4 and y = 1, 5, 9 the scale is 2 and c is 4, so the slope is 2 and the
        // intercept 5 - 2 * 2 = 1.
        intercept -= c[j] / scale[j] * xMean[j];
        result[j + 1] = static_cast<double>(c[j] / scale[j]);
    }
    result[0] = static_cast<double>(intercept);
    return result;
}

// Measured on k itself, although the fit minimises squares of ln k. A fitted 2.1 against a given
// 2.0 counts as 0.05. Dividing by the rate relies on checkData having refused 0.
template <class Fit>
double maxRelativeError(const Fit& fit, std::span<const double> temperaturesK,
                        std::span<const double> rates) {
    double worst = 0.0;
    for (std::size_t i = 0; i < rates.size(); ++i)
        worst = std::max(worst, std::fabs(fit.rate(temperaturesK[i]) - rates[i]) / rates[i]);
    return worst;
}

}  // namespace

double ArrheniusFit::rate(double temperatureK) const {
    return a * std::exp(-eaKcalPerMol / (kGasConstantKcalPerMolK * temperatureK));
}

double ModifiedArrheniusFit::rate(double temperatureK) const {
    return a * std::pow(temperatureK, n) *
           std::exp(-eaKcalPerMol / (kGasConstantKcalPerMolK * temperatureK));
}

// ln k = ln A - (Ea/R)(1/T)
ArrheniusFit fitArrhenius(std::span<const double> temperaturesK, std::span<const double> rates) {
    checkData(temperaturesK, rates, 2);
    Rows<1> x;
    std::vector<long double> y;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        x.push_back({1.0L / temperaturesK[i]});
        // In ln k equal ratios weigh equally, so small rates count as much as large ones.
        y.push_back(std::log(static_cast<long double>(rates[i])));
    }
    const auto c = leastSquares<1>(x, y);
    ArrheniusFit fit;
    fit.a = std::exp(c[0]);
    // The slope is -Ea/R in kelvin, hence the sign. A slope of -5000 K gives about 9.94 kcal/mol,
    // or 41.6 kJ/mol.
    fit.eaKcalPerMol = -c[1] * kGasConstantKcalPerMolK;
    fit.eaKjPerMol = fit.eaKcalPerMol * 4.184;
    // Comes after the parameters are set, since rate() reads them.
    fit.maxRelativeError = maxRelativeError(fit, temperaturesK, rates);
    return fit;
}

// ln k = ln A + n ln T - (Ea/R)(1/T)
ModifiedArrheniusFit fitModifiedArrhenius(std::span<const double> temperaturesK,
                                          std::span<const double> rates) {
    // Counts points, not distinct temperatures; too few distinct ones are refused later, in
    // householderSolve.
    checkData(temperaturesK, rates, 3);
    Rows<2> x;
    std::vector<long double> y;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const long double t = temperaturesK[i];
        // The column order fixes the meaning of the result: c[1] is n and c[2] is -Ea/R.
        x.push_back({std::log(t), 1.0L / t});
        y.push_back(std::log(static_cast<long double>(rates[i])));
    }
    const auto c = leastSquares<2>(x, y);
    ModifiedArrheniusFit fit;
    fit.a = std::exp(c[0]);
    fit.n = c[1];
    fit.eaKcalPerMol = -c[2] * kGasConstantKcalPerMolK;
    fit.eaKjPerMol = fit.eaKcalPerMol * 4.184;
    fit.maxRelativeError = maxRelativeError(fit, temperaturesK, rates);
    return fit;
}

}  // namespace kinetra
