// SPDX-License-Identifier: MIT
#pragma once
// The command line's side of the option vocabulary: validators whose help reads as prose (the
// type name alone, "MODEL" or "eckart|wigner", never "X:POSITIVE") and whose errors say what is
// accepted.

#include <CLI/CLI.hpp>
#include <span>
#include <string>

#include "kinetics/OptionVocabulary.h"
#include "numeric/PhysicalDomain.h"

namespace kinetra::cli {

/// A number inside the quantity's range ("1e-300 is outside 0.5 to 1.5"); the help shows only
/// the option's type name.
CLI::Validator inRange(PhysicalQuantity quantity);

/// A path that is not empty: `--energy ""` is a mistake, not "no energy file".
CLI::Validator givenPath();

/// One of `names`, matched exactly.
CLI::Validator oneOfNames(std::vector<std::string> names);

/// "a|b|c", for an option's type name.
std::string namesTypeText(const std::vector<std::string>& names);

/// An option taking one word of a vocabulary table, its value set from the word.
template <class E>
CLI::Option* addWordOption(CLI::App& command, const std::string& name, E& value,
                           std::span<const OptionWord<E>> words, const std::string& description) {
    const std::vector<std::string> names = optionNames(words);
    return command
        .add_option_function<std::string>(
            name, [&value, words](const std::string& text) { value = *optionValue(words, text); },
            description)
        ->type_name(namesTypeText(names))
        ->check(oneOfNames(names));
}

}  // namespace kinetra::cli
