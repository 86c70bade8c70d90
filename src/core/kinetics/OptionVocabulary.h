// SPDX-License-Identifier: MIT
#pragma once
// The words of every option a computation takes, in one table each: the name a command line and
// a project file write, the label a window shows, and what it means. The command-line parsers,
// the project reader and writer, the windows and the help texts all read these tables, so one
// word has one meaning everywhere.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CK/Tunnelling.h"
#include "kinetics/RateScan.h"
#include "thermo/Ensemble.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {

template <class E>
struct OptionWord {
    std::string_view name;   // as typed: "eckart", "head-gordon", "1M"
    std::string_view label;  // as a window shows it
    E value;
};

inline constexpr OptionWord<TunnellingModel> kTunnellingWords[] = {
    {"eckart", "Eckart (exact)", TunnellingModel::Eckart},
    {"eckart40", "Eckart, 40 points", TunnellingModel::Eckart40},
    {"wigner", "Wigner", TunnellingModel::Wigner},
    {"none", "None", TunnellingModel::None}};

/// The low-mode entropy (--qrrho, project key `qrrho`): it never touches the enthalpy.
inline constexpr OptionWord<LowModeEntropy> kEntropyWords[] = {
    {"harmonic", "Harmonic", LowModeEntropy::Harmonic},
    {"grimme", "Grimme quasi-RRHO", LowModeEntropy::Grimme},
    {"truhlar", "Truhlar (raised to the cutoff)", LowModeEntropy::Truhlar}};

/// The low-mode enthalpy (--qh-enthalpy, project key `qh_enthalpy`).
inline constexpr OptionWord<LowModeEnthalpy> kEnthalpyWords[] = {
    {"harmonic", "Harmonic", LowModeEnthalpy::Harmonic},
    {"head-gordon", "Head-Gordon quasi-harmonic", LowModeEnthalpy::HeadGordon},
    {"truhlar", "Truhlar (raised to the cutoff)", LowModeEnthalpy::Truhlar}};

inline constexpr OptionWord<ScanStandardState> kStandardStateWords[] = {
    {"1M", "1 M", ScanStandardState::OneMolar}, {"1atm", "1 atm", ScanStandardState::OneAtm}};

/// How a species of several conformers is one species (--ensemble, project key `ensemble`).
inline constexpr OptionWord<EnsembleRule> kEnsembleWords[] = {
    {"boltzmann", "Boltzmann ensemble", EnsembleRule::Boltzmann},
    {"lowest", "Lowest conformer", EnsembleRule::Lowest}};

/// The low-mode treatment each command starts from when none is asked for: `thermo`'s
/// quasi-harmonic columns pair Grimme's entropy with Head-Gordon's enthalpy; `scan`, `batch`,
/// projects and the Kinetics window are harmonic.
inline constexpr LowModeEntropy kThermoDefaultEntropy = LowModeEntropy::Grimme;
inline constexpr LowModeEnthalpy kThermoDefaultEnthalpy = LowModeEnthalpy::HeadGordon;
inline constexpr double kDefaultCutoffPerCm = 100.0;

/// The word's value, or nothing for a name not in the table (matched exactly).
template <class E>
std::optional<E> optionValue(std::span<const OptionWord<E>> words, std::string_view name) {
    for (const auto& word : words)
        if (word.name == name) return word.value;
    return std::nullopt;
}

/// The name of a value (the first word that has it).
template <class E>
std::string_view optionName(std::span<const OptionWord<E>> words, E value) {
    for (const auto& word : words)
        if (word.value == value) return word.name;
    return {};
}

template <class E>
std::string_view optionLabel(std::span<const OptionWord<E>> words, E value) {
    for (const auto& word : words)
        if (word.value == value) return word.label;
    return {};
}

/// Every name, in the table's order.
template <class E>
std::vector<std::string> optionNames(std::span<const OptionWord<E>> words) {
    std::vector<std::string> names;
    for (const auto& word : words) names.emplace_back(word.name);
    return names;
}

/// "a, b or c".
std::string choiceText(const std::vector<std::string>& names);

}  // namespace kinetra
